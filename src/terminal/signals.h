// The signals a front end waits for, recorded and never acted on in the
// handler: a flag per signal and at most one wake-up byte in a self-pipe
// that poll watches beside the input. However many signals arrive (a storm
// of window changes while the terminal does not read), the pipe cannot fill,
// so none is lost, a SIGTERM after them included.
#pragma once

#include <vector>

namespace zv::signals {

// Creates the wake-up pipe (once); false when it cannot be created, in which
// case signals are still recorded but wake no poll.
bool open();
// From now on `sig` is recorded; `endsTheRun` marks one that ends the run.
// No SA_RESTART: a signal interrupts a blocking read, write or poll at once.
void record(int sig, bool endsTheRun);
// Readable when a signal has been recorded since the last take(); -1 without a pipe.
int wakeFd();
// Empties the pipe and returns the signals recorded since the last call,
// each once, in the order of their numbers.
std::vector<int> take();
// The first signal recorded that ends the run (0: none); it stays set.
int ending();

}  // namespace zv::signals
