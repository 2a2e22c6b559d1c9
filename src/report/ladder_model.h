// The ladder element the report works on: the same shape as the networks'
// own ladder element (kind, SI value, stray inductance in series with it).
#pragma once

namespace zv::report {

struct Element {
  enum Kind { SeriesL, SeriesC, ShuntL, ShuntC, SeriesR, ShuntR } kind;
  double value;   // H, F or ohm
  double strayH = 0;
};

}  // namespace zv::report
