#include "report/netlist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "report/design_report.h"
#include "report/report_capture.h"
#include "screen/format.h"
#include "state/constants.h"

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

// Every node the netlist names, for the DC paths at its end.
using Nodes = std::vector<std::string>;

// A two-terminal part between a and b, with a capacitor's stray inductance
// in series through an inner node, and with its loss resistance |X(f0)| / Qu
// in series at a where its unloaded Q is known.
// `asTyped` is the part the design asked for where a negative one is built
// as `p`.
void writePart(std::string& out, Nodes& nodes, const Part& p, const Part* asTyped,
               const std::string& id, std::string a, const std::string& b, double f0) {
  const Element& e = p.e;
  const double rLoss = zv::lossResistance(e, p.Qu, f0);
  if (rLoss > 0) {
    const std::string q = "q_" + id;
    out += "Rq" + id + " " + a + " " + q + " " + sp(rLoss) + " ; loss of " + p.name +
           ": |X(f0)| / Qu with Qu = " + sp(p.Qu) + "\n";
    nodes.push_back(q);
    a = q;
  }
  // A negative capacitance or inductance is no part to buy: the part of the
  // other kind with the same reactance at f0 takes its place.
  if (asTyped) {
    const bool wasCapacitor = isCapacitor(asTyped->e.kind);
    out += "* " + p.name + " would be a negative " + (wasCapacitor ? "capacitor" : "inductor") +
           " of " + sp(asTyped->e.value) + (wasCapacitor ? " F" : " H") + ": the " +
           (isCapacitor(e.kind) ? "capacitor" : "inductor") + " with its reactance at f0 instead\n";
  }
  const std::string inner = "s_" + id;
  if (isCapacitor(e.kind) && e.strayH > 0 && std::isfinite(e.value) && e.value != 0)
    nodes.push_back(inner);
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
        if (stray) nodes.push_back(inner);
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

// The reactive half of a parallel model, from `node` to ground. An inductor
// there closes loops of inductors with the ladder's shunt and series coils,
// which at DC are shorts and make the operating point singular: it gets a
// 1 nOhm resistance in series, some 1e-11 of its reactance.
void writeParallelReactance(std::string& out, Nodes& nodes, const Termination& t,
                            const std::string& name, const std::string& node) {
  if (t.L > 0) {
    const std::string inner = "x_" + name;
    out += "L" + name + " " + node + " " + inner + " " + sp(t.L) + "\n";
    out += "Rx" + name + " " + inner + " 0 1e-9 ; breaks DC loops of inductors\n";
    nodes.push_back(inner);
  }
  if (t.C > 0) out += "C" + name + " " + node + " 0 " + sp(t.C) + "\n";
}

// How a load or device model is written, for the comment lines.
std::string formText(const Termination& t) {
  const std::string x = t.L > 0 ? "an inductor" : t.C > 0 ? "a capacitor" : "";
  if (t.parallel) {
    const std::string r = t.R > 0 ? "its parallel resistance" : "no resistance";
    return "parallel form, " + r + (x.empty() ? "" : " across " + x + " giving its susceptance");
  }
  return "series form, its resistance" + (x.empty() ? "" : " with " + x + " giving its reactance");
}

}  // namespace

