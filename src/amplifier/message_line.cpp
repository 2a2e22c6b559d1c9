#include "amplifier/message_line.h"

#include "amplifier/two_port.h"
#include "screen/panels.h"

namespace zv {

void writeAmplifierNote(Session& s, const std::vector<std::string>& noteForms, bool unstable) {
  const DesignState& st = s.st;
  const int width = messageRoom();
  std::string warning, lines;
  if (unstable) {
    warning = "Device Only Conditionaly Stable!";
    // |S11| or |S22| equal to |Delta| turns that circle into a straight line
    // through the chart, which has no centre or radius to show.
    const StabilityCircles c = stabilityCirclesOf(st.sWorking, st.stability);
    if (c.input.line || c.output.line)
      lines = c.input.line && c.output.line
                  ? " Both Circles Are Lines"
                  : (c.input.line ? " Inp.Circle Is a Line" : " Out.Circle Is a Line");
  }
  auto fits = [&](const std::string& head, const std::string& note) {
    return static_cast<int>(head.size() + (head.empty() ? 0 : 1) + note.size()) <= width;
  };
  std::string text = warning + lines;
  if (!noteForms.empty()) {
    // The note of the step matters more than the circle lines, which the
    // circles' rows say as "Infinite" anyway.
    std::string head = warning + lines, note = noteForms.back();
    bool found = false;
    for (const std::string& h : {warning + lines, warning}) {
      for (const std::string& n : noteForms)
        if (fits(h, n)) {
          head = h;
          note = n;
          found = true;
          break;
        }
      if (found) break;
    }
    if (!found) head = warning;
    text = head.empty() ? note : head + " " + note;
    if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
  }
  showMessage(s, text);
}

}  // namespace zv
