#pragma once
// Module state of the imposition engine (MakeRuvuvora): the run state and the
// in-memory settings of the two optional marks. One struct, owned by the
// Session, instead of loose globals.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace quillora::MakeRuvuvora {

// Settings of the spine collation marks (kept in memory only). Only the
// window's 設定 button writes them, every entry at once; the main window's
// open steps set the two counts to their start values.
struct CollationMarkSettings {
    // The entries as the window stores them: 0 bar height (mm), 1 bar width
    // (mm), 2 title, 3 font menu row (font-list row + 1), 4 font menu text,
    // 5 font size (pt), 6 swatch. Texts as typed; all empty until stored.
    std::array<QString, 7> setyousettei;
    std::int64_t SetyouStart = 0;      // fold number of the first signature
    std::int64_t SetyouOrikaeshi = 0;  // the bar starts again after this many folds

    // The counts' start values: the first signature is fold 1, and the bar
    // starts again after 10 folds.
    void setStartValues()
    {
        SetyouStart = 1;
        SetyouOrikaeshi = 10;
    }

    // The window refuses an empty height, so an empty entry 0 means that
    // nothing was ever stored.
    bool stored() const { return !setyousettei[0].isEmpty(); }
};

// Settings of the saddle-stitch register marks (kept in memory only).
struct RegisterMarkSettings {
    RegisterMarkSettings() { setStartValues(); }

    std::int64_t gyakuRegi;          // 1 normal, anything else reversed
    std::int64_t oriRegiStart;       // number of the first mark
    std::int64_t nakaRegiFuchi = 1;  // 0: knock-out boxes get a margin, 1: none
    float nakaRegiFuchiW = 2.0f;     // margin width, mm
    float nakaRegiX = 0.5f;          // bite-in into the outer crop mark, mm
    QString nakaregiFColor;          // swatch of the bars; empty until chosen

    // The placement's start values: normal marks, the first numbered 1.
    void setStartValues()
    {
        gyakuRegi = 1;
        oriRegiStart = 1;
    }
};

struct State {
    // Run state: page count, page order (1-based page-list rows by slot) and
    // content offsets by position on a sheet side (single precision, mm).
    std::int64_t PNum = 0;
    std::vector<std::int64_t> Pl;
    std::vector<float> POfX;
    std::vector<float> POfY;
    // Why a step of the current run failed, for the failure message; cleared
    // when a run starts.
    QStringList failureReasons;

    CollationMarkSettings collation;
    RegisterMarkSettings registerMarks;

    // Both marks' settings back to their start values, as the main window
    // sets them when it opens (the other settings are kept).
    void setMarkStartValues()
    {
        registerMarks.setStartValues();
        collation.setStartValues();
    }
};

}  // namespace quillora::MakeRuvuvora
