#include "report/design_report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "report/charts.h"
#include "report/noise_section.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "state/constants.h"

namespace zv::report {

namespace {

// Text the program keeps as typed or as shown (CP437: a mu is 0xE6, the
// degree sign 0xF8), escaped for the page in UTF-8 as the screen copy is.
std::string typedText(const std::string& cp437) {
  std::string utf8;
  for (char c : cp437) appendUtf8(utf8, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return htmlEscape(utf8);
}

std::string impedance(Complex z) {
  return fixed(z.real(), 0, 3) + (z.imag() < 0 ? " &minus; j" : " + j") +
         fixed(std::fabs(z.imag()), 0, 3) + " &Omega;";
}

std::string row(const std::vector<std::string>& cells, bool head = false) {
  std::string out = "<tr>";
  for (const std::string& c : cells)
    out += (head ? "<th>" : "<td>") + c + (head ? "</th>" : "</td>");
  return out + "</tr>\n";
}
std::string row(std::initializer_list<std::string> cells, bool head = false) {
  return row(std::vector<std::string>(cells), head);
}

const char* kindText(Element::Kind k) { return kindNames(k).text; }

// Decimals of a frequency in MHz near f0: three at 1 MHz and above, one
// more for each decade below, so that a band edge keeps its digits.
int mhzDecimals(double f0) {
  const double mhz = f0 * 1e-6;
  if (!(mhz > 0) || !std::isfinite(mhz)) return 3;
  return std::clamp(3 - static_cast<int>(std::floor(std::log10(mhz))), 3, 9);
}

// Decimals that give `value` (> 0) at least `digits` significant digits,
// and at least `least`.
int decimalsFor(double value, int digits, int least) {
  if (!(value > 0) || !std::isfinite(value)) return least;
  return std::clamp(digits - 1 - static_cast<int>(std::floor(std::log10(value))), least, 12);
}

std::string bandText(const Band& b, double f0, const std::string& loadFile) {
  if (!b.found) return "not reached at f0";
  const int d = mhzDecimals(f0);
  std::string lo = (b.loOpen ? "below " : "") + fixed(b.fLo * 1e-6, 0, d);
  std::string hi = (b.hiOpen ? "above " : "") + fixed(b.fHi * 1e-6, 0, d);
  // The width with at least three significant digits, and its share of f0.
  const double wMHz = (b.fHi - b.fLo) * 1e-6;
  const int dw = std::max(d, decimalsFor(wMHz, 3, 0));
  const double pct = (b.fHi - b.fLo) / f0 * 100;
  std::string width = fixed(wMHz, 0, dw) + " MHz";
  if (b.loOpen || b.hiOpen) width = "more than " + width;
  std::string out = lo + " to " + hi + " MHz: " + width + " (" +
                    fixed(pct, 0, decimalsFor(pct, 3, 1)) + " % of f0" + ")";
  const bool pastSweep = (b.loOpen && !b.loFileEnd) || (b.hiOpen && !b.hiFileEnd);
  if (b.loFileEnd || b.hiFileEnd)
    out += "; the band reaches past the end of the measured load (" + htmlEscape(loadFile) +
           "), where its edge is not known";
  if (pastSweep) out += "; the band reaches past the sweep";
  return out;
}

// How a termination is modelled around f0.
std::string modelText(const Termination& t) {
  std::string x = t.L > 0 ? engineering(t.L, "H") : t.C > 0 ? engineering(t.C, "F") : "";
  if (t.parallel) {
    std::string r = t.R > 0 ? fixed(t.R, 0, 3) + " &Omega;" : "no resistance";
    return "parallel form: " + r + (x.empty() ? "" : " across " + x);
  }
  return "series form: " + fixed(t.R, 0, 3) + " &Omega;" + (x.empty() ? "" : " with " + x);
}

// A realisation figure that only a circuit Qu below the working Q gives:
// a negative efficiency or circuit loss.
bool unphysicalFigure(const std::string& label, const std::string& value) {
  std::string l;
  for (char c : label) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool kind =
      l.find("efficiency") != std::string::npos || l.find("loss") != std::string::npos;
  const std::size_t from = value.find_first_not_of(' ');
  return kind && from != std::string::npos && value[from] == '-';
}

// 99.9 dB is where the figure is held: nothing measurable comes back.
std::string rlText(double rl) { return (rl >= 99.9 ? "&ge; " : "") + fixed(rl, 0, 1) + " dB"; }

// The page as it reads on screen, and as it prints: on the paper size the
// printer is set to (no size forced), an ordinary network on two pages, the
// design record and its schematic on the first. On paper the sections may
// break between their tables and figures (never inside one), the type is
// smaller, the charts are held to a height and the Smith chart stands to the
// right of the tables after it.
const char* kStyle =
    "<style>\n"
    "@page{margin:12mm}\n"
    "body{font-family:sans-serif;font-size:10.5pt;color:#000;background:#fff;margin:1em;max-width:"
    "186mm}\n"
    "h1{font-size:15pt;margin:.2em 0}h2{font-size:12.5pt;margin:1em 0 .3em;border-bottom:1px solid "
    "#888}\n"
    "table{border-collapse:collapse;margin:.3em 0}td,th{border:1px solid #999;padding:1px "
    "6px;text-align:right}\n"
    "th{background:#eee}td:first-child{text-align:left}\n"
    "pre.screen{font-family:'DejaVu Sans Mono',Consolas,monospace;font-size:9.5pt;line-height:1.15;"
    "display:inline-block;margin:0;padding:0;-webkit-print-color-adjust:exact;print-color-adjust:"
    "exact}\n"
    "svg{max-width:100%;height:auto}section{break-inside:avoid;page-break-inside:avoid}\n"
    "p.note{font-size:9.5pt;color:#333}\n"
    "@media print{\n"
    "body{margin:0;max-width:none;font-size:7.5pt;line-height:1.15}\n"
    "h1{font-size:11pt;margin:0 0 1mm}\n"
    "h2,h3{break-after:avoid;page-break-after:avoid;display:flow-root}\n"
    "h2{font-size:9pt;margin:1.5mm 0 .8mm}h3{font-size:8pt;margin:1mm 0 .5mm}\n"
    "table{margin:.8mm 0}td,th{padding:0 3px}\n"
    "table,svg,tr{break-inside:avoid;page-break-inside:avoid}\n"
    "p{margin:.8mm 0}p.note{font-size:6.5pt}\n"
    "pre.screen{font-size:6pt;line-height:1.1}\n"
    "section{break-inside:auto;page-break-inside:auto}\n"
    "svg{max-height:55mm;width:auto}\n"
    "svg[aria-label^=\"Smith chart of\"]{float:right;width:45%;max-height:none;margin-left:3mm}\n"
    "}\n"
    "</style>\n";

// A stress figure with four significant digits.
std::string sig4(double v) {
  if (!std::isfinite(v)) return "&ndash;";
  const double a = std::fabs(v);
  // Taken from the value as it rounds, so that 0.99999 is "1.000".
  return fixed(v, 0, a == 0 ? 0 : decimalsFor(a * (1 + 5e-5), 4, 0));
}

void stressSection(std::string& out, const BuiltCircuit& c) {
  const double p = c.rec.reportPowerW, k = std::sqrt(p);
  const std::string pw = (p == std::floor(p) && p < 1e9 ? fixed(p, 0, 0) : sig4(p)) + " W";
  out += "<section><h2>Part stress</h2>\n<table>\n" +
         row({"Element", "V peak at 1 W", "I rms at 1 W", "VAr at 1 W", "V peak at " + pw,
              "I rms at " + pw, "VAr at " + pw},
             true);
  for (const StressRow& r : c.stress)
    out += row({"<b>" + htmlEscape(r.name) + "</b>", sig4(r.vPeak) + " V", sig4(r.iRms) + " A",
                sig4(r.var), sig4(r.vPeak * k) + " V", sig4(r.iRms * k) + " A", sig4(r.var * p)});
  out +=
      "</table>\n<p class=\"note\">With the power delivered into the load resistance at f0: "
      "the peak voltage across each part's capacitance or inductance, the RMS current through it "
      "and its reactive power (positive inductive). Voltages and currents scale with the square "
      "root of the power, the reactive power with the power. Choose capacitors by their voltage, "
      "coils by their current.</p></section>\n";
}

void harmonicSection(std::string& out, const BuiltCircuit& c) {
  out += "<section><h2>Harmonic attenuation</h2>\n<table>\n" +
         row({"Harmonic", "Frequency MHz", "Attenuation dB"}, true);
  for (const HarmonicRow& h : c.harmonics)
    out += row({std::to_string(h.n) + " f0", fixed(h.n * c.rec.f0 * 1e-6, 0, mhzDecimals(c.rec.f0)),
                h.attenuationDb >= 999 ? std::string("&gt; 999") : fixed(h.attenuationDb, 0, 1)});
  out +=
      "</table>\n<p class=\"note\">The transducer gain at each harmonic relative to f0, the "
      "device and the load modelled as at f0 (their models above, valid around f0 only): a "
      "comparison of networks, not a prediction of the amplifier's harmonic "
      "output.</p></section>\n";
}

// The ports as entered and as matched, their models and the network's Qs.
void portRows(std::string& out, const BuiltCircuit& c) {
  const NetworkRecord& rec = c.rec;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rec.network)));
  out += row({"Working frequency", fixed(rec.f0 * 1e-6, 0, 6) + " MHz"});
  std::string net = std::string("Network ") + letter;
  if (rec.network == 'w' && rec.variant > 0)
    net += " (variant " + std::to_string(rec.variant) + ")";
  out += row({"Network", net});
  out +=
      row({"Load" + (rec.loadName.empty() ? std::string() : " (" + typedText(rec.loadName) + ")") +
               " as entered",
           impedance(rec.loadEntered)});
  out += row({"Load as the network used it",
              impedance(rec.loadUsed) + (rec.c4Used ? ", after C4 across the load" : "")});
  out +=
      row({"Device" + (rec.devName.empty() ? std::string() : " (" + typedText(rec.devName) + ")") +
               " as entered",
           impedance(rec.devEntered)});
  out += row({"Device as the network used it",
              impedance(rec.devUsed) + (rec.c3Used ? ", after C3 across the device" : "")});
  out += row({"Load model around f0", modelText(c.loadModel)});
  out += row({"Device model around f0", modelText(c.device)});
  out += row({"Working Q", fixed(rec.workingQ, 0, 2)});
  // Network W has no Qm.
  if (rec.network != 'w') out += row({"Qm", fixed(rec.Qm, 0, 2)});
}

