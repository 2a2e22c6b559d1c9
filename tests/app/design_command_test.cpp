// `zarvolin design`: a request gives the very record the dialogue's
// print-screen writes for the same design, and malformed or refused
// requests end as documented.
#include "app/design_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "report/json_reader.h"
#include "session_frames.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as written, so later text comparisons see no newline translation. A
// path that cannot be opened gives an empty string and no error, since the iterators then start at
// the end; callers notice through their own checks for empty text.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// What one run left behind, copied out before its folder is deleted. `records` holds the same
// bodies as the .json entries of `files`; what the program printed is in `out` alone and is not
// added to either.
struct BinaryRun {
  std::string out, err;
  // The -1 stays when the command could not be started. No exit code can equal it, as WEXITSTATUS
  // yields 0 to 255, so a comparison with an expected code fails as it should.
  int rc = -1;
  std::vector<std::string> records;          // the .json files written, by name
  std::map<std::string, std::string> files;  // every file written, by name
};

// The binary in a folder of its own with `stdinText` on standard input;
// `args` may name the folder "out" there.
BinaryRun runBinary(const std::string& args, const std::string& stdinText, const std::string& tag) {
  // The process id keeps test processes running side by side apart, and the tag tells runs of one
  // process apart. Two calls with the same tag share the path, which works because they follow one
  // another and the folder is removed at the end of each.
  const fs::path dir =
      fs::temp_directory_path() / ("zv-design-" + tag + std::to_string(::getpid()));
  // Files left by an interrupted run under the same name would otherwise be counted among those
  // this run wrote.
  fs::remove_all(dir);
  // The folder "out" exists before the program starts, so `--out out` has somewhere to write.
  // Being a directory it is skipped by the scan below, and an untouched "out" leaves `files`
  // empty.
  fs::create_directories(dir / "out");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command opens it.
  std::ofstream(dir / "in", std::ios::binary) << stdinText;
  // Changing folder first makes relative paths, the redirections and `--out out` land in the
  // temporary folder. `args` is left unquoted so that the shell splits it into separate words.
  // Standard error goes to a file because popen hands back one stream, here standard output.
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + std::string(ZV_BINARY) + "' " + args + " < in 2> err";
  BinaryRun r;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    // The pipe is read to its end before pclose waits; a child with more output than the pipe
    // holds would otherwise stay blocked. Appending by length keeps any zero bytes.
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    // The status is that of the shell popen starts, which passes on the exit code of the last
    // command it ran. An end by signal has no exit code and is reported as -1.
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Directory iteration has no defined order, so the paths are collected first and read after
  // sorting.
  std::vector<fs::path> jsons;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), dir);
    // These two files belong to the harness. Counted in, they would make every check that a run
    // wrote nothing fail.
    if (rel == "in" || rel == "err") continue;
    r.files[rel.string()] = slurp(e.path());
    if (e.path().extension() == ".json") jsons.push_back(e.path());
  }
  // Name order is not the order of writing: '-' sorts before '.', so "x-2.json" comes ahead of
  // "x.json". A test that needs the n-th print-screen must therefore go by recordNumber, not by an
  // index into `records`.
  std::sort(jsons.begin(), jsons.end());
  for (const fs::path& p : jsons) r.records.push_back(slurp(p));
  r.err = slurp(dir / "err");
  fs::remove_all(dir);
  return r;
}

// The record with its time stamp (the title, the print-screen's stem) masked.
std::string untimed(const std::string& record) {
  // The value ends at the next quote, so the replacement cannot run on into later members. The
  // rest of the text stays untouched, which lets callers compare two records character for
  // character, layout and number format included.
  static const std::regex title("\"title\": \"[^\"]*\"");
  return std::regex_replace(record, title, "\"title\": \"T\"");
}

// The network record a run's print-screens wrote with this comment.
std::string networkRecord(const BinaryRun& run, const std::string& comment) {
  // The search is on the text, not on parsed JSON, so it relies on one space after the colon and
  // on a comma following the comment. dump() adds the quotes and escapes just as JSON writes them:
  // an empty comment looks for `"comment": "",` and so does not match a record that carries one.
  for (const std::string& r : run.records)
    if (r.find("\"kind\": \"network\"") != std::string::npos &&
        r.find("\"comment\": " + nlohmann::json(comment).dump() + ",") != std::string::npos)
      return r;
  // An empty string means no record matched; callers assert on it before comparing.
  return {};
}

// What does not follow the schema in docs/ named `file`, one line each.
std::string schemaErrors(const std::string& file, const std::string& json) {
  // The schema comes from the source tree, not from the run's folder, so the documented file
  // itself is what requests and records are held against.
  const zv::test::Json schema =
      zv::test::JsonReader(slurp(fs::path(ZV_SOURCE_DIR) / "docs" / file)).parse();
  // Joining the violations lets a caller compare with "" and have a failure print them all at
  // once.
  std::string out;
  for (const std::string& e :
       zv::test::SchemaCheck(schema).check(zv::test::JsonReader(json).parse()))
    out += e + "\n";
  return out;
}

// The n-th record a run's print-screens wrote (1: the first), by the
// numbers after their stamp.
std::string recordNumber(const BinaryRun& run, int n) {
  // The second group is the number after the stamp. A title that ends at the stamp has no such
  // group and counts as 1; one ending in "-3" counts as 3. Titles chosen by a request do not fit
  // the pattern and are passed over.
  static const std::regex title(R"re("title": "zarvolin-\d{8}-\d{6}(-(\d+))?")re");
  for (const std::string& r : run.records) {
    std::smatch m;
    if (std::regex_search(r, m, title) && (m[2].matched ? std::stoi(m[2]) : 1) == n) return r;
  }
  return {};
}

// One session design and the request that must reproduce it. `name` is also the key under which
// the session's run is kept, so cases that share a name must share `keys`: the dialogue is run
// with those of the first case and the later ones pick another record from the same run.
struct SessionCase {
  std::string name;     // a session file, or a case of keys of its own
  std::string keys;     // the dialogue's answers, with a print-screen of the design
  std::string comment;  // the print-screen's comment
  std::string request;  // the same design as a request
  int record = 0;       // the run's n-th record (1: the first); 0: by the comment
};

