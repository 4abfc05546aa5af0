// Number texts: reading what the user typed and printing results.
#pragma once

#include <string>
#include <string_view>

#include "base/cp1251.h"

namespace korvena {

// The C library's decimal conversion in the "C" locale, restricted to the form
// Korvena accepts: leading white space, optional sign, digits with an optional
// "." and fraction, an optional exponent marked by e, E, d or D. No infinities,
// no NaN words, no hexadecimal. A text with no number in front gives 0.
double DecimalPrefixValue(std::string_view text);

// Replaces every "," in the text by "." (the field keeps the point form), then
// DecimalPrefixValue.
double ParseNumberText(std::string& text);

// printf "%.Nf" with two-stage rounding: first to 17 significant digits, then
// cut after the last decimal with halves rounded away from zero (so 0.125 with
// two decimals is 0.13, where glibc would print 0.12). Non-finite values are
// written as printf writes them ("inf", "-inf", "nan", "-nan").
std::string FormatFixed(double value, int decimals);

// printf "%i".
std::string FormatInt(int value);

// The integer part of a double (truncation toward zero) where it fits an int;
// 0 for non-finite values and values outside int's range, which a plain cast
// would make undefined.
int TruncToInt(double value);

}  // namespace korvena
