// `zarvolin design`: each request is entered into a design state as the
// entry dialogues take typed values (the same offsets for typed zeros), the
// load and device are accepted as the run accepts them, the network's road
// is run with a dialogue that answers from the request and keeps each step
// in the state as the screen dialogue keeps it, and the record and report
// files are composed by the print-screen's own report code. Nothing here
// computes a network.
#include "app/design_command.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/app.h"
#include "control/data_tables.h"
#include "control/main_loop.h"
#include "entry/impedance.h"
#include "entry/touchstone.h"
#include "networks/network_ladder.h"
#include "networks/road_screen.h"
#include "report/json_record.h"
#include "report/report_capture.h"
#include "resonators/helical_resonator.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"
#include "state/session.h"
#include "terminal/capture.h"

namespace zv {

namespace {

using json = nlohmann::json;

// A bound of an accepted range as the messages write it.
std::string bound(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

bool printableAscii(const std::string& t) {
  for (char c : t)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

// Reads one request object, every key checked against what the dialogue
// accepts; `where` names the request in messages.
class RequestReader {
 public:
  explicit RequestReader(std::string where) : where_(std::move(where)) {}

  [[noreturn]] void fail(const std::string& key, const std::string& why) const {
    throw std::invalid_argument(where_ + ": " + (key.empty() ? "" : "'" + key + "' ") + why);
  }

  // Every key of `o` must be one of `known`.
  void onlyKeys(const json& o, const std::string& path,
                std::initializer_list<const char*> known) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (found) continue;
      std::string list;
      for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
      fail(path + it.key(), "is not a request key (known here: " + list + ")");
    }
  }

  // A number in [lo, hi], as the dialogue's prompt accepts it.
  double num(const json& o, const std::string& path, const char* key, double lo, double hi) const {
    const json& v = o.at(key);
    const std::string name = path + key;
    if (!v.is_number())
      fail(name, "must be a number from " + bound(lo) + " to " + bound(hi) + ", not " + v.dump());
    const double x = v.get<double>();
    if (!std::isfinite(x) || x < lo || x > hi)
      fail(name,
           "= " + v.dump() + " is outside the accepted range " + bound(lo) + " to " + bound(hi));
    return x;
  }

  double optNum(const json& o, const char* key, double lo, double hi) const {
    return o.contains(key) ? num(o, "", key, lo, hi) : 0;
  }

  std::string text(const json& o, const std::string& path, const char* key,
                   std::size_t maxChars) const {
    const json& v = o.at(key);
    const std::string name = path + key;
    if (!v.is_string()) fail(name, "must be a string, not " + v.dump());
    std::string t = v.get<std::string>();
    if (t.size() > maxChars)
      fail(name, "= " + v.dump() + " is longer than " + std::to_string(maxChars) + " characters");
    if (!printableAscii(t))
      fail(name, "= " + v.dump() + " holds a character other than printable ASCII");
    return t;
  }

  PortRequest port(const json& o, const char* key, double hz) const {
    const std::string path = std::string(key) + ".";
    if (!o.contains(key)) fail(key, "is missing");
    const json& p = o.at(key);
    if (!p.is_object()) fail(key, "must be an object, not " + p.dump());
    onlyKeys(p, path,
             {"name", "r_ohm", "x_ohm", "rp_ohm", "xp_ohm", "cp_pf", "gamma_mag", "gamma_db",
              "gamma_deg", "touchstone", "s11_mag", "s11_deg", "s12_mag", "s12_deg", "s21_mag",
              "s21_deg", "s22_mag", "s22_deg", "s_db"});
    PortRequest r;
    if (p.contains("name")) r.name = text(p, path, "name", 8);
    auto has = [&p](const char* k) { return p.contains(k); };
    static const char* const kSKeys[] = {"s11_mag", "s11_deg", "s12_mag", "s12_deg",
                                         "s21_mag", "s21_deg", "s22_mag", "s22_deg"};
    bool twoPort = has("s_db");
    for (const char* k : kSKeys) twoPort = twoPort || has(k);
    if (twoPort) {
      if (std::string(key) != "device") fail(path + "s11_mag", "is for a two-port device only");
      if (has("s_db")) {
        const json& d = p.at("s_db");
        if (!d.is_boolean()) fail(path + "s_db", "must be true or false, not " + d.dump());
        r.sDb = d.get<bool>();
      }
      for (auto it = p.begin(); it != p.end(); ++it) {
        bool known = it.key() == "name" || it.key() == "s_db";
        for (const char* k : kSKeys) known = known || it.key() == k;
        if (!known)
          fail(key, "gives S-parameters (s11_mag ... s22_deg) and nothing else but a name");
      }
      // The S-parameter prompts' ranges: a reflection or the reverse
      // transmission at most 1 (0 dB), the forward gain at most 100 (40 dB).
      for (int i = 0; i < 8; ++i) {
        if (!has(kSKeys[i])) fail(path + kSKeys[i], "is missing");
        const bool mag = i % 2 == 0, s21 = i / 2 == 2;
        const double lo = !mag ? -180 : r.sDb ? -100 : 0;
        const double hi = !mag ? 180 : r.sDb ? (s21 ? 40 : 0) : (s21 ? 100 : 1);
        r.s[i] = num(p, path, kSKeys[i], lo, hi);
      }
      r.form = PortRequest::Form::TwoPort;
      return r;
    }
    if (has("touchstone")) {
      if (p.size() != (has("name") ? 2u : 1u))
        fail(key, "gives a touchstone file and nothing else but a name");
      const json& f = p.at("touchstone");
      if (!f.is_string() || f.get<std::string>().empty())
        fail(path + "touchstone", "must be the path of a one-port file, not " + f.dump());
      const std::string file = f.get<std::string>();
      TouchstoneData data;
      TouchstonePoint at;
      TouchstoneError err;
      // A device's two-port file goes to the amplifier designer, which
      // reads it at its own prompt: the path is typed there as given.
      if (std::string(key) == "device" && portsFromFileName(file) == 2) {
        if (cleanPastedPath(file) != file)
          fail(path + "touchstone", "= " + f.dump() +
                                        " would be changed at the file prompt (blanks or quotes "
                                        "around it, a leading ~/ or an escaped blank)");
        for (char c : file)
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            fail(path + "touchstone", "= " + f.dump() + " holds a control character");
        if (!touchstoneFileAt(file, 2, hz, data, at, err))
          fail(path + "touchstone",
               "= " + f.dump() + ": " +
                   (err.line > 0 ? "line " + std::to_string(err.line) + ": " : std::string()) +
                   err.what);
        r.form = PortRequest::Form::TwoPort;
        r.path = file;
        return r;
      }
      if (!touchstoneFileAt(file, 1, hz, data, at, err))
        fail(path + "touchstone",
             "= " + f.dump() + ": " +
                 (err.line > 0 ? "line " + std::to_string(err.line) + ": " : std::string()) +
                 err.what);
      OnePortTaken t = onePortTaken(file, data, at);
      r.form = PortRequest::Form::Touchstone;
      r.a = t.magnitude;
      r.b = t.angleDeg;
      r.measured = std::move(t.measured);
      r.file = std::move(t.file);
      return r;
    }
    const int forms = int(has("r_ohm") || has("x_ohm")) +
                      int(has("rp_ohm") || has("xp_ohm") || has("cp_pf")) +
                      int(has("gamma_mag") || has("gamma_db") || has("gamma_deg"));
    if (forms != 1)
      fail(key,
           "must give exactly one of {r_ohm, x_ohm}, {rp_ohm, xp_ohm}, {rp_ohm, cp_pf}, "
           "{gamma_mag, gamma_deg}, {gamma_db, gamma_deg} or {touchstone}");
    auto both = [&](const char* a, const char* b) {
      if (!has(a) || !has(b)) fail(key, std::string("needs both ") + a + " and " + b);
    };
    double u = 0, v = 0;
    if (has("r_ohm") || has("x_ohm")) {
      both("r_ohm", "x_ohm");
      r.form = PortRequest::Form::Series;
      r.a = num(p, path, "r_ohm", 0, 1e12);
      r.b = num(p, path, "x_ohm", -1e12, 1e12);
      // The dialogue asks again for the one reactance its offset makes zero.
      if (!typedSeries(r.a, r.b, u, v))
        fail(path + "x_ohm", "= " + p.at("x_ohm").dump() + " is refused: it stands for zero");
    } else if (has("cp_pf")) {
      both("rp_ohm", "cp_pf");
      if (has("xp_ohm")) fail(key, "needs rp_ohm with one of xp_ohm and cp_pf, not both");
      r.form = PortRequest::Form::ParallelC;
      r.a = num(p, path, "rp_ohm", 0, 1e12);
      r.b = num(p, path, "cp_pf", -1e12, 1e12);
      if (!typedParallelCapacitance(r.b, 1, v))
        fail(path + "cp_pf", "= " + p.at("cp_pf").dump() + " is refused: it stands for zero");
    } else if (has("rp_ohm") || has("xp_ohm")) {
      both("rp_ohm", "xp_ohm");
      r.form = PortRequest::Form::Parallel;
      r.a = num(p, path, "rp_ohm", 0, 1e12);
      r.b = num(p, path, "xp_ohm", -1e12, 1e12);
      if (!typedParallelReactance(r.a, r.b, u, v))
        fail(path + "xp_ohm", "= " + p.at("xp_ohm").dump() + " is refused: it stands for zero");
    } else {
      const bool db = has("gamma_db");
      if (db && has("gamma_mag")) fail(key, "needs one of gamma_mag and gamma_db, not both");
      const char* mag = db ? "gamma_db" : "gamma_mag";
      both(mag, "gamma_deg");
      r.form = db ? PortRequest::Form::ReflectionDb : PortRequest::Form::Reflection;
      r.a = num(p, path, mag, -100, 100);
      r.b = num(p, path, "gamma_deg", -180, 180);
      if (!typedReflectionMagnitude(r.a, db, u))
        fail(path + mag,
             "= " + p.at(mag).dump() + " is refused: a lossless termination has no resistance");
    }
    return r;
  }

  // A number the prompt takes from lo to hi and asks again for at 0.
  double nonZero(const json& o, const std::string& path, const char* key, double lo,
                 double hi) const {
    if (!o.contains(key)) fail(path + key, "is missing");
    const double v = num(o, path, key, lo, hi);
    if (v == 0) fail(path + key, "= 0 is refused: the dialogue asks again for a non-zero value");
    return v;
  }

  // A helix's shield length, which its prompt asks again for until it is
  // above 1.1 times the shield's diameter.
  double shieldLength(const json& o, const std::string& path, const char* key, double Ds) const {
    if (!o.contains(key)) fail(path + key, "is missing");
    const double Hs = num(o, path, key, 0, 1e12);
    if (!shieldLongEnough(Ds, Hs))
      fail(path + key, "= " + o.at(key).dump() + " is refused: Minim. Shield Inner Lenght = " +
                           fitted(1.1 * Ds, 5, 1, 9) + " mm");
    return Hs;
  }

  // A line resonator: each key the line dialogues ask for with these
  // values, and no other.
  RealisationRequest line(const json& o, char nw) const {
    const std::string path = "realisation.";
    RealisationRequest r;
    r.kind = 'l';
    r.zc = nonZero(o, path, "zc_ohm", 0, 10000);
    if (!o.contains("er")) fail(path + "er", "is missing");
    r.er = num(o, path, "er", 1, 100);
    if (!o.contains("form")) fail(path + "form", "is missing (\"coax\" or \"strip\")");
    const json& f = o.at("form");
    if (f != "coax" && f != "strip")
      fail(path + "form", "= " + f.dump() + " is not one of \"coax\", \"strip\"");
    r.lineForm = f == "coax" ? 'c' : 's';
    const bool air = r.er == 1;
    const char* size = r.lineForm == 'c' ? "outer_mm" : "height_mm";
    const char* other = r.lineForm == 'c' ? "inner_mm" : "width_mm";
    std::vector<const char*> keys{"kind", "zc_ohm", "er", "form", size};
    if (!o.contains(size)) fail(path + size, "is missing (0 to have it computed)");
    r.size = num(o, path, size, 0, 1e6);
    // Given as 0, the size is computed from the other one.
    if (r.size == 0) {
      keys.push_back(other);
      r.otherSize = nonZero(o, path, other, 0, 1e6);
    }
    if (r.lineForm == 's') {
      keys.push_back("thickness_mm");
      if (o.contains("thickness_mm")) r.thickness = num(o, path, "thickness_mm", 0, 1e6);
    }
    // The tuning capacitor's Qu is asked with an air line only.
    if (air) {
      keys.push_back("qu_ct");
      r.quCt = nonZero(o, path, "qu_ct", 0, r.lineForm == 'c' ? 1e12 : 1e6);
    }
    // Only network A's line is offered the three-quarter-wave extension.
    if (nw == 'a') {
      keys.push_back("three_quarter_wave");
      if (o.contains("three_quarter_wave")) {
        const json& t = o.at("three_quarter_wave");
        if (!t.is_boolean())
          fail(path + "three_quarter_wave", "must be true or false, not " + t.dump());
        r.threeQuarterWave = t.get<bool>();
      }
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (known) continue;
      std::string list;
      for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
      fail(path + it.key(), "is not asked for this line (asked here: " + list + ")");
    }
    return r;
  }

  RealisationRequest realisation(const json& o, char nw) const {
    const std::string path = "realisation.";
    if (!o.is_object()) fail("realisation", "must be an object, not " + o.dump());
    if (!o.contains("kind")) fail("realisation.kind", "is missing (\"coil\" or \"helix\")");
    const json& k = o.at("kind");
    if (k != "coil" && k != "helix" && k != "line")
      fail("realisation.kind", "= " + k.dump() + " is not one of \"coil\", \"helix\", \"line\"");
    if (k == "line") return line(o, nw);
    RealisationRequest r;
    r.kind = k == "coil" ? 'c' : 'h';
    // Network W realises both its inductors, one after the other.
    const bool two = nw == 'w';
    if (r.kind == 'c') {
      if (two)
        onlyKeys(
            o, path,
            {"kind", "diameter_mm", "length_mm", "qu_ct", "diameter2_mm", "length2_mm", "qu_c2"});
      else
        onlyKeys(o, path, {"kind", "diameter_mm", "length_mm", "qu_ct"});
      r.dim1 = nonZero(o, path, "diameter_mm", 0, 1e12);
      r.length1 = nonZero(o, path, "length_mm", 0, 1e12);
      r.qu1 = nonZero(o, path, "qu_ct", 0, 1e6);
      if (two) {
        r.dim2 = nonZero(o, path, "diameter2_mm", 0, 1e12);
        r.length2 = nonZero(o, path, "length2_mm", 0, 1e12);
        r.qu2 = nonZero(o, path, "qu_c2", 0, 1e6);
      }
    } else {
      if (two)
        onlyKeys(o, path,
                 {"kind", "shield_mm", "shield_length_mm", "qu_ct", "shield2_mm",
                  "shield2_length_mm", "qu_c2"});
      else
        onlyKeys(o, path, {"kind", "shield_mm", "shield_length_mm", "qu_ct"});
      r.dim1 = nonZero(o, path, "shield_mm", 0, 1e12);
      r.length1 = shieldLength(o, path, "shield_length_mm", r.dim1);
      r.qu1 = nonZero(o, path, "qu_ct", 0, 1e6);
      if (two) {
        r.dim2 = nonZero(o, path, "shield2_mm", 0, 1e12);
        r.length2 = shieldLength(o, path, "shield2_length_mm", r.dim2);
        r.qu2 = nonZero(o, path, "qu_c2", 0, 1e6);
      }
    }
    return r;
  }

  // The amplifier road of a two-port device: the match, the port, and the
  // print pause's comment and the title; no network.
  void amplifier(const json& o, DesignRequest& r) const {
    // A network may follow, matched to the device impedance the amplifier
    // hands on; without one the request ends with the amplifier.
    if (!o.contains("network"))
      for (auto it = o.begin(); it != o.end(); ++it)
        for (const char* k :
             {"working_q", "ct_pf", "c3", "stray_nh", "c3_stray_nh", "c4_stray_nh", "realisation"})
          if (it.key() == k)
            fail(k,
                 "is asked for a network only (a two-port device without \"network\" gets "
                 "its amplifier designed)");
    if (!o.contains("match"))
      fail("match",
           "is missing (\"conjugate\", \"complete_network\", \"stability\" or {gain_db, ...})");
    const json& m = o.at("match");
    if (m == "conjugate") {
      r.amplifier.conjugate = true;
    } else if (m == "complete_network") {
      r.amplifier.conjugate = false;
      r.amplifier.complete = true;
    } else if (m == "stability") {
      r.amplifier.conjugate = false;
      r.amplifier.stabilityOnly = true;
      // Nothing is matched: no port is asked and no network follows.
      for (const char* k : {"port", "network"})
        if (o.contains(k))
          fail(k, "is not asked with \"match\": \"stability\" (nothing is matched)");
    } else if (m.is_object()) {
      onlyKeys(m, "match.", {"gain_db", "gamma_l_mag", "gamma_l_deg"});
      for (const char* k : {"gain_db", "gamma_l_mag", "gamma_l_deg"})
        if (!m.contains(k)) fail(std::string("match.") + k, "is missing");
      r.amplifier.conjugate = false;
      r.amplifier.gainDb = num(m, "match.", "gain_db", 0, 1000000);
      r.amplifier.gammaLMag = num(m, "match.", "gamma_l_mag", 0, 1);
      r.amplifier.gammaLDeg = num(m, "match.", "gamma_l_deg", 0, 180);
    } else {
      fail("match",
           "must be \"conjugate\", \"complete_network\", \"stability\" or {gain_db, "
           "gamma_l_mag, gamma_l_deg}, not " +
               m.dump());
    }
    if (o.contains("shunt_ohm")) {
      r.amplifier.shuntOhm = num(o, "", "shunt_ohm", 0, 1000000000);
      // A resistor of 0 ohm shorts the output: its prompt asks again.
      if (r.amplifier.shuntOhm == 0) fail("shunt_ohm", "= 0 is refused: it shorts the output");
    }
    if (o.contains("port")) {
      const json& p = o.at("port");
      if (p != "input" && p != "output")
        fail("port", "= " + p.dump() + " is not one of \"input\", \"output\"");
      r.amplifier.port = p == "input" ? 'i' : 'o';
    }
    if (o.contains("network")) return;
    if (o.contains("comment")) r.comment = text(o, "", "comment", kMaxLine);
    if (o.contains("title")) r.title = title(o);
  }

  std::string title(const json& o) const {
    std::string t = text(o, "", "title", 64);
    // The report files' stem: a plain file name, never a path.
    const bool plain = !t.empty() && t[0] != '.' && t[0] != '-' &&
                       t.find_first_not_of(
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                           "0123456789._-") == std::string::npos;
    if (!plain)
      fail("title", "= " + o.at("title").dump() +
                        " is not a file stem (letters, digits, '.', '_', '-'; not first '.' "
                        "or '-')");
    return t;
  }

  DesignRequest request(const json& o) const {
    if (!o.is_object()) fail("", "a request must be a JSON object, not " + o.dump());
    onlyKeys(o, "",
             {"frequency_mhz", "load", "device", "network", "working_q", "ct_pf", "c3", "stray_nh",
              "c3_stray_nh", "c4_stray_nh", "realisation", "match", "port", "shunt_ohm", "comment",
              "title"});
    DesignRequest r;
    for (const char* k : {"frequency_mhz", "load", "device"})
      if (!o.contains(k)) fail(k, "is missing");
    // The frequency prompt takes 0 to 100000 MHz and asks again below 1 Hz.
    r.frequencyMhz = num(o, "", "frequency_mhz", 1e-06, 100000);
    const double hz = workingFrequency(r.frequencyMhz * 1000000).hz;
    r.load = port(o, "load", hz);
    r.device = port(o, "device", hz);
    if (r.device.form == PortRequest::Form::TwoPort) {
      amplifier(o, r);
      if (!o.contains("network")) return r;
    } else {
      for (const char* k : {"match", "port", "shunt_ohm"})
        if (o.contains(k)) fail(k, "is asked for a two-port device (S-parameters) only");
    }
    if (!o.contains("network")) fail("network", "is missing");
    const json& n = o.at("network");
    const std::string nets = "one of \"A\", \"B\", \"C\", \"D\", \"E\", \"W\"";
    if (!n.is_string()) fail("network", "must be " + nets + ", not " + n.dump());
    const std::string ns = n.get<std::string>();
    if (ns.size() != 1 || std::string("abcdewABCDEW").find(ns[0]) == std::string::npos)
      fail("network", "= " + n.dump() + " is not " + nets);
    r.network = static_cast<char>(ns[0] | 0x20);
    const char nw = r.network;

    if (o.contains("working_q")) {
      if (nw == 'w') fail("working_q", "is not asked for network W (it gives its own)");
      const json& q = o.at("working_q");
      if (q.is_string() && q.get<std::string>() == "minimum") {
        r.minimumQ = true;
      } else if (q.is_number()) {
        r.workingQ = num(o, "", "working_q", 0, 1e12);
      } else {
        fail("working_q", "must be a number from 0 to 1e+12 or \"minimum\", not " + q.dump());
      }
      r.hasQ = true;
    } else if (nw != 'w' && nw != 'c') {
      fail("working_q", "is missing (a number from 0 to 1e+12 or \"minimum\")");
    }
    if (o.contains("ct_pf")) {
      if (nw != 'c') fail("ct_pf", "is asked for network C only");
      r.ctPf = num(o, "", "ct_pf", 0, 1e12);
      r.hasCt = true;
    } else if (nw == 'c') {
      fail("ct_pf", "is missing (network C asks for its tuning capacitance, 0 to 1e+12 pF)");
    }
    if (o.contains("c3")) {
      if (nw != 'a' && nw != 'b' && nw != 'w') fail("c3", "is asked for networks A, B and W only");
      const json& c = o.at("c3");
      if (!c.is_boolean()) fail("c3", "must be true or false, not " + c.dump());
      r.c3 = c.get<bool>();
    }
    if (o.contains("c3_stray_nh") && !r.c3) fail("c3_stray_nh", "is asked only with \"c3\": true");
    r.strayNh = optNum(o, "stray_nh", 0, 1e12);
    r.c3StrayNh = optNum(o, "c3_stray_nh", 0, 1e12);
    r.c4StrayNh = optNum(o, "c4_stray_nh", 0, 1e12);
    if (o.contains("realisation")) r.realisation = realisation(o.at("realisation"), nw);
    if (o.contains("comment")) r.comment = text(o, "", "comment", kMaxLine);
    if (o.contains("title")) r.title = title(o);
    return r;
  }

 private:
  std::string where_;
};

// The port as its entry dialogue takes the values typed, in both forms.
// The device's parallel form is taken from its series form afterwards, as
// the device entry does.
std::complex<double> enterPort(const PortRequest& p, double omega, double& Rs, double& Xs,
                               double& Rp, double& Xp) {
  std::complex<double> typed;
  switch (p.form) {
    case PortRequest::Form::Series:
      (void)typedSeries(p.a, p.b, Rs, Xs, &typed);
      seriesToParallel(Rs, Xs, Rp, Xp);
      break;
    case PortRequest::Form::Parallel:
      (void)typedParallelReactance(p.a, p.b, Rp, Xp, &typed);
      parallelToSeries(Rp, Xp, Rs, Xs);
      break;
    case PortRequest::Form::ParallelC:
      Rp = p.a + kTypedZero;
      (void)typedParallelCapacitance(p.b, omega, Xp);
      typed = typedParallel(p.a, Rp, Xp, Xp);
      parallelToSeries(Rp, Xp, Rs, Xs);
      break;
    case PortRequest::Form::TwoPort:
      break;  // entered by the device entry itself (amplifierRoad)
    case PortRequest::Form::Touchstone:
      // As the one-port entry takes its file: as if typed, without the
      // typed-zero offsets of the magnitude prompt.
      reflectionTaken(p.a, p.b, Rs, Xs, &typed);
      seriesToParallel(Rs, Xs, Rp, Xp);
      break;
    case PortRequest::Form::Reflection:
    case PortRequest::Form::ReflectionDb: {
      double m = 0, mTyped = 0;
      (void)typedReflectionMagnitude(p.a, p.form == PortRequest::Form::ReflectionDb, m, &mTyped);
      reflectionTaken(m, p.b, Rs, Xs);
      typed = typedReflection(mTyped, p.b, {Rs, Xs});
      seriesToParallel(Rs, Xs, Rp, Xp);
      break;
    }
  }
  return typed;
}

bool parallelForm(const PortRequest& p) {
  return p.form == PortRequest::Form::Parallel || p.form == PortRequest::Form::ParallelC;
}

// The road's questions answered from the request; each step kept in the
// design state as the screen dialogue keeps it. An answer the dialogue
// would ask again for ends the road, with what the screen shows then.
class RequestRoad final : public RoadDialogue {
 public:
  RequestRoad(const DesignRequest& rq, Session& s) : rq_(rq), s_(s) {}

