// The interactive front end on a real terminal.
#pragma once

namespace zv {

// Runs the program on the terminal of standard input and output; returns the
// exit code. The terminal is restored on every way out.
int runTerminal();

}  // namespace zv
