#pragma once
// Helpers both placements share.

#include "engine/PageList.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

namespace quillora::MakeRuvuvora {

// The source path a frame receives: the absolute path of the file the path
// cell names, or empty text when the cell is empty. A file that has gone
// keeps its path, so that the layout host's failure can name it.
QString absoluteSourcePath(const QString& pathCell);

// Whether a 0-based row index names a row of the page list. Frames whose
// page order names no row are counted as failed steps instead of reading
// outside the list.
bool isPageListRow(const quillora::PageList& pages, std::int64_t row);

// Whether every number of a frame can be sent. A value that is not finite
// (an absurd setting overflowed on the way) would go out as 0 and put the
// page where it does not belong; the frame fails instead, and `why` is kept
// once for the failure message.
bool finiteFrame(QStringList& reasons, std::initializer_list<float> values, const QString& why);

// Whether the finished page size survives single precision as a size: a
// positive size typed so small that it becomes 0, or so large that it is no
// number, would give frames without a page. When not, the reason is kept.
bool usablePageSize(QStringList& reasons, double typedW, double typedH, float w, float h);

}  // namespace quillora::MakeRuvuvora