// Every session file whose print-screen holds a network design (the
// amplifier's follow in a test of their own), then designs of our own that
// reach the forms, C3, C4, the strays and the realisations.
std::vector<SessionCase> sessionCases() {
  // A list of members without braces, so that each case can put its own frequency in front and
  // close the object.
  const std::string e50 =
      R"("load": {"name": "load", "r_ohm": 50, "x_ohm": 0},
         "device": {"name": "DUT", "r_ohm": 50, "x_ohm": 0}, "network": "E", "working_q": 3,
         "stray_nh": 0)";
  // The opening brace is here but the closing one is not: one case closes it at once, another
  // appends a comment first.
  const std::string a36 =
      R"({"frequency_mhz": 3.6, "load": {"name": "ANT", "r_ohm": 50, "x_ohm": 0},
          "device": {"name": "DEV", "r_ohm": 10, "x_ohm": 0}, "network": "A", "working_q": 3,
          "stray_nh": 0)";
  // The path is put together from the source folder because the program runs in a temporary
  // folder, where a path relative to the tests would lead nowhere. The same string goes into the
  // keys and into the request, so both read one file.
  const std::string s1p = std::string(ZV_SOURCE_DIR) + "/tests/touchstone/antenna.s1p";
  return {
      {"calculators_choke", zv::test::sessionKeys("calculators_choke"), "",
       "{\"frequency_mhz\": 14, " + e50 + "}"},
      {"calculators_heatsink", zv::test::sessionKeys("calculators_heatsink"), "",
       "{\"frequency_mhz\": 145, " + e50 + "}"},
      {"calculators_wilkinson", zv::test::sessionKeys("calculators_wilkinson"), "",
       "{\"frequency_mhz\": 145, " + e50 + "}"},
      {"networks_c_paths", zv::test::sessionKeys("networks_c_paths"), "",
       R"({"frequency_mhz": 100, "load": {"name": "load", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "dut", "r_ohm": 200, "x_ohm": 0}, "network": "C",
           "ct_pf": 10, "stray_nh": 0})"},
      {"screen_nothing_lost", zv::test::sessionKeys("screen_nothing_lost"), "", a36 + "}"},
      {"screen_nothing_lost", zv::test::sessionKeys("screen_nothing_lost"),
       "Matching unit for the 3.6 MHz vertical, tuned with the bridge",
       a36 + R"(, "comment": "Matching unit for the 3.6 MHz vertical, tuned with the bridge"})"},
      {"resonators_three_quarter", zv::test::sessionKeys("resonators_three_quarter"), "",
       R"({"frequency_mhz": 100, "load": {"name": "load", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "dut", "r_ohm": 10, "x_ohm": 0}, "network": "A", "working_q": 3,
           "stray_nh": 0, "realisation": {"kind": "line", "zc_ohm": 50, "er": 1,
           "form": "coax", "outer_mm": 20, "qu_ct": 1000}})"},
      // The line extended to three quarters of a wave, printed at the
      // message that sends the design on to network C.
      {"resonators_three_quarter", zv::test::sessionKeys("resonators_three_quarter"), "",
       R"({"frequency_mhz": 100, "load": {"name": "load", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "dut", "r_ohm": 10, "x_ohm": 0}, "network": "A", "working_q": 3,
           "stray_nh": 0, "realisation": {"kind": "line", "zc_ohm": 50, "er": 1,
           "form": "coax", "outer_mm": 20, "qu_ct": 1000, "three_quarter_wave": true}})",
       2},
      {"b_strip_line",
       " 100\nload\nzs50\n0\nnndut\nzs10\n0\nnb3\n0\nnl50\n4.5\nns1.6\n0\nnnn\x10qqq\n\nq", "",
       R"({"frequency_mhz": 100, "load": {"name": "load", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "dut", "r_ohm": 10, "x_ohm": 0}, "network": "B", "working_q": 3,
           "stray_nh": 0, "realisation": {"kind": "line", "zc_ohm": 50, "er": 4.5,
           "form": "strip", "height_mm": 1.6, "thickness_mm": 0}})"},
      {"w_reflection_load",
       "x51.17\nLOAD50\nsn0.722\n-68.9\nnnDEV\nzs23.9\n467\nnwn3.5\nqn\x10qqq\n\nq", "",
       R"({"frequency_mhz": 51.17,
           "load": {"name": "LOAD50", "gamma_mag": 0.722, "gamma_deg": -68.9},
           "device": {"name": "DEV", "r_ohm": 23.9, "x_ohm": 467}, "network": "W",
           "stray_nh": 3.5})"},
      {"w_both_compensations",
       "x5.03\nLOAD50\nzs21.8\n1310\nnnQ1\nzs952\n38.3\nnw6\ny6\n4.8\nq\x10nqqq\n\nq", "",
       R"({"frequency_mhz": 5.03, "load": {"name": "LOAD50", "r_ohm": 21.8, "x_ohm": 1310},
           "device": {"name": "Q1", "r_ohm": 952, "x_ohm": 38.3}, "network": "W",
           "c4_stray_nh": 6, "c3": true, "c3_stray_nh": 6, "stray_nh": 4.8})"},
      {"c_design_q_parallel_load",
       "x1849\nRX\nzp53.8\nr90.7\nnnTUBE\nzs114\n0\nnc74.1\n215.5\n5.8\nn0\nq\x10qqq\n\nq", "",
       R"({"frequency_mhz": 1849, "load": {"name": "RX", "rp_ohm": 53.8, "xp_ohm": 90.7},
           "device": {"name": "TUBE", "r_ohm": 114, "x_ohm": 0}, "network": "C",
           "ct_pf": 74.1, "working_q": 215.5, "stray_nh": 5.8, "c4_stray_nh": 0})"},
      {"b", "x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nn\x10qqq\n\nq", "",
       R"({"frequency_mhz": 145, "load": {"name": "ANT", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "DEV", "r_ohm": 10, "x_ohm": -5}, "network": "B",
           "working_q": 4})"},
      {"d", "x145\nANT\nzs50\n0\nnnDEV\nzs200\n-50\nnd4\n0\nn\x10qqq\n\nq", "",
       R"({"frequency_mhz": 145, "load": {"name": "ANT", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "DEV", "r_ohm": 200, "x_ohm": -50}, "network": "D",
           "working_q": 4})"},
      {"e_reflection_db_device", "x145\nANT\nzs50\n0\nnnDEV\nsoy-3\n40\nne4\n0\nn\x10qqq\n\nq", "",
       R"({"frequency_mhz": 145, "load": {"name": "ANT", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "DEV", "gamma_db": -3, "gamma_deg": 40}, "network": "E",
           "working_q": 4, "stray_nh": 0})"},
      {"b_measured_load", "x145\nANT\nt" + s1p + "\nnnDEV\nzs10\n-5\nnb4\n0\nn\x10qqq\n\nq", "",
       R"({"frequency_mhz": 145, "load": {"name": "ANT", "touchstone": ")" + s1p + R"("},
           "device": {"name": "DEV", "r_ohm": 10, "x_ohm": -5}, "network": "B",
           "working_q": 4})"},
      {"w_measured_device", "x142.5\nLOAD\nzs20\n0\nnnDEV\nt" + s1p + "\nnw0\nq\x10nqqq\n\nq", "",
       R"({"frequency_mhz": 142.5, "load": {"name": "LOAD", "r_ohm": 20, "x_ohm": 0},
           "device": {"name": "DEV", "touchstone": ")" +
           s1p + R"("}, "network": "W"})"},
      {"a_coil", "x145\nANT\nzs50\n0\nnnBFR96\nzs10\n-5\nna3\n0\nnc6\n10\n500\nnn\x10qqq\n\nq", "",
       R"({"frequency_mhz": 145, "load": {"name": "ANT", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "BFR96", "r_ohm": 10, "x_ohm": -5}, "network": "A",
           "working_q": 3, "stray_nh": 0, "realisation": {"kind": "coil", "diameter_mm": 6,
           "length_mm": 10, "qu_ct": 500}})"},
      {"c_helix", " 100\nload\nzs50\n0\nnndut\nzs200\n0\nnc10\n0\nnh30\n45\n500\nn\x10qqq\n\nq", "",
       R"({"frequency_mhz": 100, "load": {"name": "load", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "dut", "r_ohm": 200, "x_ohm": 0}, "network": "C", "ct_pf": 10,
           "realisation": {"kind": "helix", "shield_mm": 30, "shield_length_mm": 45,
           "qu_ct": 500}})"},
      {"w_two_coils",
       "x5.03\nLOAD50\nzs21.8\n1310\nnnQ1\nzs952\n38.3\nnw6\ny6\n4."
       "8\nc20\n30\n400\nn15\n20\n300\nnn"
       "\x10qqq\n\nq",
       "",
       R"({"frequency_mhz": 5.03, "load": {"name": "LOAD50", "r_ohm": 21.8, "x_ohm": 1310},
           "device": {"name": "Q1", "r_ohm": 952, "x_ohm": 38.3}, "network": "W",
           "c4_stray_nh": 6, "c3": true, "c3_stray_nh": 6, "stray_nh": 4.8,
           "realisation": {"kind": "coil", "diameter_mm": 20, "length_mm": 30, "qu_ct": 400,
           "diameter2_mm": 15, "length2_mm": 20, "qu_c2": 300}})"},
      {"a_after_the_amplifier",
       "1100\nload\nzs50\n0\nnnFET\nsfn0.6\n-60\n0.04\n50\n4\n120\n0.7\n-"
       "25\nimna3\n0\nn\x10qqq\n\nq",
       "",
       R"({"frequency_mhz": 100, "load": {"name": "load", "r_ohm": 50, "x_ohm": 0},
           "device": {"name": "FET", "s11_mag": 0.6, "s11_deg": -60, "s12_mag": 0.04,
           "s12_deg": 50, "s21_mag": 4, "s21_deg": 120, "s22_mag": 0.7, "s22_deg": -25},
           "match": "conjugate", "port": "input", "network": "A", "working_q": 3,
           "stray_nh": 0})"},
      {"a_compensated_parallel_c",
       "x8.249\nCoax\nzp347\nc-16.3\nnnPA\nzs159\n15.2\nnay7.9\n3.5\n6.9\n3.8\nnq\x10qqq\n\nq", "",
       R"({"frequency_mhz": 8.249, "load": {"name": "Coax", "rp_ohm": 347, "cp_pf": -16.3},
           "device": {"name": "PA", "r_ohm": 159, "x_ohm": 15.2}, "network": "A", "c3": true,
           "c3_stray_nh": 7.9, "working_q": 3.5, "stray_nh": 6.9, "c4_stray_nh": 3.8})"},
  };
}

