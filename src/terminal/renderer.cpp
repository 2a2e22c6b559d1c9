#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "terminal/capture.h"
#include "terminal/piece_order.h"

namespace zv {

namespace {
// PC colour numbers run black, blue, green, cyan, red, magenta, brown, grey;
// the terminal's run black, red, green, yellow, blue, magenta, cyan, white.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::size_t utf8Length(char32_t u) { return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4; }

// Per character code: whether it shows as a blank, its UTF-8 length and
// bytes; looked up for every cell of every painting tried.
struct CodeFacts {
  std::array<bool, 256> blank{};
  std::array<std::uint8_t, 256> bytes{};
  std::array<std::array<char, 4>, 256> utf8{};
  CodeFacts() {
    for (int c = 0; c < 256; ++c) {
      const auto i = static_cast<std::size_t>(c);
      const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(c));
      blank[i] = u == U' ';
      bytes[i] = static_cast<std::uint8_t>(utf8Length(u));
      std::string text;
      appendUtf8(text, u);
      std::copy(text.begin(), text.end(), utf8[i].begin());
    }
  }
};
// Built at start-up from the code page's constant tables.
const CodeFacts kCodeFacts;

bool isBlank(const Cell& c) { return kCodeFacts.blank[c.ch]; }

// looksSame, seen by the painter's loops where it can be inlined.
inline bool sameLook(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.bg == b.bg && (a.fg == b.fg || isBlank(a));
}
std::size_t cellBytes(const Cell& c) { return kCodeFacts.bytes[c.ch]; }

void appendRgb(std::string& out, unsigned rgb) {
  out += std::to_string((rgb >> 16) & 0xFF) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
         std::to_string(rgb & 0xFF);
}

std::string makeFgParam(int fg, ColourMode mode) {
  if (mode == ColourMode::TrueColour) {
    std::string out = "38;2;";
    appendRgb(out, pcPaletteRgb(fg));
    return out;
  }
  // Bright text colours use the bright codes (90-97), never bold.
  return std::to_string(fg < 8 ? 30 + kPcToAnsi[fg] : 90 + kPcToAnsi[fg - 8]);
}

std::string makeBgParam(int bg, ColourMode mode) {
  if (mode == ColourMode::TrueColour) {
    std::string out = "48;2;";
    appendRgb(out, pcPaletteRgb(bg & 7));
    return out;
  }
  return std::to_string(40 + kPcToAnsi[bg & 7]);
}

// The SGR parameters of every colour in both modes, made once: the painter
// weighs colour changes by their length thousands of times a frame.
struct ColourParams {
  std::array<std::array<std::string, 16>, 2> fg;
  std::array<std::array<std::string, 8>, 2> bg;
  ColourParams() {
    for (int m = 0; m < 2; ++m) {
      const ColourMode mode = m == 0 ? ColourMode::Ansi16 : ColourMode::TrueColour;
      for (int c = 0; c < 16; ++c) fg[m][static_cast<std::size_t>(c)] = makeFgParam(c, mode);
      for (int c = 0; c < 8; ++c) bg[m][static_cast<std::size_t>(c)] = makeBgParam(c, mode);
    }
  }
};
// Made on first use: a run without a terminal never pays for them.
const ColourParams& colourParams() {
  static const ColourParams params;
  return params;
}

const std::string& fgParam(int fg, ColourMode mode) {
  return colourParams().fg[mode == ColourMode::Ansi16 ? 0 : 1][static_cast<std::size_t>(fg & 15)];
}

const std::string& bgParam(int bg, ColourMode mode) {
  return colourParams().bg[mode == ColourMode::Ansi16 ? 0 : 1][static_cast<std::size_t>(bg & 7)];
}

// The length of cursorTo's sequence, worked out without building it: the
// painter weighs thousands of moves a frame.
constexpr int digits(int n) {
  return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4 + digits(n / 10000);
}
constexpr std::size_t csiCountLength(int n) {
  return n == 1 ? 3 : 3 + static_cast<std::size_t>(digits(n));
}

constexpr std::size_t absoluteLength(int col, int row) {
  std::size_t n = 3;
  if (row != 1 || col != 1) n += static_cast<std::size_t>(digits(row));
  if (col != 1) n += 1 + static_cast<std::size_t>(digits(col));
  return n;
}
constexpr std::size_t verticalLength(int fromRow, int row) {
  std::size_t n = 0;
  if (row > fromRow)
    n = std::min(static_cast<std::size_t>(row - fromRow), csiCountLength(row - fromRow));
  else if (row < fromRow)
    n = fromRow - row == 1 ? 2 : csiCountLength(fromRow - row);
  if (row != fromRow) n = std::min(n, csiCountLength(row));
  return n;
}
constexpr std::size_t horizontalLength(int fromCol, int col) {
  std::size_t n = 0;
  if (col != fromCol) {
    n = std::min(col > 1 ? 1 + csiCountLength(col - 1) : 1, csiCountLength(col));
    if (fromCol >= 1 && col > fromCol) n = std::min(n, csiCountLength(col - fromCol));
    if (fromCol >= 1 && col < fromCol)
      n = std::min({n, csiCountLength(fromCol - col), static_cast<std::size_t>(fromCol - col)});
  }
  return n;
}

std::size_t cursorToLengthWorkedOut(int fromCol, int fromRow, int col, int row) {
  const std::size_t absolute = absoluteLength(col, row);
  if (fromRow < 1) return absolute;
  return std::min(absolute, verticalLength(fromRow, row) + horizontalLength(fromCol, col));
}

// The three parts of every move on the screen, worked out when the program
// is compiled: the absolute move by target, the vertical one by rows, the
// horizontal one by columns (a column of 0 stands for an unknown one).
struct MoveLengths {
  std::uint8_t absolute[Screen::kRows + 1][Screen::kCols + 1]{};
  std::uint8_t vertical[Screen::kRows + 1][Screen::kRows + 1]{};
  std::uint8_t horizontal[Screen::kCols + 1][Screen::kCols + 1]{};
};
constexpr MoveLengths makeMoveLengths() {
  MoveLengths m;
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      m.absolute[r][c] = static_cast<std::uint8_t>(absoluteLength(c, r));
  for (int f = 1; f <= Screen::kRows; ++f)
    for (int r = 1; r <= Screen::kRows; ++r)
      m.vertical[f][r] = static_cast<std::uint8_t>(verticalLength(f, r));
  for (int f = 0; f <= Screen::kCols; ++f)
    for (int c = 1; c <= Screen::kCols; ++c)
      m.horizontal[f][c] = static_cast<std::uint8_t>(horizontalLength(f == 0 ? -1 : f, c));
  return m;
}
constexpr MoveLengths kMoveLengths = makeMoveLengths();

[[gnu::always_inline]] inline std::size_t cursorToLength(int fromCol, int fromRow, int col,
                                                         int row) {
  const bool onScreen = col >= 1 && col <= Screen::kCols && row >= 1 && row <= Screen::kRows &&
                        fromRow <= Screen::kRows && fromCol <= Screen::kCols;
  if (!onScreen) return cursorToLengthWorkedOut(fromCol, fromRow, col, row);
  const std::size_t absolute = kMoveLengths.absolute[row][col];
  if (fromRow < 1) return absolute;
  return std::min(absolute, static_cast<std::size_t>(kMoveLengths.vertical[fromRow][row]) +
                                kMoveLengths.horizontal[fromCol < 1 ? 0 : fromCol][col]);
}

// A positive number in decimal, without building a string for it.
void appendNumber(std::string& out, int n) {
  char digits[12];
  char* end = digits + sizeof digits;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  out.append(p, static_cast<std::size_t>(end - p));
}

// A control sequence whose count parameter may be left out when it is 1.
void appendCount(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) appendNumber(out, n);
  out += final;
}

