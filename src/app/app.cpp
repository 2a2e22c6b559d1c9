#include "app/app.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "app/design_command.h"
#include "control/data_tables.h"
#include "control/main_loop.h"
#include "report/report_capture.h"
#include "state/session.h"
#include "terminal/front_end.h"
#include "terminal/terminal.h"

namespace zv {

namespace {

constexpr const char* kUsage =
    "usage: zarvolin [-h | --help | --version | [--power WATTS] [--tolerance PERCENT] [--band "
    "F1:F2]]\n";

constexpr const char* kHelp =
    "zarvolin - impedance matching networks for RF designers\n"
    "\n"
    "usage: zarvolin [-h | --help | --version | [--power WATTS] [--tolerance PERCENT] [--band "
    "F1:F2]]\n"
    "       zarvolin design [those options] [--out DIR] [REQUEST.json | -]\n"
    "\n"
    "An interactive 80 x 25 colour text program: type the working frequency, the\n"
    "load and the source device, choose a matching network, and read its component\n"
    "values and the realisation of its coil or resonator.\n"
    "\n"
    "Keys: answers are typed on the bottom line; Return ends a number or a pause.\n"
    "Ctrl-P at any prompt writes the screen to zarvolin-YYYYMMDD-HHMMSS.txt and\n"
    ".html in the current folder; with a design's results on screen the .html is\n"
    "its design report (sweep, Smith chart, standard values), and beside it a .cir\n"
    "netlist for a circuit simulator and a .s2p Touchstone file of the network\n"
    "and a .json record of the design. The program ends with 'q' at\n"
    "its final question or at an amplifier menu; Ctrl-C ends it at once.\n"
    "\n"
    "--power WATTS gives the power into the load at which the report lists each\n"
    "part's peak voltage, current and reactive power (default 100 W, or the tube\n"
    "stage's output power where it ran before the print-screen).\n"
    "\n"
    "--tolerance PERCENT gives the tolerance of the capacitors with which the\n"
    "report draws its random builds of the network (default 5 %; below 100).\n"
    "\n"
    "--band F1:F2 (MHz, F1 below F2) adds to a network's report and record its\n"
    "match across that band: the worst return loss of the design as built, the\n"
    "working Q that gives the best worst return loss, the Bode-Fano bound of the\n"
    "load and of the device, and the share of the random builds whose worst\n"
    "return loss across it reaches each limit (F1 and F2 should lie either side\n"
    "of f0).\n"
    "\n"
    "At 'All Four or One S Parameter' the key t reads a two-port Touchstone file\n"
    "(.s2p) instead of typed values, interpolated at the working frequency and\n"
    "referred to 50 ohm; at 'Input Data in Z or S Format' of the load or the\n"
    "device, t reads a measured one-port file (.s1p). An empty file name types\n"
    "the values instead.\n"
    "\n"
    "Batch use: with standard input not a terminal, keys are read from it one byte\n"
    "a key (a line feed is Return), and the screen is printed as text at every\n"
    "Ctrl-P byte (which also writes the files above) and at the end. Exit code 3\n"
    "when the input ends first, 73 when a print-screen's files could not be\n"
    "written, 74 when a page cannot be written, 141 when the reader of standard\n"
    "output has gone away, 128 + n when signal n ends it (the print-screen in\n"
    "progress finished first).\n"
    "\n"
    "zarvolin design [REQUEST.json | -] designs without key strokes: it reads JSON\n"
    "design requests (one, an array of them, or one a line; from the file, or\n"
    "standard input for - or none) and writes for each the design record, as a\n"
    "print-screen's .json has it, on standard output. A request gives the\n"
    "dialogue's answers: frequency_mhz; load and device ({r_ohm, x_ohm}, {rp_ohm,\n"
    "xp_ohm}, {rp_ohm, cp_pf}, {gamma_mag or gamma_db, gamma_deg} or {touchstone:\n"
    "a one-port file}, and a name); network (A-E, W); working_q (or \"minimum\");\n"
    "ct_pf (C); c3; stray_nh, c3_stray_nh, c4_stray_nh; realisation (a coil, a\n"
    "helix, or a coax or strip line, with the dialogue's dimensions and Qu);\n"
    "comment; title. A two-port device (s11_mag, s11_deg ... s22_deg, or a .s2p\n"
    "touchstone) gets its amplifier: match (\"conjugate\" or {gain_db, gamma_l_mag,\n"
    "gamma_l_deg}), port (\"input\", \"output\") and shunt_ohm (a resistor across an\n"
    "unstable device's output). design-request.schema.json names every key.\n"
    "--out DIR also writes the report files there; --power, --tolerance and --band\n"
    "apply as above. Exit code 64 for a malformed request (the key, its value and\n"
    "the accepted range on standard error, nothing on standard output), 65 when a\n"
    "design is refused (its record then holds the message in \"error\").\n"
    "\n"
    "Data files zarvolq.dat and zarvolh.dat are looked for in the current folder,\n"
    "beside the executable, then in share/zarvolin beside its bin folder and in the\n"
    "installed share/zarvolin folder.\n";

std::string exeDir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The print-screen of a design writes the design report and its netlist.
CaptureComposer designReport(const Session& s) {
  return
      [&s](const std::string& stem, const std::string& screenPre) -> std::optional<CaptureFiles> {
        std::optional<report::ReportFiles> files = report::designReportFiles(s, stem, screenPre);
        if (!files) return std::nullopt;
        CaptureFiles out{std::move(files->html), {}};
        if (!files->netlist.empty()) out.extra.emplace_back("cir", std::move(files->netlist));
        if (!files->touchstone.empty()) out.extra.emplace_back("s2p", std::move(files->touchstone));
        if (!files->record.empty()) out.extra.emplace_back("json", std::move(files->record));
        return out;
      };
}

}  // namespace

std::vector<std::string> dataSearchPath() {
  std::vector<std::string> dirs{""};
  const std::string exe = exeDir();
  if (!exe.empty()) {
    dirs.push_back(exe);
    // An installed tree moved elsewhere still finds its data beside bin/.
    dirs.push_back(exe + "/../share/zarvolin");
  }
  if (dirs.back() != ZARVOLIN_DATADIR) dirs.push_back(ZARVOLIN_DATADIR);
  return dirs;
}

namespace {

// What the command line asks for, or why it cannot be followed.
struct Options {
  bool help = false, version = false;
  double powerW = 0;                  // 0: not given
  double tolerancePercent = 0;        // 0: not given
  double bandLoHz = 0, bandHiHz = 0;  // 0: not given
  std::string error;                  // empty: the command line is good
};

// -h, --help, --version, --power WATTS and --tolerance PERCENT (each value
// also as --name=VALUE); a value a positive finite number with nothing after
// it, a tolerance below 100 % (which would leave a capacitor no value);
// --band F1:F2 (or --band=F1:F2), F1 and F2 in MHz, positive, finite and F1
// below F2.
// A positive finite number with nothing after it, else NaN.
double positive(const std::string& t) {
  char* end = nullptr;
  const double v = t.empty() ? NAN : std::strtod(t.c_str(), &end);
  return !t.empty() && *end == '\0' && std::isfinite(v) && v > 0 ? v : NAN;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  auto fail = [&o](std::string why) {
    if (o.error.empty()) o.error = std::move(why);
  };
  bool power = false, tolerance = false, band = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    const bool isLong = arg.rfind("--", 0) == 0;
    const std::string name = isLong && eq != std::string::npos ? arg.substr(0, eq) : arg;
    const bool hasValue = isLong && eq != std::string::npos;
    if (name == "-h" || name == "--help" || name == "--version") {
      if (hasValue) fail(name + " takes no value");
      (name == "--version" ? o.version : o.help) = true;
    } else if (name == "--power" || name == "--tolerance" || name == "--band") {
      const bool isPower = name == "--power", isBand = name == "--band";
      bool& seen = isPower ? power : isBand ? band : tolerance;
      if (seen) fail(name + " is given twice");
      seen = true;
      std::string value;
      if (hasValue) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        fail(name + (isPower  ? " needs a positive number of watts"
                     : isBand ? " needs two frequencies in MHz, F1:F2"
                              : " needs a percentage above 0 and below 100"));
        continue;
      }
      const std::string was = ", not '" + value + "'";
      if (isBand) {
        const auto colon = value.find(':');
        const double f1 = colon == std::string::npos ? NAN : positive(value.substr(0, colon));
        const double f2 = colon == std::string::npos ? NAN : positive(value.substr(colon + 1));
        if (!std::isfinite(f1) || !std::isfinite(f2))
          fail("--band needs two positive frequencies in MHz as F1:F2" + was);
        else if (!(f1 < f2))
          fail("--band needs F1 below F2" + was);
        else
          o.bandLoHz = f1 * 1e6, o.bandHiHz = f2 * 1e6;
      } else {
        const double v = positive(value);
        if (isPower && std::isfinite(v))
          o.powerW = v;
        else if (isPower)
          fail("--power needs a positive number of watts" + was);
        else if (std::isfinite(v) && v < 100)
          o.tolerancePercent = v;
        else
          fail("--tolerance needs a percentage above 0 and below 100" + was);
      }
    } else if (!arg.empty() && arg[0] == '-') {
      fail("unknown option '" + arg + "'");
    } else {
      fail("unexpected argument '" + arg + "'");
    }
  }
  if (o.error.empty() && (o.help || o.version) && argc > 2)
    fail(std::string(o.help ? "--help" : "--version") + " takes no other arguments");
  return o;
}

}  // namespace

