// The program in batch use in a folder of its own: the keys on standard
// input, and every file a run writes read back.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace zv::test {

struct BatchRun {
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // extension -> contents
};

// `inputs` are files (name, contents) put in the folder before the run;
// `args` the command line's options.
inline BatchRun runIn(const std::string& keys, const std::string& tag,
                      const std::map<std::string, std::string>& inputs = {},
                      const std::string& args = "") {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zv-batchrep-" + tag + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "keys") << keys;
  for (const auto& [name, body] : inputs) std::ofstream(dir / name) << body;
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + std::string(ZV_BINARY) + "' " + args + " < keys 2> err";
  BatchRun r;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    ::pclose(p);
  }
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), {});
    if (e.path().filename() == "err")
      r.err = body;
    else if (e.path().filename() != "keys" && !inputs.count(e.path().filename().string()))
      r.files[e.path().extension().string()] = body;
  }
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace zv::test