// The parts as the design computed them, with a note for each one built
// otherwise.
void partRows(std::string& out, const BuiltCircuit& c) {
  const double w = kTwoPi * c.rec.f0;
  out += "<table>\n" +
         row({"Element", "Kind", "Reactance at f0", "Computed value", "Stray L", "Corrected value"},
             true);
  std::string negativeNote;
  for (std::size_t k = 0; k < c.rec.parts.size(); ++k) {
    const Part& p = c.rec.parts[k];
    const Element& e = p.e;
    std::string x, value, stray = "&ndash;", corrected = "&ndash;";
    if (isCapacitor(e.kind)) {
      const double cap = presentedCapacitance(e.value, e.strayH, w);
      // No capacitance at all is an open circuit.
      x = std::isinf(e.value)   ? "0.000 &Omega;"
          : cap == 0            ? "open"
          : !std::isfinite(cap) ? "&ndash;"
                                : fixed(-1 / (w * cap), 0, 3) + " &Omega;";
      value = std::isinf(e.value) ? "short" : engineering(cap, "F");
      if (e.strayH > 0) {
        stray = engineering(e.strayH, "H");
        corrected = engineering(e.value, "F");
      }
    } else if (isInductor(e.kind)) {
      x = std::isinf(e.value) ? "open" : fixed(w * e.value, 0, 3) + " &Omega;";
      value = std::isinf(e.value) ? "open" : engineering(e.value, "H");
    } else {
      x = fixed(e.value, 0, 3) + " &Omega;";
      value = engineering(e.value, "&Omega;");
    }
    if (c.replaced[k]) {
      const Part& b = c.lossless[k];
      const bool wasCapacitor = isCapacitor(e.kind);
      const std::string built = isCapacitor(b.e.kind) && std::isinf(b.e.value)
                                    ? std::string("short")
                                    : engineering(b.e.value, isCapacitor(b.e.kind) ? "F" : "H");
      const char* asked = wasCapacitor ? "capacitor" : "inductor";
      const char* part = isCapacitor(b.e.kind) ? "capacitor" : "inductor";
      corrected = "<b>" + built + " " + part + "</b> (negative " + asked + ")";
      negativeNote += "<p class=\"note\"><b>" + htmlEscape(p.name) +
                      "</b>: the network asks for a negative " +
                      (wasCapacitor ? "capacitance" : "inductance") + ", " + value + ", which no " +
                      (wasCapacitor ? "capacitor" : "coil") + " gives. It is built as the " +
                      kindText(b.e.kind) + " of the same reactance at f0, " + built +
                      " (in the sweep, the chart, the stress, the harmonics, the standard values, "
                      "the netlist and the Touchstone file); the match holds at f0, the band "
                      "differs from the negative " +
                      asked + "'s.</p>\n";
    }
    out += row({"<b>" + htmlEscape(p.name) + "</b>", kindText(e.kind), x, value, stray, corrected});
  }
  out += "</table>\n" + negativeNote;
}

