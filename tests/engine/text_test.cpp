#include "engine/text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace korvena {
namespace {

struct ParseCase {
  const char* text;
  double value;
  const char* stored;  // the field after ParseNumberText
};

TEST(ParseNumberText, ReadsTheDecimalPrefix) {
  const ParseCase cases[] = {
      {"10,8", 10.8, "10.8"},
      {"10.8", 10.8, "10.8"},
      {"12abc", 12, "12abc"},
      {"abc", 0, "abc"},
      {"", 0, ""},
      {"1e1", 10, "1e1"},
      {"1d2", 100, "1d2"},
      {"2,5D-1", 0.25, "2.5D-1"},
      {"inf", 0, "inf"},
      {"nan", 0, "nan"},
      {"INFINITY", 0, "INFINITY"},
      {"0x1A", 0, "0x1A"},  // no hexadecimal: the 0 in front is the number
      {" \t 7", 7, " \t 7"},
      {"\r\n\v\f-3", -3, "\r\n\v\f-3"},
      {"+4.5", 4.5, "+4.5"},
      {".5", 0.5, ".5"},
      {"5.", 5, "5."},
      {".", 0, "."},
      {"-", 0, "-"},
      {"1e", 1, "1e"},      // an exponent mark without digits ends the number
      {"1e+", 1, "1e+"},
      {"3E2x", 300, "3E2x"},
      {"1 000", 1, "1 000"},
      {"1,2,3", 1.2, "1.2.3"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_DOUBLE_EQ(ParseNumberText(t), c.value) << '"' << c.text << '"';
    EXPECT_EQ(t, c.stored) << '"' << c.text << '"';
  }
}

TEST(ParseNumberText, OutOfRangeValuesFollowTheCConversion) {
  EXPECT_EQ(DecimalPrefixValue("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(DecimalPrefixValue("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(DecimalPrefixValue("1e-400"), 0.0);
  EXPECT_EQ(DecimalPrefixValue("1e308"), 1e308);
  EXPECT_EQ(DecimalPrefixValue("1e99999999999999999999"), std::numeric_limits<double>::infinity());
}

TEST(DecimalPrefixValue, LongTextsReadAsTheirShortForms) {
  // Digits beyond what a field usually holds: the value is still the exact
  // conversion of the whole prefix, also where the C conversion decides.
  const std::string zeros(100, '0');
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"0." + zeros + "1", 1e-101},
      {"1" + zeros, 1e100},
      {"-1" + zeros + ".5e-100", -1.0},
      {"7." + zeros + "1e2", 700.0},
      {"1" + zeros + "e400", std::numeric_limits<double>::infinity()},
      {"0." + zeros + "1e-300", 0.0},
      {"12345678901234567890123456789012345678901234567890123456789012345", 12345678901234567890123456789012345678901234567890123456789012345.0},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalPrefixValue(c.text), c.value) << c.text;
}

TEST(DecimalPrefixValue, LeavesCommasAlone) {
  // The DC switch reads the number alone: the comma ends it.
  EXPECT_EQ(DecimalPrefixValue("230,5"), 230);
}

struct FormatCase {
  double value;
  int decimals;
  const char* text;
};

TEST(FormatFixed, RoundsHalvesAwayFromZero) {
  const FormatCase cases[] = {
      {0.125, 2, "0.13"},   // glibc's printf gives 0.12
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {170.5, 0, "171"},
      {0.5, 0, "1"},
      {1.5, 0, "2"},
      {0.0005, 3, "0.001"},
      {0.22222, 3, "0.222"},
      {9.9996, 3, "10.000"},
      {999.95, 1, "1000.0"},  // 999.95 is 999.950000000000045... as a double
      {0.0, 3, "0.000"},
      {0.0, 0, "0"},
      {-0.0001, 2, "-0.00"},  // printf keeps the sign of a negative value
      {12.0, 1, "12.0"},
      {50.7701, 1, "50.8"},
      {0.168485, 3, "0.168"},
      {1.32311, 3, "1.323"},
      {17.9002, 3, "17.900"},
      {123456789.0, 2, "123456789.00"},
      {1e-20, 3, "0.000"},
      {0.04, 1, "0.0"},
      {0.05, 1, "0.1"},   // 0.05 is 0.05000000000000000277 as a double
      {0.15, 1, "0.1"},   // 0.14999999999999999445: its 17 digits still end in 9s
      {2.675, 2, "2.67"}, // 2.6749999999999998224 as a double
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " %." << c.decimals << "f";
}

TEST(FormatFixed, HugeAndNonFiniteValues) {
  std::string big = FormatFixed(1e308, 3);
  EXPECT_EQ(big.size(), 309u + 4u);
  EXPECT_EQ(big.substr(0, 17), "10000000000000000");
  EXPECT_EQ(big.substr(big.size() - 4), ".000");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 3), "inf");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 1), "-inf");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 3), "nan");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::denorm_min(), 2), "0.00");
}

TEST(TruncToInt, DefinedForEveryDouble) {
  EXPECT_EQ(TruncToInt(2.99), 2);
  EXPECT_EQ(TruncToInt(-2.99), -2);
  EXPECT_EQ(TruncToInt(2147483647.5), 2147483647);
  EXPECT_EQ(TruncToInt(2147483648.0), 0);
  EXPECT_EQ(TruncToInt(-2147483648.9), -2147483647 - 1);
  EXPECT_EQ(TruncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(TruncToInt(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(TruncToInt(1e308), 0);
}

}  // namespace
}  // namespace korvena

namespace korvena {
namespace {

// An independent first stage: glibc's "%.16e" gives the same 17 correctly
// rounded digits that the formatter takes from std::to_chars. The second stage
// is done here on the digit string directly.
std::string ReferenceFixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.16e", std::fabs(v));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  const int exponent = std::atoi(p + 1);
  // Place the decimal point: integer digits = exponent + 1.
  std::string whole, frac;
  if (exponent >= 0) {
    std::string padded = digits + std::string(static_cast<std::size_t>(std::max(0, exponent + 1 - 17)), '0');
    whole = padded.substr(0, static_cast<std::size_t>(exponent + 1));
    frac = padded.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    whole = "0";
    frac = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  frac += std::string(static_cast<std::size_t>(decimals) + 1, '0');
  std::string kept = whole + frac.substr(0, static_cast<std::size_t>(decimals));
  if (frac[static_cast<std::size_t>(decimals)] >= '5') {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9') kept[static_cast<std::size_t>(k--)] = '0';
    if (k < 0) kept.insert(kept.begin(), '1');
    else ++kept[static_cast<std::size_t>(k)];
  }
  std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
  std::string intPart = kept.substr(0, intLen);
  intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size() - 1));
  std::string out = (std::signbit(v) ? "-" : "") + intPart;
  if (decimals > 0) out += "." + kept.substr(intLen);
  return out;
}

TEST(FormatFixed, AgreesWithAnIndependentTwoStageRounding) {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 100000; ++i) {
    // Short decimals (where ties live) and arbitrary bit patterns, over many magnitudes.
    double v;
    if (i % 2 == 0) {
      v = static_cast<double>(static_cast<std::int64_t>(next() % 2000001) - 1000000) / std::pow(10.0, static_cast<int>(next() % 7));
    } else {
      std::uint64_t bits = next();
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v) || std::fabs(v) > 1e30) continue;
    }
    const int decimals = static_cast<int>(next() % 4);
    ASSERT_EQ(FormatFixed(v, decimals), ReferenceFixed(v, decimals)) << v << " %." << decimals << "f";
  }
}

}  // namespace
}  // namespace korvena
