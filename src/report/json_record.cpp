/*
 * Turns a finished design, or a refused one, into the text of one JSON object. The two public
 * functions at the end start an Obj and pass it down through the section functions, which append
 * their members to it, so the order of the calls is the order of the keys in the output. Small
 * helpers turn a number, string, complex value or list into JSON text first, and Obj joins such
 * text without checking it. Nearly all figures are taken as the report already holds them; the
 * insertion loss of each sweep row and the value a part presents at f0 are worked out here.
 */
#include "report/json_record.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "screen/screen.h"
#include "state/constants.h"

namespace zv::report {

namespace {

// A number as JSON appended: the shortest round-trip text; null for what
// is not one.
void putNum(std::string& out, double v) {
  // JSON has no spelling for infinity or NaN. Callers count on this: a figure that is not finite
  // can be passed in as it is and comes out as null.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // The shortest round-trip text of a double takes at most 24 characters, as in
  // -2.2250738585072014e-308, so 32 are enough and the error code needs no test.
  char buf[32];
  // to_chars ignores the locale, so the decimal mark is a point as JSON demands. It writes no
  // terminating zero, which is why the end comes from r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::string num(double v) {
  std::string s;
  putNum(s, v);
  return s;
}

// A string as JSON: the program's texts are code page 437, JSON is UTF-8.
std::string str(const std::string& cp437) {
  std::string out = "\"";
  for (char c : cp437) {
    // Plain char may be signed: byte 0xE1 would then be -31 and pass the test for control
    // characters below. As an unsigned byte it is 225 and reaches the code page conversion.
    const auto b = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
    } else if (b < 0x80) {
      out += c;
    } else {
      // One byte from the upper half of the code page becomes one Unicode character, which takes
      // two or more bytes in UTF-8, so the output can be longer than the input.
      appendUtf8(out, cp437ToUnicode(b));
    }
  }
  return out + "\"";
}

// An object from its members in order, each "key": value.
struct Obj {
  // The members without the outer braces. This lets the sweep reuse one buffer for its rows and
  // lets designRecordJson join the members of two objects. Empty means that no member has been
  // written yet.
  std::string body;
  // The second argument must already be valid JSON: text goes through str() and numbers through
  // num() first, or the record is broken. Returning the object allows the chained calls used
  // below.
  Obj& add(const char* key, const std::string& json) {
    // The parameter hides the method of the same name, hence the explicit this.
    this->key(key);
    body += json;
    return *this;
  }
  // A number member, appended without a string of its own.
  Obj& addNum(const char* key, double v) {
    this->key(key);
    putNum(body, v);
    return *this;
  }
  // The comma goes in front of a member, and only when another one precedes it, so no trailing
  // comma can arise. Repeated keys are not detected; callers must keep them distinct within one
  // object.
  void key(const char* key) {
    if (!body.empty()) body += ", ";
    body += '"';
    body += key;  // keys are plain ASCII names
    body += "\": ";
  }
  std::string text() const { return "{" + body + "}"; }
};

std::string arr(const std::vector<std::string>& items, const char* sep = ", ") {
  // Two brackets, and for each item its own length plus six characters for a separator. This only
  // sizes the buffer; a longer separator would cost a reallocation, not a wrong result.
  std::size_t n = 2;
  for (const std::string& i : items) n += i.size() + 6;
  std::string out;
  out.reserve(n);
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += items[i];
  }
  out += ']';
  return out;
}

std::string impedance(Complex z) {
  return Obj().add("r_ohm", num(z.real())).add("x_ohm", num(z.imag())).text();
}
std::string complexValue(Complex z) {
  return Obj().add("re", num(z.real())).add("im", num(z.imag())).text();
}
// A missing circle is written as null, so its key stays in the record.
std::string circle(const std::optional<GammaCircle>& c) {
  if (!c) return "null";
  return Obj().add("centre", complexValue(c->centre)).add("radius", num(c->radius)).text();
}

const char* kindName(Element::Kind k) { return kindNames(k).key; }