void realisationRows(std::string& out, const NetworkRecord& rec) {
  if (!rec.realisation) return;
  out += "<h3>" + typedText(rec.realisation->kind) + "</h3>\n<table>\n";
  bool unphysical = false;
  for (const auto& [label, value] : rec.realisation->figures) {
    const bool bad = unphysicalFigure(label, value);
    unphysical = unphysical || bad;
    out += row(
        {typedText(label), typedText(value) + (bad ? " <b>(not physical)</b>" : std::string())});
  }
  for (const auto& [label, value] : rec.realisation->reportFigures)
    out += row({typedText(label), typedText(value)});
  out += "</table>\n";
  for (const std::string& remark : rec.realisation->remarks)
    out += "<p class=\"note\">" + typedText(remark) + "</p>\n";
  if (unphysical)
    out +=
        "<p class=\"note\"><b>Not physical:</b> the circuit's unloaded Q is below the working "
        "Q " +
        fixed(rec.workingQ, 0, 2) +
        ", so the resonator estimates give a negative "
        "efficiency or loss. This realisation cannot carry the network's Q: choose a larger or "
        "better coil or resonator, or a lower working Q.</p>\n";
}

void designRecordSection(std::string& out, const BuiltCircuit& c) {
  out += "<section><h2>Design record</h2>\n<table>\n";
  portRows(out, c);
  out += "</table>\n";
  out += ladderSchematicSvg(c.rec.parts);
  partRows(out, c);
  realisationRows(out, c.rec);
  out +=
      "<p class=\"note\">Elements from the load (left) to the device (right). Reactances are "
      "signed: positive inductive. A corrected value is the part to fit: in series with its stray "
      "inductance it presents the computed value at f0.</p></section>\n";
}

// The return loss and VSWR at twelve steps over the span, at f0 and at the
// 10 dB edges found inside it.
void sweepRows(std::string& out, const BuiltCircuit& c) {
  const Sweep& sw = c.sweep;
  const double f0 = c.rec.f0;
  const int d = mhzDecimals(f0);
  out += "</table>\n<table>\n" + row({"f / f0", "MHz", "Return loss dB", "VSWR"}, true);
  std::vector<double> rows;
  for (int k = 0; k <= 12; ++k) rows.push_back(sw.fLo + (sw.fHi - sw.fLo) * k / 12);
  rows.push_back(f0);
  if (sw.bw10.found && !sw.bw10.loOpen) rows.push_back(sw.bw10.fLo);
  if (sw.bw10.found && !sw.bw10.hiOpen) rows.push_back(sw.bw10.fHi);
  std::sort(rows.begin(), rows.end());
  // f0 in place of a grid row it all but repeats.
  rows.erase(std::unique(rows.begin(), rows.end(),
                         [&](double a, double b) { return std::fabs(a - b) < 1e-9 * f0; }),
             rows.end());
  for (double fr : rows) {
    const SweepPoint p = sweepPointAt(c.lossy, c.load, c.device, fr, f0);
    out += row({fixed(fr / f0, 0, 4),
                fixed(p.f * 1e-6, 0, d) + (sw.measuredLoad && !p.measuredLoad ? " *" : ""),
                fixed(p.rl, 0, 1), p.vswr >= 999 ? std::string("&gt; 999") : fixed(p.vswr, 0, 2)});
  }
  out += "</table>\n";
}

