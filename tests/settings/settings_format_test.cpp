// The bytes of the settings file, without touching the disk.
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/text.h"
#include "settings/settings.h"
#include "settings_fixtures.h"

// Largest single allocation made by operator new while a measurement runs:
// hostile lengths must be refused before any buffer of that size exists.
namespace {
std::atomic<bool> g_measuring{false};
std::atomic<std::size_t> g_largest{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_measuring.load(std::memory_order_relaxed)) {
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
    }
  }
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace korvena {
namespace {

using testing::Bytes;
using testing::Changed;
using testing::NotStored;
using testing::Pattern;
using testing::Stored;
using testing::Utf16Le;

const std::string kDefaultFile = Bytes(R"(
  01 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00
  00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00
  00 00 00 00 00 00 00 00 00 00 00 00 02 35 30 04
  31 30 2c 38 02 31 32 04 31 34 2c 34 02 32 35 00
  00 00 03 32 30 30 00 00 00 04 30 2c 36 33 04 30
  2c 36 33 04 30 2c 36 33 04 30 2c 36 33 04 30 2c
  36 33 17 52 20 34 30 2e 30 2f 32 35 2e 30 2f 31
  31 2e 30 20 d0 ee f1 f1 e8 ff)");

// The default file up to (not including) the core name's prefix, so a case can
// put any bytes in the last text field.
std::string BeforeCoreName() { return kDefaultFile.substr(0, kDefaultFile.size() - 24); }

TEST(SettingsBytes, DefaultRecordIsThe122ByteFileBothWays) {
  ASSERT_EQ(kDefaultFile.size(), 122u);
  EXPECT_EQ(EncodeSettings(MainFormState()), kDefaultFile);

  MainFormState s = Changed();
  ASSERT_EQ(DecodeSettings(kDefaultFile, s), SettingsStatus::Loaded);
  EXPECT_EQ(Stored(s), Stored(MainFormState()));
  EXPECT_EQ(s.coreName, "R 40.0/25.0/11.0 Россия"_cp);
}

TEST(SettingsBytes, LoadingKeepsTheFieldsTheFileDoesNotHold) {
  const MainFormState changed = Changed();
  MainFormState s = changed;
  ASSERT_EQ(DecodeSettings(kDefaultFile, s), SettingsStatus::Loaded);
  EXPECT_EQ(NotStored(s), NotStored(changed));
}

TEST(SettingsBytes, FieldsGoInFileOrder) {
  // Every field distinct, so a swapped pair of fields shows.
  MainFormState s;
  s.autoCoreSelection = 11;
  s.coreShape = 12;
  s.topology = 13;
  s.controllerKind = 14;
  s.supplyKind = 15;
  s.stabilization = 16;
  s.forcedCooling = 17;
  s.rectifierScheme = {18, 19, 20, 21};
  s.frequencyText = "a";
  s.supplyText = {"b", "c", "d"};
  s.outputVoltageText = {"e", "f", "g", "h"};
  s.outputPowerText = {"i", "j", "k", "l"};
  s.wireDiameterText = {"m", "n", "o", "p", "q"};
  s.coreName = "r";
  std::string expected;
  for (int v = 11; v <= 21; ++v) expected += std::string{static_cast<char>(v), 0, 0, 0};
  for (char c = 'a'; c <= 'r'; ++c) expected += std::string{1, c};
  EXPECT_EQ(EncodeSettings(s), expected);

  MainFormState back;
  ASSERT_EQ(DecodeSettings(expected, back), SettingsStatus::Loaded);
  EXPECT_EQ(Stored(back), Stored(s));
}

TEST(SettingsBytes, IntegersOutsideTheirGroupsLoadAsStored) {
  MainFormState s;
  s.autoCoreSelection = 2;
  s.coreShape = 9;
  s.topology = -1;
  s.controllerKind = INT_MAX;
  s.supplyKind = INT_MIN;
  s.stabilization = 0x12345678;
  s.forcedCooling = -2;
  s.rectifierScheme = {3, -1, 255, 65536};
  const std::string file = EncodeSettings(s);
  EXPECT_EQ(file.substr(0, 8), Bytes("02 00 00 00 09 00 00 00"));
  EXPECT_EQ(file.substr(8, 16), Bytes("ff ff ff ff ff ff ff 7f 00 00 00 80 78 56 34 12"));

  MainFormState back;
  ASSERT_EQ(DecodeSettings(file, back), SettingsStatus::Loaded);
  EXPECT_EQ(Stored(back), Stored(s));
}

TEST(SettingsBytes, LengthPrefixAtEveryBoundary) {
  struct Case {
    std::uint64_t n;
    const char* prefix;
  };
  const Case cases[] = {
      {0, "00"},
      {1, "01"},
      {254, "fe"},
      {255, "ff ff 00"},
      {256, "ff 00 01"},
      {65533, "ff fd ff"},
      {65534, "ff ff ff fe ff 00 00"},  // FF FE FF would read as the UTF-16 marker
      {65535, "ff ff ff ff ff 00 00"},
      {0x12345678, "ff ff ff 78 56 34 12"},
      {4294967294, "ff ff ff fe ff ff ff"},
      {4294967295, "ff ff ff ff ff ff ff ff ff ff ff 00 00 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeTextLength(c.n), Bytes(c.prefix)) << c.n;
}

TEST(SettingsBytes, TextsAroundThePrefixBoundariesRoundTrip) {
  struct Case {
    std::size_t n;
    const char* prefix;
  };
  const Case cases[] = {
      {0, "00"}, {254, "fe"}, {255, "ff ff 00"}, {65533, "ff fd ff"},
      {65534, "ff ff ff fe ff 00 00"}, {70000, "ff ff ff 70 11 01 00"},
  };
  for (const auto& c : cases) {
    // As the first text and as the last, so both ends of the text list are seen.
    MainFormState s;
    s.frequencyText = Pattern(c.n);
    s.coreName = Pattern(c.n);
    const std::string file = EncodeSettings(s);
    const std::string prefix = Bytes(c.prefix);
    EXPECT_EQ(file.substr(44, prefix.size()), prefix) << c.n;
    EXPECT_EQ(file.substr(44 + prefix.size(), c.n), s.frequencyText) << c.n;
    EXPECT_EQ(file.substr(file.size() - c.n - prefix.size()), prefix + s.coreName) << c.n;

    MainFormState back;
    ASSERT_EQ(DecodeSettings(file, back), SettingsStatus::Loaded) << c.n;
    EXPECT_EQ(Stored(back), Stored(s)) << c.n;
  }
}

TEST(SettingsBytes, EmptyTextIsOneZeroByte) {
  MainFormState s;
  s.frequencyText.clear();
  s.coreName.clear();
  const std::string file = EncodeSettings(s);
  EXPECT_EQ(file.size(), 122u - 2 - 23);
  EXPECT_EQ(file[44], '\0');
  EXPECT_EQ(file.back(), '\0');
  MainFormState back;
  ASSERT_EQ(DecodeSettings(file, back), SettingsStatus::Loaded);
  EXPECT_EQ(back.frequencyText, "");
  EXPECT_EQ(back.outputVoltageText[1], "");
  EXPECT_EQ(back.coreName, "");
}

TEST(SettingsBytes, TextBytesAreKeptExactly) {
  // No conversion, no trimming, no terminator: NUL, blanks, commas and every
  // high byte come back as they went in.
  MainFormState s;
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  s.supplyText[1] = all;
  s.wireDiameterText[4] = "  0,5 \t";
  s.coreName = std::string("A\0B", 3);
  MainFormState back;
  ASSERT_EQ(DecodeSettings(EncodeSettings(s), back), SettingsStatus::Loaded);
  EXPECT_EQ(Stored(back), Stored(s));
}

// The forms the reader takes beyond the writer's own.
TEST(SettingsBytes, ReaderTakesEveryLengthForm) {
  struct Case {
    const char* name;
    std::string field;  // bytes of the core name field
    std::string text;   // what it loads as
  };
  const Case cases[] = {
      {"short form", Bytes("03") + "abc", "abc"},
      {"16-bit form for a short text", Bytes("ff 03 00") + "abc", "abc"},
      {"16-bit zero", Bytes("ff 00 00"), ""},
      {"32-bit form for a short text", Bytes("ff ff ff 03 00 00 00") + "abc", "abc"},
      {"64-bit form", Bytes("ff ff ff ff ff ff ff 03 00 00 00 00 00 00 00") + "abc", "abc"},
      {"64-bit zero", Bytes("ff ff ff ff ff ff ff 00 00 00 00 00 00 00 00"), ""},
      {"UTF-16", Bytes("ff fe ff 06") + Utf16Le(u"Россия"), "Россия"_cp},
      {"UTF-16 empty", Bytes("ff fe ff 00"), ""},
      {"UTF-16, 16-bit count", Bytes("ff fe ff ff 03 00") + Utf16Le(u"R40"), "R40"},
      {"UTF-16, 16-bit count of 300", Bytes("ff fe ff ff 2c 01") + Utf16Le(std::u16string(300, u'ж')),
       std::string(300, "ж"_cp[0])},
      {"UTF-16, 32-bit count", Bytes("ff fe ff ff ff ff 02 00 00 00") + Utf16Le(u"Ом"), "Ом"_cp},
      {"UTF-16, 64-bit count",
       Bytes("ff fe ff ff ff ff ff ff ff ff 02 00 00 00 00 00 00 00") + Utf16Le(u"N8"), "N8"},
      // After the marker, FF FE is a plain count of 65534 characters.
      {"UTF-16 marker, then FF FE FF", Bytes("ff fe ff ff fe ff") + Utf16Le(std::u16string(65534, u'q')),
       std::string(65534, 'q')},
  };
  for (const auto& c : cases) {
    MainFormState s;
    ASSERT_EQ(DecodeSettings(BeforeCoreName() + c.field, s), SettingsStatus::Loaded) << c.name;
    EXPECT_EQ(s.coreName, c.text) << c.name;
  }
}

TEST(SettingsBytes, Utf16TextsBecomeWindows1251) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string loaded;
  };
  const Case cases[] = {
      {"Cyrillic and Latin", u"Е 20/10/6 N27", "Е 20/10/6 N27"_cp},
      {"letters of the high half", u"ЁёЄєЇїІіЎў№€", "ЁёЄєЇїІіЎў№€"_cp},
      {"NUL stays", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"outside the code page", u"x中y", "x?y"},
      {"surrogate pair is one character", u"a\U0001F600b", "a?b"},
      {"lone high surrogate", std::u16string{u'a', 0xD800, u'b'}, "a?b"},
      {"lone high surrogate at the end", std::u16string{u'a', 0xDBFF}, "a?"},
      {"two high surrogates", std::u16string{0xD800, 0xD801, 0xDC00}, "??"},
      {"lone low surrogate", std::u16string{0xDC00, u'b'}, "?b"},
  };
  for (const auto& c : cases) {
    MainFormState s;
    std::string field = Bytes("ff fe ff") + std::string(1, static_cast<char>(c.text.size())) +
                        Utf16Le(c.text);
    ASSERT_EQ(DecodeSettings(BeforeCoreName() + field, s), SettingsStatus::Loaded) << c.name;
    EXPECT_EQ(s.coreName, c.loaded) << c.name;
  }
}

TEST(SettingsBytes, LongUtf16TextCrossesTheReadChunks) {
  // Longer than one read chunk, with a surrogate pair split across the chunk edge.
  std::u16string text(5000, u'я');
  text[2047] = 0xD83D;
  text[2048] = 0xDE00;
  std::string expected(5000, "я"_cp[0]);
  expected.replace(2047, 2, "?");
  const std::string field = Bytes("ff fe ff ff 88 13") + Utf16Le(text);
  MainFormState s;
  ASSERT_EQ(DecodeSettings(BeforeCoreName() + field, s), SettingsStatus::Loaded);
  EXPECT_EQ(s.coreName, expected);
}

TEST(SettingsBytes, AppendedBytesAreIgnoredAndDroppedByTheNextSave) {
  for (const std::string& tail : {Bytes("00"), Bytes("ff ff ff ff"), Pattern(1000)}) {
    MainFormState s = Changed();
    ASSERT_EQ(DecodeSettings(kDefaultFile + tail, s), SettingsStatus::Loaded);
    EXPECT_EQ(Stored(s), Stored(MainFormState()));
    EXPECT_EQ(EncodeSettings(s), kDefaultFile);
  }
}

// Every proper prefix of a file fails with the past-end error and leaves the
// whole record at the built-in defaults, whatever it held before.
void ExpectEveryTruncationFails(const std::string& file) {
  for (std::size_t n = 0; n < file.size(); ++n) {
    MainFormState s = Changed();
    EXPECT_EQ(DecodeSettings(std::string_view(file).substr(0, n), s), SettingsStatus::PastEnd)
        << "length " << n;
    EXPECT_EQ(Stored(s), Stored(MainFormState())) << "length " << n;
    EXPECT_EQ(NotStored(s), NotStored(MainFormState())) << "length " << n;
  }
  MainFormState whole;
  EXPECT_EQ(DecodeSettings(file, whole), SettingsStatus::Loaded);
}

TEST(SettingsBytes, TruncatedDefaultFileFailsAtEveryLength) {
  ExpectEveryTruncationFails(kDefaultFile);
}

TEST(SettingsBytes, TruncatedFileWithEveryPrefixFormFailsAtEveryLength) {
  std::string file = kDefaultFile.substr(0, 44);
  const std::string fields[] = {
      Bytes("ff 05 00") + "12345",
      Bytes("ff ff ff 02 00 00 00") + "ab",
      Bytes("ff ff ff ff ff ff ff 01 00 00 00 00 00 00 00") + "c",
      Bytes("ff fe ff 02") + Utf16Le(u"Ом"),
      Bytes("ff fe ff ff 01 00") + Utf16Le(u"Ж"),
      Bytes("ff fe ff ff ff ff 01 00 00 00") + Utf16Le(u"Й"),
      Bytes("ff fe ff ff ff ff ff ff ff ff 01 00 00 00 00 00 00 00") + Utf16Le(u"Ы"),
  };
  for (const auto& f : fields) file += f;
  for (int i = 7; i < 18; ++i) file += Bytes("01") + "x";
  ExpectEveryTruncationFails(file);
}

TEST(SettingsBytes, OddUtf16BodyRunsPastTheEnd) {
  // Two characters need four bytes; three are there.
  MainFormState s;
  EXPECT_EQ(DecodeSettings(BeforeCoreName() + Bytes("ff fe ff 02 41 00 42"), s),
            SettingsStatus::PastEnd);
  EXPECT_EQ(Stored(s), Stored(MainFormState()));
}

struct HostileCase {
  const char* name;
  std::string field;
  SettingsStatus status;
};

TEST(SettingsBytes, HostileLengthsFailBeforeAnyBigAllocation) {
  const HostileCase cases[] = {
      {"64-bit length just above the limit",
       Bytes("ff ff ff ff ff ff ff 00 00 00 80 00 00 00 00") + "abc", SettingsStatus::UnknownError},
      {"64-bit length all ones", Bytes("ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff"),
       SettingsStatus::UnknownError},
      {"64-bit length of 2^32", Bytes("ff ff ff ff ff ff ff 00 00 00 00 01 00 00 00"),
       SettingsStatus::UnknownError},
      {"UTF-16 64-bit count above the limit",
       Bytes("ff fe ff ff ff ff ff ff ff ff 00 00 00 80 00 00 00 00"), SettingsStatus::UnknownError},
      {"64-bit length at the limit", Bytes("ff ff ff ff ff ff ff ff ff ff 7f 00 00 00 00") + "abc",
       SettingsStatus::PastEnd},
      {"UTF-16 64-bit count at the limit",
       Bytes("ff fe ff ff ff ff ff ff ff ff ff ff ff 7f 00 00 00 00") + "abcd",
       SettingsStatus::PastEnd},
      {"largest 32-bit length", Bytes("ff ff ff fe ff ff ff") + "abc", SettingsStatus::PastEnd},
      {"largest UTF-16 32-bit count", Bytes("ff fe ff ff ff ff fe ff ff ff") + "abcd",
       SettingsStatus::PastEnd},
      {"64-bit length cut short", Bytes("ff ff ff ff ff ff ff 00 00 00 80"),
       SettingsStatus::PastEnd},
  };
  for (const auto& c : cases) {
    MainFormState s = Changed();
    g_largest = 0;
    g_measuring = true;
    SettingsStatus status = DecodeSettings(BeforeCoreName() + c.field, s);
    g_measuring = false;
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_LT(g_largest.load(), 4096u) << c.name;
    EXPECT_EQ(Stored(s), Stored(MainFormState())) << c.name;
  }
}

TEST(SettingsBytes, AnErrorStopsAtItsField) {
  // The unknown error in the first text wins over the missing bytes after it.
  MainFormState s;
  EXPECT_EQ(DecodeSettings(kDefaultFile.substr(0, 44) + Bytes("ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff"), s),
            SettingsStatus::UnknownError);
  // A text cut short before a hostile one gives the past-end error.
  EXPECT_EQ(DecodeSettings(kDefaultFile.substr(0, 44) + Bytes("05 31 32"), s), SettingsStatus::PastEnd);
}

}  // namespace
}  // namespace korvena
