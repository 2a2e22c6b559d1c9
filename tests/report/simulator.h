// The circuit simulator the netlist tests run, where it is installed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zv::test {

inline bool haveSimulator() { return std::system("command -v ngspice >/dev/null 2>&1") == 0; }

// rl_f0 of the netlist as the simulator measures it (-1: not measured).
// `tag` keeps the folders of tests running side by side apart.
inline double simulatedReturnLoss(const std::string& netlist, const std::string& tag = "") {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("zv-sim-" + tag + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "n.cir") << netlist;
  std::string log;
  if (FILE* p = ::popen(("cd '" + dir.string() + "' && ngspice -b n.cir 2>&1").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) log.append(buf, n);
    ::pclose(p);
  }
  fs::remove_all(dir);
  const std::size_t at = log.find("\nrl_f0");
  if (at == std::string::npos) return -1;
  return std::atof(log.c_str() + log.find('=', at) + 1);
}

// A whole run of the simulator on a netlist: its log, the measurements it
// printed ("name = value") and the rows of the printed sweep (frequency and
// the printed vectors in order).
struct SimulatorRun {
  int status = -1;  // the simulator's exit status, 0 for a clean run
  std::string log;
  std::map<std::string, double> meas;
  std::vector<std::vector<double>> rows;  // f, then each vector
};

inline SimulatorRun simulateNetlist(const std::string& netlist, const std::string& tag) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("zv-simrun-" + tag + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "n.cir") << netlist;
  SimulatorRun run;
  // Standard error apart: its notes would otherwise split the printed rows.
  const int rc =
      std::system(("cd '" + dir.string() + "' && ngspice -b n.cir > out 2> err").c_str());
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  for (const char* name : {"out", "err"}) {
    std::ifstream f(dir / name);
    run.log += std::string((std::istreambuf_iterator<char>(f)), {});
  }
  fs::remove_all(dir);
  std::istringstream in(run.log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string name, eq;
    double v;
    if (ls >> name >> eq >> v && eq == "=") run.meas[name] = v;
    if (line.empty() || line.find_first_not_of("0123456789.e+- \t") != std::string::npos) continue;
    std::istringstream ps(line);
    std::size_t index;
    if (!(ps >> index) || index != run.rows.size()) continue;
    std::vector<double> row;
    for (double x; ps >> x;) row.push_back(x);
    run.rows.push_back(row);
  }
  return run;
}

// The lines of a simulator's log that warn or report an error.
inline std::vector<std::string> warningLines(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::string low;
    for (char c : line) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* w : {"warning", "error", "can't", "singular", "fail", "ignored"})
      if (low.find(w) != std::string::npos) {
        out.push_back(line);
        break;
      }
  }
  return out;
}

}  // namespace zv::test
