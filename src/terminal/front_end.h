// The program's entry: arguments, data-file search path, the terminal or the
// batch front end, and the exit code.
#pragma once

#include <string>
#include <vector>

#include "terminal/capture.h"

namespace zv {

// The folders searched for the data tables: the current folder, the folder
// of the executable, the installed data folder.
std::vector<std::string> dataSearchPath();

int runFrontEnd(int argc, char** argv);

// Batch use: keys from standard input, screens as text on standard output;
// each print-screen also writes the capture files (with `reportFor`'s report).
int runBatch(const ComposerFor& reportFor = {});

}  // namespace zv
