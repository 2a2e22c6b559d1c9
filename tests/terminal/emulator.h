// A real terminal emulator (libvterm) that decodes the bytes sent to the
// terminal, so that the renderer and the front end are checked by what a
// terminal would show, not by the exact bytes.
#pragma once

#include <vterm.h>

#include <string>
#include <utility>

#include "screen/screen.h"
#include "terminal/capture.h"

namespace zv::test {

class Emulator {
 public:
  // A cell as the emulator shows it; colours as PC colour numbers, -1 for
  // the terminal's default colour, -2 for one the program never sends.
  struct Seen {
    char32_t ch;
    int fg, bg;
    bool bold;
  };

  explicit Emulator(int cols = Screen::kCols, int rows = Screen::kRows)
      : vt_(vterm_new(rows, cols)), cols_(cols), rows_(rows) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    feed("\x1b[?7l");  // the terminal guard turns autowrap off before any frame
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    vterm_set_size(vt_, rows, cols);
  }

  Seen at(int col, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return {cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]), colour(cell.fg, true),
            colour(cell.bg, false), cell.attrs.bold != 0};
  }
  // The cursor as (column, row), 1-based.
  std::pair<int, int> cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return {p.col + 1, p.row + 1};
  }
  // One row's characters as UTF-8.
  std::string rowText(int row) const {
    std::string out;
    for (int c = 1; c <= cols_; ++c) appendUtf8(out, at(c, row).ch);
    return out;
  }

  // The first cell of the 80 x 25 screen that does not look like the model
  // (character and background; text colour unless the cell is blank; never
  // bold), or "" when every cell does.
  std::string differenceFrom(const Screen& model) const {
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) {
        const Cell& m = model.at(c, r);
        const Seen s = at(c, r);
        const bool blank = cp437ToUnicode(m.ch) == U' ';
        if (s.ch != cp437ToUnicode(m.ch) || s.bg != m.bg || (!blank && s.fg != m.fg) || s.bold)
          return "cell " + std::to_string(c) + "," + std::to_string(r) + ": shows U+" +
                 std::to_string(static_cast<unsigned>(s.ch)) + " fg " + std::to_string(s.fg) +
                 " bg " + std::to_string(s.bg) + (s.bold ? " bold" : "") + ", model U+" +
                 std::to_string(static_cast<unsigned>(cp437ToUnicode(m.ch))) + " fg " +
                 std::to_string(m.fg) + " bg " + std::to_string(m.bg) + "\nrow: " + rowText(r);
      }
    return {};
  }

 private:
  static int colour(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    // The terminal's colour order is black, red, green, yellow, blue,
    // magenta, cyan, white; the PC's swaps red and blue, yellow and cyan.
    static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (VTERM_COLOR_IS_INDEXED(&c)) {
      const int i = c.indexed.idx;
      if (i < 8) return kAnsiToPc[i];
      if (i < 16 && foreground) return 8 + kAnsiToPc[i - 8];
      return -2;
    }
    const unsigned rgb = static_cast<unsigned>(c.rgb.red) << 16 |
                         static_cast<unsigned>(c.rgb.green) << 8 | c.rgb.blue;
    for (int k = 0; k < (foreground ? 16 : 8); ++k)
      if (pcPaletteRgb(k) == rgb) return k;
    return -2;
  }

  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  int cols_, rows_;
};

}  // namespace zv::test
