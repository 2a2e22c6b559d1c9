#include "screen/screen.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {
// Cell is three bytes with no padding: rows of cells are copied as bytes.
static_assert(sizeof(Cell) == 3);

// Fills n cells from `to` with `cell`: the first one is stored, then the
// filled part is copied onto what follows it, doubling each time, so a row
// costs a few block copies instead of a store per byte.
void fillCells(Cell* to, int n, Cell cell) {
  if (n <= 0) return;
  to[0] = cell;
  int done = 1;
  while (done < n) {
    const int k = std::min(done, n - done);
    std::memcpy(to + done, to, sizeof(Cell) * static_cast<std::size_t>(k));
    done += k;
  }
}
}  // namespace

// A new screen is a copy of one blank screen made once.
Screen::Screen()
    : cells_([] {
        static const std::array<Cell, kCols* kRows> blank = [] {
          std::array<Cell, kCols * kRows> b;
          fillCells(b.data(), kCols * kRows, Cell{' ', 7, 0});
          return b;
        }();
        return blank;
      }()) {}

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
  const int width = wx2_ - wx1_ + 1;
  Cell* first = &at(wx1_, wy1_);
  if (width == kCols) {
    // Whole rows lie one after another: one fill.
    fillCells(first, width * (wy2_ - wy1_ + 1), Cell{' ', fg_, bg_});
  } else {
    fillCells(first, width, Cell{' ', fg_, bg_});
    for (int r = wy1_ + 1; r <= wy2_; ++r)
      std::memcpy(&at(wx1_, r), first, sizeof(Cell) * static_cast<std::size_t>(width));
  }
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
  const std::size_t width = static_cast<std::size_t>(wx2_ - wx1_ + 1);
  for (int r = wy1_; r < wy2_; ++r)
    std::memcpy(&at(wx1_, r), &at(wx1_, r + 1), sizeof(Cell) * width);
  fillCells(&at(wx1_, wy2_), static_cast<int>(width), Cell{' ', fg_, bg_});
}

void Screen::write(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const auto u = static_cast<std::uint8_t>(*p);
    if (u == '\n') {
      lineFeed();
      ++p;
      continue;
    }
    if (u == '\r') {
      cx_ = wx1_;
      pending_ = false;
      ++p;
      continue;
    }
    if (pending_) lineFeed();
    // The characters up to the next line control that fit in the row from
    // the cursor are stored in one go.
    const int room = wx2_ - cx_ + 1;
    const int left = static_cast<int>(end - p);
    const int most = left < room ? left : room;
    Cell* cell = &at(cx_, cy_);
    int n = 0;
    for (; n < most; ++n) {
      const auto c = static_cast<std::uint8_t>(p[n]);
      if (c == '\n' || c == '\r') break;
      cell[n] = Cell{c, fg_, bg_};
    }
    p += n;
    if (n == room) {
      cx_ = wx2_;
      pending_ = true;
    } else {
      cx_ += n;
    }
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