// The letter in upper case, with the variant number for network W only: 'w' with variant 2 gives
// "W2", with variant 0 just "W". The cast is there because toupper is undefined for negative char
// values.
std::string networkName(const NetworkRecord& rec) {
  std::string n(1, static_cast<char>(std::toupper(static_cast<unsigned char>(rec.network))));
  if (rec.network == 'w' && rec.variant > 0) n += std::to_string(rec.variant);
  return n;
}

// A band that was not found is null, otherwise the pair of its lower and upper edge. Whether an
// edge is a real crossing or just the end of the sweep is told by separate members in
// sweepMembers.
std::string band(const Band& b) {
  if (!b.found) return "null";
  return arr({num(b.fLo), num(b.fHi)});
}

// Zero stands for an unknown Q in the report's structures; written as null it cannot be taken for
// a real figure.
std::string qOrNull(double q) { return q > 0 ? num(q) : "null"; }

// A load or device model as the sweep takes it: its form, the resistance
// (null for a parallel form without one) and the inductor or capacitor.
std::string model(const Termination& t) {
  // A resistance of zero means different things in the two forms: in a series model it is a true 0
  // ohm and is written so, in a parallel one it means that no resistor is there and becomes null.
  return Obj()
      .add("form", str(t.parallel ? "parallel" : "series"))
      .add("r_ohm", t.parallel && !(t.R > 0) ? "null" : num(t.R))
      .add("l_h", t.L > 0 ? num(t.L) : "null")
      .add("c_f", t.C > 0 ? num(t.C) : "null")
      .text();
}

// The frequency, the network and the ports with their models and Qs.
void portMembers(Obj& o, const BuiltCircuit& c) {
  const NetworkRecord& rec = c.rec;
  o.add("frequency_hz", num(rec.f0));
  o.add("network", str(networkName(rec)));
  o.add("load", Obj()
                    .add("name", str(rec.loadName))
                    .add("entered", impedance(rec.loadEntered))
                    .add("used", impedance(rec.loadUsed))
                    .add("model", model(c.loadModel))
                    .add("c4_used", rec.c4Used ? "true" : "false")
                    .text());
  o.add("device", Obj()
                      .add("name", str(rec.devName))
                      .add("entered", impedance(rec.devEntered))
                      .add("used", impedance(rec.devUsed))
                      .add("model", model(c.device))
                      .add("c3_used", rec.c3Used ? "true" : "false")
                      .text());
  o.add("working_q", num(rec.workingQ));
  if (rec.network != 'w') o.add("qm", num(rec.Qm));  // network W has none
}

void elementMembers(Obj& o, const BuiltCircuit& c) {
  const double f0 = c.rec.f0;
  const double w0 = kTwoPi * f0;
  std::vector<std::string> elements;
  // The index i is shared by the parts as designed and the lists replaced, lossless and lossy,
  // which must keep the same order. Only lossy may be shorter; replaced needs an entry for each
  // part.
  for (std::size_t i = 0; i < c.rec.parts.size(); ++i) {
    const Part& p = c.rec.parts[i];
    const Element& e = p.e;
    Obj el;
    el.add("name", str(p.name)).add("kind", str(kindName(e.kind)));
    el.add("reactance_ohm", num(partImpedance(p, f0, f0).imag()));
    // The value the design computed, and the part to fit: in series with its
    // stray inductance it presents the computed value at f0.
    double value = e.value;
    // A capacitor and its stray inductance have reactances of opposite sign, so what they present
    // together depends on the frequency, hence w0. Inductances simply add: a 10 nH coil with 1 nH
    // stray gives a value of 11 nH and a fitted value of 10 nH. For any other kind the two values
    // are the same.
    if (isCapacitor(e.kind)) value = presentedCapacitance(e.value, e.strayH, w0);
    if (isInductor(e.kind)) value = e.value + e.strayH;
    el.add("value", num(value)).add("stray_h", num(e.strayH)).add("fitted_value", num(e.value));
    // A part without an entry in lossy, or with no Q known, gets 0 here. Its "qu" key is then left
    // out rather than written as null.
    const double qu = i < c.lossy.size() ? c.lossy[i].Qu : 0;
    if (qu > 0) el.add("qu", num(qu));
    // A negative part as it is built: the other kind, the same reactance.
    if (c.replaced[i])
      el.add("built_as", Obj()
                             .add("kind", str(kindName(c.lossless[i].e.kind)))
                             .add("value", num(c.lossless[i].e.value))
                             .text());
    elements.push_back(el.text());
  }
  o.add("elements", arr(elements));
}

