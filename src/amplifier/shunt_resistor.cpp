// A resistor across the device's output, tried until the device is stable.
#include "amplifier/shunt_resistor.h"

#include "amplifier/two_port.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

void applyShuntResistor(Session& s) {
  DesignState& st = s.st;
  double R = 0;
  // A resistor of 0 ohm shorts the output: it has no admittance to add.
  readNonZero(s, R, 0, 1000000000, "Enter Value for Resistor (Ohm) = ");
  selectPanel(s, Panel::ImpedanceLine);
  s.clrScr();
  s.write(" Resistor Value = " + fixed(R, 5, 1) + " Ohm");

  const SParams entered = st.sEntered;
  st.sWorking = entered;
  st.record.deviceShuntOhm = 0;
  const std::optional<SParams> with = withShuntResistor(entered, R);
  if (!with) {
    // (1 + S11)(1 + S22) = S12 S21: the device has no admittance
    // parameters, and the resistor cannot be added through them.
    showMessage(s, "Resistor Not Applicable to These S-Parameters!");
    return;
  }
  st.sWorking = *with;
  st.record.deviceShuntOhm = R;
}

}  // namespace zv
