// Turns screen frames into terminal bytes: only the cells that changed since
// the previous frame, with the PC's colours mapped to escape sequences.
#pragma once

#include <string>

#include "screen/screen.h"

namespace zv {

enum class ColourMode { Ansi16, TrueColour };

// What the terminal is known to show, carried from one frame to the next so
// that unchanged cells, colours and cursor moves are not sent again.
struct TerminalState {
  bool valid = false;  // false: nothing known, draw everything
  Screen shown;
  int fg = -1, bg = -1;        // colours last set, -1 unknown
  int curCol = -1, curRow = -1;  // where the terminal's cursor stands, -1 unknown
};

// Bytes that bring the terminal from `state` to `frame` with the cursor at
// (cursorCol, cursorRow), 1-based screen coordinates; updates `state`.
std::string renderFrame(TerminalState& state, const Screen& frame, int cursorCol, int cursorRow,
                        ColourMode mode);

// The SGR parameters selecting PC text colour fg (0..15) and background bg (0..7).
std::string sgrFor(int fg, int bg, ColourMode mode);

}  // namespace zv
