#include "entry/touchstone.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "amplifier/polar.h"
#include "amplifier/two_port.h"
#include "entry/impedance.h"
#include "entry/s_parameters.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

std::string cleanPastedPath(std::string path) {
  auto trim = [](std::string& t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    const std::size_t first = t.find_first_not_of(" \t");
    t.erase(0, first == std::string::npos ? t.size() : first);
  };
  trim(path);
  if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') &&
      path.back() == path.front()) {
    path = path.substr(1, path.size() - 2);
  } else {
    std::string unescaped;
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == ' ') ++i;
      unescaped += path[i];
    }
    path = unescaped;
  }
  if (path.size() >= 2 && path[0] == '~' && path[1] == '/') {
    const char* home = std::getenv("HOME");
    if (home && *home) path = std::string(home) + path.substr(1);
  }
  return path;
}

namespace {

using Complex = std::complex<double>;

// The longest path the system takes, without its terminating NUL.
#ifdef PATH_MAX
constexpr std::size_t kMaxPath = PATH_MAX - 1;
#else
constexpr std::size_t kMaxPath = 4095;
#endif

std::string shortName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.empty()) name = path;
  if (name.size() > 16) name = name.substr(0, 15) + "~";
  return name;
}

void showError(Session& s, const std::string& path, const TouchstoneError& e) {
  std::string text = shortName(path);
  if (e.line > 0) text += " line " + std::to_string(e.line);
  text += ": " + e.what;
  if (text.size() > 58) text.resize(58);
  showMessage(s, text);
}

// Asks for a file holding `want`-port data until one is accepted (true,
// with its data and its values at the working frequency) or the answer is
// empty (false). Every refusal names the file and the reason; the question
// is then asked again. The message line is cleared either way.
bool askFile(Session& s, int want, std::string& path, TouchstoneData& data, TouchstonePoint& at) {
  for (;;) {
    selectPanel(s, Panel::PromptLine);
    s.write(want == 1 ? "  Touchstone File (.s1p) = " : "  Touchstone File (.s2p) = ");
    // As long as the system takes a path, with room for quotes and escaped
    // blanks around its characters; the message names it as shown.
    std::string shown;
    path = cleanPastedPath(readSystemName(s, 2 * kMaxPath, &shown));
    const std::string name = cleanPastedPath(shown);
    if (path.empty()) {
      clearMessage(s);
      return false;
    }
    TouchstoneError err;
    if (!touchstoneFileAt(path, want, s.st.freq.hz, data, at, err)) {
      showError(s, name, err);
      continue;
    }
    clearMessage(s);
    return true;
  }
}

Polar polarOf(Complex z) { return fromParts(z.real(), z.imag()); }

}  // namespace

void enterTouchstoneFile(Session& s) {
  DesignState& st = s.st;
  std::string path;
  TouchstoneData data;
  TouchstonePoint p;
  if (!askFile(s, 2, path, data, p)) {
    // No file after all: the values are typed instead.
    st.noise.reset();
    st.noiseMissing.clear();
    enterSParameters(s);
    return;
  }
  SParams sp{polarOf(p.s11), polarOf(p.s12), polarOf(p.s21), polarOf(p.s22)};
  // As with typed values, a zero transmission takes the small offset
  // that keeps K and the maximum stable gain finite.
  if (sp.s12.mag < kTypedZero) sp.s12.mag = kTypedZero;
  if (sp.s21.mag < kTypedZero) sp.s21.mag = kTypedZero;
  st.sWorking = st.sEntered = sp;
  // Every point of the file, for the report's figures across its band.
  st.record.deviceFile.clear();
  st.record.deviceShuntOhm = 0;
  for (const TouchstonePoint& q : data.points) {
    const TouchstonePoint on50 = touchstoneOn50(data, q);
    DevicePoint d{q.frequency, on50.s11, on50.s12, on50.s21, on50.s22, std::nullopt};
    NoiseParams qn;
    std::string why;
    if (touchstoneNoiseAt(data, q.frequency, qn, why)) d.noise = qn;
    st.record.deviceFile.push_back(d);
  }
  NoiseParams n;
  st.noiseMissing.clear();
  st.noise.reset();
  if (touchstoneNoiseAt(data, st.freq.hz, n, st.noiseMissing)) st.noise = n;
}

bool enterOnePortFile(Session& s, double& Rs, double& Xs, std::vector<MeasuredLoadPoint>& measured,
                      std::string& file, std::complex<double>* typed) {
  std::string path;
  TouchstoneData data;
  TouchstonePoint p;
  if (!askFile(s, 1, path, data, p)) return false;
  const OnePortTaken t = onePortTaken(path, data, p);
  measured = t.measured;
  file = t.file;
  takeReflection(s, t.magnitude, t.angleDeg, Rs, Xs, typed);
  return true;
}

bool touchstoneFileAt(const std::string& path, int want, double hz, TouchstoneData& data,
                      TouchstonePoint& at, TouchstoneError& err) {
  TouchstoneData read;
  if (!readTouchstoneFile(path, want, read, err)) return false;
  if (!touchstoneAtChecked(read, hz, at, err)) return false;
  data = std::move(read);
  return true;
}

OnePortTaken onePortTaken(const std::string& path, const TouchstoneData& data,
                          const TouchstonePoint& at) {
  OnePortTaken t;
  // Every point, those out of range too: the report's sweep takes the load's
  // model where one of them would be used, and says so.
  for (const TouchstonePoint& q : data.points)
    t.measured.push_back({q.frequency, touchstoneOn50(data, q).s11});
  t.file = std::filesystem::path(path).filename().string();
  // Taken as if typed: magnitude and angle in degrees.
  t.magnitude = std::abs(at.s11);
  t.angleDeg = polarAngle(at.s11.real(), at.s11.imag()) * kProgramDegPerRad;
  return t;
}

}  // namespace zv