  bool wantC3(const Road&) override { return rq_.c3; }
  double workingQ(const Road& r, double proposal) override {
    shownMinimum = proposal;
    if (!rq_.minimumQ) return rq_.workingQ;
    // The least the road takes: the proposal, or just above the bound when
    // the proposal is the bound itself.
    return proposal > r.Qm ? proposal : std::nextafter(r.Qm, INFINITY);
  }
  double tuningCtPf(const Road&, double, bool) override { return rq_.ctPf; }
  double designQ(const Road& r) override {
    shownMinimum = r.c.minDesignQ;
    const double q = rq_.minimumQ ? r.c.minDesignQ : rq_.workingQ;
    // The design-Q prompt refuses 0 (the inductor would be undefined).
    if (!rq_.hasQ || !(q != 0)) designQRefused = true;
    return designQRefused ? 1 : q;
  }
  double strayNh(const Road&, Stray which) override {
    return which == Stray::C3 ? rq_.c3StrayNh : which == Stray::C4 ? rq_.c4StrayNh : rq_.strayNh;
  }
  bool askAgain(const Road&, RoadAsk what) override {
    refused = what;
    return false;
  }
  bool anotherPass(const Road&) override { return false; }
  void report(RoadStep step, const Road& r) override {
    if (!designQRefused) keepRoadStep(s_.st, s_.saved, step, r);
  }

