// The text of a computed figure in a result panel, and the one record of the
// figures a pass could not compute. A figure the input leaves undefined (an
// overflow from an extreme entry, a resistance of no dissipation, an element
// that is not needed) is shown as "---" in its field; the side calculators and
// the tube stage then name those figures on the message line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"

namespace zv {

// fixed(v, width, decimals) for a field of at most `room` characters
// (`fitted`), or "---" right-aligned in `width` when v is not computable.
std::string figureText(double v, int width, int decimals, int room);

// The figures of one pass of a dialogue, and the message naming those that
// could not be computed.
class Figures {
 public:
  // figureText with four characters beyond the field's width before a figure
  // takes a form that fits (no row of the calculators or the tube stage
  // leaves less); an undefined figure's label is kept.
  std::string operator()(double v, int width, int decimals, std::string_view label);
  // Starts a new pass of the dialogue: removes this dialogue's message of the
  // previous pass from the message line. Call before selecting a panel.
  void newPass(Console& con);
  // Names the undefined figures of this pass on the message line
  // ("Cannot compute: Rthh, Tc"), cut to the line's room.
  void report(Console& con);

 private:
  std::vector<std::string> undefined_;
  bool wroteMessage_ = false;
};

}  // namespace zv
