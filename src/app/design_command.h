// `zarvolin design`: design requests in as JSON, design records out, through
// the same entry offsets, network roads and report composition as the
// dialogue (docs/design-request.schema.json describes a request).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/design_state.h"

namespace zv {

// One port (the load or the device) as a request gives it: the entry's form
// and its two typed values.
struct PortRequest {
  enum class Form { Series, Parallel, ParallelC, Reflection, ReflectionDb, Touchstone, TwoPort };
  Form form = Form::Series;
  // R and X, Rp and Xp, Rp and Cp (pF), |G| (or |G| in dB) and its angle
  // (deg); for a one-port file its reflection at the working frequency
  double a = 0, b = 0;
  std::string name;
  // A two-port device: S11, S12, S21, S22 as typed (magnitude, in dB when
  // sDb, and angle in degrees), or the two-port file named (path).
  double s[8] = {};
  bool sDb = false;
  std::string path;
  // A one-port file: every point referred to 50 ohm, and its name.
  std::vector<MeasuredLoadPoint> measured;
  std::string file;
};

// The realisation of the network's inductance, answered as its dialogue
// asks: a coil (inner diameter, length, the tuning capacitor's Qu) or a
// helical resonator (shield diameter and length, Qu); network W's second
// element after its first.
struct RealisationRequest {
  char kind = 0;  // 'c' coil, 'h' helix, 'l' line; 0: none
  double dim1 = 0, length1 = 0, qu1 = 0;
  double dim2 = 0, length2 = 0, qu2 = 0;
  // A line resonator: its Zc and Er, then a coaxial ('c': outer diameter,
  // or 0 and the inner one) or strip ('s': height, or 0 and the width; the
  // thickness, 0 for one-ounce copper) form; Qu of Ct with air (Er = 1).
  double zc = 0, er = 0;
  char lineForm = 0;
  double size = 0, otherSize = 0, thickness = 0, quCt = 0;
  // Network A's line extended to a three-quarter-wave line (its y/N).
  bool threeQuarterWave = false;
};

// The amplifier designer's answers for a two-port device: the conjugate
// match or a constant-gain design (gain and the load's reflection chosen),
// each with its L-match, the conjugate match without one, or no match; for
// a device stable at f0, the port the match is designed for.
struct AmplifierRequest {
  bool conjugate = true;
  // The conjugate match handed on whole, without its L-match (the menu's
  // c); or the device's stability only, recorded where the dialogue first
  // asks how to go on, nothing matched.
  bool complete = false, stabilityOnly = false;
  double gainDb = 0, gammaLMag = 0, gammaLDeg = 0;
  char port = 0;  // 'i', 'o'; 0: not given
  // A resistor across the output of a device not stable at f0, tried before
  // the match (ohm; 0: none).
  double shuntOhm = 0;
};

struct DesignRequest {
  double frequencyMhz = 0;
  PortRequest load, device;
  char network = 0;  // 'a' .. 'e', 'w'; 0 for a two-port device's amplifier
  bool hasQ = false, minimumQ = false;
  double workingQ = 0;
  bool hasCt = false;
  double ctPf = 0;
  bool c3 = false;
  double strayNh = 0, c3StrayNh = 0, c4StrayNh = 0;
  RealisationRequest realisation;
  AmplifierRequest amplifier;  // with a two-port device (no network then)
  std::string comment, title;  // title empty: the command's own stem
};

// The requests in `text`: one JSON object, an array of them, or one object a
// line. Throws std::invalid_argument naming the request, the key, the value
// and the range the dialogue accepts. One-port Touchstone files named are
// read here, and a file that cannot be used is such an error too.
std::vector<DesignRequest> parseDesignRequests(const std::string& text);

// What the command line gives every request: the options shared with the
// dialogue (0: not given) and where report files go (empty: nowhere).
struct DesignOptions {
  double powerW = 0, tolerancePercent = 0, bandLoHz = 0, bandHiHz = 0;
  std::string outDir;
  // The data tables a line resonator's bandwidth is read from, as the run
  // reads them at its start (runDesignCommand reads them when a request
  // realises a line).
  std::array<double, 15> tableQ{};
  std::array<double, 29> tableH{};
};

// What one request gave: the design record (or the record of the refusal,
// with its `error`), and the report files of a design that stands, each
// (extension, contents).
struct DesignOutcome {
  std::string record;
  bool ok = false;
};

// Designs one request as the dialogue would with these answers; `title` is
// the record's title (the report files' stem).
DesignOutcome designFromRequest(const DesignRequest& rq, const std::string& title,
                                const DesignOptions& opts);
// The same with the report files composed too: .html, .cir, .s2p, .json.
DesignOutcome designWithFiles(const DesignRequest& rq, const std::string& title,
                              const DesignOptions& opts,
                              std::vector<std::pair<std::string, std::string>>* files);

// Every request designed, on as many threads as the machine has cores (the
// designs share nothing); titles[i] is request i's title. With `files`,
// each design's report files too (empty for a refused one).
using ReportFileList = std::vector<std::pair<std::string, std::string>>;
std::vector<DesignOutcome> designRequests(const std::vector<DesignRequest>& requests,
                                          const std::vector<std::string>& titles,
                                          const DesignOptions& opts,
                                          std::vector<ReportFileList>* files = nullptr);

// The command after `design` has been split off the command line: args are
// its own arguments (the request file or -, --out DIR). Returns the exit
// status: 0; 64 for a malformed request or command line (nothing on
// standard output); 65 when a design was refused; 66 when the request file
// cannot be read; 73 when report files could not be written; 74 when
// standard output cannot be written.
int runDesignCommand(const std::vector<std::string>& args, DesignOptions opts);

// Splits `zarvolin design ...`: true when argv[1] is "design", with `own`
// its own arguments (the request file, --out DIR) and `shared` argv without
// them, for the options the program shares with the dialogue.
bool splitDesignCommand(int argc, char** argv, std::vector<std::string>& own,
                        std::vector<char*>& shared);

}  // namespace zv
