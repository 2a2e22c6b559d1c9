#include "screen/prompt.h"

#include "screen/format.h"
#include "screen/panels.h"

namespace zv {

std::string readLine(Console& con) {
  std::string line;
  for (;;) {
    const int k = con.readKey();
    if (k == key::kReturn) {
      con.writeLn();
      return line;
    }
    if (k == 0) {
      // An extended key: its scan code follows and is not text.
      con.readKey();
      continue;
    }
    if (k == key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        con.screen.backspace();
      }
      continue;
    }
    if (k == key::kEscape) {
      while (!line.empty()) {
        line.pop_back();
        con.screen.backspace();
      }
      continue;
    }
    if (k < 32 || k == 127 || k > 255) continue;
    if (line.size() >= kMaxLine) continue;
    line += static_cast<char>(k);
    con.write(std::string(1, static_cast<char>(k)));
  }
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

int askKey(Console& con, std::string_view prompt) {
  selectPanel(con, Panel::PromptLine);
  con.write(prompt);
  return con.readKey();
}

int askKeyHere(Console& con, std::string_view prompt) {
  con.write(prompt);
  return con.readKey();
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
