#pragma once
// quillora-run's whole program, apart from main(), so that tests can run it
// in a program of their own with a seam set (tests/support/SignalSeam.h).

namespace quillora {

// Runs the tool on its command line (see QuilloraRun.cpp) and returns its
// exit status, unless it ends the process itself.
int quilloraRunMain(int argc, char** argv);

}  // namespace quillora
