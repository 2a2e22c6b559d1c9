// Helpers shared by the network dialogues.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "state/session.h"

namespace zv::net {

// A value for the screen: fixed(v, width, decimals), or "---" in the field
// when the formulas give no finite value (a series capacitor of zero
// reactance, a shunt element of infinite reactance: the part is not needed).
std::string shown(double v, int width, int decimals);
bool allFinite(std::initializer_list<double> values);
// Says on MessageLine what a "---" stands for.
void noteNotNeeded(Session& s);

// The end of a design that cannot be built: the message on MessageLine
// (cleared first), the user ends a line with Return, then DesignImpossible
// takes the run back to the network choice. The message is written again
// after the Return, so that its advice is in view while choosing.
[[noreturn]] void endImpossible(Session& s, std::string_view message);

// A network cannot match a resistance that is zero or negative (possible
// only from reflection or S-parameter input, an unstable port): such input
// ends the design with a message, as any impossible design does.
void requirePositive(Session& s, std::initializer_list<double> resistances);

// Row 1 of Panel12 as networks C, D and E write it.
void writeQFigures(Session& s, double Qrl, double Qm, double Qd);
// " Working Q = " at column 9, row 2 of Panel12, in light magenta.
void writeWorkingQ(Session& s, double Q, int width);

// Row 1 of Panel12 as the device compensation of A, B and W writes it.
void writeCompensationFigures(Session& s, double Qrl, double Qm, double qd);

}  // namespace zv::net
