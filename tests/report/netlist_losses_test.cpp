// The netlist and the Touchstone file of a network against the report's own
// figures: through the circuit simulator, lossless and with the losses of the
// realisation's unloaded Qs, warning-free; the two-port read back by the
// program's own Touchstone reader.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "entry/touchstone.h"
#include "report/netlist.h"
#include "report/stress.h"
#include "report/touchstone_out.h"
#include "report_fixtures.h"
#include "simulator.h"

namespace zv::report {
namespace {

using test::kF0;
using test::NamedLadder;
using test::sampleLadders;

// Each sample ladder lossless, and with a coil of Qu 80 and a tuning
// capacitor of Qu 300 (the network W's second coil apart at Qu 60); with
// `parallelForms`, also each with the load, the device or both entered in
// parallel form.
std::vector<NamedLadder> withAndWithoutLosses(bool parallelForms = false) {
  std::vector<NamedLadder> out;
  for (NamedLadder l : sampleLadders()) {
    out.push_back(l);
    RealisationRecord r;
    r.kind = "Air-core coil";
    r.QuL = 80;
    r.QuCt = 300;
    l.rec.realisation = r;
    out.push_back(l);
    if (!parallelForms) continue;
    for (const auto& [loadP, devP] : {std::pair{true, false}, {false, true}, {true, true}}) {
      l.rec.loadParallel = loadP;
      l.rec.devParallel = devP;
      l.rec.realisation.reset();
      out.push_back(l);
      l.rec.realisation = r;
      out.push_back(l);
    }
  }
  NamedLadder w = sampleLadders()[4];  // two L sections, as network W
  w.rec.network = 'w';
  w.rec.variant = 2;
  w.rec.realisation = RealisationRecord{};
  w.rec.realisation->QuL = 120;
  w.rec.realisation->QuCt = 400;
  w.rec.realisation->QuL2 = 60;
  out.push_back(w);
  return out;
}

double insertionLossDb(const NetworkRecord& r, const std::vector<Part>& parts, double f) {
  const BuiltCircuit built = buildCircuit(r);
  const Termination& load = built.loadModel;
  const Termination& dev = built.device;
  return -10 * std::log10(transducerGain(parts, load.at(f), dev.at(f), f, kF0));
}

// The report's own figures (its sweep, the load and device in the models
// of their entry's forms) against the simulator's run of the netlist.
TEST(NetlistLosses, TheSimulatorGivesTheReportsLosslessAndLossyFiguresWithoutAWarning) {
  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  int k = 0;
  for (const NamedLadder& l : withAndWithoutLosses(true)) {
    const NetworkRecord& r = l.rec;
    const BuiltCircuit built = buildCircuit(r);
    const std::string cir = networkNetlist(built, "t");
    const std::vector<Part>& parts = built.lossy;
    const Termination& load = built.loadModel;
    const Termination& dev = built.device;
    const Sweep& sw = built.sweep;
    const std::string name = std::string(l.name) + (sw.lossy ? ", lossy" : ", lossless") +
                             (r.loadParallel ? ", parallel load" : "") +
                             (r.devParallel ? ", parallel device" : "");
    // The netlist names the models it writes.
    EXPECT_NE(
        cir.find(r.loadParallel ? "* Load model: parallel form" : "* Load model: series form"),
        std::string::npos)
        << name << "\n"
        << cir;
    EXPECT_NE(
        cir.find(r.devParallel ? "* Device model: parallel form" : "* Device model: series form"),
        std::string::npos)
        << name;
    // The netlist says which, and comments each loss resistor.
    EXPECT_EQ(cir.find("The parts are lossless") != std::string::npos, !sw.lossy) << name;
    int losses = 0;
    for (const Part& p : parts)
      if (p.Qu > 0) {
        ++losses;
        EXPECT_NE(cir.find("; loss of " + p.name + ": |X(f0)| / Qu"), std::string::npos)
            << name << " " << p.name;
      }
    std::size_t rq = 0;
    for (std::size_t at = cir.find("\nRq"); at != std::string::npos; at = cir.find("\nRq", at + 1))
      ++rq;
    EXPECT_EQ(rq, static_cast<std::size_t>(losses)) << name;

    const zv::test::SimulatorRun run = zv::test::simulateNetlist(cir, "loss" + std::to_string(k++));
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(zv::test::warningLines(run.log).empty())
        << name << ":\n"
        << zv::test::warningLines(run.log).front() << "\n"
        << cir;
    ASSERT_TRUE(run.meas.count("rl_f0") && run.meas.count("il_f0")) << name << "\n" << run.log;
    if (sw.rlAtF0 >= 99.9)
      EXPECT_GT(run.meas.at("rl_f0"), 60) << name;
    else
      EXPECT_NEAR(run.meas.at("rl_f0"), sw.rlAtF0, 0.005) << name;
    // The report's insertion loss at f0 with the losses; without them the
    // mismatch alone.
    const double il = sw.lossy ? sw.insertionLossDb : insertionLossDb(r, parts, kF0);
    EXPECT_NEAR(run.meas.at("il_f0"), il, 0.0005) << name;
    ASSERT_EQ(run.rows.size(), 241u) << name;
    for (const std::vector<double>& row : run.rows) {
      ASSERT_EQ(row.size(), 3u) << name;
      const double f = row[0];
      const double rl =
          returnLossDb(std::abs(reflection(inputImpedance(parts, load.at(f), f, kF0), dev.at(f))));
      if (rl < 60) {
        EXPECT_NEAR(-row[1], rl, 0.01) << name << " " << f;
      }
      EXPECT_NEAR(-row[2], insertionLossDb(r, parts, f), 0.001) << name << " " << f;
    }
  }
}

// The part stress at 1 W against the simulator: the netlist's own circuit
// at f0, scaled to 1 W in the load resistance. The simulator gives the
// voltage across each capacitance and the current through each coil; the
// part's own reactance in the netlist gives the other of the two.
TEST(NetlistLosses, ThePartStressAt1WIsTheSimulatorsAtF0) {
  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  std::vector<NamedLadder> ladders = withAndWithoutLosses(true);
  using E = Element;
  ladders.push_back({"negative capacitor", test::recordFor({Part{"Cc", {E::SeriesC, -53.05e-12, 0}},
                                                            test::cap(E::ShuntC, 40, "Ct"),
                                                            test::ind(E::SeriesL, 30, "L")},
                                                           {50, -80})});
  const double w = 2 * M_PI * kF0;
  int run = 0;
  for (const NamedLadder& l : ladders) {
    const NetworkRecord& r = l.rec;
    const std::vector<StressRow> stress = buildCircuit(r).stress;
    ASSERT_EQ(stress.size(), r.parts.size()) << l.name;
    const std::string name = std::string(l.name) + (r.realisation ? ", lossy" : "") +
                             (r.loadParallel ? ", parallel load" : "") +
                             (r.devParallel ? ", parallel device" : "");
    std::string cir = networkNetlist(buildCircuit(r), "t");
    cir.erase(cir.find(".control\n"));
    // An element line's name, nodes and value.
    struct Line {
      std::string a, b;
      double value = 0;
    };
    auto element = [&](const std::string& prefix) -> std::optional<Line> {
      const std::size_t at = cir.find("\n" + prefix + " ");
      if (at == std::string::npos) return std::nullopt;
      std::istringstream in(cir.substr(at + 1 + prefix.size()));
      Line line;
      in >> line.a >> line.b >> line.value;
      return line;
    };
    auto v = [](const Line& e) {
      return "v(" + e.a + ")" + (e.b == "0" ? std::string() : "-v(" + e.b + ")");
    };
    const std::optional<Line> rload = element("Rload");
    ASSERT_TRUE(rload) << name;
    cir += ".control\nac lin 1 " + std::to_string(kF0) + " " + std::to_string(kF0) + "\n";
    cir += "let vr = mag(" + v(*rload) + ")\nprint vr\n";
    struct Probe {
      bool coil;
      Line e;
    };
    std::vector<std::optional<Probe>> probes;
    const std::size_t n = r.parts.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Elements are numbered from the device end.
      const std::string id = std::to_string(n - i) + "_" + r.parts[i].name;
      std::optional<Probe> probe;
      if (const auto c = element("C" + id)) {
        probe = Probe{false, *c};
        cir += "let p" + std::to_string(i) + " = mag(" + v(*c) + ")\n";
      } else if (const auto coil = element("L" + id)) {
        probe = Probe{true, *coil};
        std::string branch = "l" + id + "#branch";
        for (char& ch : branch)
          ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        cir += "let p" + std::to_string(i) + " = mag(" + branch + ")\n";
      }
      if (probe) cir += "print p" + std::to_string(i) + "\n";
      probes.push_back(probe);
    }
    cir += ".endc\n.end\n";
    const zv::test::SimulatorRun sim =
        zv::test::simulateNetlist(cir, "stress" + std::to_string(run++));
    EXPECT_TRUE(zv::test::warningLines(sim.log).empty()) << name << "\n" << sim.log;
    ASSERT_TRUE(sim.meas.count("vr")) << name << "\n" << sim.log << cir;
    // 1 W in the load resistance: |V|^2 / R, the phasors taken as RMS.
    const double scale = std::sqrt(rload->value) / sim.meas.at("vr");
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_TRUE(probes[i]) << name << " " << r.parts[i].name << "\n" << cir;
      const std::string key = "p" + std::to_string(i);
      ASSERT_TRUE(sim.meas.count(key)) << name << " " << key << "\n" << sim.log;
      const double m = sim.meas.at(key) * scale;
      // The coil's current or the capacitance's RMS voltage, and the
      // reactance of the element itself.
      const double x = probes[i]->coil ? w * probes[i]->e.value : -1 / (w * probes[i]->e.value);
      const double iRms = probes[i]->coil ? m : m / std::fabs(x);
      const double vPeak = std::sqrt(2.0) * iRms * std::fabs(x);
      const StressRow& s = stress[i];
      EXPECT_EQ(s.name, r.parts[i].name);
      EXPECT_NEAR(s.iRms, iRms, 2e-6 * iRms) << name << " " << s.name;
      EXPECT_NEAR(s.vPeak, vPeak, 2e-6 * vPeak) << name << " " << s.name;
      EXPECT_NEAR(s.var, iRms * iRms * x, 4e-6 * std::fabs(iRms * iRms * x))
          << name << " " << s.name;
    }
  }
}