  std::optional<RoadAsk> refused;
  bool designQRefused = false;
  double shownMinimum = 0;

 private:
  const DesignRequest& rq_;
  Session& s_;
};

// What the screen shows when a road ends without a design that stands.
std::string unbuiltMessage(const Road& r) {
  switch (r.network) {
    case 'c':
      return r.c.computed ? "Working Q Too Low!" : "No Solut.Try New Ri,Xi,Ro,Q or Netw.!";
    case 'e':
      return "Working Q Too Low or Not Possible!";
    case 'w':
      return r.branch == 1 ? "First Variant Not Possible (Rd<=Rl)" : "No Variant Possible (Rd=Rl)";
    default:
      return "Not Possible!";
  }
}

// The screen's "Minim. ... = " line without its leading blank.
std::string minimumLine(const char* what, double q) {
  return std::string("Minim. ") + what + " = " + fitted(q, 4, 1, 10);
}

// The shortest text that reads back as the same number.
std::string shortest(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A value typed at a prompt.
std::string typed(double v) { return shortest(v) + "\n"; }

// The realisation dialogue's answers as the keys it reads: the choice, each
// element's dimensions and Qu, no change of dimensions, and for the menus of
// A, B and W no other choice.
std::string realisationKeys(const RealisationRequest& r, char network) {
  std::string keys(1, r.kind);
  if (r.kind == 'l') {
    keys += typed(r.zc) + typed(r.er) + "n" + r.lineForm + typed(r.size);
    if (r.size == 0) keys += typed(r.otherSize);
    if (r.lineForm == 's') keys += typed(r.thickness);
    if (r.er == 1) keys += typed(r.quCt);
    // No other dimensions, no other line; for A, B and W no other choice,
    // and for A the three-quarter-wave line or not.
    keys += "nn";
    if (network == 'a' || network == 'b' || network == 'w') keys += "n";
    if (network == 'a') keys += r.threeQuarterWave ? "y" : "n";
    return keys;
  }
  auto element = [&](double dim, double length, double qu) {
    keys += typed(dim) + typed(length) + typed(qu) + "n";
  };
  element(r.dim1, r.length1, r.qu1);
  if (network == 'w') element(r.dim2, r.length2, r.qu2);
  if (network == 'a' || network == 'b' || network == 'w') keys += "n";
  return keys;
}

std::string panelText(const Session& s, Panel p) {
  const PanelSpec& rect = panelSpec(p);
  std::string t;
  for (int row = rect.y1; row <= rect.y2; ++row) {
    std::string r = s.screen.rowText(row, rect.x1, rect.x2);
    const std::size_t a = r.find_first_not_of(' '), b = r.find_last_not_of(' ');
    if (a == std::string::npos) continue;
    t += (t.empty() ? "" : " ") + r.substr(a, b - a + 1);
  }
  return t;
}

// Runs the realisation dialogue of the network designed with the request's
// answers; why it would not take them when it does not: the message it
// shows, or the question it asks again.
std::string realise(Session& s, const RealisationRequest& r) {
  ScriptedKeyboard keys(realisationKeys(r, s.st.networkKey));
  s.keys = &keys;
  s.now = [] { return DateTime{}; };
  std::string why;
  try {
    realiseNetwork(s);
    if (keys.remaining() == 0) return {};
    why = panelText(s, Panel::MessageLine);
  } catch (const InputExhausted&) {
    why = panelText(s, Panel::MessageLine);
    if (why.empty()) why = "asked again: " + panelText(s, Panel::PromptLine);
  }
  return why.empty() ? "the realisation was not made" : why;
}

// Keys for a dialogue from a script, and once it has run out, the rest of
// the answers from `more` (which may look at what the dialogue has computed
// by then); past those the dialogue's next question ends it (InputExhausted).
class AnswerKeys final : public Keyboard {
 public:
  using More = std::function<std::string()>;
  AnswerKeys(std::string script, std::vector<More> more)
      : script_(std::move(script)), more_(std::move(more)) {}
  int readKey() override {
    while (pos_ >= script_.size() && next_ < more_.size()) script_ += more_[next_++]();
    if (pos_ >= script_.size()) throw InputExhausted{};
    const int c = static_cast<unsigned char>(script_[pos_++]);
    return c == '\n' ? key::kReturn : c;
  }

 private:
  std::string script_;
  std::vector<More> more_;
  std::size_t next_ = 0, pos_ = 0;
};

// The device entry of a two-port device answered from the request: its name,
// its S-parameters as typed, then, once the stability is known, the port
// (asked for a device stable at f0) and the match with its L-match. The
// design stands when the entry has come to ask whether the device should be
// changed (stable) or whether another resistor or gain is wanted (not
// stable), where a print-screen records it; otherwise why not.
std::string amplifierRoad(Session& s, const DesignRequest& rq) {
  const PortRequest& d = rq.device;
  const AmplifierRequest& a = rq.amplifier;
  std::string keys = d.name + "\ns";
  if (!d.path.empty()) {
    keys += "t" + d.path + "\n";
  } else {
    keys += std::string("f") + (d.sDb ? "y" : "n");
    for (double v : d.s) keys += typed(v);
  }
  DesignState& st = s.st;
  const std::string gain = "g" + typed(a.gainDb) + typed(a.gammaLMag) + typed(a.gammaLDeg);
  bool shuntRefused = false;
  // A device not stable at f0 first gets its resistor; after it the
  // dialogue asks whether another resistor or a gain is wanted, when it is
  // still not stable.
  auto shunt = [&]() -> std::string {
    if (a.shuntOhm == 0) return {};
    if (st.stability.K >= 1) {
      shuntRefused = true;
      return {};
    }
    return "r" + typed(a.shuntOhm);
  };
  auto match = [&]() -> std::string {
    // The stability alone: the record stands at the dialogue's first
    // question after it.
    if (a.stabilityOnly) return {};
    const std::string again = a.shuntOhm > 0 && st.stability.K < 1 ? "n" : "";
    if (st.stability.K >= 1) {
      if (a.port == 0) return {};
      // With a network to follow, the device is kept as the amplifier
      // hands it on; made stable by its resistor, it is asked first whether
      // another resistor or gain is wanted.
      const std::string how = a.complete ? std::string("c") : a.conjugate ? std::string("m") : gain;
      const std::string on = rq.network == 0 ? "" : a.shuntOhm > 0 ? "nn" : "n";
      return std::string(1, a.port) + how + on;
    }
    // Not stable: no conjugate match, gain circles only, and no way on to a
    // network but a shunt resistor.
    return a.conjugate || a.complete || rq.network != 0 ? std::string() : again + gain;
  };
  AnswerKeys answers(keys, {shunt, match});
  s.keys = &answers;
  s.now = [] { return DateTime{}; };
  try {
    enterDevice(s);
    if (rq.network != 0) return {};
  } catch (const InputExhausted&) {
    const std::string prompt = panelText(s, Panel::PromptLine);
    if (shuntRefused)
      return "the device is stable (K >= 1): no shunt resistor is offered; " + prompt;
    if ((prompt.rfind("Do You Want Change Device", 0) == 0 ||
         prompt.rfind("New Res.or Gain Value", 0) == 0) &&
        st.record.amplifier && rq.network == 0)
      return {};
    // The stability known: the port asked of a device stable at f0, the
    // way on asked of one that is not.
    if (a.stabilityOnly && st.record.amplifier &&
        (prompt.rfind("Input or Output Circ.", 0) == 0 ||
         prompt.rfind("Gain Circ.,Shunt Res.", 0) == 0))
      return {};
    if (st.stability.K < 1 && rq.network != 0)
      return "the device is not stable (K < 1): no network follows its gain circles; " + prompt;
    if (st.stability.K >= 1 && a.port == 0)
      return "the device is stable (K >= 1): give \"port\" for " + prompt;
    if (st.stability.K < 1 && a.conjugate)
      return "the device is not stable (K < 1): no conjugate match; " + prompt;
    if (st.stability.K < 1 && a.complete)
      return "the device is not stable (K < 1): no conjugate match to hand on as a complete "
             "network; " +
             prompt;
    const std::string message = panelText(s, Panel::MessageLine);
    return message.empty() ? "asked again: " + prompt : message;
  }
  return "the amplifier was not designed";
}

}  // namespace

std::vector<DesignRequest> parseDesignRequests(const std::string& text) {
  std::vector<DesignRequest> out;
  const json whole = json::parse(text, nullptr, false);
  if (!whole.is_discarded()) {
    if (whole.is_array()) {
      for (std::size_t i = 0; i < whole.size(); ++i)
        out.push_back(RequestReader("request " + std::to_string(i + 1)).request(whole[i]));
      if (out.empty()) throw std::invalid_argument("an empty array holds no request");
    } else {
      out.push_back(RequestReader("request").request(whole));
    }
    return out;
  }
  // One request a line (blank lines skipped).
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string where = "line " + std::to_string(n);
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) throw std::invalid_argument(where + ": not valid JSON");
    out.push_back(RequestReader(where).request(j));
  }
  if (out.empty()) throw std::invalid_argument("no request given");
  return out;
}

