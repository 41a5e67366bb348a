#pragma once
// The program from its application object to its end, as main() runs it:
// the application object, Qt's Japanese texts, the icon, the environment
// read once, the Program, its event loop. A stop signal (SIGTERM, SIGHUP,
// SIGINT) ends the event loop as Ctrl+Q does, so that the Program is torn
// down on that way out too; the status is then 128 + the signal's number.

#include <functional>

namespace quillora {

class Program;

// `started`, when given, is called once the program's open event has run
// (for a test that drives the real program from inside).
int programMain(int argc, char** argv, const std::function<void(Program&)>& started = {});

}  // namespace quillora