// A negative capacitor (network A on a load of 50 - j80 ohm needs one) is no
// part: the netlist fits the inductor of the same reactance at f0, and the
// simulator gives the design's match there.
TEST(NetlistLosses, ANegativeCapacitorBecomesTheInductorOfItsReactance) {
  using E = Element;
  const NetworkRecord r =
      test::recordFor({Part{"Cc", {E::SeriesC, -53.05e-12, 0}}, test::cap(E::ShuntC, 40, "Ct"),
                       test::ind(E::SeriesL, 30, "L")},
                      {50, -80});
  const std::string cir = networkNetlist(buildCircuit(r), "t");
  EXPECT_NE(cir.find("* Cc would be a negative capacitor of -5.305e-11 F"), std::string::npos)
      << cir;
  const double l = 1 / (std::pow(2 * M_PI * kF0, 2) * 53.05e-12);
  const std::string line = "\nL3_Cc n1 load ";
  const std::size_t at = cir.find(line);
  ASSERT_NE(at, std::string::npos) << cir;
  EXPECT_NEAR(std::atof(cir.c_str() + at + line.size()), l, 1e-9 * l);
  EXPECT_EQ(cir.find("-5.305e-11\n"), std::string::npos) << cir;
  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  const zv::test::SimulatorRun run = zv::test::simulateNetlist(cir, "negc");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(zv::test::warningLines(run.log).empty()) << run.log;
  ASSERT_TRUE(run.meas.count("rl_f0")) << run.log;
  EXPECT_GT(run.meas.at("rl_f0"), 60) << cir;
}

