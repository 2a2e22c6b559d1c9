#include "terminal/renderer.h"

#include "terminal/capture.h"

namespace zv {

namespace {
// PC colour numbers run black, blue, green, cyan, red, magenta, brown, grey;
// the terminal's run black, red, green, yellow, blue, magenta, cyan, white.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendRgb(std::string& out, unsigned rgb) {
  out += std::to_string((rgb >> 16) & 0xFF) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
         std::to_string(rgb & 0xFF);
}

void moveTo(std::string& out, int col, int row) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}
}  // namespace

std::string sgrFor(int fg, int bg, ColourMode mode) {
  std::string out;
  if (mode == ColourMode::TrueColour) {
    out = "38;2;";
    appendRgb(out, pcPaletteRgb(fg));
    out += ";48;2;";
    appendRgb(out, pcPaletteRgb(bg & 7));
    return out;
  }
  // Bright text colours use the bright codes (90-97), never bold.
  const int f = fg < 8 ? 30 + kPcToAnsi[fg] : 90 + kPcToAnsi[fg - 8];
  const int b = 40 + kPcToAnsi[bg & 7];
  return std::to_string(f) + ";" + std::to_string(b);
}

std::string renderFrame(TerminalState& st, const Screen& frame, int cursorCol, int cursorRow,
                        ColourMode mode) {
  std::string out;
  const bool full = !st.valid;
  if (full) {
    out += "\x1b[0m";
    st.fg = st.bg = -1;
    st.curCol = st.curRow = -1;
  }
  bool hidden = false;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = frame.at(c, r);
      if (!full && cell == st.shown.at(c, r)) continue;
      if (!hidden) {
        out += "\x1b[?25l";  // no cursor flashing across the screen while drawing
        hidden = true;
      }
      if (st.curRow != r || st.curCol != c) moveTo(out, c, r);
      if (cell.fg != st.fg || cell.bg != st.bg) {
        out += "\x1b[" + sgrFor(cell.fg, cell.bg, mode) + "m";
        st.fg = cell.fg;
        st.bg = cell.bg;
      }
      appendUtf8(out, cp437ToUnicode(cell.ch));
      st.shown.at(c, r) = cell;
      st.curRow = r;
      // Autowrap is off: at the last column the cursor stays put.
      st.curCol = c < Screen::kCols ? c + 1 : -1;
    }
  }
  if (st.curRow != cursorRow || st.curCol != cursorCol) {
    moveTo(out, cursorCol, cursorRow);
    st.curCol = cursorCol;
    st.curRow = cursorRow;
  }
  if (hidden || full) out += "\x1b[?25h";
  st.valid = true;
  return out;
}

}  // namespace zv
