#pragma once
// Module state of the imposition engine (MakeRuvuvora): the run state and the
// in-memory settings of the two optional marks. One struct, owned by the
// Session, instead of loose globals.

#include <QString>

#include <cstdint>
#include <vector>

namespace MakeRuvuvora {

// Settings of the spine collation marks (kept in memory only).
struct CollationMarkSettings {
    bool setyousettei = false;       // settings stored at least once
    std::int64_t SetyouStart = 1;    // first fold number
    std::int64_t SetyouOrikaeshi = 10;  // repeat after this many folds
};

// Settings of the saddle-stitch register marks (kept in memory only).
struct RegisterMarkSettings {
    std::int64_t gyakuRegi = 1;      // 1 normal, anything else reversed
    std::int64_t oriRegiStart = 1;   // number of the first mark
    std::int64_t nakaRegiFuchi = 1;  // 0: knock-out boxes get a margin, 1: none
    float nakaRegiFuchiW = 2.0f;     // margin width, mm
    float nakaRegiX = 0.5f;          // bite-in into the outer crop mark, mm
    QString nakaregiFColor;          // swatch of the bars; empty until chosen
};

struct State {
    // Run state: page count, page order (1-based page-list rows by slot) and
    // content offsets by position on a sheet side (single precision, mm).
    std::int64_t PNum = 0;
    std::vector<std::int64_t> Pl;
    std::vector<float> POfX;
    std::vector<float> POfY;

    CollationMarkSettings collation;
    RegisterMarkSettings registerMarks;
};

}  // namespace MakeRuvuvora
