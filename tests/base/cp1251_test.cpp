// The one conversion between the program's Windows-1251 texts and UTF-8.
#include "base/cp1251.h"

#include <string>

#include <gtest/gtest.h>

namespace korvena {
namespace {

TEST(Cp1251, RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp1251FromUtf8(Utf8FromCp1251(all)), all);
}

TEST(Cp1251, KnownTexts) {
  EXPECT_EQ("Россия"_cp, std::string("\xD0\xEE\xF1\xF1\xE8\xFF"));
  EXPECT_EQ("Е"_cp, std::string("\xC5"));  // the Cyrillic Ie of shape 0, not Latin E
  EXPECT_EQ("ЁёЯя№"_cp, std::string("\xA8\xB8\xDF\xFF\xB9"));
  EXPECT_EQ(Utf8FromCp1251("\xC2\xED\xE8\xEC\xE0\xED\xE8\xE5!"), "Внимание!");
  EXPECT_EQ(Cp1251FromUtf8("日本"), "??");        // not in the code page
  EXPECT_EQ(Cp1251FromUtf8("a\xFF" "b"), "a?b");  // broken UTF-8
  EXPECT_EQ(Cp1251FromUtf8("\xD0"), "?");         // cut sequence
  EXPECT_EQ(Cp1251FromUtf16Unit(u'Ж'), '\xC6');
  EXPECT_EQ(Cp1251FromUtf16Unit(u'\u4E00'), '?');
}

}  // namespace
}  // namespace korvena