void realisationMember(Obj& o, const NetworkRecord& rec) {
  if (!rec.realisation) {
    o.add("realisation", "null");
    return;
  }
  const RealisationRecord& r = *rec.realisation;
  // The pairs become a list of label and value objects, not one object keyed by label, so their
  // order is kept and a label may occur twice. The values are display text and stay JSON strings.
  auto pairs = [](const std::vector<std::pair<std::string, std::string>>& v) {
    std::vector<std::string> items;
    for (const auto& [label, value] : v)
      items.push_back(Obj().add("label", str(label)).add("value", str(value)).text());
    return arr(items);
  };
  std::vector<std::string> remarks;
  for (const std::string& m : r.remarks) remarks.push_back(str(m));
  o.add("realisation", Obj()
                           .add("kind", str(r.kind))
                           .add("figures", pairs(r.figures))
                           .add("report_figures", pairs(r.reportFigures))
                           .add("remarks", arr(remarks))
                           .add("qu_l", qOrNull(r.QuL))
                           .add("qu_ct", qOrNull(r.QuCt))
                           .add("qu_l2", qOrNull(r.QuL2))
                           .add("qu_c2", qOrNull(r.QuC2))
                           .text());
}

// The sweep exactly as the page has it, its figures at f0 and its bands.
void sweepMembers(Obj& o, const BuiltCircuit& c) {
  const Sweep& sw = c.sweep;
  const double f0 = c.rec.f0;
  // Hundreds of rows: written into one string, each row's object reusing
  // the same buffer.
  std::string rows = "[";
  // A guess of 130 bytes a row to avoid repeated growth; longer rows still fit, as the string
  // grows when needed.
  rows.reserve(sw.points.size() * 130);
  Obj row;
  for (const SweepPoint& p : sw.points) {
    // Without this each row would also carry the members of all rows before it.
    row.body.clear();
    row.addNum("f_hz", p.f).addNum("return_loss_db", p.rl).addNum("vswr", p.vswr);
    if (sw.lossy) {
      // The gain is worked out afresh for each row from the lossy parts, with the load and the
      // device taken at that row's frequency.
      const double gt = transducerGain(c.lossy, c.load.at(p.f), c.device.at(p.f), p.f, f0);
      // A gain of 0.5 gives 3.01 dB. A gain of zero or less has no logarithm, so NAN is passed and
      // putNum writes null.
      row.addNum("insertion_loss_db", gt > 0 ? -10 * std::log10(gt) : NAN);
    }
    if (sw.measuredLoad) row.add("measured_load", p.measuredLoad ? "true" : "false");
    // The text starts with the opening bracket, so a length above one means that a row is already
    // there. Each row gets its own line; a sweep without points gives [].
    if (rows.size() > 1) rows += ",\n    ";
    rows += '{';
    rows += row.body;
    rows += '}';
  }
  rows += ']';
  o.add("sweep", rows);
  o.add("lossy", sw.lossy ? "true" : "false");
  o.add("return_loss_f0_db", num(sw.rlAtF0));
  // The design's own match at f0, the parts lossless.
  o.add("return_loss_f0_lossless_db", num(sw.lossy ? c.rlF0Lossless : sw.rlAtF0));
  // For lossless parts the figure is null and the rows above have no insertion loss member either.
  o.add("insertion_loss_f0_db", sw.lossy ? num(sw.insertionLossDb) : "null");
  o.add("band_10db_hz", band(sw.bw10));
  o.add("band_20db_hz", band(sw.bw20));
  // An edge the sweep does not reach is given as the sweep's end.
  o.add("band_10db_open",
        arr({sw.bw10.loOpen ? "true" : "false", sw.bw10.hiOpen ? "true" : "false"}));
  o.add("band_20db_open",
        arr({sw.bw20.loOpen ? "true" : "false", sw.bw20.hiOpen ? "true" : "false"}));
  // With a measured load: whether each edge is open at the file's end.
  if (sw.measuredLoad) {
    // These two keys exist only with a measured load. As with the open flags, the first entry is
    // for the lower edge and the second for the upper.
    o.add("band_10db_file_end",
          arr({sw.bw10.loFileEnd ? "true" : "false", sw.bw10.hiFileEnd ? "true" : "false"}));
    o.add("band_20db_file_end",
          arr({sw.bw20.loFileEnd ? "true" : "false", sw.bw20.hiFileEnd ? "true" : "false"}));
  }
}

