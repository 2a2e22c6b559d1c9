#include "report/design_report.h"

#include <cmath>

#include "report/charts.h"
#include "report/e_series.h"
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

std::string polar(Complex g) {
  return fixed(std::abs(g), 0, 3) + " &ang; " + fixed(std::arg(g) * kDegPerRadExact, 0, 1) +
         "&deg;";
}

std::string row(std::initializer_list<std::string> cells, bool head = false) {
  std::string out = "<tr>";
  for (const std::string& c : cells)
    out += (head ? "<th>" : "<td>") + c + (head ? "</th>" : "</td>");
  return out + "</tr>\n";
}

const char* kindText(Element::Kind k) {
  switch (k) {
    case Element::SeriesL:
      return "series L";
    case Element::SeriesC:
      return "series C";
    case Element::ShuntL:
      return "shunt L";
    case Element::ShuntC:
      return "shunt C";
    case Element::SeriesR:
      return "series R";
    case Element::ShuntR:
      return "shunt R";
  }
  return "";
}

std::string bandText(const Band& b, double f0) {
  if (!b.found) return "not reached at f0";
  std::string lo = (b.loOpen ? "below " : "") + fixed(b.fLo * 1e-6, 0, 3);
  std::string hi = (b.hiOpen ? "above " : "") + fixed(b.fHi * 1e-6, 0, 3);
  std::string width = fixed((b.fHi - b.fLo) * 1e-6, 0, 3) + " MHz";
  if (b.loOpen || b.hiOpen) width = "more than " + width;
  return lo + " to " + hi + " MHz: " + width + " (" + fixed((b.fHi - b.fLo) / f0 * 100, 0, 1) +
         " % of f0" + ")";
}

// 99.9 dB is where the figure is held: nothing measurable comes back.
std::string rlText(double rl) { return (rl >= 99.9 ? "&ge; " : "") + fixed(rl, 0, 1) + " dB"; }

const char* kStyle =
    "<style>\n"
    "@page{size:A4;margin:12mm}\n"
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
    "@media print{body{margin:0}pre.screen{font-size:8.5pt}}\n"
    "</style>\n";

