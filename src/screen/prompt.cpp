#include "screen/prompt.h"

#include <vector>

#include "screen/format.h"
#include "screen/panels.h"

namespace zv {

namespace {

// Fewer free columns than this after a prompt, and the prompt scrolls
// sideways together with the answer instead of staying put: an answer seen
// two characters at a time cannot be read or checked.
constexpr int kMinField = 12;

// The typed line's place on the cursor's row: its text scrolls sideways
// within columns x1..x2 and never wraps, so a one-row window keeps the
// prompt (or as much of it as leaves room) and the cursor in view.
struct LineField {
  int row = 1;
  int x1 = 1, x2 = 1;
  std::vector<Cell> prefix;  // prompt cells that scroll with the answer

  explicit LineField(const Screen& scr) : row(scr.cursorRow()), x2(scr.windowRight()) {
    const int start = scr.wrapPending() ? x2 + 1 : scr.cursorCol();
    x1 = start;
    if (x2 - start + 1 < kMinField) {
      x1 = scr.windowLeft();
      for (int c = x1; c < start; ++c) prefix.push_back(scr.at(c, row));
    }
  }

  // Shows the tail of prompt prefix + answer that fits, leaving the last
  // cell for the cursor, and puts the cursor after the last character.
  void show(Screen& scr, const std::string& line) const {
    const auto fg = static_cast<std::uint8_t>(scr.textColorNow());
    const auto bg = static_cast<std::uint8_t>(scr.textBackgroundNow());
    // The cells are prefix then the answer in the current colours, read in
    // place (this runs at every key typed).
    const std::size_t items = prefix.size() + line.size();
    const std::size_t room = static_cast<std::size_t>(x2 - x1);
    const std::size_t first = items > room ? items - room : 0;
    int col = x1;
    for (std::size_t i = first; i < items; ++i)
      scr.at(col++, row) = i < prefix.size()
                               ? prefix[i]
                               : Cell{static_cast<std::uint8_t>(line[i - prefix.size()]), fg, bg};
    const int cursor = col;
    for (; col <= x2; ++col) scr.at(col, row) = Cell{' ', fg, bg};
    scr.gotoXY(cursor - scr.windowLeft() + 1, row - scr.windowTop() + 1);
  }
};

}  // namespace

namespace {

// The line editor behind readLine and readSystemName: the characters shown
// in `line`, and where `typed` is given, the bytes each key came as, the
// limit then counting those bytes.
std::string editLine(Console& con, std::size_t limit, std::string* typed) {
  // The line as it stands is the console's, so a print-screen while it is
  // typed can read it.
  std::string& line = con.typing;
  line.clear();
  std::vector<std::size_t> widths;  // bytes each character of `line` was typed as
  const LineField field(con.screen);
  auto redraw = [&] { field.show(con.screen, line); };
  for (;;) {
    const int k = con.readKey();
    if (k == key::kReturn) {
      con.writeLn();
      std::string done;
      done.swap(line);
      return done;
    }
    if (k == 0) {
      // An extended key: its scan code follows and is not text.
      con.readKey();
      continue;
    }
    if (k == key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        if (typed) {
          typed->resize(typed->size() - widths.back());
          widths.pop_back();
        }
        redraw();
      }
      continue;
    }
    if (k == key::kEscape) {
      if (!line.empty()) {
        line.clear();
        if (typed) typed->clear();
        widths.clear();
        redraw();
      }
      continue;
    }
    if (k < 32 || k == 127 || k > 255) continue;
    if (typed) {
      const std::string bytes = con.keys->typedBytes(k);
      if (typed->size() + bytes.size() > limit) continue;
      typed->append(bytes);
      widths.push_back(bytes.size());
    } else if (line.size() >= limit) {
      continue;
    }
    line += static_cast<char>(k);
    redraw();
  }
}

}  // namespace

std::string readLine(Console& con) { return editLine(con, kMaxLine, nullptr); }

std::string readSystemName(Console& con, std::size_t maxBytes, std::string* shown) {
  std::string typed;
  std::string line = editLine(con, maxBytes, &typed);
  if (shown) *shown = std::move(line);
  return typed;
}

void readValue(Console& con, double& out, double lo, double hi, std::string_view prompt) {
  const std::string text(prompt);
  for (;;) {
    selectPanel(con, Panel::PromptLine);
    con.write(text);
    const std::string line = readLine(con);
    const auto v = parseNumber(line);
    if (!v) continue;
    if (*v < lo || *v > hi) continue;
    out = *v;
    return;
  }
}

int readAnswerKey(Console& con) {
  const int k = con.readKey();
  if (k == 0) (void)con.readKey();
  return k;
}

int askKey(Console& con, std::string_view prompt) {
  selectPanel(con, Panel::PromptLine);
  con.write(prompt);
  return readAnswerKey(con);
}

int askKeyHere(Console& con, std::string_view prompt) {
  con.write(prompt);
  return readAnswerKey(con);
}

std::string readName(Console& con, std::size_t maxChars) {
  std::string line = readLine(con);
  if (line.size() > maxChars) line.resize(maxChars);
  return line;
}

void pause(Console& con) { (void)readLine(con); }

void readNonZero(Console& con, double& out, double lo, double hi, std::string_view prompt) {
  do {
    readValue(con, out, lo, hi, prompt);
  } while (out == 0.0);
}

}  // namespace zv
