// quillora-run with the seam that the environment names
// (tests/support/SignalSeam.h): a stop signal lands exactly at a step.

#include "tests/support/SignalSeam.h"
#include "tools/quillora-run/QuilloraRun.h"

int main(int argc, char** argv)
{
    quillora::testing::setSignalSeamFromEnvironment();
    return quillora::quilloraRunMain(argc, argv);
}
