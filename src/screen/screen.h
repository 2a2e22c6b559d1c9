// The 80 x 25 text console as a plain value: a grid of CP437 characters with
// colours, plus the text-window behaviour the dialogues rely on (a current
// rectangle to which writing, wrapping, scrolling and clearing are confined).
// No operating-system calls live here; the terminal layer renders it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// One character cell: a CP437 code, a text colour 0..15 and a background 0..7.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The degree sign of code page 437, used in prompts and labels.
inline constexpr std::string_view kDeg = "\xF8";

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  Screen();

  // Makes the rectangle (1-based screen columns and rows, both inclusive) the
  // current window and puts the cursor at its top-left cell.
  void window(int x1, int y1, int x2, int y2);
  // Moves the cursor to column x, row y of the current window (1-based).
  void gotoXY(int x, int y);
  void textColor(int c) { fg_ = static_cast<std::uint8_t>(c & 15); }
  void textBackground(int c) { bg_ = static_cast<std::uint8_t>(c & 7); }
  int textColorNow() const { return fg_; }
  int textBackgroundNow() const { return bg_; }
  // Fills the current window with blanks in the current background and puts
  // the cursor at its top-left cell.
  void clrScr();
  // Writes CP437 text at the cursor. The wrap is deferred as on a real
  // terminal: writing the window's last column leaves the cursor pending at
  // the right edge, and only a further character moves to the next row (a
  // line end from there moves one row, not two), so a row exactly as wide
  // as its window never scrolls the window. Moving past the bottom row
  // scrolls the window's content up.
  void write(std::string_view text);
  void writeLn(std::string_view text = {});
  // Removes the character left of the cursor within the current row
  // (the echo side of Backspace in the line editor); from the pending state
  // at the right edge that is the character in the last column.
  void backspace();
  // True while the last column of a row has been written and the wrap has
  // not happened yet.
  bool wrapPending() const { return pending_; }

  // Cursor relative to the current window (1-based), and absolute.
  int whereX() const { return cx_ - wx1_ + 1; }
  int whereY() const { return cy_ - wy1_ + 1; }
  int cursorCol() const { return cx_; }
  int cursorRow() const { return cy_; }
  // The current window's first and last column and its top row (absolute,
  // 1-based).
  int windowLeft() const { return wx1_; }
  int windowTop() const { return wy1_; }
  int windowRight() const { return wx2_; }

  // Cells by absolute 1-based column and row.
  const Cell& at(int col, int row) const { return cells_[index(col, row)]; }
  Cell& at(int col, int row) { return cells_[index(col, row)]; }
  // One row as UTF-8 text, all 80 columns (trailing blanks kept).
  std::string rowText(int row) const;
  // Columns col1..col2 of one row as UTF-8 text.
  std::string rowText(int row, int col1, int col2) const;
  // The whole screen as 25 UTF-8 lines with trailing blanks trimmed.
  std::string text() const;

  friend bool operator==(const Screen& a, const Screen& b) { return a.cells_ == b.cells_; }

 private:
  static int index(int col, int row) { return (row - 1) * kCols + (col - 1); }
  void lineFeed();
  std::array<Cell, kCols * kRows> cells_{};
  int wx1_ = 1, wy1_ = 1, wx2_ = kCols, wy2_ = kRows;
  int cx_ = 1, cy_ = 1;
  bool pending_ = false;
  std::uint8_t fg_ = 7, bg_ = 0;
};

// CP437 code -> Unicode code point, and the reverse (0 when there is none).
char32_t cp437ToUnicode(std::uint8_t c);
int unicodeToCp437(char32_t u);
// Appends the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, char32_t u);
// Converts CP437 text to UTF-8.
std::string cp437ToUtf8(std::string_view text);

}  // namespace zv