int runApp(int argc, char** argv) {
  std::vector<std::string> designArgs;
  std::vector<char*> shared;
  const bool design = splitDesignCommand(argc, argv, designArgs, shared);
  if (design) {
    argc = static_cast<int>(shared.size());
    argv = shared.data();
  }
  const Options opts = parseOptions(argc, argv);
  if (!opts.error.empty()) {
    std::fprintf(stderr, "zarvolin: %s\n%s", opts.error.c_str(), kUsage);
    return 64;
  }
  if (opts.help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (opts.version) {
    std::fputs("zarvolin " ZARVOLIN_VERSION "\n", stdout);
    return 0;
  }
  const double powerW = opts.powerW, tolerancePercent = opts.tolerancePercent;
  if (design) {
    DesignOptions d;
    d.powerW = powerW;
    d.tolerancePercent = tolerancePercent;
    d.bandLoHz = opts.bandLoHz;
    d.bandHiHz = opts.bandHiHz;
    return runDesignCommand(designArgs, d);
  }
  try {
    Session s;
    s.st.powerOptionW = powerW;
    s.st.toleranceOptionPercent = tolerancePercent;
    s.st.bandOptionLoHz = opts.bandLoHz;
    s.st.bandOptionHiHz = opts.bandHiHz;
    const ProgramBody body = [&s]() -> RunEnd {
      try {
        return {runProgram(s, dataSearchPath()), {}};
      } catch (const DataFileError& e) {
        return {e.exitCode, e.what()};
      }
    };
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
      return runBatch(s, body, designReport(s));
    return runTerminal(s, body, designReport(s));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarvolin: %s\n", e.what());
    return 70;
  } catch (...) {
    std::fputs("zarvolin: unexpected error\n", stderr);
    return 70;
  }
}

}  // namespace zv
