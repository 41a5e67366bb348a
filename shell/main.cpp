// PDFQuillora: the imposition tool's start-up. Everything the program is
// made of is put together by Program (shell/Program.h); shell/ProgramMain.h
// runs it.

#include "shell/ProgramMain.h"

int main(int argc, char** argv) { return quillora::programMain(argc, argv); }