namespace {
// The record (and with `files` the report files) of the design the session
// holds, as a print-screen composes them.
DesignOutcome composed(Session& s, const DesignRequest& rq, const std::string& title,
                       std::vector<std::pair<std::string, std::string>>* files);
}  // namespace

DesignOutcome designWithFiles(const DesignRequest& rq, const std::string& title,
                              const DesignOptions& opts,
                              std::vector<std::pair<std::string, std::string>>* files) {
  Session s;
  DesignState& st = s.st;
  st.tableQ = opts.tableQ;
  st.tableH = opts.tableH;
  st.powerOptionW = opts.powerW;
  st.toleranceOptionPercent = opts.tolerancePercent;
  st.bandOptionLoHz = opts.bandLoHz;
  st.bandOptionHiHz = opts.bandHiHz;
  // The entries as typed, then accepted as the run accepts them.
  st.freq = workingFrequency(rq.frequencyMhz * 1000000);
  st.loadName = (rq.load.name + "        ").substr(0, 8);
  st.loadParallelEntry = parallelForm(rq.load);
  const std::complex<double> loadTyped =
      enterPort(rq.load, st.freq.omega, st.loadRs, st.loadXs, st.loadRp, st.loadXp);
  st.loadTyped = TypedPort{{st.loadRs, st.loadXs}, loadTyped};
  // A measured load goes with the design (the device's file does not).
  st.loadMeasured = rq.load.measured;
  st.loadFile = rq.load.file;
  loadAccepted(st);
  if (rq.device.form == PortRequest::Form::TwoPort) {
    report::RefusedDesign refusal;
    refusal.error = amplifierRoad(s, rq);
    if (!refusal.error.empty()) {
      refusal.frequencyHz = st.freq.hz;
      refusal.network = rq.network;
      refusal.comment = rq.comment;
      return {report::refusedRecordJson(refusal, title), false};
    }
    if (rq.network == 0) return composed(s, rq, title, files);
  } else {
    st.devName = rq.device.name;
    st.devParallelEntry = parallelForm(rq.device);
    const std::complex<double> devTyped =
        enterPort(rq.device, st.freq.omega, st.devRs, st.devXs, st.devRp, st.devXp);
    st.devTyped = TypedPort{{st.devRs, st.devXs}, devTyped};
    seriesToParallel(st.devRs, st.devXs, st.devRp, st.devXp);
    deviceAccepted(s);
  }
  newDesign(st);
  st.networkKey = rq.network;

  RequestRoad io(rq, s);
  const Road r = runRoad(rq.network, designPorts(st), io);
  report::RefusedDesign refusal;
  if (!r.impossible.empty()) {
    refusal.error = r.impossible;
  } else if (io.refused == RoadAsk::WorkingQ) {
    refusal.error = minimumLine("Working Q", io.shownMinimum);
    refusal.minimumWorkingQ = io.shownMinimum;
  } else if (io.refused == RoadAsk::TuningCt) {
    refusal.error = "Tuning Cap. Ct (pF) refused: it cancels the device's own capacitance";
  } else if (io.designQRefused) {
    refusal.error = minimumLine("Design Q", io.shownMinimum);
    refusal.minimumWorkingQ = io.shownMinimum;
  } else if (!st.record.network) {
    // Values the screen shows with a warning (C's "Working Q Too Low!", E
    // not possible) stand in its record as in the print-screen's; only a
    // road that left no design is refused.
    refusal.error = unbuiltMessage(r);
  }
  if (refusal.error.empty() && rq.realisation.kind != 0) refusal.error = realise(s, rq.realisation);
  if (!refusal.error.empty()) {
    refusal.frequencyHz = st.freq.hz;
    refusal.network = rq.network;
    refusal.comment = rq.comment;
    return {report::refusedRecordJson(refusal, title), false};
  }
  return composed(s, rq, title, files);
}