void sweepSection(std::string& out, const BuiltCircuit& c) {
  const Sweep& sw = c.sweep;
  const double f0 = c.rec.f0;
  const int d = mhzDecimals(f0);
  out += "<section><h2>Frequency sweep, " + fixed(sw.fLo * 1e-6, 0, d) + " to " +
         fixed(sw.fHi * 1e-6, 0, d) + " MHz (" + fixed(sw.fLo / f0, 0, 2) + " f0 to " +
         fixed(sw.fHi / f0, 0, 2) + " f0)</h2>\n";
  out += sweepPlotSvg(sw, f0);
  out += "<table>\n" + row({sw.lossy ? "Return loss at f0 (with the losses)" : "Return loss at f0",
                            rlText(sw.rlAtF0)});
  // The design's own match, which the losses spoil a little.
  if (sw.lossy) out += row({"Return loss at f0, parts lossless", rlText(c.rlF0Lossless)});
  out += row({"Bandwidth, return loss &ge; 10 dB", bandText(sw.bw10, f0, c.rec.loadFile)});
  out += row({"Bandwidth, return loss &ge; 20 dB", bandText(sw.bw20, f0, c.rec.loadFile)});
  if (sw.lossy)
    out += row({"Insertion loss at f0 (unloaded Qs of the realisation)",
                fixed(sw.insertionLossDb, 0, 2) + " dB"});
  sweepRows(out, c);
  out +=
      "<p class=\"note\">Return loss and VSWR at the device port, the device driving the "
      "network "
      "and the network terminated by the load. The load and the device are known only at f0: each "
      "is modelled in the form it was entered, a parallel entry as its resistance across a "
      "capacitor or inductor that gives its susceptance at f0, a series entry, a reflection or "
      "S-parameters as its resistance with a series inductor or capacitor that gives its "
      "reactance at f0 (the design record says which). Band edges are where the continuous "
      "return-loss curve crosses the threshold, found to 1e-6 of the band's width.";
  if (sw.measuredLoad) out += measuredLoadNote(c.rec.loadFile, c.load, sw.fLo, sw.fHi);
  if (!sw.lossy)
    out += " The parts are taken as lossless.";
  else
    out +=
        " With losses, the inductors and the tuning capacitors each carry the series resistance "
        "|X(f0)| / Qu of the realisation's unloaded Q, the other parts none. The insertion loss "
        "is this circuit's; the realisation's own efficiency and circuit loss are its resonator "
        "estimates from the working Q.";
  out += "</p></section>\n";
}

void smithSection(std::string& out, const BuiltCircuit& c) {
  out += "<section><h2>Smith chart</h2>\n";
  // The lossless circuit's path and input (the losses barely move them).
  const SmithLocus locus = smithLocus(c.lossless, c.load, c.sweep, c.rec.f0);
  out +=
      smithNetworkSvg(smithPath(c.lossless, c.rec.loadEntered, c.rec.devEntered, c.rec.f0), &locus);
  if (c.band) {
    const int d = mhzDecimals(c.rec.f0);
    out += "<p class=\"note\">Solid green: the input across the band " +
           fixed(c.band->f1 * 1e-6, 0, d) + " to " + fixed(c.band->f2 * 1e-6, 0, d) + " MHz.</p>\n";
  }
  out += "</section>\n";
}

void standardValuesSection(std::string& out, const BuiltCircuit& c) {
  out += "<section><h2>Standard values</h2>\n<table>\n" +
         row({"Element", "Value to fit", "E12", "E24"}, true);
  for (const StandardValue& v : c.standard) {
    const char* unit = v.capacitor ? "F" : "H";
    const char* built = v.capacitor ? " (a capacitor in its place)" : " (an inductor in its place)";
    out += row({"<b>" + htmlEscape(v.name) + "</b>" + (v.replaced ? built : ""),
                std::isfinite(v.value) ? engineering(v.value, unit) : std::string("&ndash;"),
                v.e12 ? engineering(*v.e12, unit) : std::string("&ndash;"),
                v.e24 ? engineering(*v.e24, unit) : std::string("&ndash;")});
  }
  out += "</table>\n<p>Return loss at f0 with every part at its nearest E24 value: <b>" +
         rlText(c.rlE24Db) + "</b> with the parts lossless";
  if (c.sweep.lossy) out += ", <b>" + rlText(c.rlE24LossyDb) + "</b> with the losses";
  out += " (stray inductances as typed).</p></section>\n";
}

// A share of the builds in percent, to two decimals.
std::string percent(double share) { return fixed(100 * share, 0, 2) + " %"; }

// How each part of the builds varies.
std::string variedText(const VariedPart& v) {
  const char* unit = v.capacitor ? "F" : "H";
  std::string out = "<b>" + htmlEscape(v.name) + "</b> " + engineering(v.nominal, unit) + ", " +
                    engineering(v.lo, unit) + " to " + engineering(v.hi, unit);
  if (v.coil)
    out += " (the coil's " + fixed(v.coil->turns, 0, 1) +
           " turns &plusmn; 0.05 turn, wound on its former over its length with its wire)";
  else if (v.capacitor)
    out += " (its E24 value)";
  else
    out += " (its E24 value &plusmn; " + fixed(kBoughtInductorPercent, 0, 0) +
           " %: no coil was wound for it)";
  return out;
}

