#include "calculators/figures.h"

#include <cmath>

#include "screen/format.h"
#include "screen/panels.h"

namespace zv {

std::string Figures::operator()(double v, int width, int decimals, std::string_view label) {
  if (notComputable(v)) {
    undefined_.emplace_back(label);
    return fixedOrDashes(v, width, decimals);
  }
  // Four characters beyond the field's width before a figure takes a form
  // that fits: no row of the calculators leaves less.
  return fitted(v, width, decimals, width + 4);
}

void Figures::newPass(Session& s) {
  undefined_.clear();
  if (!wroteMessage_) return;
  clearMessage(s);
  wroteMessage_ = false;
}

void Figures::report(Session& s) {
  if (undefined_.empty()) return;
  std::string text = "Cannot compute: ";
  for (std::size_t i = 0; i < undefined_.size(); ++i) {
    if (i) text += ", ";
    text += undefined_[i];
  }
  showMessage(s, text);
  wroteMessage_ = true;
}

}  // namespace zv