TEST(DesignCommand, EachSessionDesignGivesThePrintScreensRecord) {
  // Runs are kept by session name, so a session with several print-screens is played once and its
  // cases choose among the records.
  std::map<std::string, BinaryRun> sessions;
  for (const SessionCase& c : sessionCases()) {
    SCOPED_TRACE(c.name);
    if (!sessions.count(c.name)) sessions[c.name] = runBinary("", c.keys, "s-" + c.name);
    // A positive `record` chooses by print-screen number. With 0 the comment decides, which
    // suffices where the session's network records are told apart by it; resonators_three_quarter
    // uses both ways, once by its empty comment and once as record 2.
    const std::string record = c.record > 0 ? recordNumber(sessions[c.name], c.record)
                                            : networkRecord(sessions[c.name], c.comment);
    // Stopping here separates a session that did not reach its print-screen from a design that
    // differs, which a comparison with empty text would blur.
    ASSERT_FALSE(record.empty()) << "the session wrote no network record";
    EXPECT_EQ(schemaErrors("design-request.schema.json", c.request), "");
    const BinaryRun design = runBinary("design", c.request, "d-" + c.name);
    EXPECT_EQ(design.rc, 0) << design.err;
    // The comparison is of text, so key order, spacing and the digits of each number must agree,
    // not just the values. The title is masked because the two runs may fall in different seconds.
    EXPECT_EQ(untimed(design.out), untimed(record));
    EXPECT_TRUE(design.files.empty()) << "design wrote files without --out";
  }
}