void toleranceSection(std::string& out, const BuiltCircuit& c) {
  const ToleranceSection& t = c.tolerance;
  out += "<section><h2>Tolerance: will it work when built</h2>\n";
  if (t.parts.empty()) {
    out += "<p>No capacitor or inductor of this network has a value to build with.</p></section>\n";
    return;
  }
  out +=
      "<p>" + std::to_string(t.trials) + " builds drawn at random (seed " + std::to_string(t.seed) +
      ", the same on every run), each capacitor uniform within &plusmn; " +
      fixed(t.capacitorPercent, 0,
            t.capacitorPercent == std::floor(t.capacitorPercent)
                ? 0
                : decimalsFor(t.capacitorPercent, 3, 1)) +
      " % of its value, each coil within the range below, strays as " + "typed" +
      (t.lossy ? ", with the realisation's losses" : ", the parts lossless") +
      ". Every part at the value it is built with: " + rlText(t.nominalDb) + " at f0.</p>\n<ul>\n";
  for (const VariedPart& v : t.parts) out += "<li>" + variedText(v) + "</li>\n";
  const bool band = t.bandPoints > 0;
  out += "</ul>\n<table>\n";
  if (band)
    out += row({"Return loss", "Share of builds at f0", "Standard error",
                "Share of builds across the band", "Standard error"},
               true);
  else
    out += row({"Return loss at f0", "Share of builds", "Standard error"}, true);
  for (const YieldFigure& y : t.yields) {
    std::vector<std::string> cells{"&ge; " + fixed(y.limitDb, 0, 0) + " dB", percent(y.atF0),
                                   percent(y.atF0Se)};
    if (band && y.band && y.bandSe) {
      cells.push_back(percent(*y.band));
      cells.push_back(percent(*y.bandSe));
    }
    out += row(cells);
  }
  out += "</table>\n";
  if (band) {
    const int d = mhzDecimals(c.rec.f0);
    out += "<p>Across the band a build counts where its worst return loss on " +
           std::to_string(t.bandPoints) + " frequencies evenly from " +
           fixed(t.bandLo * 1e-6, 0, d) + " to " + fixed(t.bandHi * 1e-6, 0, d) +
           " MHz (both edges included) reaches the limit.</p>\n";
  }
  out += "<table>\n" + row({"Corner build", "Return loss at f0"}, true) +
         row({"Every part at the top of its range", rlText(t.cornerPlusDb)}) +
         row({"Every part at the bottom of its range", rlText(t.cornerMinusDb)}) + "</table>\n";
  out += returnLossHistogramSvg(t.histogram, t.trials);
  out += "<table>\n" + row({"Element", "Return loss change per +1 %"}, true);
  for (const SensitivityRow& s : t.sensitivity)
    out += row({"<b>" + htmlEscape(s.name) + "</b>", fixed(s.dbPerPercent, 0, 2) + " dB"});
  out += "</table>\n";
  if (t.trimmer) {
    const Trimmer& tr = *t.trimmer;
    // Enough digits that the two ends differ where they do.
    const int d = decimalsFor(std::fabs(tr.to - tr.from), 2, tr.unit == "turns" ? 2 : 1);
    out += "<p>Made adjustable, <b>" + htmlEscape(tr.name) +
           "</b> brings the most builds back: " + "a setting from <b>" + fixed(tr.from, 0, d) +
           " to " + fixed(tr.to, 0, d) + " " + tr.unit + "</b> gives " + fixed(kTrimLimitDb, 0, 0) +
           " dB at f0 in " + percent(tr.recovered) + " of the first " +
           std::to_string(std::min(t.trials, kTrimBuilds)) +
           " builds, each tuned for its best match.</p>\n";
  } else {
    out += "<p>No one part, made adjustable, brings " + fixed(kTrimShare * 100, 0, 0) +
           " % of the builds to " + fixed(kTrimLimitDb, 0, 0) + " dB at f0.</p>\n";
  }
  out +=
      "<p class=\"note\">The yield is the share of builds whose return loss at f0 reaches the "
      "limit, the device and the load as modelled; the standard error is sqrt(p (1 &minus; p) / "
      "N). The sensitivity is the change of the return loss at f0 for each part 1 % above the "
      "value it is built with, the largest first. The adjustable part is tuned, in each build, "
      "for the best match, the other parts as drawn; the range holds the settings of the builds "
      "that this brings to the limit.</p></section>\n";
}

std::string worstText(const BandWorst& w, int d) {
  return "<b>" + rlText(w.rlDb) + "</b> at " + fixed(w.atHz * 1e-6, 0, d) + " MHz (VSWR " +
         (w.vswr >= 999 ? std::string("&gt; 999") : fixed(w.vswr, 0, 3)) + ")";
}

constexpr double kBoundShownDb = 100;

std::string boundText(const std::optional<double>& db, const Termination& t) {
  if (!db) return "none: the model has no reactance (" + modelText(t) + ")";
  // A reactance this small beside its resistance leaves the bound thousands
  // of dB away: true, but no figure a builder can read as one.
  if (*db > kBoundShownDb)
    return "above " + fixed(kBoundShownDb, 0, 0) + " dB: no practical limit across this band (" +
           modelText(t) + ")";
  return "&le; " + fixed(*db, 0, 2) + " dB, VSWR &ge; " + fixed(vswrOfReturnLoss(*db), 0, 3) +
         " (" + modelText(t) + ")";
}

// The best design's answer where it is not the working Q itself.
std::string bestAnswerText(const BestQ& q) {
  switch (q.search.answer) {
    case SearchedAnswer::TuningCt:
      return " (Ct typed as " + fixed(q.answer, 0, 2) + " pF)";
    case SearchedAnswer::WSplit:
      return " (the sections meeting at " + fixed(q.wMiddleOhm, 0, 2) + " Ohm)";
    default:
      return "";
  }
}

std::string bestPartsText(const std::vector<Part>& parts) {
  std::string out;
  for (const Part& p : parts) {
    if (!out.empty()) out += ", ";
    out += "<b>" + htmlEscape(p.name) + "</b> " +
           engineering(p.e.value, isCapacitor(p.e.kind) ? "F" : "H");
  }
  return out + " (to fit, strays as typed)";
}

// How the best working Q was found, and where it lies against the screen's
// least.
std::string bestSearchText(const BestQ& q, char network) {
  const QSearch& s = q.search;
  std::string out =
      "The best working Q is found by running the network's own design steps "
      "again, the design's other answers kept, ";
  switch (s.answer) {
    case SearchedAnswer::WorkingQ:
      out += "for working Qs from just above Qm = " + fixed(s.roadLeastQ, 0, 3) +
             " (the least the screen takes) to " + fixed(s.hi, 0, 2);
      break;
    case SearchedAnswer::DesignQ:
      out += "on the design-Q path the design took, for design Qs from " + fixed(s.lo, 0, 3) +
             " to " + fixed(s.hi, 0, 2);
      break;
    case SearchedAnswer::TuningCt:
      out += "on the plain path the design took, for a tuning capacitance Ct typed from " +
             fixed(s.lo, 0, 2) + " to " + fixed(s.hi, 0, 2) +
             " pF (the range that keeps that path; the working Q follows from it)";
      break;
    case SearchedAnswer::WSplit:
      out +=
          "for its two sections meeting anywhere between the two resistances (the screen's "
          "design meets at their geometric mean; the working Q is half the larger section's "
          "Q)";
      break;
  }
  out += ": " + std::to_string(q.designs) +
         " designs, each scored by its worst return loss across the band, the parts lossless "
         "as built.";
  if (q.belowScreenMinimum) {
    out += network == 'c'
               ? " <b>It lies below the Minim. Design Q the screen shows (" +
                     fixed(q.screenMinimumQ, 0, 2) + ")</b>; the screen takes any design Q but 0."
               : " <b>It lies below the Minim. Working Q the screen shows (" +
                     fixed(q.screenMinimumQ, 0, 2) +
                     ")</b>; the screen takes any working Q above Qm.";
  }
  return out;
}