void networkSections(std::string& out, const NetworkRecord& rec) {
  const double f0 = rec.f0, w = kTwoPi * f0;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rec.network)));
  out += "<section><h2>Design record</h2>\n<table>\n";
  out += row({"Working frequency", fixed(f0 * 1e-6, 0, 6) + " MHz"});
  std::string net = std::string("Network ") + letter;
  if (rec.network == 'w' && rec.variant > 0)
    net += " (variant " + std::to_string(rec.variant) + ")";
  out += row({"Network", net});
  out += row({"Load" + (rec.loadName.empty() ? std::string() : " (" + typedText(rec.loadName) + ")") +
                  " as entered",
              impedance(rec.loadEntered)});
  out += row({"Load as the network used it",
              impedance(rec.loadUsed) + (rec.c4Used ? ", after C4 across the load" : "")});
  out += row({"Device" + (rec.devName.empty() ? std::string() : " (" + typedText(rec.devName) + ")") +
                  " as entered",
              impedance(rec.devEntered)});
  out += row({"Device as the network used it",
              impedance(rec.devUsed) + (rec.c3Used ? ", after C3 across the device" : "")});
  out += row({"Working Q", fixed(rec.workingQ, 0, 2)});
  out += row({"Qm", fixed(rec.Qm, 0, 2)});
  out += "</table>\n";
  out += ladderSchematicSvg(rec.parts);
  out += "<table>\n" +
         row({"Element", "Kind", "Reactance at f0", "Computed value", "Stray L", "Corrected value"},
             true);
  for (const Part& p : rec.parts) {
    const Element& e = p.e;
    std::string x, value, stray = "&ndash;", corrected = "&ndash;";
    if (isCapacitor(e.kind)) {
      const double c = presentedCapacitance(e.value, e.strayH, w);
      // No capacitance at all is an open circuit.
      x = std::isinf(e.value) ? "0.000 &Omega;"
          : c == 0            ? "open"
          : !std::isfinite(c) ? "&ndash;"
                              : fixed(-1 / (w * c), 0, 3) + " &Omega;";
      value = std::isinf(e.value) ? "short" : engineering(c, "F");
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
    out += row({"<b>" + htmlEscape(p.name) + "</b>", kindText(e.kind), x, value, stray, corrected});
  }
  out += "</table>\n";
  if (rec.realisation) {
    out += "<h3>" + typedText(rec.realisation->kind) + "</h3>\n<table>\n";
    for (const auto& [label, value] : rec.realisation->figures)
      out += row({typedText(label), typedText(value)});
    for (const auto& [label, value] : rec.realisation->reportFigures)
      out += row({typedText(label), typedText(value)});
    out += "</table>\n";
    for (const std::string& remark : rec.realisation->remarks)
      out += "<p class=\"note\">" + typedText(remark) + "</p>\n";
  }
  out +=
      "<p class=\"note\">Elements from the load (left) to the device (right). Reactances are "
      "signed: positive inductive. A corrected value is the part to fit: in series with its stray "
      "inductance it presents the computed value at f0.</p></section>\n";

  // The sweep.
  Termination load = Termination::fromImpedance(rec.loadEntered, f0);
  load.measured = rec.loadMeasured;
  const Termination dev = Termination::fromImpedance(rec.devEntered, f0);
  const Sweep sw = sweepNetwork(lossyParts(rec), load, dev, f0);
  out += "<section><h2>Frequency sweep, 0.7 f0 to 1.3 f0</h2>\n";
  out += sweepPlotSvg(sw, f0);
  out += "<table>\n" + row({sw.lossy ? "Return loss at f0 (with the losses)" : "Return loss at f0",
                            rlText(sw.rlAtF0)});
  // The design's own match, which the losses spoil a little.
  if (sw.lossy)
    out += row({"Return loss at f0, parts lossless",
                rlText(sweepNetwork(rec.parts, load, dev, f0).rlAtF0)});
  out += row({"Bandwidth, return loss &ge; 10 dB", bandText(sw.bw10, f0)});
  out += row({"Bandwidth, return loss &ge; 20 dB", bandText(sw.bw20, f0)});
  if (sw.lossy)
    out += row({"Insertion loss at f0 (unloaded Qs of the realisation)",
                fixed(sw.insertionLossDb, 0, 2) + " dB"});
  out += "</table>\n<table>\n" + row({"f / f0", "MHz", "Return loss dB", "VSWR"}, true);
  for (int k = 0; k <= 12; ++k) {
    const SweepPoint& p = sw.points[static_cast<std::size_t>(k * kSweepSteps / 12)];
    out += row({fixed(0.7 + 0.05 * k, 0, 2),
                fixed(p.f * 1e-6, 0, 3) + (sw.measuredLoad && !p.measuredLoad ? " *" : ""),
                fixed(p.rl, 0, 1), p.vswr >= 999 ? std::string("&gt; 999") : fixed(p.vswr, 0, 2)});
  }
  out +=
      "</table>\n<p class=\"note\">Return loss and VSWR at the device port, the device driving the "
      "network "
      "and the network terminated by the load. The load and the device are known only at f0: each "
      "is "
      "modelled as its resistance with a series inductor or capacitor that gives its reactance at "
      "f0.";
  if (sw.measuredLoad)
    out += measuredLoadNote(rec.loadFile, rec.loadMeasured.front().first,
                            rec.loadMeasured.back().first);
  if (!sw.lossy)
    out += " The parts are taken as lossless.";
  else
    out +=
        " With losses, the inductors and the tuning capacitors each carry the series resistance "
        "|X(f0)| / Qu of the realisation's unloaded Q, the other parts none. The insertion loss "
        "is this circuit's; the realisation's own efficiency and circuit loss are its resonator "
        "estimates from the working Q.";
  out += "</p></section>\n";

  out += "<section><h2>Smith chart</h2>\n";
  out += smithNetworkSvg(smithPath(rec.parts, rec.loadEntered, rec.devEntered, f0));
  out += "</section>\n";

  out += "<section><h2>Standard values</h2>\n<table>\n" +
         row({"Element", "Value to fit", "E12", "E24"}, true);
  for (const Part& p : rec.parts) {
    if (!isCapacitor(p.e.kind) && !isInductor(p.e.kind)) continue;
    const char* unit = isCapacitor(p.e.kind) ? "F" : "H";
    const auto e12 = nearestStandard(p.e.value, ESeries::E12);
    const auto e24 = nearestStandard(p.e.value, ESeries::E24);
    out += row({"<b>" + htmlEscape(p.name) + "</b>",
                std::isfinite(p.e.value) ? engineering(p.e.value, unit) : std::string("&ndash;"),
                e12 ? engineering(*e12, unit) : std::string("&ndash;"),
                e24 ? engineering(*e24, unit) : std::string("&ndash;")});
  }
  out += "</table>\n<p>Return loss at f0 with every part at its nearest E24 value: <b>" +
         rlText(returnLossWithE24(rec)) + "</b> (stray inductances as typed).</p></section>\n";
}

