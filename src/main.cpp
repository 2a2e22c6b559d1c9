// Picks the front end, runs the program, turns its end into the exit code.
#include "terminal/front_end.h"

int main(int argc, char** argv) { return zv::runFrontEnd(argc, argv); }