// The harmonics, the part stress and the standard values.
void buildMembers(Obj& o, const BuiltCircuit& c) {
  std::vector<std::string> harmonics;
  for (const HarmonicRow& x : c.harmonics)
    harmonics.push_back(
        Obj().add("n", std::to_string(x.n)).add("attenuation_db", num(x.attenuationDb)).text());
  o.add("harmonics", arr(harmonics));
  std::vector<std::string> stress;
  for (const StressRow& x : c.stress)
    stress.push_back(Obj()
                         .add("name", str(x.name))
                         .add("v_peak", num(x.vPeak))
                         .add("i_rms", num(x.iRms))
                         .add("var", num(x.var))
                         .text());
  o.add("stress_1w", arr(stress));
  // A part without an E24 value stays in the list by name, with a null value.
  std::vector<std::string> e24;
  for (const StandardValue& v : c.standard)
    e24.push_back(Obj().add("name", str(v.name)).add("value", v.e24 ? num(*v.e24) : "null").text());
  // The match with the standard values is given twice, without and with losses; the second is null
  // when the sweep is lossless.
  o.add("e24", Obj()
                   .add("parts", arr(e24))
                   .add("return_loss_db", num(c.rlE24Db))
                   .add("return_loss_with_losses_db", c.sweep.lossy ? num(c.rlE24LossyDb) : "null")
                   .text());
}

// The builds as the page gives them. A band's yield is null until a band
// is asked for.
void toleranceMember(Obj& o, const BuiltCircuit& c) {
  const ToleranceSection& t = c.tolerance;
  auto orNull = [](const std::optional<double>& v) { return v ? num(*v) : std::string("null"); };
  // Each list is built as finished JSON text before the object is put together. Capacitors are
  // skipped in the coil list, as one percentage covers them; a coil without winding data has null
  // turns.
  std::vector<std::string> coils, yields, sens, counts;
  for (const VariedPart& v : t.parts)
    if (!v.capacitor)
      coils.push_back(Obj()
                          .add("name", str(v.name))
                          .add("value", num(v.nominal))
                          .add("from", num(v.lo))
                          .add("to", num(v.hi))
                          .add("turns", v.coil ? num(v.coil->turns) : "null")
                          .text());
  for (const YieldFigure& y : t.yields)
    yields.push_back(Obj()
                         .add("limit_db", num(y.limitDb))
                         .add("at_f0", num(y.atF0))
                         .add("at_f0_se", num(y.atF0Se))
                         .add("band", orNull(y.band))
                         .add("band_se", orNull(y.bandSe))
                         .text());
  for (const SensitivityRow& r : t.sensitivity)
    sens.push_back(
        Obj().add("name", str(r.name)).add("db_per_percent", num(r.dbPerPercent)).text());
  for (int n : t.histogram.counts) counts.push_back(std::to_string(n));
  // Stays null when the report names no trimmer, so the key is present in either case.
  std::string trimmer = "null";
  if (t.trimmer)
    trimmer = Obj()
                  .add("name", str(t.trimmer->name))
                  .add("from", num(t.trimmer->from))
                  .add("to", num(t.trimmer->to))
                  .add("unit", str(t.trimmer->unit))
                  .add("recovered", num(t.trimmer->recovered))
                  .text();
  o.add("tolerance", Obj()
                         .add("seed", std::to_string(t.seed))
                         .add("trials", std::to_string(t.trials))
                         .add("capacitor_percent", num(t.capacitorPercent))
                         .add("coil_range_h", arr(coils))
                         .add("nominal_db", num(t.nominalDb))
                         .add("yield", arr(yields))
                         .add("corners", Obj()
                                             .add("plus_db", num(t.cornerPlusDb))
                                             .add("minus_db", num(t.cornerMinusDb))
                                             .text())
                         .add("histogram", Obj()
                                               .add("lo_db", num(t.histogram.loDb))
                                               .add("step_db", num(t.histogram.stepDb))
                                               .add("counts", arr(counts))
                                               .text())
                         .add("sensitivity", arr(sens))
                         .add("trimmer", trimmer)
                         .text());
}

