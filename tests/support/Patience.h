#pragma once
// How long, at most, a test waits for the window system: for a window to be
// shown, framed by the window manager, placed, or given the keyboard, and
// for a tool that reads what X says of a window. Every such wait ends as
// soon as what it waits for has happened; this bound is only the safety net
// that ends a test that would otherwise hang. It is generous because on a
// busy machine (compilers running beside the tests) the X server and the
// window manager may take many seconds to answer.

namespace quillora::testing {

inline constexpr int kPatienceMs = 60000;

}  // namespace quillora::testing