// The amplifier designer's print-screens of the amplifier sessions, each as
// a request for its two-port device: the conjugate match and the
// constant-gain design, of a device stable at f0 and of one that is not
// (with a shunt resistor that makes it stable, too).
TEST(DesignCommand, EachAmplifierSessionDesignGivesThePrintScreensRecord) {
  // With the usual stability factor K = (1 - |S11|² - |S22|² + |D|²) / (2|S12 S21|), D being the
  // determinant S11 S22 - S12 S21, this device comes to about 0.387 / 0.32 = 1.21. It is at or
  // above 1, hence the stable one that needs a "port" for its conjugate match.
  const std::string fet =
      R"("device": {"name": "FET", "s11_mag": 0.6, "s11_deg": -60, "s12_mag": 0.04,
          "s12_deg": 50, "s21_mag": 4, "s21_deg": 120, "s22_mag": 0.7, "s22_deg": -25})";
  // Also stable: the same formula gives about 0.643 / 0.5 = 1.28.
  const std::string bjt =
      R"("device": {"name": "BJT", "s11_mag": 0.5, "s11_deg": -150, "s12_mag": 0.05,
          "s12_deg": 30, "s21_mag": 5, "s21_deg": 80, "s22_mag": 0.4, "s22_deg": -40})";
  // Here |D|² is about 0.069, so K is about 0.459 / 0.64 = 0.72. Below 1, the device is refused a
  // conjugate match until a shunt resistor raises its K.
  const std::string unstable =
      R"("device": {"name": "BJT", "s11_mag": 0.6, "s11_deg": -120, "s12_mag": 0.08,
          "s12_deg": 40, "s21_mag": 4, "s21_deg": 90, "s22_mag": 0.5, "s22_deg": -60})";
  const std::string load =
      R"("frequency_mhz": 100, "load": {"name": "load", "r_ohm": 50, "x_ohm": 0})";
  // Records are chosen by number throughout this test, since networkRecord would pass over those
  // of kind "amplifier".
  struct Case {
    const char* session;
    int record;
    std::string request;
  };
  // The five amplifier_unstable cases, in whatever order they stand, cover print-screens 1 to 5 of
  // a single run. The names that have no session file are given their keys further down.
  const std::vector<Case> cases{
      {"amplifier_stable", 1,
       "{" + load + ", " + fet + R"(, "match": "conjugate", "port": "input"})"},
      {"amplifier_stable", 2,
       "{" + load + ", " + bjt +
           R"(, "match": {"gain_db": 12, "gamma_l_mag": 0.3, "gamma_l_deg": 40}, "port": "output"})"},
      {"amplifier_unstable", 2,
       "{" + load + ", " + unstable +
           R"(, "match": {"gain_db": 10, "gamma_l_mag": 0.4, "gamma_l_deg": 45}})"},
      {"amplifier_unstable", 5,
       "{" + load + ", " + unstable +
           R"(, "shunt_ohm": 200, "match": "conjugate", "port": "output"})"},
      // The stability alone: of the device as it is, with a resistor that
      // leaves it unstable, and with one that makes it stable (its
      // conjugate reflections shown, the port not yet chosen).
      {"amplifier_unstable", 1, "{" + load + ", " + unstable + R"(, "match": "stability"})"},
      {"amplifier_unstable", 3,
       "{" + load + ", " + unstable + R"(, "shunt_ohm": 500, "match": "stability"})"},
      {"amplifier_unstable", 4,
       "{" + load + ", " + unstable + R"(, "shunt_ohm": 200, "match": "stability"})"},
      // The conjugate match handed on whole (no L-match), and network B
      // designed for the port it hands on.
      {"complete", 1,
       "{" + load + ", " + bjt + R"(, "match": "complete_network", "port": "input"})"},
      {"complete_b", 1,
       "{" + load + ", " + bjt +
           R"(, "match": "complete_network", "port": "input", "network": "B", "working_q": 4,
           "stray_nh": 0})"},
      // A network after a device made stable by its resistor.
      {"shunt_a", 1,
       "{" + load + ", " + unstable +
           R"(, "shunt_ohm": 200, "match": "conjugate", "port": "output", "network": "A",
           "working_q": 4, "stray_nh": 0})"},
  };
  // And a device from a two-port file, read at the amplifier's own prompt.
  const std::string s2p = std::string(ZV_SOURCE_DIR) + "/tests/touchstone/ma_ghz.s2p";
  // The common start of two sessions, cut off just before they part: one prints the screen at this
  // point, the other goes on to network B and prints there.
  const std::string bjtKeys =
      "1100\nload\nzs50\n0\nnnBJT\nsfn0.5\n-150\n0.05\n30\n5\n80\n0.4\n-40\nic";
  // These runs are placed in the map beforehand under the names the cases use. The loop below then
  // finds them and does not ask sessionKeys for them; a new case with keys of its own has to be
  // entered here too.
  std::map<std::string, BinaryRun> sessions{
      {"s2p", runBinary("", "x100\nload\nzs50\n0\nnnDEV\nst" + s2p + "\nim\x10", "s-s2p")},
      {"complete", runBinary("", bjtKeys + "\x10", "s-complete")},
      {"complete_b", runBinary("", bjtKeys + "nb4\n0\nn\x10qqq\n\nq", "s-complete-b")},
      {"shunt_a", runBinary("",
                            "1100\nload\nzs50\n0\nnnBJT\nsfn0.6\n-120\n0.08\n40\n4\n90\n0.5\n-"
                            "60\nr200\nomnna4\n0\nn\x10qqq\n\nq",
                            "s-shunt-a")}};
  const std::vector<Case> fromFile{{"s2p", 1,
                                    "{" + load + R"(, "device": {"name": "DEV", "touchstone": ")" +
                                        s2p + R"("}, "match": "conjugate", "port": "input"})"}};
  std::vector<Case> all = cases;
  all.insert(all.end(), fromFile.begin(), fromFile.end());
  for (const Case& c : all) {
    SCOPED_TRACE(std::string(c.session) + " " + std::to_string(c.record));
    // Session files are played when first needed, and later cases of the same name reuse the run.
    if (!sessions.count(c.session))
      sessions[c.session] =
          runBinary("", zv::test::sessionKeys(c.session), std::string("s-") + c.session);
    const std::string record = recordNumber(sessions[c.session], c.record);
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(schemaErrors("design-request.schema.json", c.request), "");
    // The tag is the same on each pass, which is fine because runBinary clears its folder before
    // and after use.
    const BinaryRun design = runBinary("design", c.request, "amp");
    EXPECT_EQ(design.rc, 0) << design.err;
    EXPECT_EQ(untimed(design.out), untimed(record));
  }
  // A network after a gain design, for the device impedance it hands on.
  const zv::DesignOutcome after = zv::designFromRequest(
      zv::parseDesignRequests(
          "{" + load + ", " + bjt +
          R"(, "match": {"gain_db": 12, "gamma_l_mag": 0.3, "gamma_l_deg": 40}, "port": "output",
              "network": "B", "working_q": 4})")
          .at(0),
      "T", zv::DesignOptions{});
  // The message is cut to 400 characters to keep a failure readable.
  ASSERT_TRUE(after.ok) << after.record.substr(0, 400);
  EXPECT_EQ(nlohmann::json::parse(after.record)["network"], "B");
  // What the dialogue would not take.
  const std::vector<std::pair<std::string, std::string>> refused{
      {"{" + load + ", " + fet + R"(, "match": "conjugate"})",
       "the device is stable (K >= 1): give \"port\""},
      {"{" + load + ", " + unstable + R"(, "match": "conjugate"})",
       "the device is not stable (K < 1): no conjugate match"},
      {"{" + load + ", " + unstable + R"(, "match": "complete_network"})",
       "the device is not stable (K < 1): no conjugate match to hand on as a complete network"},
      {"{" + load + ", " + unstable +
           R"(, "match": {"gain_db": 10, "gamma_l_mag": 0.4, "gamma_l_deg": 45}, "network": "A",
           "working_q": 3})",
       "the device is not stable (K < 1): no network follows"},
      {"{" + load + ", " + fet + R"(, "shunt_ohm": 200, "match": "conjugate", "port": "input"})",
       "the device is stable (K >= 1): no shunt resistor is offered"},
  };
  // These go through the library calls without starting the program. Parsing must succeed for each
  // of them: the request is well formed, and it is the design step that turns it down with `ok`
  // false and a record that still follows the schema.
  for (const auto& [request, says] : refused) {
    const zv::DesignOutcome o =
        zv::designFromRequest(zv::parseDesignRequests(request).at(0), "T", zv::DesignOptions{});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(schemaErrors("design-record.schema.json", o.record), "");
    const nlohmann::json j = nlohmann::json::parse(o.record);
    // A refusal keeps the kind of the design that was asked for. Of the five, the one that names
    // network "A" may come back as "network"; without a network in the record it must be
    // "amplifier".
    EXPECT_EQ(j["kind"], j.contains("network") ? "network" : "amplifier");
    // The text is searched for and not compared whole, so the error may say more around it.
    EXPECT_NE(j["error"].get<std::string>().find(says), std::string::npos) << o.record;
  }
}