// The cheapest sequence taking the cursor from (fromCol, fromRow) to
// (col, row); a position below 1 is unknown. Vertical moves never change the
// column and horizontal ones never the row, so the best of each is combined
// and weighed against one absolute move. Line feeds only ever go down from a
// row above the last, and a reverse index (ESC M, one row up in two bytes)
// only up from a row below the first, so neither ever scrolls.
//
// It is appended to `out` without building the alternatives: each is
// weighed by its length and only the one chosen is written (the shorter of
// two, the first where they tie).
void appendCursorTo(std::string& out, int fromCol, int fromRow, int col, int row) {
  const std::size_t absolute = absoluteLength(col, row);
  if (fromRow < 1 || absolute <= verticalLength(fromRow, row) + horizontalLength(fromCol, col)) {
    out += "\x1b[";
    if (row != 1 || col != 1) appendNumber(out, row);
    if (col != 1) {
      out += ';';
      appendNumber(out, col);
    }
    out += 'H';
    return;
  }
  if (row != fromRow) {
    // The relative move, then the line-absolute one if strictly shorter.
    std::size_t rel;
    int kind;  // 0 line feeds, 1 CSI B, 2 reverse index, 3 CSI A
    if (row > fromRow) {
      const int d = row - fromRow;
      kind = csiCountLength(d) < static_cast<std::size_t>(d) ? 1 : 0;
      rel = kind == 1 ? csiCountLength(d) : static_cast<std::size_t>(d);
    } else {
      const int d = fromRow - row;
      kind = d == 1 ? 2 : 3;
      rel = d == 1 ? 2 : csiCountLength(d);
    }
    if (csiCountLength(row) < rel)
      appendCount(out, row, 'd');
    else if (kind == 0)
      out.append(static_cast<std::size_t>(row - fromRow), '\n');
    else if (kind == 1)
      appendCount(out, row - fromRow, 'B');
    else if (kind == 2)
      out += "\x1bM";
    else
      appendCount(out, fromRow - row, 'A');
  }
  if (col == fromCol) return;
  // A carriage return (and a move right), or the column-absolute move;
  // then the relative moves right or left, or backspaces.
  int kind = 0;  // 0 CR (+ CSI C), 1 CSI G, 2 CSI C, 3 CSI D, 4 backspaces
  std::size_t len = col > 1 ? 1 + csiCountLength(col - 1) : 1;
  if (csiCountLength(col) < len) {
    kind = 1;
    len = csiCountLength(col);
  }
  if (fromCol >= 1 && col > fromCol && csiCountLength(col - fromCol) < len) {
    kind = 2;
    len = csiCountLength(col - fromCol);
  }
  if (fromCol >= 1 && col < fromCol) {
    if (csiCountLength(fromCol - col) < len) {
      kind = 3;
      len = csiCountLength(fromCol - col);
    }
    if (static_cast<std::size_t>(fromCol - col) < len) kind = 4;
  }
  switch (kind) {
    case 0:
      out += '\r';
      if (col > 1) appendCount(out, col - 1, 'C');
      break;
    case 1:
      appendCount(out, col, 'G');
      break;
    case 2:
      appendCount(out, col - fromCol, 'C');
      break;
    case 3:
      appendCount(out, fromCol - col, 'D');
      break;
    default:
      out.append(static_cast<std::size_t>(fromCol - col), '\b');
  }
}

std::string cursorTo(int fromCol, int fromRow, int col, int row) {
  std::string out;
  appendCursorTo(out, fromCol, fromRow, col, row);
  return out;
}

// How one painting of a frame goes about it (see Painter::paint); the
// renderer tries several and keeps the cheapest.
struct PaintOptions {
  bool byBackground = false;  // one background at a time over the screen, not row by row
  bool erasedFirst = false;   // row ends turning blank erased in one pass down the screen first
  bool ordered = false;       // changed pieces first, in the order of the cheapest steps
  int eraseFrom = 1;          // the row where the erase pass starts (coming round to the top)
};

// Cells new[x] = shown[x + k] for x in [from, to]: k > 0 slid left, k < 0 right.
struct Shift {
  int k = 0, from = 0, to = 0;
};

// The best slides found by the paintings of one frame: a row's best slide
// depends only on what the terminal shows in it (the frame's row being the
// same for all of them), and many paintings reach a row in one of a few
// states (untouched, erased, partly painted), so the last few are kept by
// the shown row's cells.
struct ShiftCache {
  static constexpr std::size_t kKept = 4;
  struct Entry {
    std::array<std::uint8_t, sizeof(Cell) * Screen::kCols> shown;  // left uninitialised until used
    Shift shift;
  };
  std::array<std::array<Entry, kKept>, Screen::kRows + 1> rows;
  std::array<std::uint8_t, Screen::kRows + 1> used{}, next{};
};

// Where the runs of a row of the frame end, found once for all paintings of
// the frame as their rows come to be painted: for each cell the last column
// of the run of one background it is in, and for a blank the last column of
// the run of blanks in that background it starts. Also the frame's
// backgrounds in screen order, for the paintings by background.
class RowRuns {
 public:
  explicit RowRuns(const Screen& frame) : frame_(&frame) {}
  int end(int c, int r) { return row(r)[static_cast<std::size_t>(c)].end; }
  int blanksEnd(int c, int r) { return row(r)[static_cast<std::size_t>(c)].blanksEnd; }
  const std::vector<int>& backgrounds() {
    if (!backgrounds_.empty()) return backgrounds_;
    std::array<bool, 256> seen{};
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) {
        const std::uint8_t bg = frame_->at(c, r).bg;
        if (!seen[bg]) {
          seen[bg] = true;
          backgrounds_.push_back(bg);
        }
      }
    return backgrounds_;
  }

 private:
  struct Ends {
    std::uint8_t end, blanksEnd;
  };
  using Row = std::array<Ends, Screen::kCols + 2>;
  const Row& row(int r) {
    Row& ends = rows_[static_cast<std::size_t>(r)];
    if (known_[static_cast<std::size_t>(r)]) return ends;
    known_[static_cast<std::size_t>(r)] = true;
    for (int c = Screen::kCols; c >= 1; --c) {
      const Cell& cell = frame_->at(c, r);
      const bool sameBg = c < Screen::kCols && frame_->at(c + 1, r).bg == cell.bg;
      const Ends& next = ends[static_cast<std::size_t>(c + 1)];
      Ends& e = ends[static_cast<std::size_t>(c)];
      e.end = static_cast<std::uint8_t>(sameBg ? next.end : c);
      e.blanksEnd = static_cast<std::uint8_t>(
          sameBg && isBlank(cell) && isBlank(frame_->at(c + 1, r)) ? next.blanksEnd : c);
    }
    return ends;
  }
  const Screen* frame_;
  std::array<bool, Screen::kRows + 1> known_{};
  std::array<Row, Screen::kRows + 1> rows_;  // left uninitialised until known
  std::vector<int> backgrounds_;
};

