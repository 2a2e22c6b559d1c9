// The one number formatter and the one number parser of the program.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Fixed-point text of `value` with `decimals` decimals, rounded half away from
// zero, right-aligned in a field of `width` characters; a longer number takes
// the room it needs. A minus sign is written whenever the value is negative,
// even when its digits round to zero ("-0.0"). A non-finite value is a bug in
// the caller and is written as "?" so that it can never show as nan or inf.
std::string fixed(double value, int width, int decimals);

// A value that cannot be computed (a part that is not needed, an overflow
// from an extreme entry, a figure without meaning for this input) is carried
// as a non-finite double: the limit the formulas give, infinite for an open
// or a short, NaN for 0/0. notComputable is the one test of it. A dialogue
// shows such a value as "---" right-aligned in its field (fixedOrDashes) and
// says on the message line what the dashes stand for; "(?)" from `fixed` is
// left for a value that should have been computed.
inline bool notComputable(double value) { return !std::isfinite(value); }
std::string fixedOrDashes(double value, int width, int decimals);

// `fixed(value, width, decimals)` for a field that holds at most `room`
// characters. A value whose fixed form is wider loses decimals first
// ("1200.0" in 5 becomes " 1200"); one still too wide is written with a
// decimal exponent, as many mantissa digits as fit ("2.3E12", "-2E9",
// "1E-300"); a field too narrow even for that is filled with '*'. A
// non-finite value is written as "---", the program's mark for a value that
// cannot be computed. The result is never longer than `room`.
std::string fitted(double value, int width, int decimals, int room);

// The program's number syntax: leading blanks, an optional sign, decimal
// digits with an optional point followed by fraction digits, an optional
// exponent (E or e, optional sign, digits), and nothing after it. Returns no
// value when the text does not follow it or when the number lies outside the
// range of normal doubles (overflow or underflow).
std::optional<double> parseNumber(std::string_view text);

}  // namespace zv