// The S-parameters, terminated by the load at port 2 and seen from the
// device at port 1, give the report's sweep at the report's frequencies (a
// parallel entry's model, a negative capacitor built as its inductor); a
// lossless network passes all the power it does not reflect; the file reads
// back as written.
TEST(NetlistLosses, TheTouchstoneFileHoldsTheNetworkOverTheSweep) {
  std::vector<NamedLadder> ladders = withAndWithoutLosses();
  for (NamedLadder l : sampleLadders()) {
    l.rec.loadParallel = l.rec.devParallel = true;
    l.rec.workingQ = 12;
    ladders.push_back(l);
  }
  using E = Element;
  ladders.push_back({"negative capacitor", test::recordFor({Part{"Cc", {E::SeriesC, -53.05e-12, 0}},
                                                            test::cap(E::ShuntC, 40, "Ct"),
                                                            test::ind(E::SeriesL, 30, "L")},
                                                           {50, -80})});
  for (const NamedLadder& l : ladders) {
    const NetworkRecord& r = l.rec;
    const BuiltCircuit built = buildCircuit(r);
    const std::string s2p = networkTouchstone(built, "zarvolin-20270305-070809");
    EXPECT_NE(s2p.find("\n# Hz S RI R 50\n"), std::string::npos);
    TouchstoneData data;
    TouchstoneError err;
    ASSERT_TRUE(readTouchstone(s2p, 2, 2, data, err)) << l.name << ": " << err.what;
    const Termination& load = built.loadModel;
    const Termination& dev = built.device;
    const Sweep& sw = built.sweep;
    ASSERT_EQ(data.points.size(), sw.points.size()) << l.name;
    for (std::size_t i = 0; i < sw.points.size(); ++i) {
      const TouchstonePoint& p = data.points[i];
      const double f = sw.points[i].f;
      EXPECT_EQ(p.frequency, f) << l.name;
      EXPECT_NEAR(std::abs(p.s12 - p.s21), 0, 1e-12) << l.name;  // reciprocal
      const Complex zl = load.at(f);
      const Complex gl = (zl - 50.0) / (zl + 50.0);
      const Complex gin = p.s11 + p.s12 * p.s21 * gl / (1.0 - p.s22 * gl);
      const Complex zin = 50.0 * (1.0 + gin) / (1.0 - gin);
      const double rl = returnLossDb(std::abs(reflection(zin, dev.at(f))));
      if (sw.points[i].rl < 60) {
        EXPECT_NEAR(rl, sw.points[i].rl, 1e-6) << l.name << " " << f;
      }
      const double passed = std::norm(p.s11) + std::norm(p.s21);
      if (sw.lossy)
        EXPECT_LT(passed, 1 - 1e-6) << l.name << " " << f;
      else
        EXPECT_NEAR(passed, 1, 1e-9) << l.name << " " << f;
    }
  }
}

}  // namespace
}  // namespace zv::report
