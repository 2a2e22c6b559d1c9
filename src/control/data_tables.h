// The two bandwidth-factor tables and their file format: records of 6-byte
// reals (exponent byte biased by 129, 39-bit fraction, sign in the top bit).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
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
// file and every place looked. What is not a regular file is refused with
// code 100 like a short one.
struct DataFileError : std::runtime_error {
  DataFileError(int code, const std::string& what) : std::runtime_error(what), exitCode(code) {}
  int exitCode;
};

// The range a bandwidth factor of the tables must lie in.
inline constexpr double kFactorMin = 0.1;  // as the report of a refusal says
inline constexpr double kFactorMax = 1000;

// The first `count` records of a table file's bytes (named `path` in the
// report); throws DataFileError (code 100) when it is short or an entry is
// no bandwidth factor: zero, negative, or outside kFactorMin..kFactorMax.
std::vector<double> decodeTable(std::string_view bytes, std::size_t count, const std::string& path);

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