void amplifierSections(std::string& out, const AmplifierRecord& a) {
  out += "<section><h2>Amplifier design</h2>\n<table>\n";
  out += row({"Working frequency", fixed(a.f0 * 1e-6, 0, 6) + " MHz"});
  out += row({"S11", polar(a.s11)});
  out += row({"S12", polar(a.s12)});
  out += row({"S21", polar(a.s21)});
  out += row({"S22", polar(a.s22)});
  out += row({"Stability factor K", fixed(a.K, 0, 3)});
  out += row({"|&Delta;|", fixed(std::abs(a.s11 * a.s22 - a.s12 * a.s21), 0, 3)});
  if (a.matched) {
    out += row({"&Gamma;S", polar(a.gammaS)});
    out += row({"&Gamma;L", polar(a.gammaL)});
  }
  if (a.devChosen) out += row({"Device impedance handed on", impedance(*a.devChosen)});
  AmplifierChart ch =
      amplifierChart(a.s11, a.s12, a.s21, a.s22, a.gammaS, a.gammaL, a.requestedGainDb);
  ch.showPoints = a.matched;
  out += noiseRows(a, ch);
  if (!a.matched) {
    ch.gainCircle.reset();
    ch.requestedCircle.reset();
  }
  auto circle = [&](const std::optional<GammaCircle>& c, bool inside) {
    if (!c) return std::string("not defined");
    return "centre " + polar(c->centre) + ", radius " + fixed(c->radius, 0, 3) + "; unstable " +
           (inside ? "inside" : "outside");
  };
  out += row(
      {"Input stability circle (source plane)", circle(ch.inputCircle, ch.inputUnstableInside)});
  out += row(
      {"Output stability circle (load plane)", circle(ch.outputCircle, ch.outputUnstableInside)});
  if (ch.requestedCircle)
    out +=
        row({"Operating gain asked for", fixed(ch.requestedGainDb, 0, 2) + " dB; circle centre " +
                                             polar(ch.requestedCircle->centre) + ", radius " +
                                             fixed(ch.requestedCircle->radius, 0, 3)});
  else if (a.requestedGainDb && a.matched)
    out += row({"Operating gain asked for",
                fixed(*a.requestedGainDb, 0, 2) +
                    " dB; no passive load gives it (no circle inside the chart)"});
  if (ch.gainCircle)
    out += row({"Operating gain at the chosen load",
                fixed(ch.gainDb, 0, 2) + " dB; circle centre " + polar(ch.gainCircle->centre) +
                    ", radius " + fixed(ch.gainCircle->radius, 0, 3)});
  out += "</table>\n" + smithAmplifierSvg(ch) + "</section>\n";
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

std::vector<Part> lossyParts(const NetworkRecord& rec) {
  std::vector<Part> parts = rec.parts;
  if (!rec.realisation) return parts;
  const RealisationRecord& r = *rec.realisation;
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
  if (!(strayH > 0) || std::isinf(C)) return C;
  return C / (1 - w * w * strayH * C);
}

double returnLossWithE24(const NetworkRecord& rec) {
  std::vector<Part> parts = rec.parts;
  for (Part& p : parts) {
    if (!isCapacitor(p.e.kind) && !isInductor(p.e.kind)) continue;
    if (const auto v = nearestStandard(p.e.value, ESeries::E24)) p.e.value = *v;
  }
  const Termination load = Termination::fromImpedance(rec.loadEntered, rec.f0);
  const Termination dev = Termination::fromImpedance(rec.devEntered, rec.f0);
  const Complex zIn = inputImpedance(parts, load.at(rec.f0), rec.f0, rec.f0);
  return returnLossDb(std::abs(reflection(zIn, dev.at(rec.f0))));
}

std::string reportHtml(const ReportInput& in, const std::string& title,
                       const std::string& screenPre) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                    htmlEscape(title) + "</title>\n" + kStyle + "</head>\n<body>\n<h1>Design report " +
                    htmlEscape(title) + "</h1>\n";
  out += "<section>" + screenPre + "</section>\n";
  if (in.network) networkSections(out, *in.network);
  if (in.amplifier) amplifierSections(out, *in.amplifier);
  out += "</body></html>\n";
  return out;
}

}  // namespace zv::report
