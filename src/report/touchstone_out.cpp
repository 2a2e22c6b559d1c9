#include "report/touchstone_out.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "networks/ladder.h"
#include "state/constants.h"

namespace zv::report {

namespace {

// The shortest text that reads back as the same double; a frequency in
// plain digits ("145000000", not "1.45e+08").
void appendNumber(std::string& out, double v, bool plain = false) {
  char buf[400];
  const double x = std::isfinite(v) ? v : 0.0;
  const auto r = plain ? std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed)
                       : std::to_chars(buf, buf + sizeof buf, x);
  out.append(buf, r.ptr);
}

// A part that is an open (or a short) as a finite, huge impedance (or
// admittance), so that the chain matrix stays a number.
Complex finiteOr(Complex v) {
  if (std::isfinite(v.real()) && std::isfinite(v.imag())) return v;
  return {1e30, 0};
}

}  // namespace

TwoPortPoint ladderSParams(const std::vector<Part>& parts, double f, double f0) {
  // The chain (ABCD) matrix from the device port towards the load port.
  Complex A = 1, B = 0, C = 0, D = 1;
  const double w = kTwoPi * f;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    const double r = zv::lossResistance(it->e, it->Qu, f0);
    if (isShunt(it->e.kind)) {
      const Complex y = finiteOr(zv::shuntAdmittance(it->e, w, r));
      A += B * y;
      C += D * y;
    } else {
      const Complex z = finiteOr(zv::elementImpedance(it->e, w, r));
      B += A * z;
      D += C * z;
    }
  }
  const double z0 = 50;
  const Complex den = A + B / z0 + C * z0 + D;
  TwoPortPoint p;
  p.f = f;
  p.s11 = (A + B / z0 - C * z0 - D) / den;
  p.s21 = 2.0 / den;
  p.s12 = 2.0 * (A * D - B * C) / den;
  p.s22 = (-A + B / z0 - C * z0 + D) / den;
  return p;
}

std::string networkTouchstone(const BuiltCircuit& c, const std::string& title) {
  const NetworkRecord& rec = c.rec;
  const bool lossy = c.sweep.lossy;
  std::string out = "! " + title + ": matching network ";
  out += static_cast<char>(std::toupper(static_cast<unsigned char>(rec.network)));
  if (rec.network == 'w' && rec.variant > 0) out += std::to_string(rec.variant);
  out += " at ";
  appendNumber(out, rec.f0, true);
  out += " Hz\n! Port 1 is the device end, port 2 the load end; S-parameters on 50 ohm.\n";
  out += lossy ? "! With the losses of the realisation's unloaded Qs.\n"
               : "! The parts are lossless: no unloaded Q of a realisation is known.\n";
  out += "# Hz S RI R 50\n";
  // The page's frequencies: its span follows the bands of the load and the
  // device as they were entered.
  const Sweep& sw = c.sweep;
  out.reserve(out.size() + 200 * sw.points.size());  // a line is under 200 characters
  for (const SweepPoint& sp : sw.points) {
    const TwoPortPoint p = ladderSParams(c.lossy, sp.f, rec.f0);
    appendNumber(out, p.f, true);
    for (const Complex& s : {p.s11, p.s21, p.s12, p.s22}) {
      out += ' ';
      appendNumber(out, s.real());
      out += ' ';
      appendNumber(out, s.imag());
    }
    out += '\n';
  }
  return out;
}

}  // namespace zv::report
