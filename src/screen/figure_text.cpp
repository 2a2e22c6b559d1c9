#include "screen/figure_text.h"

#include "screen/format.h"
#include "screen/panels.h"

namespace zv {

std::string figureText(double v, int width, int decimals, int room) {
  if (notComputable(v)) return fixedOrDashes(v, width, decimals);
  return fitted(v, width, decimals, room);
}

std::string Figures::operator()(double v, int width, int decimals, std::string_view label) {
  if (notComputable(v)) undefined_.emplace_back(label);
  return figureText(v, width, decimals, width + 4);
}

void Figures::newPass(Console& con) {
  undefined_.clear();
  if (!wroteMessage_) return;
  clearMessage(con);
  wroteMessage_ = false;
}

void Figures::report(Console& con) {
  if (undefined_.empty()) return;
  std::string text = "Cannot compute: ";
  for (std::size_t i = 0; i < undefined_.size(); ++i) {
    if (i) text += ", ";
    text += undefined_[i];
  }
  showMessage(con, text);
  wroteMessage_ = true;
}

}  // namespace zv