// --power, --band and --tolerance reach the record as in the dialogue.
TEST(DesignCommand, SharedOptionsAreTakenAsInTheDialogue) {
  // The same design as the request below, typed: 145 MHz, ANT at 50 + j0, DEV at 10 - j5, network
  // B with a working Q of 4. The answer 0 after the Q has no counterpart in the request, so the
  // equality further down also holds the reader to treating an omitted stray inductance as a typed
  // 0.
  const std::string keys = "x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nn\x10qqq\n\nq";
  const char* request = R"({"frequency_mhz": 145, "load": {"name": "ANT", "r_ohm": 50, "x_ohm": 0},
      "device": {"name": "DEV", "r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})";
  // Both spellings of an option are covered, with a space and with an equals sign, and two options
  // together.
  for (const std::string opts : {"--power 5", "--band 140:150", "--tolerance=2 --power=7"}) {
    SCOPED_TRACE(opts);
    const BinaryRun session = runBinary(opts, keys, "ps");
    const std::string record = networkRecord(session, "");
    ASSERT_FALSE(record.empty());
    // The "-" after the options names standard input explicitly; other tests leave it out and
    // expect the same source.
    const BinaryRun design = runBinary("design " + opts + " -", request, "pd");
    EXPECT_EQ(design.rc, 0) << design.err;
    EXPECT_EQ(untimed(design.out), untimed(record));
  }
  const BinaryRun plain = runBinary("design", request, "plain");
  const BinaryRun banded = runBinary("design --band 140:150", request, "banded");
  EXPECT_NE(plain.out, banded.out) << "--band changed nothing";
  // A band that does not hold the request's working frequency is refused,
  // for the request it does not hold, before anything is designed.
  const std::string both = std::string("[") + request + ", " +
                           R"({"frequency_mhz": 160, "load": {"r_ohm": 50, "x_ohm": 0},
      "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4}])";
  // The first request, at 145, lies inside the band and the second, at 160, does not. Empty output
  // shows that the good one was not designed and printed before the bad one was noticed.
  const BinaryRun away = runBinary("design --band 140:150", both, "away");
  EXPECT_EQ(away.rc, 64);
  EXPECT_EQ(away.out, "");
  EXPECT_NE(away.err.find("request 2: frequency_mhz 160 lies outside --band 140:150"),
            std::string::npos)
      << away.err;
}

// Each request is first run alone to get a reference record, then both are sent together, once as
// lines and once as an array, and the results are matched against the references or the Q values.
TEST(DesignCommand, ArraysAndLinesGiveOneRecordEach) {
  // The two requests differ in the working Q alone, 4 against 6, so swapped or repeated records
  // would show.
  const std::string one =
      R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})";
  const std::string other =
      R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 6})";
  const BinaryRun a = runBinary("design", one, "one"), b = runBinary("design", other, "other");
  ASSERT_EQ(a.rc, 0);
  // One request a line gives one record a line.
  const BinaryRun lines = runBinary("design -", one + "\n\n" + other + "\n", "lines");
  // The input had an empty line between the requests; it must neither count as a request nor
  // produce an output line.
  EXPECT_EQ(lines.rc, 0);
  std::istringstream in(lines.out);
  std::string first, second, rest;
  // Two lines must be there and a third must not, so stray text after the records fails the test
  // as well.
  ASSERT_TRUE(std::getline(in, first) && std::getline(in, second));
  EXPECT_FALSE(std::getline(in, rest));
  // Records are compared as parsed values, so a different layout of a single record and of one on
  // a line does not matter. The title is dropped because it depends on the time and on the stems
  // already used.
  auto untitled = [](const std::string& record) {
    nlohmann::json j = nlohmann::json::parse(record);
    j.erase("title");
    return j;
  };
  EXPECT_EQ(untitled(first), untitled(a.out));
  EXPECT_EQ(untitled(second), untitled(b.out));
  // The line break inside the array checks that an array is read as a whole and not taken apart
  // line by line.
  const BinaryRun array = runBinary("design", "[" + one + ",\n" + other + "]", "array");
  EXPECT_EQ(array.rc, 0);
  const nlohmann::json parsed = nlohmann::json::parse(array.out);
  ASSERT_TRUE(parsed.is_array());
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0]["working_q"], 4);
  EXPECT_EQ(parsed[1]["working_q"], 6);
}

// "minimum" takes the least working Q the dialogue accepts: the proposal it
// shows, or just above the bound when that is the proposal.
TEST(DesignCommand, MinimumWorkingQIsTheLeastTheDialogueTakes) {
  for (const char* net : {"B", "D"}) {
    SCOPED_TRACE(net);
    // Each network gets a device it can match to the 50 ohm load: 10 ohm for B, and 200 ohm for D,
    // which refuses a device resistance below that of the load.
    const std::string dev = std::string(net) == "B" ? "10" : "200";
    const std::string rq = R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0},
        "device": {"r_ohm": )" +
                           dev + R"(, "x_ohm": -5}, "network": ")" + net +
                           R"(", "working_q": "minimum"})";
    const zv::DesignOutcome o =
        zv::designFromRequest(zv::parseDesignRequests(rq).at(0), "T", zv::DesignOptions{});
    ASSERT_TRUE(o.ok) << o.record;
    const nlohmann::json j = nlohmann::json::parse(o.record);
    // The result must lie strictly above `qm`, because the bound itself is not accepted.
    EXPECT_GT(j["working_q"].get<double>(), j["qm"].get<double>());
    // The window above the bound is tiny: for a `qm` of 2 it ends at about 2 + 3e-12. The absolute
    // term keeps it open when `qm` is 0, where the relative one vanishes.
    EXPECT_LT(j["working_q"].get<double>(), j["qm"].get<double>() * (1 + 1e-12) + 1e-12);
  }
}