// Here "value" is the part's own value with the stray inductance beside it, the figure that
// elementMembers writes as "fitted_value". The "value" of elementMembers is what the part presents
// at f0, so the two must not be compared directly.
std::string partsJson(const std::vector<Part>& parts) {
  std::vector<std::string> items;
  for (const Part& p : parts)
    items.push_back(Obj()
                        .add("name", str(p.name))
                        .add("kind", str(kindName(p.e.kind)))
                        .add("value", num(p.e.value))
                        .add("stray_h", num(p.e.strayH))
                        .text());
  return arr(items);
}

// The match across the band the command line gave.
void bandMember(Obj& o, const BuiltCircuit& c) {
  // Needs a band to be set; networkMembers tests for it before the call.
  const BandMatch& b = *c.band;
  std::vector<std::string> modelled;
  for (const auto& [lo, hi] : b.modelled) modelled.push_back(arr({num(lo), num(hi)}));
  Obj m;
  // The members on the best Q are null together when there is no best design, and each bound is
  // null on its own.
  m.addNum("f1_hz", b.f1)
      .addNum("f2_hz", b.f2)
      .add("f0_inside", b.f0Inside ? "true" : "false")
      .addNum("worst_return_loss_db", b.lossless.rlDb)
      .addNum("worst_at_hz", b.lossless.atHz)
      .add("worst_return_loss_lossy_db", b.lossy ? num(b.lossy->rlDb) : "null")
      .add("best_q", b.best ? num(b.best->q) : "null")
      .add("best_q_worst_return_loss_db", b.best ? num(b.best->worst.rlDb) : "null")
      .add("best_q_elements", b.best ? partsJson(b.best->parts) : "null")
      .add("best_q_below_screen_minimum",
           b.best ? (b.best->belowScreenMinimum ? "true" : "false") : "null")
      .add("bode_fano_load_db", b.boundLoadDb ? num(*b.boundLoadDb) : "null")
      .add("bode_fano_device_db", b.boundDeviceDb ? num(*b.boundDeviceDb) : "null");
  // Written only when the load has measured points. An empty list then says that no stretch of the
  // band is modelled, which a missing key does not.
  if (!c.load.measured.empty()) m.add("load_modelled_hz", arr(modelled));
  o.add("band", m.text());
}

// All sections write into the same object, so a key added in one of them must not occur in
// another.
void networkMembers(Obj& o, const BuiltCircuit& c) {
  portMembers(o, c);
  elementMembers(o, c);
  realisationMember(o, c.rec);
  sweepMembers(o, c);
  buildMembers(o, c);
  toleranceMember(o, c);
  if (c.band) bandMember(o, c);
}

