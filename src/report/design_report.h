// The design report a print-screen writes beside the screen: the design
// record, the frequency sweep, the Smith chart and the standard part values
// of the network on screen (or the amplifier designer's figures), as one
// self-contained HTML page, and the network as a circuit netlist.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "amplifier/noise.h"
#include "report/circuit.h"
#include "state/design_record.h"

namespace zv::report {

using RealisationRecord = zv::RealisationRecord;
using NetworkRecord = zv::NetworkRecord;

// The load and the device as entered, each in the model of its entry's
// form (the measured load aside).
Termination loadModel(const NetworkRecord& rec);
Termination deviceModel(const NetworkRecord& rec);

// The parts as the report and the netlist build them: the realisation's
// losses (lossyParts) where `withLosses`, and a negative capacitor replaced
// by the inductor of the same reactance at f0.
BuiltParts builtParts(const NetworkRecord& rec, bool withLosses);

// The sweep the page shows: the parts as built with the realisation's
// losses, the load as measured where it was (its model elsewhere), the
// device's model, the edges found with the record's working Q. The JSON
// record and the Touchstone file take theirs from here to agree with the page.
Sweep reportSweep(const NetworkRecord& rec);

// The parts with the realisation's losses: QuL on every inductor, QuCt on
// the tuning capacitor (Ct, or C1 where there is no Ct); on network W's L2
// and C2, QuL2 and QuC2 where given.
std::vector<Part> lossyParts(const NetworkRecord& rec);

using AmplifierRecord = zv::AmplifierRecord;

struct ReportInput {
  std::optional<NetworkRecord> network;
  std::optional<AmplifierRecord> amplifier;
};

// Value with an SI prefix and four significant digits ("47.75 nH").
std::string engineering(double value, const std::string& unit);

// The value a capacitor presents at w together with its stray inductance,
// C / (1 - w^2 Ls C): the capacitance the design computed before correction.
double presentedCapacitance(double C, double strayH, double w);

// The return loss at f0 with every capacitor and inductor at its nearest
// E24 value (stray inductances as typed).
double returnLossWithE24(const NetworkRecord& rec);

// The whole HTML page. `screenPre` is the screen as a <pre> element.
// `sweep`, when given, is the network's reportSweep already computed (a
// print-screen computes it once for the page and the data files).
std::string reportHtml(const ReportInput& in, const std::string& title,
                       const std::string& screenPre, const Sweep* sweep = nullptr);

// A netlist of the network for a circuit simulator in batch mode: the source
// carries the device impedance, the load its impedance at f0 (each in the
// model of its entry's form, as loadModel and deviceModel give it, and so
// commented), the return loss and insertion loss at the device port at f0
// itself (rl_f0, il_f0), and an AC sweep of both over the report's span,
// printed. `sweep`, when given, is reportSweep(rec).
std::string networkNetlist(const NetworkRecord& rec, const std::string& title,
                           const Sweep* sweep = nullptr);

}  // namespace zv::report