// A malformed request: exit 64, a message naming the key, the value and the
// range on standard error, nothing on standard output, no files.
TEST(DesignCommand, MalformedRequestsNameKeyValueAndRange) {
  const std::string base =
      R"("load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B")";
  // A request with nothing wrong in it. It surrounds the broken entries of line and array input,
  // and it is fed to the runs with bad arguments so that their failure can come from the arguments
  // alone.
  const std::string good = "{\"frequency_mhz\": 145, " + base + ", \"working_q\": 4}";
  struct Case {
    std::string request, says;
  };
  // To add a case, start from a valid request and break one thing, so that the expected message
  // cannot be hidden by another complaint. `says` need be just a part of the output; some entries
  // leave out the beginning, such as the path ahead of "/antenna.s1p".
  const std::vector<Case> cases{
      {"{\"frequency_mhz\": 0, " + base + ", \"working_q\": 4}",
       "request: 'frequency_mhz' = 0 is outside the accepted range 1e-06 to 100000"},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": 4, \"strays\": 1}",
       "'strays' is not a request key"},
      {"{\"frequency_mhz\": \"145\", " + base + ", \"working_q\": 4}",
       "'frequency_mhz' must be a number from 1e-06 to 100000, not \"145\""},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": -1}",
       "'working_q' = -1 is outside the accepted range 0 to 1e+12"},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": \"least\"}",
       "'working_q' must be a number from 0 to 1e+12 or \"minimum\", not \"least\""},
      {"{\"frequency_mhz\": 145, " + base + "}", "'working_q' is missing"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})",
       "'load' needs both r_ohm and x_ohm"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0, "rp_ohm": 3}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})",
       "'load' must give exactly one of"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 1e-06}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})",
       "'load.x_ohm' = 1e-06 is refused: it stands for zero"},
      {R"({"frequency_mhz": 145, "load": {"rp_ohm": 50, "cp_pf": -0.1}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})",
       "'load.cp_pf' = -0.1 is refused"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"gamma_mag": 1, "gamma_deg": 0}, "network": "B", "working_q": 4})",
       "'device.gamma_mag' = 1 is refused"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"gamma_mag": 0.5, "gamma_deg": 181}, "network": "B", "working_q": 4})",
       "'device.gamma_deg' = 181 is outside the accepted range -180 to 180"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0, "name": "NINECHARS"}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})",
       "'load.name' = \"NINECHARS\" is longer than 8 characters"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "Q", "working_q": 4})",
       "'network' = \"Q\" is not one of"},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": 4, \"c3\": 1}",
       "'c3' must be true or false, not 1"},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": 4, \"c3_stray_nh\": 2}",
       "'c3_stray_nh' is asked only with \"c3\": true"},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": 4, \"ct_pf\": 2}",
       "'ct_pf' is asked for network C only"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 100, "x_ohm": 0}, "network": "C"})",
       "'ct_pf' is missing"},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 100, "x_ohm": 0}, "network": "W", "working_q": 3})",
       "'working_q' is not asked for network W"},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": 4, \"stray_nh\": -2}",
       "'stray_nh' = -2 is outside the accepted range 0 to 1e+12"},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": 4, \"title\": \"../x\"}",
       "'title' = \"../x\" is not a file stem"},
      {good + "\n{nonsense", "line 2: not valid JSON"},
      {"[" + good + ", 3]", "request 2: a request must be a JSON object"},
      {"[]", "an empty array holds no request"},
      {"", "no request given"},
      {R"({"frequency_mhz": 100, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"s11_mag": 0.6, "s11_deg": -60, "s12_mag": 0.04, "s12_deg": 50, "s21_mag": 400, "s21_deg": 120, "s22_mag": 0.7, "s22_deg": -25}, "match": "conjugate"})",
       "'device.s21_mag' = 400 is outside the accepted range 0 to 100"},
      {R"({"frequency_mhz": 100, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"s11_mag": 0.6, "s11_deg": -60, "s12_mag": 0.04, "s12_deg": 50, "s21_mag": 4, "s21_deg": 120, "s22_mag": 0.7, "s22_deg": -25}, "match": "conjugate", "network": "Q"})",
       "'network' = \"Q\" is not one of"},
      {R"({"frequency_mhz": 100, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"s11_mag": 0.6, "s11_deg": -60, "s12_mag": 0.04, "s12_deg": 50, "s21_mag": 4, "s21_deg": 120, "s22_mag": 0.7, "s22_deg": -25}, "match": "conjugate", "working_q": 3})",
       "'working_q' is asked for a network only"},
      {"{\"frequency_mhz\": 145, " + base + ", \"working_q\": 4, \"match\": \"conjugate\"}",
       "'match' is asked for a two-port device (S-parameters) only"},
      {R"({"frequency_mhz": 100, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"s11_mag": 0.6, "s11_deg": -60, "s12_mag": 0.04, "s12_deg": 50, "s21_mag": 4, "s21_deg": 120, "s22_mag": 0.7, "s22_deg": -25}, "match": "stability", "port": "input"})",
       "'port' is not asked with \"match\": \"stability\""},
      {R"({"frequency_mhz": 100, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"s11_mag": 0.6, "s11_deg": -60, "s12_mag": 0.04, "s12_deg": 50, "s21_mag": 4, "s21_deg": 120, "s22_mag": 0.7, "s22_deg": -25}, "match": "complete"})",
       "'match' must be \"conjugate\", \"complete_network\", \"stability\" or {gain_db, "
       "gamma_l_mag, gamma_l_deg}, not \"complete\""},
      {"{\"frequency_mhz\": 145, " + base +
           ", \"working_q\": 4, \"realisation\": {\"kind\": \"wire\"}}",
       "'realisation.kind' = \"wire\" is not one of \"coil\", \"helix\", \"line\""},
      {"{\"frequency_mhz\": 145, " + base +
           ", \"working_q\": 4, \"realisation\": {\"kind\": \"line\", \"zc_ohm\": 50, \"er\": 2, "
           "\"form\": \"coax\", \"outer_mm\": 20, \"qu_ct\": 500}}",
       "'realisation.qu_ct' is not asked for this line (asked here: kind, zc_ohm, er, form, "
       "outer_mm)"},
      {"{\"frequency_mhz\": 145, " + base +
           ", \"working_q\": 4, \"realisation\": {\"kind\": \"line\", \"zc_ohm\": 50, \"er\": 2, "
           "\"form\": \"coax\", \"outer_mm\": 20, \"three_quarter_wave\": true}}",
       "'realisation.three_quarter_wave' is not asked for this line"},
      {R"({"frequency_mhz": 100, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 10, "x_ohm": 0}, "network": "A", "working_q": 3, "realisation": {"kind": "line", "zc_ohm": 50, "er": 2, "form": "coax", "outer_mm": 20, "three_quarter_wave": "yes"}})",
       "'realisation.three_quarter_wave' must be true or false, not \"yes\""},
      {"{\"frequency_mhz\": 145, " + base +
           ", \"working_q\": 4, \"realisation\": {\"kind\": \"coil\", \"diameter_mm\": 0, "
           "\"length_mm\": 3, \"qu_ct\": 9}}",
       "'realisation.diameter_mm' = 0 is refused"},
      {"{\"frequency_mhz\": 145, " + base +
           ", \"working_q\": 4, \"realisation\": {\"kind\": \"coil\", \"diameter_mm\": 5, "
           "\"length_mm\": 3, \"qu_ct\": 9, \"qu_c2\": 9}}",
       "'realisation.qu_c2' is not a request key"},
      {"{\"frequency_mhz\": 145, " + base +
           ", \"working_q\": 4, \"realisation\": {\"kind\": \"helix\", \"shield_mm\": 30, "
           "\"shield_length_mm\": 20, \"qu_ct\": 500}}",
       "'realisation.shield_length_mm' = 20 is refused: Minim. Shield Inner Lenght =  33.0 mm"},
      {R"({"frequency_mhz": 145, "load": {"touchstone": "no-such.s1p"}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})",
       "'load.touchstone' = \"no-such.s1p\": cannot open"},
      {R"({"frequency_mhz": 100, "load": {"touchstone": ")" + std::string(ZV_SOURCE_DIR) +
           R"(/tests/touchstone/antenna.s1p"}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})",
       "/antenna.s1p\": f0 outside 140.000-150.000 MHz"},
      {R"({"frequency_mhz": 145, "load": {"touchstone": "a.s1p", "r_ohm": 3}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})",
       "'load' gives a touchstone file and nothing else but a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // `--out out` is given on purpose: a program that carried on after the error would leave files
    // there, and the check for no files would catch it.
    const BinaryRun r = runBinary("design --out out", c.request, "bad");
    // The exit codes in these tests are those of sysexits.h: 64 for wrong usage, 65 for bad data,
    // 66 for input that cannot be opened and 73 for output that cannot be created.
    EXPECT_EQ(r.rc, 64);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.files.empty());
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  const BinaryRun help = runBinary("--help", "", "help");
  EXPECT_NE(help.out.find("zarvolin design [those options] [--out DIR] [REQUEST.json | -]"),
            std::string::npos);
  // A request file that cannot be opened has a code of its own, apart from a file that opens but
  // holds a malformed request.
  const BinaryRun missing = runBinary("design no-such.json", "", "missing");
  EXPECT_EQ(missing.rc, 66);
  EXPECT_EQ(missing.out, "");
  for (const char* args :
       {"design --bogus", "design a.json b.json", "design --out", "design --out a --out=b"}) {
    // In turn: an unknown option, two request files, `--out` without its folder, and `--out` given
    // twice in its two spellings.
    const BinaryRun r = runBinary(args, good, "args");
    EXPECT_EQ(r.rc, 64) << args;
    EXPECT_EQ(r.out, "") << args;
  }
}

