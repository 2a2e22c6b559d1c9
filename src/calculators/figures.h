// Numbers of a side calculator's result panels: each through `fixed`, and a
// figure the input leaves undefined (an overflow from an extreme entry, a
// resistance of no dissipation) shown as "---" and named on the message line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/session.h"

namespace zv {

class Figures {
 public:
  // Text of v in fixed(width, decimals), or a placeholder of the same width.
  std::string operator()(double v, int width, int decimals, std::string_view label);
  // Starts a new pass of the dialogue: removes this dialogue's message of the
  // previous pass from the message line. Call before selecting a panel.
  void newPass(Session& s);
  // Names the undefined figures of this pass on the message line.
  void report(Session& s);

 private:
  std::vector<std::string> undefined_;
  bool wroteMessage_ = false;
};

}  // namespace zv
