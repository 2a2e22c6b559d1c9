// Shared helpers for the tests: a session driven by a key script, and ways
// to read back what a user sees.
#pragma once

#include <string>

#include "screen/console.h"
#include "screen/panels.h"
#include "state/session.h"

namespace zv::test {

// A session whose keys come from a script ('\n' is Return) and whose clock
// stands at 05.03.2027/07:08:09.
struct ScriptedSession {
  explicit ScriptedSession(std::string script = {}) : keys(std::move(script)) {
    s.keys = &keys;
    s.now = [] { return DateTime{2027, 3, 5, 7, 8, 9}; };
  }
  void type(std::string_view more) { keys.append(more); }
  // Text of one screen row, columns col1..col2 (1-based, inclusive), UTF-8.
  std::string row(int r, int col1 = 1, int col2 = Screen::kCols) const {
    return s.screen.rowText(r, col1, col2);
  }
  // Text of a panel row (1-based within the panel), trailing blanks trimmed.
  std::string panelRow(Panel p, int r) const {
    const PanelSpec& rect = panelSpec(p);
    std::string t = s.screen.rowText(rect.y1 + r - 1, rect.x1, rect.x2);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  ScriptedKeyboard keys;
  Session s;
};

}  // namespace zv::test
