#pragma once
// The report of the installed fonts that the font list is read from: one
// "Family:" line and one "Style:" line per installed font, the family line
// first, and a status as a line filter reports it (0 when it wrote a line,
// 1 when there was none). Built on fontconfig.

#include <QString>

namespace quillora::platform {

struct FontReport {
    int status = 1;
    QString output;  // lines ended by "\n"
};

// One pair of lines per font face fontconfig knows. The family is given
// under its Japanese name where the font has one (the name whose language
// is "ja"), else under its first name; the style under its first name.
FontReport installedFontReport();

}  // namespace quillora::platform
