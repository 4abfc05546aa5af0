#include "engine/text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace korvena {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

namespace {

// The normalised form of a number text, [-]digits[.digits][e[-]digits], built
// on the stack: the typical field is a few characters long and is parsed on
// every calculation.
class NumberForm {
 public:
  void push_back(char c) {
    if (size_ < sizeof small_) small_[size_] = c;
    else if (size_ == sizeof small_) large_.assign(small_, size_), large_.push_back(c);
    else large_.push_back(c);
    ++size_;
  }
  const char* data() const { return size_ <= sizeof small_ ? small_ : large_.data(); }
  std::size_t size() const { return size_; }
  std::string str() const { return std::string(data(), size_); }

 private:
  char small_[64];
  std::size_t size_ = 0;
  std::string large_;
};

}  // namespace

double DecimalPrefixValue(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\v' ||
                          t[i] == '\f' || t[i] == '\r'))
    ++i;
  NumberForm num;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') num.push_back('-');
    ++i;
  }
  std::size_t mantissaDigits = 0;
  while (i < t.size() && IsDigit(t[i])) { num.push_back(t[i++]); ++mantissaDigits; }
  if (i < t.size() && t[i] == '.') {
    num.push_back('.');
    ++i;
    while (i < t.size() && IsDigit(t[i])) { num.push_back(t[i++]); ++mantissaDigits; }
  }
  if (mantissaDigits == 0) return 0.0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    std::size_t j = i + 1;
    const bool negative = j < t.size() && t[j] == '-';
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && IsDigit(t[j])) {
      num.push_back('e');
      if (negative) num.push_back('-');
      while (j < t.size() && IsDigit(t[j])) num.push_back(t[j++]);
    }
  }
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
  (void)ptr;
  if (ec == std::errc()) return value;
  // Out of range: let the C library decide between infinity, a subnormal and zero,
  // as the C conversion does.
  return strtod_l(num.str().c_str(), nullptr, CLocale());
}

double ParseNumberText(std::string& text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return DecimalPrefixValue(text);
}

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
  }
  // Stage one: 17 significant digits, d.dddddddddddddddde±x, correctly
  // rounded as printf "%.16e" writes them.
  char buf[48];
  const auto stage1 = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
  char digits[17];
  digits[0] = buf[0];
  std::memcpy(digits + 1, buf + 2, 16);
  int exponent = 0;
  const char* p = buf + 19;  // after "d.dddddddddddddddde"
  const bool negativeExponent = *p == '-';
  for (++p; p < stage1.ptr; ++p) exponent = exponent * 10 + (*p - '0');
  if (negativeExponent) exponent = -exponent;

  // Stage two: value x 10^decimals rounded half away from zero, as a digit string.
  // The 17 digits stand for digits x 10^(exponent - 16).
  long keep = static_cast<long>(exponent) + 1 + decimals;  // digits of the result
  std::string m;
  if (keep <= 0) {
    m = (keep == 0 && digits[0] >= '5') ? "1" : "0";
  } else if (keep >= 17) {
    m.assign(digits, 17);
    m.append(static_cast<std::size_t>(keep - 17), '0');
  } else {
    m.assign(digits, static_cast<std::size_t>(keep));
    if (digits[keep] >= '5') {
      int k = static_cast<int>(m.size()) - 1;
      while (k >= 0 && m[static_cast<std::size_t>(k)] == '9') m[static_cast<std::size_t>(k--)] = '0';
      if (k < 0) m.insert(m.begin(), '1');
      else ++m[static_cast<std::size_t>(k)];
    }
  }
  if (m.size() < static_cast<std::size_t>(decimals) + 1)
    m.insert(0, static_cast<std::size_t>(decimals) + 1 - m.size(), '0');
  std::string out;
  if (std::signbit(value)) out.push_back('-');
  out.append(m, 0, m.size() - static_cast<std::size_t>(decimals));
  if (decimals > 0) {
    out.push_back('.');
    out.append(m, m.size() - static_cast<std::size_t>(decimals), std::string::npos);
  }
  return out;
}

std::string FormatInt(int value) { return std::to_string(value); }

int TruncToInt(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
  return static_cast<int>(value);
}

}  // namespace korvena
