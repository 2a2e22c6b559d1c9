#include <cctype>
#include <cmath>
#include <cstdio>

#include "report/design_report.h"
#include "screen/format.h"

namespace zv::report {

namespace {

// A SPICE number: plain exponent notation, no suffix letters to misread.
std::string sp(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", std::isfinite(v) ? v : 0.0);
  return buf;
}

// Element names are letters, digits and underscores only.
std::string clean(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out.empty() ? std::string("x") : out;
}

// A two-terminal part between a and b, with a capacitor's stray inductance
// in series through an inner node.
void writePart(std::string& out, const Part& p, const std::string& id, const std::string& a,
               const std::string& b) {
  const Element& e = p.e;
  const std::string inner = "s_" + id;
  switch (e.kind) {
    case Element::SeriesL:
    case Element::ShuntL:
      if (e.value == 0) {
        out += "V" + id + " " + a + " " + b + " 0 ; zero inductance: a short\n";
      } else if (std::isinf(e.value)) {
        out += "* L" + id + " has infinite value: left open\n";
      } else {
        out += "L" + id + " " + a + " " + b + " " + sp(e.value + e.strayH) + "\n";
      }
      return;
    case Element::SeriesC:
    case Element::ShuntC: {
      const bool stray = e.strayH > 0;
      const std::string mid = stray ? inner : b;
      if (std::isinf(e.value)) {
        out += "V" + id + " " + a + " " + mid + " 0 ; infinite capacitance: a short\n";
      } else if (e.value == 0) {
        out += "* C" + id + " has zero value: left open\n";
        return;
      } else {
        out += "C" + id + " " + a + " " + mid + " " + sp(e.value) + "\n";
      }
      if (stray)
        out += "Ls" + id + " " + mid + " " + b + " " + sp(e.strayH) + " ; stray inductance\n";
      return;
    }
    case Element::SeriesR:
    case Element::ShuntR:
      out += "R" + id + " " + a + " " + b + " " + sp(e.value) + "\n";
      return;
  }
}

// The reactive half of a load or device model between a and b.
void writeReactance(std::string& out, const Termination& t, const std::string& name,
                    const std::string& a, const std::string& b) {
  if (t.L > 0) out += "L" + name + " " + a + " " + b + " " + sp(t.L) + "\n";
  if (t.C > 0) out += "C" + name + " " + a + " " + b + " " + sp(t.C) + "\n";
}

}  // namespace

std::string networkNetlist(const NetworkRecord& rec, const std::string& title) {
  const double f0 = rec.f0;
  const Termination dev = Termination::fromImpedance(rec.devEntered, f0);
  const Termination load = Termination::fromImpedance(rec.loadEntered, f0);
  const bool devX = dev.L > 0 || dev.C > 0;
  const bool loadX = load.L > 0 || load.C > 0;
  std::string out;
  out += "* " + title + ": matching network " +
         std::string(1, static_cast<char>(std::toupper(rec.network))) + " at " +
         fixed(f0 * 1e-6, 0, 6) + " MHz\n";
  out +=
      "* The load and the device are known only at f0: each is modelled as its\n"
      "* resistance with a series inductor or capacitor giving its reactance at f0.\n";
  out += "* Device " + fixed(rec.devEntered.real(), 0, 4) + " " +
         (rec.devEntered.imag() < 0 ? "-" : "+") + " j" +
         fixed(std::fabs(rec.devEntered.imag()), 0, 4) + " Ohm, load " +
         fixed(rec.loadEntered.real(), 0, 4) + " " + (rec.loadEntered.imag() < 0 ? "-" : "+") +
         " j" + fixed(std::fabs(rec.loadEntered.imag()), 0, 4) + " Ohm.\n";
  out += "* Node dev is the device port, node load the load port.\n";
  out +=
      "* gam carries the power-wave reflection at the device port for the 1 V\n"
      "* source: V(dev) - conj(Zdev) I(dev); the return loss is -vdb(gam).\n";
  out += "Vsrc src 0 DC 0 AC 1\n";
  out += "Vsense src d1 0\n";
  out += "Rdev d1 " + std::string(devX ? "d2 " : "dev ") + sp(dev.R) + "\n";
  writeReactance(out, dev, "dev", "d2", "dev");
  out += "* network, from the device to the load\n";
  std::string node = "dev";
  int k = 0;
  for (auto it = rec.parts.rbegin(); it != rec.parts.rend(); ++it) {
    ++k;
    const std::string id = std::to_string(k) + "_" + clean(it->name);
    const bool last = it + 1 == rec.parts.rend();
    if (isShunt(it->e.kind)) {
      writePart(out, *it, id, node, "0");
      if (last) {
        // The load hangs on this node; name it so.
        out += "Vport_" + std::to_string(k) + " " + node + " load 0\n";
        node = "load";
      }
    } else {
      const std::string next = last ? std::string("load") : "n" + std::to_string(k);
      writePart(out, *it, id, node, next);
      node = next;
    }
  }
  if (rec.parts.empty()) {
    out += "Vport dev load 0\n";
    node = "load";
  }
  out += "Rload load " + std::string(loadX ? "l1 " : "0 ") + sp(load.R) + "\n";
  writeReactance(out, load, "load", "l1", "0");
  out += "* reflection at the device port\n";
  out += "Fa 0 ga Vsense -1\n";
  out += "Rga ga 0 " + sp(dev.R) + "\n";
  if (devX) {
    out += "Fb 0 gb Vsense 1\n";
    writeReactance(out, dev, "gb", "gb", "0");
  }
  out += "Eg1 gam g1 dev 0 1\n";
  out += std::string("Eg2 g1 ") + (devX ? "g2" : "0") + " ga 0 1\n";
  if (devX) out += "Eg3 g2 0 gb 0 1\n";
  out +=
      ".ac lin " + std::to_string(kSweepSteps + 1) + " " + sp(0.7 * f0) + " " + sp(1.3 * f0) + "\n";
  out += ".meas ac gam_f0 find vdb(gam) at=" + sp(f0) + "\n";
  out += ".meas ac rl_f0 param='-gam_f0'\n";
  out += ".print ac vdb(gam)\n";
  out += ".end\n";
  return out;
}

}  // namespace zv::report
