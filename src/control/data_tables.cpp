#include "control/data_tables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "posix/retry.h"

namespace zv {

double decodeReal48(const Real48& r) {
  if (r[0] == 0) return 0.0;
  std::uint64_t frac = 0;
  for (int i = 5; i >= 1; --i) frac = (frac << 8) | r[static_cast<std::size_t>(i)];
  frac &= (std::uint64_t{1} << 39) - 1;
  const bool negative = (r[5] & 0x80) != 0;
  const double mant = 1.0 + static_cast<double>(frac) / 549755813888.0;  // 2^39
  const double v = std::ldexp(mant, static_cast<int>(r[0]) - 129);
  return negative ? -v : v;
}

Real48 encodeReal48(double v) {
  Real48 r{};
  if (v == 0.0 || std::isnan(v)) return r;
  const bool negative = v < 0;
  double mag = std::fabs(v);
  int exp2 = 0;
  // frexp gives mag = m 2^exp2 with m in [0.5, 1): the format wants [1, 2).
  double m = std::frexp(mag, &exp2);
  m *= 2;
  exp2 -= 1;
  long double scaled = static_cast<long double>(m - 1.0) * 549755813888.0L;
  std::uint64_t frac = static_cast<std::uint64_t>(std::nearbyint(scaled));  // ties to even
  if (frac == (std::uint64_t{1} << 39)) {
    frac = 0;
    ++exp2;
  }
  int e = exp2 + 129;
  if (e < 1) return r;  // below the smallest magnitude: zero
  if (e > 255 || std::isinf(v)) {
    e = 255;
    frac = (std::uint64_t{1} << 39) - 1;
  }
  r[0] = static_cast<std::uint8_t>(e);
  for (std::size_t i = 1; i <= 5; ++i) {
    r[i] = static_cast<std::uint8_t>(frac & 0xFF);
    frac >>= 8;
  }
  r[5] = static_cast<std::uint8_t>((r[5] & 0x7F) | (negative ? 0x80 : 0));
  return r;
}

std::vector<double> decodeTable(std::string_view bytes, std::size_t count,
                                const std::string& path) {
  std::vector<double> out;
  out.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    if (bytes.size() < (k + 1) * 6)
      throw DataFileError(100, "zarvolin: data file " + path + " is short: it holds " +
                                   std::to_string(k) + " of the " + std::to_string(count) +
                                   " 6-byte records needed");
    Real48 rec{};
    for (std::size_t i = 0; i < rec.size(); ++i)
      rec[i] = static_cast<std::uint8_t>(bytes[k * 6 + i]);
    const double v = decodeReal48(rec);
    // A bandwidth factor is a ratio of two bandwidths of the same circuit:
    // about 1 for short lines, a few near a quarter wave. A value far
    // outside that is a damaged file, not a table, and would show blank or
    // many-digit bandwidths much later.
    if (!std::isfinite(v) || !(v >= kFactorMin && v <= kFactorMax)) {
      char text[64];
      std::snprintf(text, sizeof text, "%.6g", v);
      throw DataFileError(100, "zarvolin: data file " + path + ": entry " + std::to_string(k + 1) +
                                   " is " + text + ", not a bandwidth factor between 0.1 and 1000");
    }
    out.push_back(v);
  }
  return out;
}

std::vector<double> readTableFile(const std::vector<std::string>& dirs, const std::string& name,
                                  std::size_t count) {
  std::string looked;
  for (const std::string& dir : dirs) {
    const std::string path = dir.empty() ? name : dir + "/" + name;
    looked += "\n  " + path;
    // Opened without blocking (a FIFO or a device under the name must not
    // hang the start), then the opened file itself is checked.
    const int fd =
        retryOnEintr([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      const int err = errno;
      throw DataFileError(err,
                          "zarvolin: cannot open data file " + path + ": " + std::strerror(err));
    }
    struct stat sb {};
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
      ::close(fd);
      throw DataFileError(100, "zarvolin: data file " + path + " is not a regular file");
    }
    std::string bytes;
    const std::size_t want = count * 6;
    bytes.resize(want);
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = retryOnEintr([&] { return ::read(fd, bytes.data() + got, want - got); });
      if (n < 0) {
        const int code = errno;
        ::close(fd);
        throw DataFileError(
            code, "zarvolin: error reading data file " + path + ": " + std::strerror(code));
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return decodeTable(bytes, count, path);
  }
  throw DataFileError(2, "zarvolin: data file " + name + " not found; looked in:" + looked);
}

void readDataTables(const std::vector<std::string>& dirs, std::array<double, 15>& tableQ,
                    std::array<double, 29>& tableH) {
  auto q = readTableFile(dirs, kTableQFile, tableQ.size());
  for (std::size_t i = 0; i < tableQ.size(); ++i) tableQ[i] = q[i];
  auto h = readTableFile(dirs, kTableHFile, tableH.size());
  for (std::size_t i = 0; i < tableH.size(); ++i) tableH[i] = h[i];
}

// A line of impedance Zc shorted at its far end presents jZc tan(theta); the
// capacitance of reactance X that resonates it satisfies Zc tan(theta) = X,
// so theta = atan(X / Zc) = atan(1 / r). The resonator's susceptance slope
// b = (omega/2) dB/domega compared with that of a lumped LC of the same X
// (slope 1/X) gives the bandwidth ratio
//   F = BW(lumped) / BW(line) = b_line / b_lumped = (1 + theta (1 + r^2) / r) / 2,
// which tends to 1 for short lines (large r, small theta) and grows without
// bound for lines near a quarter wave (small r).
double bandwidthFactor(double r) {
  const double theta = std::atan(1.0 / r);
  return (1.0 + theta * (1.0 + r * r) / r) / 2.0;
}

std::array<double, 15> modelTableQ() {
  std::array<double, 15> t{};
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = bandwidthFactor(static_cast<double>(i + 1) / 10);
  return t;
}

std::array<double, 29> modelTableH() {
  std::array<double, 29> t{};
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = bandwidthFactor(static_cast<double>(i + 3) / 10);
  return t;
}

}  // namespace zv
