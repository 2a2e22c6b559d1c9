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

// Reads the file at `path`, which must hold `wantPorts`-port data. It is
// opened without blocking (a FIFO or a device behind the name hangs
// nothing) and must be a regular file of at most kTouchstoneMaxBytes; its
// text goes to the parser in pieces as it is read, never whole. Refusals
// before the text ("cannot open: " and the system's reason, "a folder, not
// a file", "not a regular file", "file too large") and a failed read
// ("cannot read: " and the reason) have line 0, the parser's their line.
bool readTouchstoneFile(const std::string& path, int wantPorts, TouchstoneData& out,
                        TouchstoneError& err);

// The reading itself, from an open descriptor: `size` bytes, the size the
// file had when it was opened, so that a file still being written is read
// as it was then. When more follows and the last of those bytes is no line
// end, the last line is a cut part of one and is refused as such.
bool readTouchstoneSnapshot(int fd, std::uintmax_t size, int wantPorts, int portsFromName,
                            TouchstoneData& out, TouchstoneError& err);

}  // namespace zv