// Writes the differences between what the terminal shows and the frame. It
// owns its copy of the terminal's state, so that alternatives can be tried
// on copies and the cheaper one kept.
class Painter {
 public:
  Painter(TerminalState st, const Screen& frame, ColourMode mode, int cursorCol, int cursorRow)
      : st_(std::move(st)),
        frame_(&frame),
        fgParams_(colourParams().fg[mode == ColourMode::Ansi16 ? 0 : 1].data()),
        bgParams_(colourParams().bg[mode == ColourMode::Ansi16 ? 0 : 1].data()),
        cursorCol_(cursorCol),
        cursorRow_(cursorRow) {
    // The characters to be written, in reading order: where the text colour
    // wanted next in a background is looked up (a whole-screen scan at every
    // colour change made large frames slow).
    for (int r = 1; r <= Screen::kRows; ++r) {
      // Rows shown exactly as wanted (most rows, after a key typed) are
      // passed over in one comparison.
      if (std::memcmp(&st_.shown.at(1, r), &frame.at(1, r), sizeof(Cell) * Screen::kCols) == 0)
        continue;
      for (int c = 1; c <= Screen::kCols; ++c) {
        if (sameLook(st_.shown.at(c, r), frame.at(c, r))) continue;
        wrongCell_[cellIndex(c, r)] = true;
        ++wrong_[static_cast<std::size_t>(r)];
        if (isBlank(frame.at(c, r))) continue;
        wrongText_[static_cast<std::size_t>(r)] += static_cast<int>(cellBytes(frame.at(c, r)));
        wrongTextAll_ += static_cast<int>(cellBytes(frame.at(c, r)));
        textAhead_.push_back(static_cast<std::uint16_t>((r - 1) * Screen::kCols + (c - 1)));
      }
    }
    std::size_t k = 0;
    for (int r = 1; r <= Screen::kRows + 1; ++r) {
      while (k < textAhead_.size() && textAhead_[k] / Screen::kCols + 1 < r) ++k;
      rowAhead_[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(k);
    }
  }

  std::string& out() { return out_; }
  // A painting that reaches `limit` bytes can no longer beat the one that
  // set it: it stops there, marked lost.
  void limit(std::size_t n) { limit_ = n; }
  void shareShifts(ShiftCache* cache) { shifts_ = cache; }
  void shareRuns(RowRuns* runs) { runs_ = runs; }
  bool lost() const { return lost_; }
  TerminalState& state() { return st_; }
  // The cursor is hidden while the frame is drawn after a jump, so that it
  // is not seen flashing across the screen; not where all is drawn in the
  // row it ends in (a prompt put up), which it only runs along.
  bool hide() const { return hide_ && elsewhere_; }

  // Row by row, or (byBackground) one background at a time over the whole
  // screen, which trades colour changes for cursor moves: worth it where a
  // colour costs many bytes, as 24-bit colours do. With erasedFirst, the
  // rows whose right-hand part turns mostly blank are erased to their ends
  // in one pass down the screen before anything is written: going straight
  // down a column costs a line feed a row, where erasing row by row among
  // the text costs a move back to the erase column and another past the
  // leading blanks on every row (a panel recoloured beside one that stays).
  //
  // With ordered, the changed cells are first painted in pieces (runs of a
  // row with no long stretch of unchanged cells) taken in the order of the
  // cheapest next step from wherever the cursor stands, not in reading
  // order: a panel of short labels in columns (an overview of circuits) is
  // crossed for a line feed and a backspace or two between labels under one
  // another, where reading order pays a column move for every row and gap.
  // The passes after it find nothing left to paint in the rows it covered.
  void paint(const PaintOptions& how) {
    if (!how.byBackground) slidesFrom_ = 1;
    if (how.erasedFirst) eraseRowEnds(how.eraseFrom);
    if (how.ordered) paintPieces();
    if (!how.byBackground) {
      for (int r = 1; r <= Screen::kRows && !over(); ++r) {
        slidesFrom_ = r;
        if (wrongIn(r) == 0) continue;
        // A row whose text slid sideways (an input field scrolling under the
        // typing, a value growing by a digit) may cost less moved in place
        // by deleting and inserting characters than written again.
        const Shift sh = shiftFor(r);
        if (sh.k != 0) {
          const Mark start = mark(r);
          shiftRow(r, sh);
          paintRow(r, -1);
          const std::size_t shifted = out_.size();
          restore(start);
          paintRow(r, -1);
          if (shifted < out_.size()) {
            restore(start);
            shiftRow(r, sh);
            paintRow(r, -1);
          }
          continue;
        }
        paintRow(r, -1);
      }
    } else {
      // The background already set first, then the others in screen order.
      std::vector<int> order;
      if (st_.bg >= 0) order.push_back(st_.bg);
      for (int bg : runs_->backgrounds())
        if (bg != (st_.bg & 0xFF)) order.push_back(bg);
      for (int bg : order)
        for (int r = 1; r <= Screen::kRows && !over(); ++r)
          if (wrongIn(r) > 0) paintRow(r, bg);
    }
    if (over()) return;
    moveTo(cursorCol_, cursorRow_);
    // After a jump (a prompt shown, a field entered) the colours are left at
    // the screen's current ones, in which typing is drawn: the bytes are the
    // same as on the first echo, but every echo then goes out as the
    // character alone, and a slow line answers a key at once.
    if (jumped_ || hide_)
      colours(Cell{'x', static_cast<std::uint8_t>(frame_->textColorNow()),
                   static_cast<std::uint8_t>(frame_->textBackgroundNow())});
  }

 private:
  // One row, as runs of cells sharing a background. At the first change in
  // each run the rest of the row may first be erased in that background,
  // after which only the run's non-blank cells are written; this is tried
  // against painting without it, each judged by the bytes to finish the row.
  // With onlyBg set, only the runs in that background are painted, and the
  // rest of the row is erased only from its last run, since the runs to the
  // right may already be painted.
  void paintRow(int r, int onlyBg) {
    int col = 1;
    while (col <= Screen::kCols) {
      const int bg = frame_->at(col, r).bg;
      const int end = runs_->end(col, r);
      if (onlyBg >= 0 && bg != onlyBg) {
        col = end + 1;
        continue;
      }
      int first = col;
      while (first <= end && !changed(first, r)) ++first;
      if (first > end) {
        col = end + 1;
        continue;
      }
      const Mark start = mark(r);
      paintCells(r, first, end);
      if (!st_.wide && (onlyBg < 0 || end == Screen::kCols) && erasingMends(first, r)) {
        // The plain painting's bytes are kept aside, since the erased one
        // is written over them, so that the plain one need not be painted
        // again if it is the one kept.
        const Mark plain = mark(r);
        const std::string plainOut = out_.substr(start.outSize);
        paintCells(r, end + 1, Screen::kCols);
        const std::size_t plainBytes = out_.size();
        restore(start);
        eraseToEnd(first, r);
        paintCells(r, first, end);
        const Mark erased = mark(r);
        paintCells(r, end + 1, Screen::kCols);
        if (out_.size() < plainBytes) {
          restore(erased);
        } else {
          restore(plain);
          out_.replace(start.outSize, plainOut.size(), plainOut);
        }
      }
      col = end + 1;
    }
  }

  // Whether erasing row r from column `first` in the background there puts
  // any wrong cell right: a wrong blank in that background from there on.
  // Without one the erase only adds its own bytes and those of any cell it
  // makes wrong, and is not worth trying.
  bool erasingMends(int first, int r) const {
    const int bg = frame_->at(first, r).bg;
    for (int c = first; c <= Screen::kCols; ++c) {
      const Cell& cell = frame_->at(c, r);
      if (cell.bg == bg && isBlank(cell) && changed(c, r)) return true;
    }
    return false;
  }

  // A piece: changed cells of one row with no more than a few unchanged
  // ones between them, where the cursor enters (its first changed cell) and
  // about where it leaves (after its last character, or where its trailing
  // blanks were erased from), with the colours it starts and ends in.
 public:
  struct Piece {
    int row, from, to;
    int inCol, outCol;  // outCol -1: after column 80, where the cursor's column is unknown
    Cell head, tail;
  };

 private:
  // The bytes of changing from the colours of `from` to what `to` needs.
  std::size_t colourStep(const Cell& from, const Cell& to) const {
    const bool f = !isBlank(to) && to.fg != from.fg;
    const bool b = to.bg != from.bg;
    if (!f && !b) return 0;
    return 3 + (f ? fgParams_[to.fg & 15].size() : 0) + (f && b ? 1 : 0) +
           (b ? bgParams_[to.bg & 7].size() : 0);
  }

  // The pieces in the order that the cursor moves and colour changes
  // between them (estimated from where each piece leaves the cursor) cost
  // least: the nearest piece next, then pieces and short chains of them
  // moved to wherever they join their neighbours for less. What is painted
  // is the same in any order; only the bytes between pieces differ, and the
  // frame's painting as a whole is still weighed against the other orders.
  static constexpr std::size_t kOrderUpTo = 60;

 public:
  // The pieces of what is still wrong, in reading order.
  std::vector<Piece> pieces() const {
    constexpr int kJoin = 4;  // unchanged cells a piece spans: crossed by rewriting them
    std::vector<Piece> pieces;
    for (int r = 1; r <= Screen::kRows; ++r) {
      if (wrongIn(r) == 0) continue;
      for (int c = 1; c <= Screen::kCols; ++c) {
        if (!changed(c, r)) continue;
        Piece p{r, c, c, c, 0, frame_->at(c, r), Cell{}};
        for (int k = c + 1; k <= Screen::kCols && k - p.to <= kJoin; ++k)
          if (changed(k, r)) p.to = k;
        p.tail = frame_->at(p.to, r);
        int out = p.to;
        if (isBlank(p.tail))
          while (out > p.from && isBlank(frame_->at(out - 1, r)) &&
                 frame_->at(out - 1, r).bg == p.tail.bg)
            --out;
        else
          out = p.to < Screen::kCols ? p.to + 1 : -1;
        p.outCol = out;
        pieces.push_back(p);
        c = p.to;
      }
    }
    return pieces;
  }
  // Whether there are pieces to put in an order of their own (not too few,
  // not too many); if not, painting them first changes nothing.
  static bool ordered(const std::vector<Piece>& pieces) {
    return !pieces.empty() && pieces.size() <= kOrderUpTo;
  }
  // The pieces this painting will find when it comes to order them, worked
  // out once for the paintings that come to them from the same cells.
  void knowPieces(const std::vector<Piece>* known) { knownPieces_ = known; }

 private:
  const std::vector<Piece>* knownPieces_ = nullptr;

  void paintPieces() {
    std::vector<Piece> found;
    if (!knownPieces_) found = this->pieces();
    const std::vector<Piece>& pieces = knownPieces_ ? *knownPieces_ : found;
    knownPieces_ = nullptr;
    const std::size_t n = pieces.size();
    // The table of steps between pieces costs time in the square of their
    // number; a frame of many pieces (a first frame, a screen of scattered
    // figures) is left to the row passes, for a few bytes against
    // milliseconds.
    if (n == 0 || n > kOrderUpTo) return;
    StepTable step(n);
    const Cell now{'x', static_cast<std::uint8_t>(st_.fg < 0 ? 0xFF : st_.fg),
                   static_cast<std::uint8_t>(st_.bg < 0 ? 0xFF : st_.bg)};
    for (std::size_t a = 0; a <= n; ++a)
      for (std::size_t b = 0; b <= n; ++b) {
        if (a == b) continue;
        const int fc = a < n ? pieces[a].outCol : st_.curCol;
        const int fr = a < n ? pieces[a].row : st_.curRow;
        const int tc = b < n ? pieces[b].inCol : cursorCol_;
        const int tr = b < n ? pieces[b].row : cursorRow_;
        step.at(a, b) = static_cast<std::uint32_t>(
            moveCost(fc, fr, tc, tr) +
            (b < n ? colourStep(a < n ? pieces[a].tail : now, pieces[b].head) : 0));
      }
    const std::vector<std::size_t> order = cheapestPieceOrder(step);
    for (std::size_t k : order) {
      if (over()) return;
      paintCells(pieces[k].row, pieces[k].from, pieces[k].to);
    }
  }

 public:
  // The erase pass: each row whose last run of one background has wrong
  // blanks and no text that is already right from its first wrong cell on
  // is erased from there (text that is right would have to be written again).
  void eraseRowEnds(int from) {
    if (st_.wide) return;
    for (int k = 0; k < Screen::kRows && !over(); ++k) {
      const int r = (from - 1 + k) % Screen::kRows + 1;
      const int first = eraseColumn(r);
      if (first > 0) eraseToEnd(first, r);
    }
  }

 private:
  // Where the erase pass erases row r from, 0 for not at all; it depends on
  // the row alone, whatever the order the rows are taken in.
  int eraseColumn(int r) const {
    if (wrongIn(r) == 0) return 0;
    int start = Screen::kCols;
    while (start > 1 && frame_->at(start - 1, r).bg == frame_->at(Screen::kCols, r).bg) --start;
    int first = start;
    while (first <= Screen::kCols && !changed(first, r)) ++first;
    if (first > Screen::kCols) return 0;
    int wrongBlanks = 0;
    bool rightText = false;
    for (int c = first; c <= Screen::kCols; ++c) {
      const bool blank = isBlank(frame_->at(c, r));
      if (blank && changed(c, r)) ++wrongBlanks;
      if (!blank && !changed(c, r)) rightText = true;
    }
    return !rightText && wrongBlanks > 3 ? first : 0;
  }

 public:
  // Whether the erase pass erases anything; if not, the paintings with it
  // are the same as those without.
  bool erasesAny() const {
    if (st_.wide) return false;
    for (int r = 1; r <= Screen::kRows; ++r)
      if (eraseColumn(r) > 0) return true;
    return false;
  }

 private:
  // Erase to the end of the line in the background of (c, r).
  void eraseToEnd(int c, int r) {
    moveTo(c, r);
    colours(Cell{' ', 7, frame_->at(c, r).bg});
    drawn();
    out_ += "\x1b[K";
    const Cell erased{' ', 7, frame_->at(c, r).bg};
    for (int k = c; k <= Screen::kCols; ++k) show(k, r, shownAs(erased, frame_->at(k, r)));
  }

  // A blank put where the frame wants one alike is recorded as the frame's
  // cell (its text colour cannot be seen), so that rows that are right are
  // also the same byte for byte, which is quicker to see.
  static Cell shownAs(const Cell& put, const Cell& wanted) {
    return sameLook(put, wanted) ? wanted : put;
  }

  // The changed cells of row r from column `from` to `to`.
  void paintCells(int r, int from, int to) {
    for (int c = from; c <= to; ++c) {
      if (!changed(c, r)) continue;
      const Cell& cell = frame_->at(c, r);
      if (isBlank(cell)) {
        c = blankRun(c, r) - 1;
        continue;
      }
      moveTo(c, r);
      colours(cell);
      drawn();
      put(c, r);
    }
  }

  // Whether the terminal shows cell (c, r) otherwise than the frame wants
  // it: asked for every cell by every painting, so kept for each cell as
  // the cells are shown.
  bool changed(int c, int r) const { return wrongCell_[cellIndex(c, r)]; }
  static std::size_t cellIndex(int c, int r) {
    return static_cast<std::size_t>((r - 1) * Screen::kCols + (c - 1));
  }
  // Works out again whether the cells of row r are wrong, after they were
  // put there other than through show().
  void relook(int r) {
    for (int c = 1; c <= Screen::kCols; ++c)
      wrongCell_[cellIndex(c, r)] = !sameLook(st_.shown.at(c, r), frame_->at(c, r));
  }

  // The text colour the frame will want next in background bg: that of its
  // first changed character there, else the typing colour if typing is
  // drawn there; -1 for none.
  //
  // Each background keeps where its search got to: the characters before
  // that are in other backgrounds or already right, and stay so unless a
  // row is made wrong again, which takes the searches back to its start.
  int textColourAhead(int bg) {
    std::size_t k = bg < 8 ? aheadFrom_[static_cast<std::size_t>(bg)] : 0;
    for (; k < textAhead_.size(); ++k) {
      const int c = textAhead_[k] % Screen::kCols + 1, r = textAhead_[k] / Screen::kCols + 1;
      const Cell& cell = frame_->at(c, r);
      if (cell.bg == bg && changed(c, r)) break;
    }
    if (bg < 8) aheadFrom_[static_cast<std::size_t>(bg)] = static_cast<std::uint16_t>(k);
    if (k < textAhead_.size())
      return frame_->at(textAhead_[k] % Screen::kCols + 1, textAhead_[k] / Screen::kCols + 1).fg;
    return bg == frame_->textBackgroundNow() ? frame_->textColorNow() : -1;
  }

  // Sends only the colour that differs; a blank needs no text colour, but
  // when its background changes, the text colour wanted next in it goes
  // into the same sequence (a separator, where a sequence of its own later
  // costs three bytes more).
  void colours(const Cell& cell) {
    const bool f = !isBlank(cell) && cell.fg != st_.fg;
    const bool b = cell.bg != st_.bg;
    if (!f && !b) return;
    if (isBlank(cell) && b) {
      const int ahead = textColourAhead(cell.bg);
      if (ahead >= 0 && ahead != st_.fg) {
        Cell withText = cell;
        withText.ch = 'x';
        withText.fg = static_cast<std::uint8_t>(ahead);
        colours(withText);
        return;
      }
    }
    out_ += "\x1b[";
    if (f) out_ += fgParams_[cell.fg & 15];
    if (f && b) out_ += ';';
    if (b) out_ += bgParams_[cell.bg & 7];
    out_ += 'm';
    if (f) st_.fg = cell.fg;
    if (b) st_.bg = cell.bg;
  }

  // Drawing after the cursor jumped: the cursor is hidden for this update,
  // so that it is not seen flashing across the screen.
  void drawn() {
    if (jumped_) hide_ = true;
    jumped_ = false;
  }

  void put(int c, int r) {
    const Cell& cell = frame_->at(c, r);
    out_.append(kCodeFacts.utf8[cell.ch].data(), cellBytes(cell));
    show(c, r, cell);
    st_.curRow = r;
    // Autowrap is off: at the last column the cursor stays put (or, on some
    // terminals, waits in a pending state), so its column counts as unknown.
    st_.curCol = c < Screen::kCols ? c + 1 : -1;
  }

  // Bytes needed to rewrite the cells of row `row` from column `from` up to
  // `col` in the colours now set; -1 when that is not possible.
  // Past `most` bytes the answer is -1 too: a rewrite dearer than that is
  // of no use to the caller.
  int rewriteCost(int from, int col, int row, std::size_t most = SIZE_MAX) const {
    if (from < 1 || from >= col || static_cast<std::size_t>(col - from) > most) return -1;
    std::size_t cost = 0;
    for (int c = from; c < col; ++c) {
      const Cell& cell = frame_->at(c, row);
      if (cell.bg != st_.bg || (!isBlank(cell) && cell.fg != st_.fg)) return -1;
      cost += cellBytes(cell);
      if (cost > most) return -1;
    }
    return static_cast<int>(cost);
  }
  int rewriteCost(int col, int row) const {
    return st_.curRow == row ? rewriteCost(st_.curCol, col, row) : -1;
  }

  // A move to another row that goes straight up or down and then rewrites
  // the few cells up to the target (a line feed and a space where a column
  // move costs three bytes or more): the rewrite's bytes after the vertical
  // move cursorTo(fromCol, fromRow, fromCol, row), or -1 when that is not
  // possible.
  int rewriteAfterVertical(int fromCol, int fromRow, int col, int row) const {
    if (fromRow < 1 || fromRow == row || fromCol < 1 || fromCol >= col) return -1;
    return rewriteCost(fromCol, col, row);
  }

  [[gnu::always_inline]] std::size_t moveCost(int fromCol, int fromRow, int col, int row) const {
    if (fromCol == col && fromRow == row) return 0;
    // Each rewrite is weighed only up to what would make it cheaper than
    // the best so far (this runs for every pair of pieces).
    std::size_t cost = cursorToLength(fromCol, fromRow, col, row);
    if (fromRow >= 1 && fromRow != row && fromCol >= 1 && fromCol < col) {
      const std::size_t vertical = cursorToLength(fromCol, fromRow, fromCol, row);
      if (vertical < cost) {
        const int rewrite = rewriteCost(fromCol, col, row, cost - vertical);
        if (rewrite >= 0) cost = std::min(cost, vertical + static_cast<std::size_t>(rewrite));
      }
    }
    if (fromRow == row && col > 1 && cost >= 1) {
      const int back = rewriteCost(1, col, row, cost - 1);
      if (back >= 0) cost = std::min(cost, 1 + static_cast<std::size_t>(back));
    }
    // Along the row to the right, the cells on the way rewritten.
    const int over = fromRow == row ? rewriteCost(fromCol, col, row, cost) : -1;
    if (over >= 0) cost = std::min(cost, static_cast<std::size_t>(over));
    return cost;
  }

  // Back to the start of the row with a carriage return, then the cells up
  // to the target rewritten (a prompt put up from column 2: a return and a
  // blank where a move costs four bytes): the rewrite's bytes, or -1 when
  // that is not possible.
  int rewriteFromLineStart(int fromRow, int col, int row) const {
    if (fromRow != row || col <= 1) return -1;
    return rewriteCost(1, col, row);
  }

  void moveTo(int col, int row) {
    if (st_.curCol == col && st_.curRow == row) return;
    const std::size_t m = cursorToLength(st_.curCol, st_.curRow, col, row);
    const int rewrite = rewriteCost(col, row);
    if (rewrite >= 0 && static_cast<std::size_t>(rewrite) <= m) {
      for (int c = st_.curCol; c < col; ++c) put(c, row);
      return;
    }
    if (st_.curCol < 1 || st_.curRow < 1 ||
        std::abs(col - st_.curCol) + std::abs(row - st_.curRow) > 1)
      jumped_ = true;
    const int rewriteThere = rewriteAfterVertical(st_.curCol, st_.curRow, col, row);
    if (rewriteThere >= 0 && cursorToLength(st_.curCol, st_.curRow, st_.curCol, row) +
                                     static_cast<std::size_t>(rewriteThere) <
                                 m) {
      drawn();  // cells are written after the jump: the cursor is hidden for it
      appendCursorTo(out_, st_.curCol, st_.curRow, st_.curCol, row);
      st_.curRow = row;
      for (int c = st_.curCol; c < col; ++c) put(c, row);
      return;
    }
    const int back = rewriteFromLineStart(st_.curRow, col, row);
    if (back >= 0 && 1 + static_cast<std::size_t>(back) < m) {
      drawn();
      out_ += '\r';
      for (int c = 1; c < col; ++c) put(c, row);
      return;
    }
    appendCursorTo(out_, st_.curCol, st_.curRow, col, row);
    st_.curCol = col;
    st_.curRow = row;
  }

  // Where the cursor must go next after the cells before (col, row) are
  // right: the next changed cell, or the final cursor position.
  std::pair<int, int> nextTarget(int col, int row) const {
    for (int r = row; r <= Screen::kRows; ++r) {
      if (wrongIn(r) == 0) continue;
      for (int c = (r == row ? col : 1); c <= Screen::kCols; ++c)
        if (changed(c, r)) return {c, r};
    }
    return {cursorCol_, cursorRow_};
  }

  // A changed blank at (c, r): the run of blanks in its background is
  // written as spaces, erased with ECH, or erased to the end of the line,
  // whichever costs least including the move to the next target. Erased
  // cells take the background just set. Returns the column after the run.
  int blankRun(int c, int r) {
    const Cell& cell = frame_->at(c, r);
    const int end = runs_->blanksEnd(c, r);
    int last = end;
    while (!changed(last, r)) --last;
    moveTo(c, r);
    colours(cell);
    drawn();
    const int n = last - c + 1;
    const auto [nc, nr] = nextTarget(last + 1, r);
    const int afterSpaces = last < Screen::kCols ? last + 1 : -1;
    const std::size_t spaces = static_cast<std::size_t>(n) + moveCost(afterSpaces, r, nc, nr);
    const std::size_t erase = csiCountLength(n) + moveCost(c, r, nc, nr);
    const bool toEnd = end == Screen::kCols && !st_.wide;
    const std::size_t eraseLine = toEnd ? 3 + moveCost(c, r, nc, nr) : SIZE_MAX;
    if (spaces <= erase && spaces <= eraseLine) {
      for (int k = c; k <= last; ++k) put(k, r);
      return last + 1;
    }
    const int upTo = eraseLine < erase ? Screen::kCols : last;
    if (eraseLine < erase)
      out_ += "\x1b[K";
    else
      appendCount(out_, n, 'X');
    for (int k = c; k <= upTo; ++k) show(k, r, frame_->at(k, r));
    return upTo + 1;
  }

  // The slide of a few columns that puts the most wrong cells of row r
  // right, if it puts enough of them right to pay for itself. Sliding right
  // needs a delete that pulls cells in at the right edge, which in a window
  // wider than the screen would colour its margin, so it is left out there.
  Shift shiftFor(int r) {
    if (!shifts_) return bestShift(r);
    const auto i = static_cast<std::size_t>(r);
    const void* row = &st_.shown.at(1, r);
    auto& kept = shifts_->rows[i];
    for (std::size_t k = 0; k < shifts_->used[i]; ++k)
      if (std::memcmp(kept[k].shown.data(), row, kept[k].shown.size()) == 0) return kept[k].shift;
    ShiftCache::Entry& e = kept[shifts_->next[i]];
    shifts_->next[i] = static_cast<std::uint8_t>((shifts_->next[i] + 1) % ShiftCache::kKept);
    if (shifts_->used[i] < ShiftCache::kKept) ++shifts_->used[i];
    std::memcpy(e.shown.data(), row, e.shown.size());
    e.shift = bestShift(r);
    return e.shift;
  }

  Shift bestShift(int r) const {
    constexpr int kMaxSlide = 4;
    constexpr int kMinGain =
        8;  // cells put right; below this the two sequences and moves cost more
    Shift best;
    if (wrongIn(r) < kMinGain) return best;
    // A row shown all alike (as after a clear) looks the same slid.
    bool alike = true;
    for (int x = 2; x <= Screen::kCols && alike; ++x)
      alike = st_.shown.at(x, r) == st_.shown.at(1, r);
    if (alike) return best;
    // The row's cells as numbers (character, text colour, background), with
    // the text colour masked out where the frame wants a blank, so that a
    // look is compared in one step.
    std::array<std::uint32_t, Screen::kCols + 1> shown{}, wanted{}, mask{};
    std::array<bool, Screen::kCols + 1> unknown{}, wrong{};
    auto pack = [](const Cell& c) {
      return static_cast<std::uint32_t>(c.ch) | static_cast<std::uint32_t>(c.fg) << 8 |
             static_cast<std::uint32_t>(c.bg) << 16;
    };
    // The same by 0-based column, the shown row padded by kMaxSlide cells
    // each side with a number no cell packs to, for the count below.
    constexpr std::size_t kPad = kMaxSlide;
    std::array<std::uint32_t, Screen::kCols + 2 * kPad> shownPadded;
    std::array<std::uint32_t, Screen::kCols> wanted0, mask0, wrong0;
    shownPadded.fill(0xFF000000u);
    for (int x = 1; x <= Screen::kCols; ++x) {
      const auto i = static_cast<std::size_t>(x);
      shown[i] = pack(st_.shown.at(x, r));
      wanted[i] = pack(frame_->at(x, r));
      mask[i] = isBlank(frame_->at(x, r)) ? 0xFF00FFu : 0xFFFFFFu;
      unknown[i] = isUnknown(x, r);
      wrong[i] = ((shown[i] ^ wanted[i]) & mask[i]) != 0;
      shownPadded[i - 1 + kPad] = shown[i];
      wanted0[i - 1] = wanted[i];
      mask0[i - 1] = mask[i] | 0xFF000000u;
      wrong0[i - 1] = wrong[i] ? 1 : 0;
    }
    int bestGain = kMinGain - 1;
    for (int k = -kMaxSlide; k <= kMaxSlide; ++k) {
      if (k == 0 || (k < 0 && st_.wide)) continue;
      int runStart = 0, gain = 0;
      const int lo = std::max(1, 1 - k), hi = std::min(Screen::kCols, Screen::kCols - k);
      // No run of this slide can put right more wrong cells than the slide
      // matches in all: where that is no more than the best so far, the
      // slide is passed over without looking for its runs.
      // (Over the whole row: the padding matches nothing.)
      std::uint32_t most = 0;
      const std::uint32_t* slid =
          &shownPadded[static_cast<std::size_t>(static_cast<int>(kPad) + k)];
      for (std::size_t i = 0; i < Screen::kCols; ++i)
        most += (((slid[i] ^ wanted0[i]) & mask0[i]) == 0 ? 1u : 0u) & wrong0[i];
      if (static_cast<int>(most) <= bestGain) continue;
      for (int x = lo; x <= hi + 1; ++x) {
        const auto i = static_cast<std::size_t>(x), from = static_cast<std::size_t>(x + k);
        const bool match = x <= hi && ((shown[from] ^ wanted[i]) & mask[i]) == 0 && !unknown[from];
        if (match) {
          if (runStart == 0) {
            runStart = x;
            gain = 0;
          }
          if (wrong[i]) ++gain;
          continue;
        }
        if (runStart != 0 && gain > bestGain) {
          bestGain = gain;
          best = {k, runStart, x - 1};
        }
        runStart = 0;
      }
    }
    return best;
  }

  bool isUnknown(int c, int r) const { return st_.shown.at(c, r).bg > 7; }

  // Slides the cells of the shift into place: to the left, delete k at the
  // segment's start and insert k after its end, so that the rest of the row
  // (and a wide window's margin) comes back where it was; to the right, the
  // mirror image. Inserted and deleted cells take a colour that depends on
  // the terminal, so they count as unknown and are painted afterwards. The
  // cursor stays where it is for both.
  void shiftRow(int r, const Shift& sh) {
    const int n = std::abs(sh.k);
    std::array<Cell, Screen::kCols + 1> before;  // the row as it was, by column
    for (int x = 1; x <= Screen::kCols; ++x)
      before[static_cast<std::size_t>(x)] = st_.shown.at(x, r);
    const Cell unknown{' ', 7, 0xFF};
    if (sh.k > 0) {
      moveTo(sh.from, r);
      drawn();
      appendCount(out_, n, 'P');
      for (int x = sh.from; x <= sh.to; ++x)
        st_.shown.at(x, r) = before[static_cast<std::size_t>(x + n)];
      moveTo(sh.to + 1, r);
      appendCount(out_, n, '@');
      for (int x = sh.to + 1; x <= sh.to + n; ++x) st_.shown.at(x, r) = unknown;
    } else {
      moveTo(sh.from - n, r);
      drawn();
      appendCount(out_, n, '@');
      for (int x = sh.from; x <= sh.to; ++x)
        st_.shown.at(x, r) = before[static_cast<std::size_t>(x - n)];
      for (int x = sh.from - n; x < sh.from; ++x) st_.shown.at(x, r) = unknown;
      if (sh.to < Screen::kCols) {
        moveTo(sh.to + 1, r);
        appendCount(out_, n, 'P');
        // Only the cells pulled in at the right edge are new; those left of
        // the cursor stay.
        for (int x = std::max(sh.to + 1, Screen::kCols - n + 1); x <= Screen::kCols; ++x)
          st_.shown.at(x, r) = unknown;
      }
    }
    recount(r);
  }

  // What a trial painting of one row may change, kept so that the painting
  // can be undone and another tried in its place: every trial writes only
  // into its own row, so copying that row (not the whole screen, as copying
  // the painter did) is enough.
  struct Mark {
    std::size_t outSize;
    int row, wrong, wrongText, fg, bg, curCol, curRow;
    bool jumped, hide, elsewhere;
    std::array<std::uint16_t, 8> aheadFrom;
    std::array<Cell, Screen::kCols> cells;
    std::array<bool, Screen::kCols> wrongCells;
  };
  Mark mark(int r) const {
    Mark m{out_.size(), r,      wrongIn(r), wrongText_[static_cast<std::size_t>(r)],
           st_.fg,      st_.bg, st_.curCol, st_.curRow,
           jumped_,     hide_,  elsewhere_, aheadFrom_,
           {},          {}};
    for (int c = 1; c <= Screen::kCols; ++c)
      m.cells[static_cast<std::size_t>(c - 1)] = st_.shown.at(c, r);
    std::copy_n(wrongCell_.begin() + static_cast<long>(cellIndex(1, r)), Screen::kCols,
                m.wrongCells.begin());
    return m;
  }
  void restore(const Mark& m) {
    out_.resize(m.outSize);
    st_.fg = m.fg;
    st_.bg = m.bg;
    st_.curCol = m.curCol;
    st_.curRow = m.curRow;
    jumped_ = m.jumped;
    hide_ = m.hide;
    elsewhere_ = m.elsewhere;
    wrong_[static_cast<std::size_t>(m.row)] = m.wrong;
    wrongTextAll_ += m.wrongText - wrongText_[static_cast<std::size_t>(m.row)];
    wrongText_[static_cast<std::size_t>(m.row)] = m.wrongText;
    aheadFrom_ = m.aheadFrom;
    for (int c = 1; c <= Screen::kCols; ++c)
      st_.shown.at(c, m.row) = m.cells[static_cast<std::size_t>(c - 1)];
    std::copy(m.wrongCells.begin(), m.wrongCells.end(),
              wrongCell_.begin() + static_cast<long>(cellIndex(1, m.row)));
  }

  TerminalState st_;
  const Screen* frame_;
  const std::string* fgParams_;  // the mode's SGR parameters by colour
  const std::string* bgParams_;
  std::string out_;
  std::vector<std::uint16_t> textAhead_;  // cells (row-major) with text to write at the start
  int cursorCol_, cursorRow_;
  bool jumped_ = false;
  bool hide_ = false;
  bool elsewhere_ = false;  // anything drawn on a row other than the cursor's final one
  std::size_t limit_ = SIZE_MAX;
  bool lost_ = false;
  // How many cells of each row (1..25) are still wrong on the terminal: rows
  // with none are passed over without a look at their cells.
  std::array<int, Screen::kRows + 1> wrong_{};
  std::array<bool, Screen::kCols * Screen::kRows> wrongCell_{};  // by cellIndex
  std::array<int, Screen::kRows + 1> wrongText_{};  // the UTF-8 bytes of a row's wrong characters
  int wrongTextAll_ = 0;                            // and of all of them
  int slidesFrom_ = Screen::kRows + 1;              // the row pass may slide rows from here down
  ShiftCache* shifts_ = nullptr;
  RowRuns* runs_ = nullptr;                   // set for every painting
  std::array<std::uint16_t, 8> aheadFrom_{};  // per background: where its search in textAhead_ is
  std::array<std::uint16_t, Screen::kRows + 2> rowAhead_{};  // the first of row r in textAhead_

  int wrongIn(int r) const { return wrong_[static_cast<std::size_t>(r)]; }
  void show(int c, int r, const Cell& cell) {
    const auto i = static_cast<std::size_t>(r);
    if (r != cursorRow_) elsewhere_ = true;
    // Looked at in the cell itself: a slide writes a row's cells directly.
    const bool was = !sameLook(st_.shown.at(c, r), frame_->at(c, r));
    st_.shown.at(c, r) = cell;
    const bool now = !sameLook(cell, frame_->at(c, r));
    wrongCell_[cellIndex(c, r)] = now;
    if (now == was) return;
    const int sign = now ? 1 : -1;
    wrong_[i] += sign;
    const Cell& wanted = frame_->at(c, r);
    if (!isBlank(wanted)) {
      wrongText_[i] += sign * static_cast<int>(cellBytes(wanted));
      wrongTextAll_ += sign * static_cast<int>(cellBytes(wanted));
    }
    if (now) rewind(r);
  }
  // Row r may have wrong characters again: the text colour searches start
  // again from it.
  void rewind(int r) {
    for (std::uint16_t& a : aheadFrom_) a = std::min(a, rowAhead_[static_cast<std::size_t>(r)]);
  }
  void recount(int r) {
    if (r != cursorRow_) elsewhere_ = true;
    rewind(r);
    relook(r);
    int n = 0, text = 0;
    for (int c = 1; c <= Screen::kCols; ++c) {
      if (!changed(c, r)) continue;
      ++n;
      if (!isBlank(frame_->at(c, r))) text += static_cast<int>(cellBytes(frame_->at(c, r)));
    }
    wrong_[static_cast<std::size_t>(r)] = n;
    wrongTextAll_ += text - wrongText_[static_cast<std::size_t>(r)];
    wrongText_[static_cast<std::size_t>(r)] = text;
  }

  // Checked only between rows and pieces, where the bytes written are kept
  // (within a row, trial paintings are written and taken back).
  //
  // Every wrong character still has to be written, in its UTF-8 bytes,
  // except in rows the row pass has yet to reach that may slide (8 wrong
  // cells or more): what is written already and those characters together
  // are the least the painting can end at.
  bool over() {
    if (lost_ || limit_ == SIZE_MAX) return lost_;
    // Far from the limit, as most checks are: every wrong character
    // counted is still below it.
    if (out_.size() + static_cast<std::size_t>(wrongTextAll_) < limit_) return false;
    std::size_t least = out_.size();
    for (int r = 1; r <= Screen::kRows; ++r)
      if (!(slidesFrom_ <= r && wrongIn(r) >= 8))
        least += static_cast<std::size_t>(wrongText_[static_cast<std::size_t>(r)]);
    lost_ = least >= limit_;
    return lost_;
  }
};

// The background most blanks of the frame have: a clear in it leaves the
// fewest cells to paint.
int commonBlankBackground(const Screen& frame) {
  std::array<int, 8> count{};
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      if (isBlank(frame.at(c, r))) ++count[frame.at(c, r).bg & 7];
  int best = 0;
  for (int b = 1; b < 8; ++b)
    if (count[b] > count[best]) best = b;
  return best;
}

Screen filled(std::uint8_t ch, std::uint8_t bg) {
  Screen s;
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) s.at(c, r) = Cell{ch, 7, bg};
  return s;
}