// The stability circles and, once designed, the gain circles.
std::string circles(const AmplifierChart& ch) {
  // The stability members are written in every case, with null for a circle that is missing. The
  // two gain members further down are left out instead when their circle is not there.
  Obj c;
  c.add("input_stability", circle(ch.inputCircle))
      .add("input_unstable_inside", ch.inputUnstableInside ? "true" : "false")
      .add("output_stability", circle(ch.outputCircle))
      .add("output_unstable_inside", ch.outputUnstableInside ? "true" : "false");
  auto gain = [](double db, const GammaCircle& g) {
    return Obj()
        .add("gain_db", num(db))
        .add("centre", complexValue(g.centre))
        .add("radius", num(g.radius))
        .text();
  };
  if (ch.gainCircle) c.add("gain", gain(ch.gainDb, *ch.gainCircle));
  if (ch.requestedCircle) c.add("requested_gain", gain(ch.requestedGainDb, *ch.requestedCircle));
  return c.text();
}

std::string lMatch(const std::optional<LMatchRecord>& m) {
  if (!m) return "null";
  // A section that cannot be built holds nothing but its "fault" text, so a reader should look for
  // that key first. The sign of port_bp_s tells the kind of port: the netlist writes a capacitor
  // for a positive value and an inductor for a negative one.
  auto section = [](const LMatchSection& sec) {
    if (!sec.exists) return Obj().add("fault", str(sec.fault)).text();
    return Obj()
        .add("c_series_f", num(sec.cSer))
        .add("l_shunt_h", num(sec.lSh))
        .add("port_rp_ohm", num(sec.rp))
        .add("port_bp_s", num(sec.bp))
        .text();
  };
  return Obj()
      .add("r0_ohm", num(m->r0))
      .add("input", section(m->input))
      .add("output", section(m->output))
      .text();
}

// The whole member is null when the device has no noise parameters. With them, only the noise
// figure at the source reflection may still be null, and the list of circles may be empty.
std::string noise(const AmplifierFigures& fig) {
  if (!fig.rec.noise) return "null";
  const NoiseParams& n = *fig.rec.noise;
  Obj no;
  no.add("nfmin_db", num(n.nfminDb)).add("gamma_opt", complexValue(n.gammaOpt));
  no.add("rn_ohm", num(n.rnOhm));
  no.add("nf_at_gamma_s_db", fig.nfAtGammaSDb ? num(*fig.nfAtGammaSDb) : std::string("null"));
  std::vector<std::string> cs;
  for (const auto& [nf, c] : fig.chart.noiseCircles)
    cs.push_back(Obj()
                     .add("nf_db", num(nf))
                     .add("centre", complexValue(c.centre))
                     .add("radius", num(c.radius))
                     .text());
  no.add("circles", arr(cs));
  return no.text();
}

// Each range becomes a pair of frequencies. No ranges gives [], which differs from the null that
// bandMembers writes when there is nothing to judge by.
std::string ranges(const std::vector<FrequencyRange>& rs) {
  std::vector<std::string> items;
  for (const FrequencyRange& r : rs)
    items.push_back("[" + num(r.first) + "," + num(r.second) + "]");
  return arr(items);
}

// Every point of the device's file, with the amplifier as built once it is.
void bandMembers(Obj& o, const AmplifierFigures& fig) {
  // Without band data the four keys are still written, as null, so the shape of the record does
  // not change.
  if (!fig.band) {
    o.add("band", "null").add("unstable_hz", "null").add("oscillation_risk_hz", "null");
    o.add("stability_below_file_unknown", "null");
    return;
  }
  const AmplifierBand& b = *fig.band;
  auto opt = [](const std::optional<double>& v) { return v ? num(*v) : std::string("null"); };
  std::vector<std::string> rows;
  for (const BandRow& r : b.rows) {
    Obj p;
    p.add("f_hz", num(r.f))
        .add("k", num(r.st.K))
        .add("delta", num(r.st.deltaMag))
        .add("mu", num(r.st.mu))
        .add("mu_prime", num(r.st.muPrime))
        .add("mag_db", opt(r.st.magDb))
        .add("msg_db", opt(r.st.msgDb));
    // Gain, return losses, loop figures and noise figure depend on the matching networks. Until
    // the amplifier is built a row ends after msg_db.
    if (b.built)
      p.add("gt_db", num(r.gtDb))
          .add("rl_in_db", num(r.rlInDb))
          .add("rl_out_db", num(r.rlOutDb))
          .add("loop_in", num(r.loopIn))
          .add("loop_out", num(r.loopOut))
          .add("nf_db", opt(r.nfDb));
    rows.push_back(p.text());
  }
  o.add("band", arr(rows));
  o.add("unstable_hz", ranges(b.unstable));
  // Null means that the amplifier is not built yet; an empty list means that it is built and no
  // range was found.
  o.add("oscillation_risk_hz", b.built ? ranges(b.oscillationRisk) : "null");
  o.add("stability_below_file_unknown", b.stabilityBelowFileUnknown ? "true" : "false");
}

