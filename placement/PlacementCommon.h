#pragma once
// Helpers both placements share.

#include "engine/PageList.h"

#include <QString>

#include <cstdint>

namespace MakeRuvuvora {

// The source path a frame receives: the absolute path of the file the path
// cell names, or empty text when the cell is empty or names no existing
// file. The layout host answers an empty path with a failure.
QString absoluteSourcePath(const QString& pathCell);

// Whether a 0-based row index names a row of the page list. Frames whose
// page order names no row are counted as failed steps instead of reading
// outside the list.
bool isPageListRow(const quillora::PageList& pages, std::int64_t row);

}  // namespace MakeRuvuvora