// The match across the band the command line gave.
void networkBandSection(std::string& out, const BuiltCircuit& c) {
  const BandMatch& b = *c.band;
  const double f0 = c.rec.f0;
  const int d = mhzDecimals(f0);
  out += "<section><h2>Across the band " + fixed(b.f1 * 1e-6, 0, d) + " to " +
         fixed(b.f2 * 1e-6, 0, d) + " MHz</h2>\n";
  if (!b.f0Inside)
    out += "<p><b>The working frequency " + fixed(f0 * 1e-6, 0, d) +
           " MHz lies outside the band:</b> the design's match is centred elsewhere.</p>\n";
  out += "<table>\n";
  out += row({"Worst return loss, parts lossless", worstText(b.lossless, d)});
  if (b.lossy) out += row({"Worst return loss with the losses", worstText(*b.lossy, d)});
  if (b.best) {
    const BestQ& q = *b.best;
    out +=
        row({"Best working Q across the band",
             "<b>" + fixed(q.q, 0, 2) + "</b>" + bestAnswerText(q) + ": " + worstText(q.worst, d)});
    out += row({"Its parts", bestPartsText(q.parts)});
  } else {
    out += row({"Best working Q across the band", "none: " + htmlEscape(b.bestMissing)});
  }
  out += row({"Bode-Fano bound of the load", boundText(b.boundLoadDb, c.loadModel)});
  out += row({"Bode-Fano bound of the device", boundText(b.boundDeviceDb, c.device)});
  out +=
      "</table>\n<p class=\"note\">The design as built, between the device and the load "
      "as the sweep takes them, scanned across the band and refined at its lowest point; the "
      "band is shaded on the sweep and drawn solid on the Smith chart's locus. The Bode-Fano "
      "figure is a bound, not a target: no lossless network of any number of parts holds a "
      "better return loss across the whole band for that load or device model, and a few "
      "parts reach well below it.";
  if (b.best) out += " " + bestSearchText(*b.best, c.rec.network);
  if (b.measuredLoad && b.modelled.empty())
    out += " The load is taken as measured (" + htmlEscape(c.rec.loadFile) +
           ") across the whole band.";
  else if (b.measuredLoad || !c.load.measured.empty()) {
    out += " The load is taken as measured (" + htmlEscape(c.rec.loadFile) +
           ") where the file covers the band; its f0 model stands in from ";
    for (std::size_t k = 0; k < b.modelled.size(); ++k)
      out += (k ? ", " : "") + fixed(b.modelled[k].first * 1e-6, 0, d) + " to " +
             fixed(b.modelled[k].second * 1e-6, 0, d) + " MHz";
    out += ".";
  }
  out += "</p></section>\n";
}

void networkSections(std::string& out, const BuiltCircuit& c) {
  designRecordSection(out, c);
  sweepSection(out, c);
  if (c.band) networkBandSection(out, c);
  smithSection(out, c);
  standardValuesSection(out, c);
  toleranceSection(out, c);
  stressSection(out, c);
  harmonicSection(out, c);
}

// The S-parameters, the stability and the gains.
void gainRows(std::string& out, const AmplifierFigures& fig) {
  const AmplifierRecord& a = fig.rec;
  out += row({"Working frequency", fixed(a.f0 * 1e-6, 0, 6) + " MHz"});
  out += row({"S11", polarHtml(a.s11)});
  out += row({"S12", polarHtml(a.s12)});
  out += row({"S21", polarHtml(a.s21)});
  out += row({"S22", polarHtml(a.s22)});
  out += row({"Stability factor K", fixed(a.K, 0, 3)});
  out += row({"|&Delta;|", fixed(fig.deltaMag, 0, 3)});
  if (!fig.unconditional)
    out += row({"Maximum available gain MAG", "none: not unconditionally stable"});
  else if (fig.magDb)
    out += row({"Maximum available gain MAG", fixed(*fig.magDb, 0, 2) + " dB"});
  if (fig.msgDb) out += row({"Maximum stable gain MSG", fixed(*fig.msgDb, 0, 2) + " dB"});
}