// The request schema names every key the reader knows, at the top and in
// a port, and nothing else.
TEST(DesignCommand, TheRequestSchemaNamesEveryKey) {
  const nlohmann::json schema =
      nlohmann::json::parse(slurp(fs::path(ZV_SOURCE_DIR) / "docs" / "design-request.schema.json"));
  // Gathers the property names into a set, so the order in the schema plays no part in the
  // comparison.
  auto named = [](const nlohmann::json& props) {
    std::set<std::string> keys;
    for (auto it = props.begin(); it != props.end(); ++it) keys.insert(it.key());
    return keys;
  };
  // The reader lists the keys it knows in its message for an unknown one.
  auto known = [](const std::string& request) {
    // Stays empty if the request is accepted or the exception is of another type that the test
    // framework reports; the comparison with the schema then fails instead of passing unnoticed.
    std::set<std::string> keys;
    try {
      (void)zv::parseDesignRequests(request);
    } catch (const std::invalid_argument& e) {
      const std::string m = e.what();
      // 12 is the length of "known here: " with its blank, so `from` points at the first key.
      // Rewording the reader's message means changing this text and number together. The list ends
      // at the last closing parenthesis of the message.
      const auto from = m.find("known here: ") + 12;
      // Splitting at commas leaves a blank in front of the keys after the first; the loop strips
      // it.
      std::stringstream list(m.substr(from, m.rfind(')') - from));
      std::string k;
      while (std::getline(list, k, ',')) keys.insert(k.substr(k.find_first_not_of(' ')));
    }
    return keys;
  };
  // Both requests lack required keys besides holding the unknown "zzz". The test thus depends on
  // the reader reporting an unknown key before a missing one, at the top and within "load".
  EXPECT_EQ(known(R"({"zzz": 1})"), named(schema["properties"]));
  EXPECT_EQ(known(R"({"frequency_mhz": 1, "load": {"zzz": 1}, "device": {}, "network": "A"})"),
            named(schema["$defs"]["port"]["properties"]));
}

// A design the dialogue refuses: its message in the record's `error`, exit
// 65, the other requests still designed, and no files for the refused one.
TEST(DesignCommand, RefusedDesignsCarryTheDialoguesMessage) {
  struct Case {
    std::string request, error;
    double minimum;  // the least Q the screen shows, 0: none
  };
  const std::string ports =
      R"("load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 10, "x_ohm": -5})";
  // For the Q case the least value follows from the two resistances: the square root of 50 / 10 -
  // 1 is 2, so a Q of 1 is too low. The message shows it rounded to 2.0, while the record carries
  // the unrounded figure.
  const std::vector<Case> cases{
      {"{\"frequency_mhz\": 145, " + ports + ", \"network\": \"D\", \"working_q\": 4}",
       "(Rd<Rl)Try Netw.A,B,C or Exchange(Rd=Rl,Rl=Rd)!", 0},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 200, "x_ohm": -5}, "network": "A", "working_q": 4})",
       "Not Possible! (Rs>=Rl) Try Netw. C or D !", 0},
      {"{\"frequency_mhz\": 145, " + ports + ", \"network\": \"B\", \"working_q\": 1}",
       "Minim. Working Q =  2.0", 1.9999999000000079},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 50, "x_ohm": 0}, "network": "W"})",
       "Not Possible! (Rd=Rl) Try Netw. C, D or E !", 0},
      {R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"gamma_mag": 1.5, "gamma_deg": 10}, "network": "E", "working_q": 4})",
       "Not Possible! (R<=0) Negative Resistance !", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const zv::DesignOutcome o =
        zv::designFromRequest(zv::parseDesignRequests(c.request).at(0), "T", zv::DesignOptions{});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(schemaErrors("design-record.schema.json", o.record), "");
    const nlohmann::json j = nlohmann::json::parse(o.record);
    EXPECT_EQ(j["error"], c.error);
    EXPECT_EQ(j["kind"], "network");
    // Requests give the frequency in MHz and records in Hz, so 145 becomes 145e6.
    EXPECT_DOUBLE_EQ(j["frequency_hz"].get<double>(), 145e6);
    if (c.minimum > 0) {
      // The tolerance of 1e-9 is tight enough to tell 1.9999999 from a plain 2, which lies 1e-7
      // away.
      EXPECT_NEAR(j["minimum_working_q"].get<double>(), c.minimum, 1e-9);
    } else {
      // The member belongs to refusals over the working Q; the other refusals must leave it out
      // and not write a zero.
      EXPECT_FALSE(j.contains("minimum_working_q"));
    }
  }
  const std::string good = "{\"frequency_mhz\": 145, " + ports +
                           ", \"network\": \"B\", \"working_q\": 4, \"title\": \"good\"}";
  // The good request stands between two refused ones, so the run has to go on after a refusal and
  // must not lose the failure when a later design succeeds.
  const BinaryRun r = runBinary(
      "design --out out", cases[0].request + "\n" + good + "\n" + cases[2].request, "refused");
  EXPECT_EQ(r.rc, 65);
  // Three newlines for three requests: refused designs are printed as well, one line each.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
  std::set<std::string> names;
  for (const auto& [name, body] : r.files) names.insert(name);
  // The set holds the four files of the titled design. Any further name would mean that a refused
  // request had left something behind.
  EXPECT_EQ(names, (std::set<std::string>{"out/good.cir", "out/good.html", "out/good.json",
                                          "out/good.s2p"}));
}