namespace {

// The comment lines: what the netlist is, and how the ports are modelled.
void writeHeader(std::string& out, const BuiltCircuit& c, const std::string& title, bool lossy) {
  const NetworkRecord& rec = c.rec;
  out += "* " + title + ": matching network " +
         std::string(1, static_cast<char>(std::toupper(rec.network))) + " at " +
         fixed(rec.f0 * 1e-6, 0, 6) + " MHz\n";
  out +=
      "* The load and the device are known only at f0: each is modelled in the form\n"
      "* it was entered in, with the values that give its impedance at f0.\n";
  out += "* Load model: " + formText(c.loadModel) + ".\n";
  out += "* Device model: " + formText(c.device) + ".\n";
  out += "* Device " + fixed(rec.devEntered.real(), 0, 4) + " " +
         (rec.devEntered.imag() < 0 ? "-" : "+") + " j" +
         fixed(std::fabs(rec.devEntered.imag()), 0, 4) + " Ohm, load " +
         fixed(rec.loadEntered.real(), 0, 4) + " " + (rec.loadEntered.imag() < 0 ? "-" : "+") +
         " j" + fixed(std::fabs(rec.loadEntered.imag()), 0, 4) + " Ohm.\n";
  out += lossy ? "* With losses: each part whose unloaded Q the realisation gives carries the\n"
                 "* series resistance |X(f0)| / Qu (the Rq lines), as in the report's sweep.\n"
               : "* The parts are lossless: no unloaded Q of a realisation is known.\n";
  out += "* Node dev is the device port, node load the load port.\n";
}

// The device as the source. The power-wave reflection
// |(Zin - conj Zs) / (Zin + Zs)|: for a series model a 1 V source behind Zs
// gives it as V - conj(Zs) I; for a parallel model a 1 A source across
// Ys = G + jB gives (Ys* - Yin) / (Ys + Yin), of the same magnitude, as
// 2 G V - 1.
void writeSource(std::string& out, Nodes& nodes, const Termination& dev) {
  if (dev.parallel) {
    out +=
        "* The device drives as a 1 A source across its parallel model; gam carries\n"
        "* the reflection at the device port, 2 V(dev) / Rdev - 1; the return loss is\n"
        "* -vdb(gam).\n";
    out += "Isrc 0 dev DC 0 AC 1\n";
    if (dev.R > 0) out += "Rdev dev 0 " + sp(dev.R) + "\n";
    writeParallelReactance(out, nodes, dev, "dev", "dev");
    return;
  }
  const bool devX = dev.L > 0 || dev.C > 0;
  out +=
      "* gam carries the power-wave reflection at the device port for the 1 V\n"
      "* source: V(dev) - conj(Zdev) I(dev); the return loss is -vdb(gam).\n";
  out += "Vsrc src 0 DC 0 AC 1\n";
  out += "Vsense src d1 0\n";
  out += "Rdev d1 " + std::string(devX ? "d2 " : "dev ") + sp(dev.R) + "\n";
  if (devX) nodes.push_back("d2");
  writeReactance(out, dev, "dev", "d2", "dev");
}

// The network from the device to the load, the parts as built.
void writeLadder(std::string& out, Nodes& nodes, const BuiltCircuit& c) {
  const std::vector<Part>& parts = c.lossy;
  out += "* network, from the device to the load\n";
  std::string node = "dev";
  int k = 0;
  for (std::size_t i = parts.size(); i-- > 0;) {
    ++k;
    const Part& p = parts[i];
    const Part* asTyped = c.replaced[i] ? &c.rec.parts[i] : nullptr;
    const std::string id = std::to_string(k) + "_" + clean(p.name);
    const bool last = i == 0;
    if (isShunt(p.e.kind)) {
      writePart(out, nodes, p, asTyped, id, node, "0", c.rec.f0);
      if (last) {
        // The load hangs on this node; name it so.
        out += "Vport_" + std::to_string(k) + " " + node + " load 0\n";
        node = "load";
      }
    } else {
      const std::string next = last ? std::string("load") : "n" + std::to_string(k);
      if (!last) nodes.push_back(next);
      writePart(out, nodes, p, asTyped, id, node, next, c.rec.f0);
      node = next;
    }
  }
  if (parts.empty()) out += "Vport dev load 0\n";
}

// In series form the load's reactance sits between its resistance and
// ground (node l1); in parallel form everything hangs on the load node.
bool loadHasMidNode(const Termination& load) {
  return (load.L > 0 || load.C > 0) && !load.parallel;
}

void writeLoad(std::string& out, Nodes& nodes, const Termination& load) {
  const bool loadMid = loadHasMidNode(load);
  if (!load.parallel || load.R > 0)
    out += "Rload load " + std::string(loadMid ? "l1 " : "0 ") + sp(load.R) + "\n";
  if (loadMid) nodes.push_back("l1");
  if (load.parallel)
    writeParallelReactance(out, nodes, load, "load", "load");
  else
    writeReactance(out, load, "load", "l1", "0");
}

// The reflection gam at the device port and, where both ports have a
// resistance, il: the square root of the transducer gain. True when il is
// written.
bool writeProbes(std::string& out, Nodes& nodes, const Termination& dev, const Termination& load) {
  out += "* reflection at the device port\n";
  if (dev.parallel) {
    out += "Vone one 0 DC 0 AC 1\n";
    out += "Eg1 gam g1 dev 0 " + sp(dev.R > 0 ? 2 / dev.R : 0.0) + "\n";
    out += "Eg2 g1 0 one 0 -1\n";
  } else {
    const bool devX = dev.L > 0 || dev.C > 0;
    out += "Fa 0 ga Vsense -1\n";
    out += "Rga ga 0 " + sp(dev.R) + "\n";
    if (devX) {
      out += "Fb 0 gb Vsense 1\n";
      writeReactance(out, dev, "gb", "gb", "0");
      nodes.push_back("gb");
    }
    out += "Eg1 gam g1 dev 0 1\n";
    out += std::string("Eg2 g1 ") + (devX ? "g2" : "0") + " ga 0 1\n";
    if (devX) out += "Eg3 g2 0 gb 0 1\n";
  }
  // The transducer gain is the power in the load resistance Rl over the
  // source's available power, 1 / (4 Rdev) for the 1 V source, Rdev / 4 for
  // the 1 A one: il carries its square root, the voltage across Rl times
  // 2 sqrt(Rdev / Rl) or 2 / sqrt(Rdev Rl); the insertion loss is -vdb(il).
  const bool gain = dev.R > 0 && load.R > 0;
  if (gain) {
    const double scale =
        dev.parallel ? 2 / std::sqrt(dev.R * load.R) : 2 * std::sqrt(dev.R / load.R);
    out += "* insertion loss: il carries the square root of the transducer gain\n";
    out += "Eil il 0 load " + std::string(loadHasMidNode(load) ? "l1 " : "0 ") + sp(scale) + "\n";
  }
  return gain;
}

// The figures at f0 from an analysis at f0 alone (an interpolation between
// sweep points would miss the bottom of a sharp match), then the sweep over
// the report's span.
void writeControl(std::string& out, const BuiltCircuit& c, bool gain) {
  const double f0 = c.rec.f0;
  out += "* rl_f0 and il_f0 at f0 itself, then the sweep over the report's span\n";
  out += ".control\n";
  out += "ac lin 1 " + sp(f0) + " " + sp(f0) + "\n";
  out += "let rl_f0 = -vdb(gam)\n";
  out += "print rl_f0\n";
  if (gain) {
    out += "let il_f0 = -vdb(il)\n";
    out += "print il_f0\n";
  }
  out += "ac lin " + std::to_string(kSweepSteps + 1) + " " + sp(c.sweep.fLo) + " " +
         sp(c.sweep.fHi) + "\n";
  out += "print vdb(gam)" + std::string(gain ? " vdb(il)" : "") + "\n";
  // Done: the batch run would otherwise look for analyses outside the
  // block, find none and end with a failure status.
  out += "quit\n";
  out += ".endc\n";
  out += ".end\n";
}

}  // namespace