// GammaS and GammaL of the design, the device handed on and the L-match.
void matchRows(std::string& out, const AmplifierFigures& fig) {
  const AmplifierRecord& a = fig.rec;
  // The simultaneous conjugate match, which the program hands on to the
  // networks, against the gain design's GammaS.
  const bool gainDesignDiffers = a.matched && a.requestedGainDb && a.devChosen && fig.gammaMS &&
                                 std::abs(a.gammaS - *fig.gammaMS) > 5e-4;
  if (a.matched) {
    const Complex delta = a.s11 * a.s22 - a.s12 * a.s21;
    const Complex gOut = (a.s22 - delta * a.gammaS) / (1.0 - a.s11 * a.gammaS);
    const Complex gIn = (a.s11 - delta * a.gammaL) / (1.0 - a.s22 * a.gammaL);
    std::string sNote, lNote;
    if (!(std::abs(gOut) <= 1))
      sNote = " <b>Warning: in the unstable region</b> (|&Gamma;out| = " +
              fixed(std::min(std::abs(gOut), 999.0), 0, 3) + " &gt; 1)";
    if (!(std::abs(gIn) <= 1))
      lNote = " <b>Warning: in the unstable region</b> (|&Gamma;in| = " +
              fixed(std::min(std::abs(gIn), 999.0), 0, 3) + " &gt; 1)";
    if (gainDesignDiffers)
      sNote += "; the gain design's, not the conjugate match " + polarHtml(*fig.gammaMS) +
               " whose impedance is handed on to the networks";
    out += row({"&Gamma;S", polarHtml(a.gammaS) + sNote});
    out += row({"&Gamma;L", polarHtml(a.gammaL) + lNote});
  }
  if (a.devChosen)
    out += row({"Device impedance handed on",
                impedance(*a.devChosen) +
                    (gainDesignDiffers
                         ? std::string("; from the simultaneous conjugate match, not from the gain "
                                       "design's &Gamma;S")
                         : std::string())});
  if (a.lMatch) {
    auto section = [&](const LMatchSection& s) {
      return s.exists
                 ? "series C " + engineering(s.cSer, "F") + ", shunt L " + engineering(s.lSh, "H")
                 : std::string("none of this form");
    };
    out += row({"Input L-match (series C on the " + fixed(a.lMatch->r0, 0, 1) +
                    " &Omega; side, shunt L at the port)",
                section(a.lMatch->input)});
    out += row({"Output L-match", section(a.lMatch->output)});
  }
}

// The noise figures, the stability circles and the gain circles.
void circleRows(std::string& out, const AmplifierFigures& fig) {
  const AmplifierRecord& a = fig.rec;
  const AmplifierChart& ch = fig.chart;
  out += noiseRows(fig);
  auto circle = [&](const std::optional<GammaCircle>& c, bool inside) {
    if (!c) return std::string("not defined");
    return "centre " + polarHtml(c->centre) + ", radius " + fixed(c->radius, 0, 3) + "; unstable " +
           (inside ? "inside" : "outside");
  };
  out += row(
      {"Input stability circle (source plane)", circle(ch.inputCircle, ch.inputUnstableInside)});
  out += row(
      {"Output stability circle (load plane)", circle(ch.outputCircle, ch.outputUnstableInside)});
  if (ch.requestedCircle)
    out +=
        row({"Operating gain asked for", fixed(ch.requestedGainDb, 0, 2) + " dB; circle centre " +
                                             polarHtml(ch.requestedCircle->centre) + ", radius " +
                                             fixed(ch.requestedCircle->radius, 0, 3)});
  else if (a.requestedGainDb && a.matched)
    out += row({"Operating gain asked for",
                fixed(*a.requestedGainDb, 0, 2) +
                    " dB; no passive load gives it (no circle inside the chart)"});
  if (ch.gainCircle)
    out += row({"Operating gain at the chosen load",
                fixed(ch.gainDb, 0, 2) + " dB; circle centre " + polarHtml(ch.gainCircle->centre) +
                    ", radius " + fixed(ch.gainCircle->radius, 0, 3)});
}

// A file frequency in MHz, as the working frequency is shown.
std::string mhz(double f) { return fixed(f * 1e-6, 0, 6); }

std::string rangesText(const std::vector<FrequencyRange>& ranges) {
  std::string t;
  for (const FrequencyRange& r : ranges) {
    if (!t.empty()) t += "; ";
    t += r.first == r.second ? mhz(r.first) : mhz(r.first) + "&ndash;" + mhz(r.second);
  }
  return t + " MHz";
}

// The device's stability at every point of its file and, once the L-match
// sections are shown, the amplifier as built at each of them.
void bandSection(std::string& out, const AmplifierFigures& fig) {
  out += "<section><h2>Across the device file's band</h2>\n";
  if (!fig.band) {
    out +=
        "<p>The S-parameters were typed: only f0 is known, and the stability at other "
        "frequencies is not.</p></section>\n";
    return;
  }
  const AmplifierBand& b = *fig.band;
  const double f0 = fig.rec.f0;
  out += "<p>Every frequency point of the file, " + std::to_string(b.rows.size()) + " from " +
         mhz(b.rows.front().f) + " to " + mhz(b.rows.back().f) +
         " MHz, referred to 50 &Omega; as f0 is; no interpolation.</p>\n<table>\n";
  out += row({"Potentially unstable (&mu; &lt; 1)",
              b.unstable.empty() ? std::string("nowhere in the file") : rangesText(b.unstable)});
  const BandRow& lo = b.rows[b.minMu];
  out += row({"Smallest &mu;", fixed(lo.st.mu, 0, 3) + " at " + mhz(lo.f) + " MHz"});
  if (b.built) {
    out += row({"Could oscillate as built (|&Gamma;S &Gamma;in| or |&Gamma;L &Gamma;out| &ge; 1)",
                b.oscillationRisk.empty() ? std::string("nowhere in the file")
                                          : rangesText(b.oscillationRisk)});
  }
  out += "</table>\n";
  if (b.stabilityBelowFileUnknown)
    out += "<p><b>The file starts at " + mhz(b.rows.front().f) +
           " MHz, above f0 / 10: the stability below it is unknown</b>, and a low-frequency "
           "oscillation is the common failure of an amplifier stable at f0.</p>\n";
  out += bandStabilitySvg(b, f0);
  if (!fig.rec.matched) {
    out +=
        "<p>The amplifier as built is evaluated once &Gamma;S and &Gamma;L are designed and "
        "the L-match sections shown.</p>\n";
  } else if (!b.built) {
    out +=
        "<p>The L-match sections were not shown for this design: the amplifier as built is "
        "not evaluated.</p>\n";
  } else {
    out +=
        "<p>The amplifier as built: the L-match sections with their own C and L at every "
        "frequency, fed from and loaded by " +
        fixed(b.r0, 0, 1) + " &Omega;; the return losses seen from there.";
    if (!b.inputSection) out += " No input section: the input is evaluated at 50 &Omega;.";
    if (!b.outputSection) out += " No output section: the output is evaluated at 50 &Omega;.";
    out += "</p>\n" + bandBuiltSvg(b, f0);
  }
  out +=
      "<table>\n<tr><th>MHz</th><th>K</th><th>|&Delta;|</th><th>&mu;</th><th>&mu;'</th>"
      "<th>MAG dB</th><th>MSG dB</th>";
  if (b.built)
    out +=
        "<th>GT dB</th><th>RL in dB</th><th>RL out dB</th><th>|&Gamma;S &Gamma;in|</th>"
        "<th>|&Gamma;L &Gamma;out|</th><th>NF dB</th>";
  out += "</tr>\n";
  auto opt = [](const std::optional<double>& v, int d) {
    return v ? fixed(*v, 0, d) : std::string("&ndash;");
  };
  for (const BandRow& r : b.rows) {
    std::vector<std::string> cells{mhz(r.f),
                                   fixed(r.st.K, 0, 3),
                                   fixed(r.st.deltaMag, 0, 3),
                                   fixed(r.st.mu, 0, 3),
                                   fixed(r.st.muPrime, 0, 3),
                                   opt(r.st.magDb, 2),
                                   opt(r.st.msgDb, 2)};
    if (b.built) {
      for (double v : {r.gtDb, r.rlInDb, r.rlOutDb}) cells.push_back(fixed(v, 0, 2));
      for (double v : {r.loopIn, r.loopOut}) cells.push_back(fixed(v, 0, 3));
      cells.push_back(opt(r.nfDb, 2));
    }
    out += "<tr>";
    for (const std::string& c : cells) out += "<td>" + c + "</td>";
    out += "</tr>\n";
  }
  out += "</table></section>\n";
}