// --out writes the print-screen's report files beside the record, the
// .json the very record on standard output; a stem taken gets a number.
TEST(DesignCommand, OutWritesTheReportFiles) {
  const std::string rq =
      R"({"frequency_mhz": 145, "load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "B", "working_q": 4})";
  // The same request twice in one run, normally within one second, so the second design has to
  // find a free stem for itself.
  const BinaryRun r = runBinary("design --out out -", rq + "\n" + rq, "out");
  ASSERT_EQ(r.rc, 0) << r.err;
  std::vector<std::string> jsons;
  for (const auto& [name, body] : r.files) {
    // rfind from position 0 tests for a prefix. No title was given, so the default stem is
    // expected.
    EXPECT_EQ(name.rfind("out/zarvolin-", 0), 0u) << name;
    // The length is checked first because the subtraction in substr would wrap round for a shorter
    // name.
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json") jsons.push_back(body);
  }
  // Two designs with four files each: .cir, .html, .json and .s2p.
  EXPECT_EQ(r.files.size(), 8u);
  ASSERT_EQ(jsons.size(), 2u);
  // Standard output has the records one a line, in the order given.
  std::set<nlohmann::json> written, shown;
  // Sets compare the records by value, whatever their order, since the files arrive sorted by name
  // and the printed lines do not.
  for (const std::string& j : jsons) written.insert(nlohmann::json::parse(j));
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) shown.insert(nlohmann::json::parse(line));
  EXPECT_EQ(written, shown);
  // Needed beside the comparison of sets: two identical records would shrink to one element on
  // both sides and still compare equal.
  EXPECT_NE(jsons[0], jsons[1]) << "two designs under one stem";
  for (const auto& [name, body] : r.files) {
    if (name.find(".html") != std::string::npos) {
      EXPECT_NE(body.find("<h1>Design report"), std::string::npos);
    }
  }
  // A stem someone has taken already: the next number, and the record
  // titled as written.
  const BinaryRun taken = runBinary("design --out out -",
                                    rq.substr(0, rq.size() - 1) + R"(, "title": "mine"})" + "\n" +
                                        rq.substr(0, rq.size() - 1) + R"(, "title": "mine"})",
                                    "taken");
  // Both requests ask for the stem "mine", the title being spliced in where the closing brace was
  // cut off. The first gets it and the second becomes "mine-2", in the file name and in the
  // record's title alike.
  EXPECT_EQ(taken.rc, 0) << taken.err;
  EXPECT_NE(taken.out.find("\"title\": \"mine\""), std::string::npos);
  EXPECT_NE(taken.out.find("\"title\": \"mine-2\""), std::string::npos);
  EXPECT_EQ(taken.files.count("out/mine-2.json"), 1u);
  // Just "out" was created for the run, so this folder does not exist. The program is expected to
  // report that and not to create the path.
  const BinaryRun bad = runBinary("design --out no/such/folder", rq, "noout");
  EXPECT_EQ(bad.rc, 73);
  EXPECT_NE(bad.err.find("report files not written"), std::string::npos) << bad.err;
}

}  // namespace

// Requests drawn at random across the ranges the prompts accept, the
// extremes and the typed zeros among them: each gives one valid JSON record
// (a design or a refusal), never a number JSON cannot hold.
TEST(DesignCommand, RandomRequestsAlwaysGiveAValidRecord) {
  // A fixed seed makes the draws the same from run to run with a given standard library. Adding,
  // removing or reordering a call to `rng` changes all requests after it.
  std::mt19937_64 rng(20270102);
  // One draw in three takes a value from `special`, the others are spread evenly from `lo` to
  // `hi`. With {1e-06, 100000, 145} each of these comes up in about one draw in nine, where an
  // even spread would practically miss them.
  auto pick = [&](std::initializer_list<double> special, double lo, double hi) {
    const std::vector<double> s(special);
    if (rng() % 3 == 0) return s[rng() % s.size()];
    return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(rng);
  };
  // Draws one of four ways to give a port: series R and X, parallel R and X, parallel R and C, or
  // a reflection coefficient. They are not mixed, because the reader wants exactly one form per
  // port and would throw where this test expects a record.
  auto port = [&] {
    nlohmann::json p;
    switch (rng() % 4) {
      case 0:
        p["r_ohm"] = pick({0, 1e-3, 50, 1e12}, 0, 2000);
        p["x_ohm"] = pick({0, -1e12, 1e12, -50}, -3000, 3000);
        break;
      case 1:
        p["rp_ohm"] = pick({0, 50, 1e12}, 0, 5000);
        p["xp_ohm"] = pick({0, -1e12, 1e12}, -5000, 5000);
        break;
      case 2:
        p["rp_ohm"] = pick({0, 50, 1e12}, 0, 5000);
        // -0.2 comes close to -0.1, which the reader refuses for this key, as the malformed
        // requests show.
        p["cp_pf"] = pick({0, -1e12, 1e12, -0.2}, -500, 500);
        break;
      default:
        // The values either side of 1 stand in for 1 itself, which is refused when the request is
        // read. Magnitudes above 1 mean a negative resistance and should end as a refusal in the
        // record.
        p["gamma_mag"] = pick({0, 0.999999, 1.000001, -100, 100}, -1.5, 1.5);
        p["gamma_deg"] = pick({0, -180, 180}, -180, 180);
        break;
    }
    return p;
  };
  const char* nets[] = {"A", "B", "C", "D", "E", "W"};
  for (int i = 0; i < 240; ++i) {
    nlohmann::json rq;
    rq["frequency_mhz"] = pick({1e-06, 100000, 145}, 0.1, 3000);
    rq["load"] = port();
    rq["device"] = port();
    const std::string net = nets[rng() % 6];
    rq["network"] = net;
    // The keys must suit the network or the request would be malformed: W does not ask for a
    // working Q, C can do without one and gets it in half the draws, and A, B, D and E are given
    // one each time.
    if (net != "W" && (net != "C" || rng() % 2)) {
      if (rng() % 4 == 0)
        rq["working_q"] = "minimum";
      else
        rq["working_q"] = pick({0, 1e12, 1}, 0, 40);
    }
    // "ct_pf" is required for C and refused for the other networks.
    if (net == "C") rq["ct_pf"] = pick({0, 1e12}, 0, 200);
    if (net == "A" || net == "B" || net == "W") rq["c3"] = rng() % 2 == 0;
    rq["stray_nh"] = pick({0, 1e12}, 0, 20);
    rq["c4_stray_nh"] = pick({0}, 0, 20);
    // A failure prints the whole request, which can then be fed to the program as it stands.
    SCOPED_TRACE(rq.dump());
    const zv::DesignOutcome o =
        zv::designFromRequest(zv::parseDesignRequests(rq.dump()).at(0), "T", zv::DesignOptions{});
    // The `false` turns exceptions off, so invalid text gives a discarded value that the next line
    // can report with the record. A bare nan or inf is not JSON and would be caught here.
    const nlohmann::json j = nlohmann::json::parse(o.record, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << o.record.substr(0, 400);
    // Success and an `error` member exclude each other, in both directions.
    EXPECT_EQ(o.ok, !j.contains("error"));
    // Just the first letter is compared, which leaves room for a longer network label in the
    // record.
    EXPECT_EQ(j["network"].get<std::string>().substr(0, 1), net);
  }
}
