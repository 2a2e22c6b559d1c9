// Turns screen frames into terminal bytes: only the cells that changed since
// the previous frame, with the PC's colours mapped to escape sequences, and
// every choice (cursor motion, erasing, colour changes) made by its cost in
// bytes, since over a serial line or a slow link bytes are what the user waits
// for.
#pragma once

#include <string>

#include "screen/screen.h"

namespace zv {

enum class ColourMode { Ansi16, TrueColour };

// What the terminal is known to show, carried from one frame to the next so
// that unchanged cells, colours and cursor moves are not sent again.
struct TerminalState {
  bool valid = false;  // false: nothing known; the next frame clears and draws anew
  // The window is larger than the screen. Its margin keeps the terminal's own
  // colours, so no erase may reach past column 80 or row 25: the clear is
  // made in the default colours and erase-to-end-of-line is not used.
  bool wide = false;
  Screen shown;
  int fg = -1, bg = -1;          // colours last set, -1 unknown
  int curCol = -1, curRow = -1;  // where the terminal's cursor stands, -1 unknown
};

// Bytes that bring the terminal from `state` to `frame` with the cursor at
// (cursorCol, cursorRow), 1-based screen coordinates; updates `state`. The
// terminal is expected to run with autowrap off and to erase in the current
// background colour (xterm, VTE, tmux, the Linux console all do).
std::string renderFrame(TerminalState& state, const Screen& frame, int cursorCol, int cursorRow,
                        ColourMode mode);

// The cheapest cursor motion between two positions (a position below 1 is
// unknown), and its length in bytes worked out without building it.
std::string cursorMove(int fromCol, int fromRow, int col, int row);
std::size_t cursorMoveLength(int fromCol, int fromRow, int col, int row);

// True when the two cells look the same on a terminal: same character and
// background, and for anything but a blank the same text colour too (the
// text colour of a blank cannot be seen).
bool looksSame(const Cell& a, const Cell& b);

// The SGR parameters selecting PC text colour fg (0..15) and background bg (0..7).
std::string sgrFor(int fg, int bg, ColourMode mode);

}  // namespace zv
