#pragma once
// Everything one main window holds: the settings form, the page list and the
// module state of the engine and of the diagram. Logic functions take the
// Session (and a LayoutBridge when they talk to the layout application)
// instead of reaching for globals.

#include "engine/ImpositionSettings.h"
#include "engine/MakeRuvuvoraState.h"
#include "engine/PageList.h"
#include "geometry/ZumenSakuseiState.h"

namespace quillora {

struct Session {
    ImpositionSettings form;
    PageList pages;
    MakeRuvuvora::State run;
    ZumenSakusei::State zumen;
};

}  // namespace quillora