namespace {

DesignOutcome composed(Session& s, const DesignRequest& rq, const std::string& title,
                       std::vector<std::pair<std::string, std::string>>* files) {
  // The comment as if typed at the print pause.
  s.printPause = true;
  s.typing = rq.comment;
  if (files == nullptr) {
    const report::BuiltReport built = report::buildReport(report::reportInputFrom(s));
    return {report::designRecordJson(built, title), true};
  }
  std::optional<report::ReportFiles> f = report::designReportFiles(s, title, "");
  if (!f) return {{}, false};
  files->clear();
  files->emplace_back("html", std::move(f->html));
  if (!f->netlist.empty()) files->emplace_back("cir", std::move(f->netlist));
  if (!f->touchstone.empty()) files->emplace_back("s2p", std::move(f->touchstone));
  files->emplace_back("json", f->record);
  return {std::move(f->record), true};
}

}  // namespace

DesignOutcome designFromRequest(const DesignRequest& rq, const std::string& title,
                                const DesignOptions& opts) {
  return designWithFiles(rq, title, opts, nullptr);
}

bool splitDesignCommand(int argc, char** argv, std::vector<std::string>& own,
                        std::vector<char*>& shared) {
  if (argc < 2 || std::string(argv[1]) != "design") return false;
  shared.push_back(argv[0]);
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const std::string name = a.substr(0, a.find('='));
    // The options the program shares with the dialogue, with their values.
    if (name == "--power" || name == "--band" || name == "--tolerance") {
      shared.push_back(argv[i]);
      if (a.find('=') == std::string::npos && i + 1 < argc) shared.push_back(argv[++i]);
    } else if (name == "-h" || name == "--help" || name == "--version") {
      shared.push_back(argv[i]);
    } else if (a == "--out" && i + 1 < argc) {
      own.push_back(a);
      own.push_back(argv[++i]);
    } else {
      own.push_back(a);
    }
  }
  return true;
}

