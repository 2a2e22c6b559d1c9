#include "screen/screen.h"

#include <algorithm>

namespace zv {

Screen::Screen() { cells_.fill(Cell{' ', 7, 0}); }

void Screen::window(int x1, int y1, int x2, int y2) {
  x1 = std::clamp(x1, 1, kCols);
  x2 = std::clamp(x2, x1, kCols);
  y1 = std::clamp(y1, 1, kRows);
  y2 = std::clamp(y2, y1, kRows);
  wx1_ = x1;
  wy1_ = y1;
  wx2_ = x2;
  wy2_ = y2;
  cx_ = wx1_;
  cy_ = wy1_;
  pending_ = false;
}

void Screen::gotoXY(int x, int y) {
  int col = wx1_ + x - 1;
  int row = wy1_ + y - 1;
  // Like the console this models, a position outside the window is ignored.
  if (col < wx1_ || col > wx2_ || row < wy1_ || row > wy2_) return;
  cx_ = col;
  cy_ = row;
  pending_ = false;
}

void Screen::clrScr() {
  for (int r = wy1_; r <= wy2_; ++r)
    for (int c = wx1_; c <= wx2_; ++c) at(c, r) = Cell{' ', fg_, bg_};
  cx_ = wx1_;
  cy_ = wy1_;
  pending_ = false;
}

void Screen::lineFeed() {
  cx_ = wx1_;
  pending_ = false;
  if (cy_ < wy2_) {
    ++cy_;
    return;
  }
  for (int r = wy1_; r < wy2_; ++r)
    for (int c = wx1_; c <= wx2_; ++c) at(c, r) = at(c, r + 1);
  for (int c = wx1_; c <= wx2_; ++c) at(c, wy2_) = Cell{' ', fg_, bg_};
}

void Screen::write(std::string_view text) {
  for (char ch : text) {
    auto u = static_cast<std::uint8_t>(ch);
    if (u == '\n') {
      lineFeed();
      continue;
    }
    if (u == '\r') {
      cx_ = wx1_;
      pending_ = false;
      continue;
    }
    if (pending_) lineFeed();
    at(cx_, cy_) = Cell{u, fg_, bg_};
    if (cx_ < wx2_)
      ++cx_;
    else
      pending_ = true;
  }
}

void Screen::writeLn(std::string_view text) {
  write(text);
  lineFeed();
}

void Screen::backspace() {
  if (pending_) {
    pending_ = false;
  } else if (cx_ > wx1_) {
    --cx_;
  } else if (cy_ > wy1_) {
    --cy_;
    cx_ = wx2_;
  } else {
    return;
  }
  at(cx_, cy_) = Cell{' ', fg_, bg_};
}

std::string Screen::rowText(int row) const { return rowText(row, 1, kCols); }

std::string Screen::rowText(int row, int col1, int col2) const {
  std::string out;
  for (int c = col1; c <= col2; ++c) appendUtf8(out, cp437ToUnicode(at(c, row).ch));
  return out;
}

std::string Screen::text() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = rowText(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

namespace {
// Code page 437: control-range glyphs 0..31 and 127, then the upper half.
constexpr char32_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
}  // namespace

char32_t cp437ToUnicode(std::uint8_t c) {
  if (c < 32) return kLow[c];
  if (c == 127) return 0x2302;
  if (c < 128) return c;
  return kHigh[c - 128];
}

int unicodeToCp437(char32_t u) {
  if (u >= 32 && u < 127) return static_cast<int>(u);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == u) return 128 + i;
  return 0;
}

void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace zv