void amplifierSections(std::string& out, const AmplifierFigures& fig) {
  out += "<section><h2>Amplifier design</h2>\n<table>\n";
  gainRows(out, fig);
  matchRows(out, fig);
  circleRows(out, fig);
  out += "</table>\n" + smithAmplifierSvg(fig.chart) + "</section>\n";
  bandSection(out, fig);
}

// A capture's stem "zarvolin-YYYYMMDD-HHMMSS" (a number may follow) as
// "dd.mm.yyyy hh:mm:ss", the clock's own form; empty for another title.
std::string stampText(const std::string& title) {
  const std::string head = "zarvolin-";
  if (title.compare(0, head.size(), head) != 0 || title.size() < head.size() + 15) return {};
  const std::string d = title.substr(head.size(), 15);
  for (std::size_t i = 0; i < d.size(); ++i)
    if (i == 8 ? d[i] != '-' : !std::isdigit(static_cast<unsigned char>(d[i]))) return {};
  return d.substr(6, 2) + "." + d.substr(4, 2) + "." + d.substr(0, 4) + " " + d.substr(9, 2) + ":" +
         d.substr(11, 2) + ":" + d.substr(13, 2);
}

// The program, the time of the print-screen and the design in one line.
std::string summaryText(const BuiltReport& in, const std::string& title) {
  std::string out = "<p><b>ZARVOLIN " + htmlEscape(ZARVOLIN_VERSION) + "</b>";
  const std::string when = stampText(title);
  if (!when.empty()) out += ", " + when;
  out += ". ";
  if (in.network) {
    const NetworkRecord& rec = in.network->rec;
    std::string net(1, static_cast<char>(std::toupper(static_cast<unsigned char>(rec.network))));
    if (rec.network == 'w' && rec.variant > 0) net += std::to_string(rec.variant);
    auto side = [](const std::string& name, Complex z) {
      return (name.empty() ? std::string() : typedText(name) + " ") + impedance(z);
    };
    out += "Network " + net + " at " + fixed(rec.f0 * 1e-6, 0, 6) + " MHz: load " +
           side(rec.loadName, rec.loadEntered) + ", device " + side(rec.devName, rec.devEntered) +
           ", working Q " + fixed(rec.workingQ, 0, 2) + ".";
  } else if (in.amplifier) {
    const AmplifierFigures& a = *in.amplifier;
    out += "Amplifier design at " + fixed(a.rec.f0 * 1e-6, 0, 6) + " MHz: K " +
           fixed(a.rec.K, 0, 3) + ", |&Delta;| " + fixed(a.deltaMag, 0, 3) + ".";
  }
  return out + "</p>\n";
}

}  // namespace

std::string engineering(double value, const std::string& unit) {
  if (!std::isfinite(value)) return "&ndash;";
  if (value == 0) return "0 " + unit;
  static const char* const kPrefix[] = {"f", "p", "n", "&micro;", "m", "", "k", "M", "G"};
  int idx = static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3)) + 5;
  idx = idx < 0 ? 0 : idx > 8 ? 8 : idx;
  double m = value / std::pow(1000.0, idx - 5);
  // Rounding to four digits can carry into the next prefix (999.96 -> 1000).
  if (std::fabs(m) >= 999.95 && idx < 8) {
    m /= 1000;
    ++idx;
  }
  const double a = std::fabs(m);
  const int decimals = a >= 100 ? 1 : a >= 10 ? 2 : 3;
  return fixed(m, 0, decimals) + " " + kPrefix[idx] + unit;
}

std::string reportHtml(const BuiltReport& in, const std::string& title,
                       const std::string& screenPre) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                    htmlEscape(title) + "</title>\n" + kStyle +
                    "</head>\n<body>\n<h1>Design report " + htmlEscape(title) + "</h1>\n";
  out += summaryText(in, title);
  if (!in.comment.empty()) out += "<p>Comment: " + typedText(in.comment) + "</p>\n";
  // A design made without the screen has none to show.
  if (!screenPre.empty()) out += "<section>" + screenPre + "</section>\n";
  if (in.network) networkSections(out, *in.network);
  if (in.amplifier) amplifierSections(out, *in.amplifier);
  out += "</body></html>\n";
  return out;
}

}  // namespace zv::report
