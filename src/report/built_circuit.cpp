/*
 * Turns a recorded design into the figures a report prints. buildReport handles the network and
 * the amplifier independently, each only when it was recorded. For the network, buildCircuit
 * settles f0, the built parts and their lossy copy, then the load and device; the sweep, stress,
 * E24 checks, tolerance run and band search all read those, so they come later. For the amplifier,
 * amplifierFigures derives stability and gain, then attaches the chart, noise circles and band,
 * and leaves a gain figure that is not finite as an empty optional.
 */
#include "report/built_circuit.h"

#include <cmath>

#include "amplifier/noise.h"
#include "amplifier/two_port.h"
#include "report/e_series.h"
#include "report/noise_section.h"
#include "state/constants.h"

namespace zv::report {

namespace {

// The return loss at f0 with every capacitor and inductor at its nearest
// E24 value (stray inductances as typed), the load and device as modelled.
double returnLossWithE24(std::vector<Part> parts, const Termination& load, const Termination& dev,
                         double f0) {
  // The parts come in by value, so this rounding stays out of the circuit being reported. A part
  // with no E24 value keeps its computed one.
  for (Part& p : parts) {
    if (!isCapacitor(p.e.kind) && !isInductor(p.e.kind)) continue;
    if (const auto v = nearestStandard(p.e.value, ESeries::E24)) p.e.value = *v;
  }
  const Complex zIn = inputImpedance(parts, load.at(f0), f0, f0);
  return returnLossDb(std::abs(reflection(zIn, dev.at(f0))));
}

// The design across the band: as built, lossless and with the losses, the
// load as measured where the file covers the band; the bounds of the load's
// and the device's models.
BandMatch bandMatch(const BuiltCircuit& c) {
  // Reads the parts, terminations and sweep from the circuit, so buildCircuit calls it only after
  // all of those are filled in.
  BandMatch b;
  b.f1 = c.rec.bandLoHz;
  b.f2 = c.rec.bandHiHz;
  const double f0 = c.rec.f0;
  b.f0Inside = b.f1 < f0 && f0 < b.f2;
  b.lossless = worstInBand(c.lossless, c.load, c.device, b.f1, b.f2, f0);
  if (c.sweep.lossy) b.lossy = worstInBand(c.lossy, c.load, c.device, b.f1, b.f2, f0);
  if (!c.load.measured.empty()) {
    // The runs of an even scan where the model stands in for the file.
    constexpr int kSteps = 400;
    // Consecutive modelled points merge into one pair: the first opens the run with both ends at
    // f, later ones move its end. Over a 4 MHz band the steps are 10 kHz, which limits how finely
    // a run's ends are known.
    bool inRun = false;
    for (int k = 0; k <= kSteps; ++k) {
      const double f = b.f1 + (b.f2 - b.f1) * k / kSteps;
      const bool measured = c.load.measuredAt(f);
      b.measuredLoad = b.measuredLoad || measured;
      if (!measured && inRun)
        b.modelled.back().second = f;
      else if (!measured)
        b.modelled.emplace_back(f, f);
      inRun = !measured;
    }
  }
  b.best = bestWorkingQ(c.rec, c.load, c.device, b.f1, b.f2, f0, b.bestMissing);
  b.boundLoadDb = bodeFanoBoundDb(c.loadModel, b.f1, b.f2);
  b.boundDeviceDb = bodeFanoBoundDb(c.device, b.f1, b.f2);
  return b;
}

}  // namespace

std::vector<Part> lossyParts(const NetworkRecord& rec, std::vector<Part> parts) {
  if (!rec.realisation) return parts;
  const RealisationRecord& r = *rec.realisation;
  // The names are tried in order, Ct over all parts before C1, and the flag stops after the first
  // hit, so exactly one capacitor at most receives QuCt.
  bool tuned = false;
  for (const char* tuning : {"Ct", "C1"}) {
    for (Part& p : parts) {
      if (!tuned && p.name == tuning && r.QuCt > 0) {
        p.Qu = r.QuCt;
        tuned = true;
      }
    }
  }
  for (Part& p : parts) {
    // Network W's second section has its own figures. Without QuL2 its coil falls back to QuL,
    // while C2 without QuC2 keeps the Qu it had.
    const bool second = rec.network == 'w' && (p.name == "L2" || p.name == "C2");
    if (isInductor(p.e.kind)) {
      const double q = second && r.QuL2 > 0 ? r.QuL2 : r.QuL;
      if (q > 0) p.Qu = q;
    } else if (second && r.QuC2 > 0) {
      p.Qu = r.QuC2;
    }
  }
  return parts;
}

double presentedCapacitance(double C, double strayH, double w) {
  // An infinite C must leave here, since the formula would divide infinity by infinity. As an
  // example, with w^2 Ls C = 0.1 a 100 pF capacitor presents 100 / 0.9 = 111 pF.
  if (!(strayH > 0) || std::isinf(C)) return C;
  return C / (1 - w * w * strayH * C);
}

TolerancePlan tolerancePlan(const NetworkRecord& rec, const std::vector<Part>& parts,
                            const std::vector<bool>& replaced, double capacitorPercent) {
  TolerancePlan plan;
  plan.parts = parts;
  for (std::size_t k = 0; k < plan.parts.size(); ++k) {
    Part& p = plan.parts[k];
    const bool capacitor = isCapacitor(p.e.kind);
    if (!capacitor && !isInductor(p.e.kind)) continue;
    VariedPart v;
    v.index = k;
    v.name = p.name;
    v.capacitor = capacitor;
    const std::optional<WoundCoil>* wound = nullptr;
    // The recorded coils describe the designed inductors, so a part built in place of a negative
    // one must not take its inductance from them; it goes the bought-part way below.
    if (!capacitor && !(k < replaced.size() && replaced[k]) && rec.realisation) {
      if (p.name == "L" || p.name == "L1") wound = &rec.realisation->coil;
      if (p.name == "L2") wound = &rec.realisation->coil2;
    }
    if (wound && *wound) {
      const WoundCoil& w = **wound;
      const CoilTurns coil{w.turns, w.innerDiameter, w.length, w.wire};
      v.coil = coil;
      v.nominal = coil.inductance(w.turns);
      v.lo = coil.inductance(w.turns - 0.05);
      v.hi = coil.inductance(w.turns + 0.05);
      // A coil whose turns give no finite, increasing range is dropped here, which sends the part
      // to the E24 branch.
      if (!(v.nominal > 0 && v.lo > 0 && v.hi > v.lo && std::isfinite(v.hi))) v.coil.reset();
    }
    if (!v.coil) {
      const std::optional<double> e24 = nearestStandard(p.e.value, ESeries::E24);
      // Without an E24 value the part stays in the plan at its computed value but is not varied.
      if (!e24) continue;
      const double t = (capacitor ? capacitorPercent : kBoughtInductorPercent) / 100;
      v.nominal = *e24;
      v.lo = *e24 * (1 - t);
      v.hi = *e24 * (1 + t);
    }
    // The plan's circuit must hold the nominal values, because the varied entries refer to its
    // parts by index.
    p.e.value = v.nominal;
    plan.varied.push_back(std::move(v));
  }
  return plan;
}

BuiltCircuit buildCircuit(const NetworkRecord& rec) {
  BuiltCircuit c;
  c.rec = rec;
  // Only the copy in c.rec gets the typed frequency, so everything below uses c.rec.f0 or the
  // local f0, not rec.f0.
  if (rec.fTyped > 0) c.rec.f0 = rec.fTyped;
  const double f0 = c.rec.f0;
  BuiltParts lossless = partsAsBuilt(rec.parts, f0);
  c.lossless = std::move(lossless.parts);
  c.replaced = std::move(lossless.replaced);
  c.lossy = lossyParts(rec, c.lossless);
  c.loadModel = Termination::model(rec.loadEntered, rec.loadParallel, f0);
  c.device = Termination::model(rec.devEntered, rec.devParallel, f0);
  c.load = c.loadModel;
  c.load.measured = rec.loadMeasured;
  // A band needs a positive lower edge and a higher upper one; otherwise the sweep picks its own
  // range and c.band stays empty.
  const bool band = rec.bandLoHz > 0 && rec.bandHiHz > rec.bandLoHz;
  c.sweep =
      band ? sweepNetwork(c.lossy, c.load, c.device, f0, rec.workingQ, rec.bandLoHz, rec.bandHiHz)
           : sweepNetwork(c.lossy, c.load, c.device, f0, rec.workingQ);
  c.rlF0Lossless = sweepPointAt(c.lossless, c.load, c.device, f0, f0).rl;
  c.stress = partStress1W(c.lossy, rec.loadEntered, f0);
  c.harmonics = harmonicAttenuation(c.lossy, c.loadModel, c.device, f0);
  for (std::size_t k = 0; k < c.lossless.size(); ++k) {
    const Part& p = c.lossless[k];
    if (!isCapacitor(p.e.kind) && !isInductor(p.e.kind)) continue;
    c.standard.push_back({p.name, isCapacitor(p.e.kind), p.e.value,
                          nearestStandard(p.e.value, ESeries::E12),
                          nearestStandard(p.e.value, ESeries::E24), c.replaced[k]});
  }
  c.rlE24Db = returnLossWithE24(c.lossless, c.loadModel, c.device, f0);
  c.rlE24LossyDb = returnLossWithE24(c.lossy, c.loadModel, c.device, f0);
  const TolerancePlan plan = tolerancePlan(c.rec, c.lossy, c.replaced, rec.tolerancePercent);
  ToleranceRun run;
  if (band) {
    run.bandLo = rec.bandLoHz;
    run.bandHi = rec.bandHiHz;
  }
  c.tolerance = toleranceAnalysis(plan.parts, plan.varied, c.load, c.device, f0, run);
  c.tolerance.capacitorPercent = rec.tolerancePercent;
  if (band) c.band = bandMatch(c);
  return c;
}

AmplifierFigures amplifierFigures(const AmplifierRecord& a) {
  AmplifierFigures fig;
  fig.rec = a;
  const SParams sp{{std::abs(a.s11), std::arg(a.s11)},
                   {std::abs(a.s12), std::arg(a.s12)},
                   {std::abs(a.s21), std::arg(a.s21)},
                   {std::abs(a.s22), std::arg(a.s22)}};
  fig.deltaMag = std::abs(a.s11 * a.s22 - a.s12 * a.s21);
  // MSG = |S21| / |S12| in dB, none where it is not a number (S12 or S21
  // zero); MAG = MSG (K - sqrt(K^2 - 1)), taken as MSG / (K + sqrt(K^2 - 1))
  // so that a large K keeps its digits.
  const double msg = 10 * std::log10(std::abs(a.s21) / std::abs(a.s12));
  if (std::isfinite(msg)) fig.msgDb = msg;
  fig.unconditional = a.K > 1 && fig.deltaMag < 1;
  if (fig.unconditional) {
    // A unilateral device (S12 = 0) has the limit of that product: both
    // ports conjugately matched, |S21|^2 / ((1 - |S11|^2) (1 - |S22|^2)).
    const double r11 = std::norm(a.s11), r22 = std::norm(a.s22);
    // Worked example: K = 1.25 gives 1.25 + 0.5 * 1.5 = 2, so MAG lies 3.01 dB below MSG. Taking
    // the root as two factors avoids squaring K, which could overflow.
    const double mag = fig.msgDb
                           ? msg - 10 * std::log10(a.K + std::sqrt(a.K - 1) * std::sqrt(a.K + 1))
                       : std::abs(a.s12) == 0 && r11 < 1 && r22 < 1
                           ? 10 * std::log10(std::norm(a.s21) / ((1 - r11) * (1 - r22)))
                           : NAN;
    if (std::isfinite(mag)) fig.magDb = mag;
  }
  // K = 1 is included here though MAG needs K > 1. A match that comes out infinite or undefined at
  // the limit is dropped by the finite test.
  if (a.K >= 1) {
    const ConjugateMatch m = conjugateMatchOf(sp, stabilityOf(sp));
    const Complex g = std::polar(m.gammaSMag, m.gammaSDeg / kDegPerRadExact);
    if (std::isfinite(g.real()) && std::isfinite(g.imag())) fig.gammaMS = g;
  }
  fig.chart = amplifierChart(a.s11, a.s12, a.s21, a.s22, a.gammaS, a.gammaL, a.requestedGainDb);
  fig.chart.showPoints = a.matched;
  // amplifierChart draws its gain circles from whatever gammaL the record holds, so they are
  // removed again while no load has been designed.
  if (!a.matched) {
    fig.chart.gainCircle.reset();
    fig.chart.requestedCircle.reset();
  }
  if (a.noise) {
    const NoiseParams& n = *a.noise;
    double nf = 0;
    if (a.matched && noiseFigureDb(n, a.gammaS, nf)) fig.nfAtGammaSDb = nf;
    fig.chart.gammaOpt = n.gammaOpt;
    for (double step : kNoiseCircleSteps) {
      NoiseCircle circle;
      // A step for which no circle exists is skipped, so the list can be shorter than
      // kNoiseCircleSteps.
      if (!noiseCircle(n, n.nfminDb + step, circle)) continue;
      fig.chart.noiseCircles.push_back({n.nfminDb + step, {circle.centre, circle.radius}});
    }
  }
  fig.band = amplifierBand(a);
  return fig;
}

BuiltReport buildReport(const ReportInput& in) {
  BuiltReport r;
  if (in.network) r.network = buildCircuit(*in.network);
  if (in.amplifier) r.amplifier = amplifierFigures(*in.amplifier);
  r.comment = in.comment;
  return r;
}

}  // namespace zv::report