struct Candidate {
  TerminalState st;
  std::string bytes;
  bool lost = false;  // given up at a limit set by a cheaper one: its bytes are unfinished
};

// One painting after `prefix`; afterClear: the prefix clears the screen.
// Every painting of a frame starts as a copy of one painter set up for it
// (what is wrong where is worked out once, not for every painting).
// `start` has written what comes before the painting (a clear), up to
// bodyStart, and maybe more of it already (the erase pass).
Candidate paintFrom(const Painter& start, std::size_t bodyStart, bool afterClear,
                    const PaintOptions& how, std::size_t limit, ShiftCache& shifts, RowRuns& runs,
                    const std::vector<Painter::Piece>* pieces = nullptr) {
  Painter p = start;
  p.limit(limit);
  p.shareShifts(&shifts);
  p.shareRuns(&runs);
  p.knowPieces(pieces);
  p.paint(how);
  std::string bytes = std::move(p.out());
  if (p.hide()) {
    bytes.insert(bodyStart, "\x1b[?25l");
    bytes += "\x1b[?25h";
  } else if (afterClear) {
    bytes += "\x1b[?25h";  // after a clear the cursor is shown whatever came before
  }
  p.state().valid = true;
  return {std::move(p.state()), std::move(bytes), p.lost()};
}

