// A key source for dialogue tests that also records every prompt the user is
// shown: the prompt line's text whenever it ends with "=" and was not the
// text at the previous key (so a re-asked prompt, after a refused entry,
// appears again).
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

namespace zv::test {

struct PromptLog : Keyboard {
  explicit PromptLog(ScriptedSession& t) : t_(t) { t.s.keys = this; }
  int readKey() override {
    std::string row = t_.row(25, 2, 55);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (row != last_ && !row.empty() && row.back() == '=') prompts.push_back(row);
    last_ = row;
    return t_.keys.readKey();
  }
  std::vector<std::string> prompts;

 private:
  ScriptedSession& t_;
  std::string last_;
};

}  // namespace zv::test
