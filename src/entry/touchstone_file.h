// Reading a Touchstone file: opening it without blocking, checking that it is
// a regular file of a size worth reading, and handing its text to the parser.
#pragma once

#include <cstdint>
#include <string>

#include "entry/touchstone_parser.h"

namespace zv {

// Files above this size are refused before anything is read.
inline constexpr std::uintmax_t kTouchstoneMaxBytes = 16u << 20;

// The port count a file name gives by its extension, ".sNp" in any case;
// 0 when it gives none.
int portsFromFileName(const std::string& path);

// Reads a whole regular file without blocking on anything else (a FIFO, a
// device). False with `why` set when it cannot.
bool readRegularFile(const std::string& path, std::string& text, std::string& why);

// Reads the file at `path`, which must hold `wantPorts`-port data: the
// system's refusals and the checks above as `err.what` (line 0), the
// parser's with their line.
bool readTouchstoneFile(const std::string& path, int wantPorts, TouchstoneData& out,
                        TouchstoneError& err);

}  // namespace zv
