#pragma once
// Everything one main window holds: the settings form, the page list and the
// module state of the engine and of the diagram. Logic functions take the
// Session (and a LayoutBridge when they talk to the layout application)
// instead of reaching for globals.

#include "engine/ImpositionSettings.h"
#include "engine/MakeRuvuvoraState.h"
#include "engine/PageList.h"
#include "engine/ZumenSakuseiState.h"

#include <QString>

#include <vector>

namespace quillora {

// One row of the installed-font list: a family and one of its styles (the
// style may be empty). The collation marks name a font by its row.
struct FontRow {
    QString family;
    QString style;
    bool operator==(const FontRow&) const = default;
};

struct Session {
    ImpositionSettings form;
    PageList pages;
    MakeRuvuvora::State run;
    ZumenSakusei::State zumen;
    // The installed-font list, built once when the main window opens and
    // read by row number afterwards.
    std::vector<FontRow> fontList;
};

// The values a session starts from when it opens, in the main window and in
// the run tool alike: the diagram unturned, both marks' start values, and
// the register marks without margin, at their first margin width and
// bite-in. The settings form, the page list, the font list and the marks'
// other settings are kept.
inline void setOpeningValues(Session& s)
{
    s.zumen.RotatePage = 0;
    s.run.setMarkStartValues();
    const MakeRuvuvora::RegisterMarkSettings first;
    auto& marks = s.run.registerMarks;
    marks.nakaRegiFuchi = first.nakaRegiFuchi;
    marks.nakaRegiFuchiW = first.nakaRegiFuchiW;
    marks.nakaRegiX = first.nakaRegiX;
}

}  // namespace quillora
