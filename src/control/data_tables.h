// The two bandwidth-factor tables and their file format: records of 6-byte
// reals (exponent byte biased by 129, 39-bit fraction, sign in the top bit).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {

using Real48 = std::array<std::uint8_t, 6>;

// Value = (-1)^sign (1 + fraction / 2^39) 2^(e - 129); e = 0 is zero.
double decodeReal48(const Real48& r);
// The nearest 6-byte real (fraction rounded half to even); zero, values below
// the smallest magnitude and non-finite values encode as 0 or saturate at
// the largest magnitude.
Real48 encodeReal48(double v);

inline constexpr const char* kTableQFile = "zarvolq.dat";
inline constexpr const char* kTableHFile = "zarvolh.dat";

// A data file that could not be read: the exit code (2 not found, 100 read
// past the end, else the system's error number) and a report that names the
// file and every place looked.
struct DataFileError : std::runtime_error {
  DataFileError(int code, const std::string& what) : std::runtime_error(what), exitCode(code) {}
  int exitCode;
};

// Reads `count` records of the named file from the first folder of `dirs`
// that holds it.
std::vector<double> readTableFile(const std::vector<std::string>& dirs, const std::string& name,
                                  std::size_t count);

// Fills both tables; throws DataFileError on the first failure.
void readDataTables(const std::vector<std::string>& dirs, std::array<double, 15>& tableQ,
                    std::array<double, 29>& tableH);

// The bandwidth factor F = BW(lumped) / BW(line) of a line of impedance Zc,
// shorted at its far end and resonated by a reactance X, as a function of
// r = Zc / X: (1 + theta (1 + r^2) / r) / 2 with theta = atan(1 / r).
double bandwidthFactor(double r);
// The shipped tables: F at r = (i + 1) / 10 and at r = (i + 3) / 10.
std::array<double, 15> modelTableQ();
std::array<double, 29> modelTableH();

}  // namespace zv
