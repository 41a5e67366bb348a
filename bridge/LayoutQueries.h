#pragma once
// The two questions the program asks the layout application outside the
// drawing operations: whether it can work at all (asked before a run) and
// how many pages an InDesign document has (asked when one is imported).

#include "bridge/LayoutBridge.h"

#include <QString>

#include <cstdint>

namespace quillora {

// The running check behind the main window's `inddversion`: true when the
// layout application can take a run. Errors of the backend pass through.
bool inddversion(LayoutBridge& bridge);

}  // namespace quillora

namespace quillora::PDFAnalyze {

// The page count of an InDesign document: runs `inddPage` with the file's
// absolute path and reads the reply's text before its first ":" as a
// number truncated toward zero ("12:x" and "12" give 12, "3.7" gives 3;
// empty text, a leading ":" or text that does not begin with a number give
// 0). A LayoutError of the operation passes to the caller.
std::int64_t inddCountPage(quillora::LayoutBridge& bridge, const QString& filePath);

}  // namespace quillora::PDFAnalyze
