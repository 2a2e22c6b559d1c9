// The circuit simulator the netlist tests run, where it is installed.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace zv::test