void amplifierMembers(Obj& o, const AmplifierFigures& fig) {
  const AmplifierRecord& a = fig.rec;
  o.add("s", Obj()
                 .add("s11", complexValue(a.s11))
                 .add("s12", complexValue(a.s12))
                 .add("s21", complexValue(a.s21))
                 .add("s22", complexValue(a.s22))
                 .text());
  o.add("k", num(a.K));
  o.add("delta", num(fig.deltaMag));
  o.add("msg_db", fig.msgDb ? num(*fig.msgDb) : "null");
  o.add("mag_db", fig.magDb ? num(*fig.magDb) : "null");
  // Before the amplifier is matched the reflection coefficients in the record are not results, so
  // null is written in their place.
  o.add("gamma_s", a.matched ? complexValue(a.gammaS) : "null");
  o.add("gamma_l", a.matched ? complexValue(a.gammaL) : "null");
  // Left out, not null, when no device impedance has been chosen.
  if (a.devChosen) o.add("device_handed_on", impedance(*a.devChosen));
  o.add("circles", circles(fig.chart));
  o.add("l_match", lMatch(a.lMatch));
  o.add("noise", noise(fig));
  bandMembers(o, fig);
}

}  // namespace

// A report may hold a network, an amplifier or both. With both, the kind is "network" and the
// amplifier becomes a nested object.
std::string designRecordJson(const BuiltReport& in, const std::string& title) {
  Obj o;
  o.add("program", str("zarvolin")).add("version", str(ZARVOLIN_VERSION));
  o.add("title", str(title));
  o.add("comment", str(in.comment));
  o.add("kind", str(in.network ? "network" : "amplifier"));
  if (in.network) networkMembers(o, *in.network);
  if (in.amplifier) {
    // With a network, portMembers has already written this key; a second one would make the object
    // ambiguous.
    if (!in.network) o.add("frequency_hz", num(in.amplifier->rec.f0));
    // Collected in an object of its own because it is used in two ways. Beside a network it is
    // nested, which keeps its "band" rows apart from the network's "band" member. Alone, its
    // members are joined to the top level after a comma, which is valid because neither body can
    // be empty here.
    Obj amp;
    amplifierMembers(amp, *in.amplifier);
    if (in.network)
      o.add("amplifier", amp.text());  // the amplifier the network's device came from
    else
      o.body += ", " + amp.body;
  }
  return "{" + o.body + "}\n";
}

// Opens with the same keys as designRecordJson, so a reader can handle both records alike and tell
// a refusal by its "error" key.
std::string refusedRecordJson(const RefusedDesign& in, const std::string& title) {
  Obj o;
  o.add("program", str("zarvolin")).add("version", str(ZARVOLIN_VERSION));
  o.add("title", str(title));
  o.add("comment", str(in.comment));
  o.add("kind", str(in.network != 0 ? "network" : "amplifier"));
  o.addNum("frequency_hz", in.frequencyHz);
  // Only the letter is known here, so network W appears without the variant number that
  // networkName can add.
  if (in.network != 0)
    o.add("network", str(std::string(1, static_cast<char>(std::toupper(in.network)))));
  o.add("error", str(in.error));
  // The key appears only when there is a least Q to propose; zero leaves it out.
  if (in.minimumWorkingQ > 0) o.addNum("minimum_working_q", in.minimumWorkingQ);
  return "{" + o.body + "}\n";
}

}  // namespace zv::report
