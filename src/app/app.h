// The program's composition: picks the front end (terminal or batch), hands it
// the main loop and the report composer, and turns the way the run ended
// (a data file that cannot be read included) into the exit code.
#pragma once

#include <string>
#include <vector>

namespace zv {

// The folders searched for the data tables: the current folder, the folder
// of the executable, the installed data folder.
std::vector<std::string> dataSearchPath();

int runApp(int argc, char** argv);

}  // namespace zv
