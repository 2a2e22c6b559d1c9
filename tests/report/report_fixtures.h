// Ladders for the report tests: small networks whose match is known.
#pragma once

#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "report/circuit.h"
#include "report/design_report.h"

namespace zv::report::test {

inline constexpr double kF0 = 100e6;
inline constexpr double kW0 = 2 * M_PI * kF0;

inline Part cap(Element::Kind k, double X, const std::string& name, double strayNh = 0) {
  // The part that, with its stray, presents the reactance X at f0.
  const double c = 1 / (kW0 * X);
  const double ls = strayNh * 1e-9;
  return {name, {k, c / (kW0 * kW0 * ls * c + 1), ls}};
}
inline Part ind(Element::Kind k, double X, const std::string& name) {
  return {name, {k, X / kW0, 0}};
}

// A network record for a ladder: the device is the conjugate of what the
// ladder presents at f0 with the load on it, unless a device is given.
inline NetworkRecord recordFor(std::vector<Part> parts, Complex load, char net = 'a',
                               std::optional<Complex> device = std::nullopt) {
  NetworkRecord r;
  r.network = net;
  r.f0 = kF0;
  r.loadEntered = r.loadUsed = load;
  r.parts = std::move(parts);
  r.devEntered = r.devUsed = device ? *device : std::conj(inputImpedance(r.parts, load, kF0, kF0));
  r.workingQ = 3;
  r.Qm = 2;
  return r;
}

struct NamedLadder {
  const char* name;
  NetworkRecord rec;
};

// T, pi, L and two-section ladders, with and without strays, with inductive
// and capacitive loads and devices.
inline std::vector<NamedLadder> sampleLadders() {
  using E = Element;
  return {
      {"L section, resistive ends",
       recordFor({cap(E::ShuntC, 25, "Ct"), ind(E::SeriesL, 20, "L")}, {50, 0})},
      {"T with strays and an inductive load",
       recordFor(
           {cap(E::SeriesC, 70, "Cc", 5), cap(E::ShuntC, 50, "Ct", 5), ind(E::SeriesL, 40, "L")},
           {50, 20})},
      {"pi with a capacitive load",
       recordFor({cap(E::ShuntC, 30, "C2"), ind(E::SeriesL, 45, "L"), cap(E::ShuntC, 90, "C1")},
                 {40, -15})},
      {"C4 and C3 around a T",
       recordFor({cap(E::ShuntC, 150, "C4", 2), cap(E::SeriesC, 60, "Cc"), cap(E::ShuntC, 55, "Ct"),
                  ind(E::SeriesL, 35, "L"), cap(E::ShuntC, 200, "C3", 3)},
                 {30, 40})},
      {"two L sections", recordFor({ind(E::SeriesL, 30, "L2"), cap(E::ShuntC, 60, "C2"),
                                    ind(E::SeriesL, 15, "L1"), cap(E::ShuntC, 80, "C1")},
                                   {25, 5})},
      {"shunt L at the device",
       recordFor({cap(E::ShuntC, 40, "Ct"), cap(E::SeriesC, 45, "Cc"), ind(E::ShuntL, 60, "L")},
                 {50, 0})},
      {"mismatched: device not conjugate",
       recordFor({cap(E::ShuntC, 25, "Ct"), ind(E::SeriesL, 20, "L")}, {50, 0}, 'b',
                 Complex(14, 6))},
  };
}

}  // namespace zv::report::test
