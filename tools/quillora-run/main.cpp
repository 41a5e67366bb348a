// quillora-run: one press of the start button without any window
// (QuilloraRun.cpp).

#include "tools/quillora-run/QuilloraRun.h"

int main(int argc, char** argv) { return quillora::quilloraRunMain(argc, argv); }