std::string networkNetlist(const BuiltCircuit& c, const std::string& title) {
  Nodes nodes{"dev", "load"};
  std::string out;
  writeHeader(out, c, title, c.sweep.lossy);
  writeSource(out, nodes, c.device);
  writeLadder(out, nodes, c);
  writeLoad(out, nodes, c.loadModel);
  const bool gain = writeProbes(out, nodes, c.device, c.loadModel);
  // Series capacitors leave nodes without a path to ground at DC, where the
  // simulator's operating point would find a singular matrix: every node
  // gets one through a resistance far too large to change the AC figures.
  out += "* DC paths for the operating point, 1 TOhm each\n";
  for (const std::string& n : nodes) out += "Rdc_" + n + " " + n + " 0 1e12\n";
  writeControl(out, c, gain);
  return out;
}

std::string lMatchNetlist(const LMatchRecord& m, const std::string& title) {
  const double w = kTwoPi * m.f0;
  std::string out =
      "* " + title + ": the amplifier's L-match sections at " + fixed(m.f0 * 1e-6, 0, 6) + " MHz\n";
  out += "* Each section: a source of R0 = " + sp(m.r0) +
         " Ohm, the series capacitor, the shunt inductor across\n"
         "* the transistor port, and the port as it is at f0: its parallel resistance\n"
         "* Rp with a capacitor or inductor giving its susceptance Bp.\n"
         "* g_in / g_out carry the reflection at the R0 side, 2 V(side) - V(source);\n"
         "* the return loss is -vdb(g_in) / -vdb(g_out).\n";
  std::vector<std::string> measured;
  for (const auto& [name, sec] :
       {std::pair<std::string, const LMatchSection&>{"in", m.input}, {"out", m.output}}) {
    if (!sec.exists) {
      out += "* " + name + "put network: none (" + sec.fault + ")\n";
      continue;
    }
    const std::string src = "src_" + name, side = "r0_" + name, port = "p_" + name;
    out += "* " + name + "put network: Cser " + sp(sec.cSer) + " F, Lshunt " + sp(sec.lSh) +
           " H, port Rp " + sp(sec.rp) + " Ohm, Bp " + sp(sec.bp) + " S\n";
    out += "V" + name + " " + src + " 0 DC 0 AC 1\n";
    out += "R0_" + name + " " + src + " " + side + " " + sp(m.r0) + "\n";
    out += "Cser_" + name + " " + side + " " + port + " " + sp(sec.cSer) + "\n";
    out += "Lsh_" + name + " " + port + " 0 " + sp(sec.lSh) + "\n";
    out += "Rp_" + name + " " + port + " 0 " + sp(sec.rp) + "\n";
    if (sec.bp > 0) out += "Cp_" + name + " " + port + " 0 " + sp(sec.bp / w) + "\n";
    if (sec.bp < 0) out += "Lp_" + name + " " + port + " 0 " + sp(-1 / (w * sec.bp)) + "\n";
    out += "Eg1_" + name + " g_" + name + " g1_" + name + " " + side + " 0 2\n";
    out += "Eg2_" + name + " g1_" + name + " 0 " + src + " 0 -1\n";
    measured.push_back(name);
  }
  if (measured.empty()) {
    out +=
        "* no section to simulate\n.control\necho no L-match section to "
        "simulate\nquit\n.endc\n.end\n";
    return out;
  }
  out += ".control\n";
  out += "ac lin 241 " + sp(0.7 * m.f0) + " " + sp(1.3 * m.f0) + "\n";
  std::string print = "print";
  for (const std::string& n : measured) {
    out += "meas ac g" + n + "_f0 find vdb(g_" + n + ") at=" + sp(m.f0) + "\n";
    out += "let rl_" + n + "_f0 = -g" + n + "_f0\n";
    out += "print rl_" + n + "_f0\n";
    print += " vdb(g_" + n + ")";
  }
  out += print + "\nquit\n.endc\n.end\n";
  return out;
}

}  // namespace zv::report