// What a candidate costs: its bytes, and the colour change the next typed
// character will need (typing is drawn in the screen's current colours), so
// that a frame does not save a few bytes by leaving every echo after it
// paying for a colour.
std::size_t cost(const Candidate& c, const Screen& frame, ColourMode mode) {
  if (c.lost) return SIZE_MAX;
  const int fg = frame.textColorNow(), bg = frame.textBackgroundNow();
  std::size_t n = c.bytes.size();
  if (fg != c.st.fg || bg != c.st.bg) n += 3;
  if (fg != c.st.fg) n += fgParam(fg, mode).size();
  if (bg != c.st.bg) n += bgParam(bg, mode).size() + (fg != c.st.fg ? 1 : 0);
  return n;
}

bool costsLess(const Candidate& a, const Candidate& b, const Screen& frame, ColourMode mode) {
  return cost(a, frame, mode) < cost(b, frame, mode);
}

// The painting orders, the cheapest kept; small updates (typing above all)
// are painted row by row alone. Each painting stops once it has cost as much
// as the cheapest before it, or as `limit` (what the caller already has):
// the cheapest is found all the same, in a fraction of the time.
Candidate cheapest(const TerminalState& st, const std::string& prefix, const Screen& frame,
                   int cursorCol, int cursorRow, ColourMode mode, bool afterClear,
                   std::size_t limit = SIZE_MAX) {
  Painter start(st, frame, mode, cursorCol, cursorRow);
  start.out() = prefix;
  const std::size_t bodyStart = prefix.size();
  ShiftCache shifts;
  RowRuns runs(frame);
  // After a clear of the screen alone the row by row painting never beat
  // the others on any scripted session (what follows a clear is a whole
  // screen): it is made for an update, where it is the one kept when it is
  // short, and in a wide window.
  Candidate best;
  best.lost = true;
  if (!afterClear || st.wide) {
    best = paintFrom(start, bodyStart, afterClear, {}, limit, shifts, runs);
    if (!best.lost && best.bytes.size() < 100) return best;
  }
  auto bound = [&] { return std::min(limit, cost(best, frame, mode)); };
  // Paintings that would only repeat another (an erase pass with nothing to
  // erase, pieces with no order of their own) are left out.
  const bool erases = start.erasesAny();
  const std::vector<Painter::Piece> startPieces = start.pieces();
  const bool orders = Painter::ordered(startPieces);
  // The erase pass from the top is the same in every painting that starts
  // with it: it is made once and the paintings go on from a copy. Where it
  // leaves pieces with no order of their own, ordering them after it would
  // only repeat the rows after it.
  Painter erased = start;
  if (erases) erased.eraseRowEnds(1);
  // The erase pass leaves the same cells wrong whatever row it starts from
  // (each row's erase depends on that row alone): one set of pieces for
  // every painting that orders them after it.
  const std::vector<Painter::Piece> erasedPieces =
      erases ? erased.pieces() : std::vector<Painter::Piece>{};
  const bool ordersErased = erases && Painter::ordered(erasedPieces);
  // The erase pass may also start lower and come round to the top (one row
  // move back up) so that it ends in the first row of text: then the pieces
  // start there where they would start with a jump from the foot of the
  // pass.
  int firstText = 0;
  for (int r = 1; r <= Screen::kRows && firstText == 0; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      if (!isBlank(frame.at(c, r)) && !sameLook(st.shown.at(c, r), frame.at(c, r))) {
        firstText = r;
        break;
      }
  // Left out too, since on every scripted session in both colour modes
  // another painting costs as little wherever they do: the erase pass
  // followed by the rows (the pieces ordered after it cover the same rows
  // for less), the erase pass ending a row above the first text (a line
  // feed more than ending in it), and after a clear the erase pass with one
  // background at a time (a clear leaves one background, and few colour
  // changes to save) and the erase pass started lower (the screens after a
  // clear have text in their first row).
  std::array<PaintOptions, 5> trials;
  std::size_t count = 0;
  trials[count++] = PaintOptions{.byBackground = true};
  if (erases && !afterClear)
    trials[count++] = PaintOptions{.byBackground = true, .erasedFirst = true};
  if (orders) trials[count++] = PaintOptions{.ordered = true};
  if (ordersErased) trials[count++] = PaintOptions{.erasedFirst = true, .ordered = true};
  if (erases && firstText > 0 && !afterClear)
    trials[count++] = PaintOptions{.erasedFirst = true,
                                   .ordered = true,
                                   .eraseFrom = std::clamp(firstText + 1, 2, Screen::kRows)};
  for (std::size_t k = 0; k < count; ++k) {
    const PaintOptions& how = trials[k];
    PaintOptions after = how;
    after.erasedFirst = false;
    const std::vector<Painter::Piece>* pieces = !how.ordered      ? nullptr
                                                : how.erasedFirst ? &erasedPieces
                                                                  : &startPieces;
    Candidate c =
        how.erasedFirst && how.eraseFrom == 1
            ? paintFrom(erased, bodyStart, afterClear, after, bound(), shifts, runs, pieces)
            : paintFrom(start, bodyStart, afterClear, how, bound(), shifts, runs, pieces);
    if (costsLess(c, best, frame, mode)) best = std::move(c);
  }
  return best;
}

// The least a clear and a repaint can cost: the clear, the background set
// for it, every character on the screen in its UTF-8 bytes and the cursor
// shown at the end.
std::size_t clearFloor(const TerminalState& st, const Screen& frame, ColourMode mode) {
  std::size_t n = 4 + 6;
  const int bg = commonBlankBackground(frame);
  if (bg != st.bg) n += 3 + bgParam(bg, mode).size();
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      if (!isBlank(frame.at(c, r))) n += cellBytes(frame.at(c, r));
  return n;
}

// Clears the terminal in the frame's commonest blank background and paints
// what differs from that.
Candidate clearAndPaint(TerminalState st, std::string prefix, const Screen& frame, int cursorCol,
                        int cursorRow, ColourMode mode, std::size_t limit = SIZE_MAX) {
  const int bg = commonBlankBackground(frame);
  if (bg != st.bg) {
    prefix += "\x1b[" + bgParam(bg, mode) + "m";
    st.bg = bg;
  }
  prefix += "\x1b[2J";
  st.shown = filled(' ', static_cast<std::uint8_t>(bg));
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      if (sameLook(st.shown.at(c, r), frame.at(c, r))) st.shown.at(c, r) = frame.at(c, r);
  return cheapest(st, prefix, frame, cursorCol, cursorRow, mode, true, limit);
}

}  // namespace

