// Runs the whole program in-process on a key script, for the network tests:
// what the user sees is read back from the panels when the script runs out
// or the program ends.
#pragma once

#include <string>

#include "../test_support.h"
#include "control/main_loop.h"

namespace zv::test {

struct ProgramRun {
  explicit ProgramRun(std::string keys) : t(std::move(keys)) {
    try {
      rc = runProgram(t.s, {std::string(ZV_SOURCE_DIR) + "/data"});
    } catch (const InputExhausted&) {
      exhausted = true;
    }
  }
  std::string row(Panel p, int r) const { return t.panelRow(p, r); }
  const DesignState& st() const { return t.s.st; }
  ScriptedSession t;
  int rc = -1;
  bool exhausted = false;
};

// Keys from the title screen to the network choice: the frequency in MHz,
// the load and the device in series form, each value as typed.
inline std::string upToChoice(const std::string& fMHz, const std::string& loadR,
                              const std::string& loadX, const std::string& devR,
                              const std::string& devX) {
  return " " + fMHz + "\nload\nzs" + loadR + "\n" + loadX + "\nnndut\nzs" + devR + "\n" + devX +
         "\nn";
}

}  // namespace zv::test
