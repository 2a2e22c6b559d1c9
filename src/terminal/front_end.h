// The front ends' common contract: what the program's entry hands a front end
// to run. The terminal layer knows nothing of what the program computes.
#pragma once

#include <functional>
#include <string>

#include "screen/console.h"
#include "terminal/capture.h"

namespace zv {

// How a run of the program ended: its exit code, and a report for standard
// error (empty: none), written once the terminal has been restored.
struct RunEnd {
  int exitCode = 0;
  std::string error;
};

// The program itself, running on the console it was handed with the keys the
// front end installed. It may also end by ProgramEnd or InputExhausted.
using ProgramBody = std::function<RunEnd()>;

// Batch use: keys from standard input, screens as text on standard output;
// each print-screen also writes the capture files (with `compose`'s report).
int runBatch(Console& console, const ProgramBody& body, const CaptureComposer& compose = {});

}  // namespace zv