std::string cursorMove(int fromCol, int fromRow, int col, int row) {
  return cursorTo(fromCol, fromRow, col, row);
}
std::size_t cursorMoveLength(int fromCol, int fromRow, int col, int row) {
  return cursorToLength(fromCol, fromRow, col, row);
}

bool looksSame(const Cell& a, const Cell& b) { return sameLook(a, b); }

std::string sgrFor(int fg, int bg, ColourMode mode) {
  return fgParam(fg, mode) + ";" + bgParam(bg, mode);
}

std::string renderFrame(TerminalState& st, const Screen& frame, int cursorCol, int cursorRow,
                        ColourMode mode) {
  Candidate best;
  if (!st.valid) {
    // Nothing known: start from the default rendition and a cleared window.
    st.fg = st.bg = -1;
    st.curCol = st.curRow = -1;
    if (st.wide) {
      // The margin keeps the default colours; every cell is painted (a
      // background no frame uses makes each cell count as changed).
      st.shown = filled(' ', 0xFF);
      best = cheapest(st, "\x1b[0m\x1b[2J", frame, cursorCol, cursorRow, mode, true);
    } else {
      best = clearAndPaint(st, "\x1b[0m", frame, cursorCol, cursorRow, mode);
    }
  } else {
    best = cheapest(st, "", frame, cursorCol, cursorRow, mode, false);
    // When most of the screen changes, a clear and a repaint can cost less.
    // It writes every character on the screen at least once, so it is not
    // tried where that alone costs no less than the update found.
    if (!st.wide && best.bytes.size() > 200 &&
        clearFloor(st, frame, mode) < cost(best, frame, mode)) {
      Candidate cleared =
          clearAndPaint(st, "", frame, cursorCol, cursorRow, mode, cost(best, frame, mode));
      if (costsLess(cleared, best, frame, mode)) best = std::move(cleared);
    }
  }
  st = std::move(best.st);
  return std::move(best.bytes);
}

}  // namespace zv