std::vector<DesignOutcome> designRequests(const std::vector<DesignRequest>& requests,
                                          const std::vector<std::string>& titles,
                                          const DesignOptions& opts,
                                          std::vector<ReportFileList>* files) {
  const std::size_t n = requests.size();
  std::vector<DesignOutcome> out(n);
  if (files) files->assign(n, {});
  std::vector<std::exception_ptr> failed(n);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < n;) {
      try {
        out[i] = designWithFiles(requests[i], titles[i], opts, files ? &(*files)[i] : nullptr);
      } catch (...) {
        failed[i] = std::current_exception();
      }
    }
  };
  // A design takes a few milliseconds (most of it the tolerance builds):
  // a thread for every few requests, up to one a core.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(cores, (n + 3) / 4) - 1;
  std::vector<std::thread> threads;
  try {
    for (std::size_t k = 0; k < helpers; ++k) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: the designs left run here.
  }
  work();
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
  return out;
}

namespace {

int designCommand(const std::vector<std::string>& args, DesignOptions opts) {
  std::string path = "-";
  bool havePath = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--out" || a.rfind("--out=", 0) == 0) {
      const std::string dir = a == "--out" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(6);
      if (dir.empty()) {
        std::fprintf(stderr, "zarvolin design: --out needs a folder\n");
        return 64;
      }
      if (!opts.outDir.empty()) {
        std::fprintf(stderr, "zarvolin design: --out is given twice\n");
        return 64;
      }
      opts.outDir = dir;
      continue;
    }
    if (a != "-" && !a.empty() && a[0] == '-') {
      std::fprintf(stderr, "zarvolin design: unknown option '%s'\n", a.c_str());
      return 64;
    }
    if (havePath) {
      std::fprintf(stderr, "zarvolin design: one request file only, not also '%s'\n", a.c_str());
      return 64;
    }
    path = a;
    havePath = true;
  }
  std::string text;
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "zarvolin design: cannot read '%s'\n", path.c_str());
      return 66;
    }
    text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  std::vector<DesignRequest> requests;
  try {
    requests = parseDesignRequests(text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarvolin design: %s\n", e.what());
    return 64;
  }
  // A band is matched across around the working frequency: a request's f0
  // outside it is a request the band cannot be applied to.
  if (opts.bandLoHz > 0)
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const double f0 = requests[i].frequencyMhz * 1e6;
      if (f0 > opts.bandLoHz && f0 < opts.bandHiHz) continue;
      const std::string which =
          requests.size() > 1 ? "request " + std::to_string(i + 1) : "request";
      std::fprintf(stderr,
                   "zarvolin design: %s: frequency_mhz %s lies outside --band %s:%s (the band "
                   "must hold the working frequency)\n",
                   which.c_str(), shortest(requests[i].frequencyMhz).c_str(),
                   shortest(opts.bandLoHz * 1e-6).c_str(), shortest(opts.bandHiHz * 1e-6).c_str());
      return 64;
    }
  // A line resonator reads its bandwidth from the data tables, found as
  // the run finds them.
  for (const DesignRequest& rq : requests) {
    if (rq.realisation.kind != 'l') continue;
    try {
      readDataTables(dataSearchPath(), opts.tableQ, opts.tableH);
    } catch (const DataFileError& e) {
      std::fprintf(stderr, "zarvolin design: %s\n", e.what());
      return e.exitCode;
    }
    break;
  }
  // The records' titles as a print-screen names its files.
  char stamp[64];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "zarvolin-%Y%m%d-%H%M%S", &tm);
  int status = 0;
  // Each record as the print-screen's .json has it; an array of requests
  // gives an array of records, one request a line one record a line (its
  // line feeds all stand between values: a string holds none).
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const bool array = first != std::string::npos && text[first] == '[';
  const bool lines = !array && requests.size() > 1;
  // The titles as a print-screen numbers its captures within a second.
  std::vector<std::string> titles;
  std::size_t untitled = 0;
  for (const DesignRequest& rq : requests)
    titles.push_back(!rq.title.empty() ? rq.title
                     : ++untitled == 1 ? std::string(stamp)
                                       : std::string(stamp) + "-" + std::to_string(untitled));
  std::vector<ReportFileList> files;
  std::vector<DesignOutcome> outcomes =
      designRequests(requests, titles, opts, opts.outDir.empty() ? nullptr : &files);
  std::string out = array ? "[" : "";
  CaptureNumbering numbering;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    DesignOutcome& o = outcomes[i];
    if (o.ok && !opts.outDir.empty()) {
      // The files as composed for their title, or, when someone else has
      // taken that stem, composed again for the next free one. Untitled
      // designs are numbered on from the stamp as print-screens are.
      const bool untitledHere = requests[i].title.empty();
      const CaptureResult w = writeFileSet(
          opts.outDir, untitledHere ? std::string(stamp) : titles[i],
          [&](const std::string& stem) -> ReportFileList {
            if (stem == titles[i]) return std::move(files[i]);
            ReportFileList again;
            o = designWithFiles(requests[i], stem, opts, &again);
            return again;
          },
          untitledHere ? &numbering : nullptr);
      if (!w.written) {
        std::fprintf(stderr, "zarvolin design: report files not written: %s\n", w.message.c_str());
        if (status == 0) status = 73;
      }
    }
    if (!o.record.empty() && o.record.back() == '\n') o.record.pop_back();
    if (lines) o.record.erase(std::remove(o.record.begin(), o.record.end(), '\n'), o.record.end());
    if (array && i > 0) out += ",\n";
    out += o.record;
    if (!array) out += '\n';
    if (!o.ok) status = 65;
  }
  if (array) out += "]\n";
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
    return 74;
  return status;
}

}  // namespace

int runDesignCommand(const std::vector<std::string>& args, DesignOptions opts) {
  try {
    return designCommand(args, opts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarvolin design: %s\n", e.what());
  } catch (...) {
    std::fputs("zarvolin design: unexpected error\n", stderr);
  }
  return 70;
}

}  // namespace zv
