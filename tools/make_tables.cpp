// Writes the two bandwidth-factor tables, zarvolq.dat and zarvolh.dat, into
// the folder given as the only argument (default: the current folder).
#include <cstdio>
#include <string>

#include "control/data_tables.h"

namespace {
template <std::size_t N>
bool writeTable(const std::string& path, const std::array<double, N>& t) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  for (double v : t) {
    const zv::Real48 r = zv::encodeReal48(v);
    if (std::fwrite(r.data(), 1, r.size(), f) != r.size()) {
      std::fclose(f);
      return false;
    }
  }
  return std::fclose(f) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? std::string(argv[1]) + "/" : "";
  if (!writeTable(dir + zv::kTableQFile, zv::modelTableQ()) ||
      !writeTable(dir + zv::kTableHFile, zv::modelTableH())) {
    std::perror("make_tables");
    return 1;
  }
  return 0;
}
