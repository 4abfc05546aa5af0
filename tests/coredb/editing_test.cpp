/*
 * Checks how a new core record goes from a typed request to the catalogue file: the building of
 * its name, the bytes of its text, then the whole add with its prompts and checks. The request
 * builders fill one way of adding at a time, and OnAddCore takes the request, a catalogue and a
 * prompt that records what was asked or shown. Results are compared in the returned status, the
 * prompt log, the catalogue's text in memory and the bytes on disk. Where a test starts with
 * stored records, the file must be written and loaded before OnAddCore runs.
 */
#include "coredb/editing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coredb/coredb_test_support.h"
#include "engine/design.h"
#include "engine/text.h"
#include "support/recording_prompt.h"

namespace korvena {
namespace {

using testing::ReadBytes;
using testing::Rec;
using testing::RecordingPrompt;
using testing::TempFolder;
using testing::Utf8;
using testing::WriteBytes;
using Entries = std::vector<std::string>;

// The material suffix goes on the end first, then the shape letters go in front unless the name
// already contains them somewhere. The letters compared are Latin ones: the Cyrillic capital that
// starts "Россия" is a different byte in Windows-1251, so it does not count as an R.
TEST(BuildCoreName, SuffixThenPrefixByLettersAnywhere) {
  const struct {
    // A plain int, so that -1 can stand for no selection.
    int shape;
    const char* typed;
    const char* material;
    const char* name;
  } cases[] = {
      {ShapeE, "42/21/15", "N87", "E 42/21/15 N87"},
      {ShapeE, "E 42/21/15", "N87", "E 42/21/15 N87"},  // no second prefix
      {ShapeE, "E42", "", "E42"},
      {ShapeR, "Ring 10", "N87", "Ring 10 N87"},        // contains R: no prefix
      {ShapeE, "E 20 N87", "N87", "E 20 N87 N87"},      // the suffix is not tested
      {ShapeRM, "10", "N87", "10 N87"},                 // RM has no prefix
      {ShapeR, "10", "", "R 10"},                       // no material, no suffix
      {ShapeEI, "30", "N27", "EI 30 N27"},
      {ShapeEI, "E 30", "N27", "EI E 30 N27"},          // E alone is not EI
      {ShapeER, "28", "Россия", "ER 28 Россия"},
      {ShapeETD, "ER 29", "N87", "ETD ER 29 N87"},
      {ShapeR, "r 10", "N87", "R r 10 N87"},            // case-sensitive
      {ShapeR, "10", "xN27y", "R 10 N27"},              // material by substring
      {ShapeR, "10", "N87 N27", "R 10 N27"},            // N27 is tested first
      {ShapeR, "10", "n87", "R 10"},
      {-1, "10", "N87", "10 N87"},                      // no shape chosen
  };
  // Inputs go in as Windows-1251 and the result is turned back to UTF-8, so the table can hold
  // Cyrillic text and a failure prints legibly.
  for (const auto& c : cases)
    EXPECT_EQ(Utf8FromCp1251(BuildCoreName(c.shape, Cp1251FromUtf8(c.typed), Cp1251FromUtf8(c.material))),
              c.name)
        << c.typed << " / " << c.material;
}

TEST(FormatCoreRecord, TheRecordBytes) {
  // Lines end in CR LF and an empty line closes the record, so records can be joined end to end
  // without a separator.
  EXPECT_EQ(FormatCoreRecord("R 40.0/25.0/11.0 N87", "82.50", "343.61", "102.1", "8.423", "2000"),
            "[R 40.0/25.0/11.0 N87]\r\nAe = 82.50\r\nAn = 343.61\r\nle = 102.1\r\nVe = 8.423\r\n"
            "mu = 2000\r\n\r\n");
  // Values are copied as given: an empty one leaves the blank after the equals sign, a single
  // blank makes two, and neither a decimal comma nor a non-number is altered.
  EXPECT_EQ(FormatCoreRecord("RM 5", "", "0,63", " ", "", "x"),
            "[RM 5]\r\nAe = \r\nAn = 0,63\r\nle =  \r\nVe = \r\nmu = x\r\n\r\n");
}

// The dimensions stand in the order A, B, C, D, H, h, I; a shorter initializer leaves the rest as
// empty strings, which count as missing where the shape needs them. Of the data fields just mu is
// set, because the other four are computed from the dimensions.
AddCoreRequest ByDimensions(int shape, const char* name, const char* material,
                            std::array<std::string, 7> dims, const char* mu) {
  AddCoreRequest r;
  r.mode = AddMode::ByDimensions;
  r.shape = shape;
  r.typedName = Cp1251FromUtf8(name);
  r.material = Cp1251FromUtf8(material);
  r.dimensions = dims;
  r.data[Datamu] = mu;
  return r;
}

// The values stand in the order Ae, An, le, Ve, mu and are stored without conversion, so cases
// here should keep them to ASCII.
AddCoreRequest ByData(int shape, const char* name, const char* material,
                      std::array<std::string, 5> data) {
  AddCoreRequest r;
  r.mode = AddMode::ByData;
  r.shape = shape;
  r.typedName = Cp1251FromUtf8(name);
  r.material = Cp1251FromUtf8(material);
  r.data = data;
  return r;
}

using Kind = RecordingPrompt::Kind;
// One prompt event cut down to its kind and text. The equality operator lets whole vectors of
// events be compared, so a missing, extra or reordered message fails the test.
struct Shown {
  Kind kind;
  std::string text;
  bool operator==(const Shown& o) const { return kind == o.kind && text == o.text; }
};

struct AddCase {
  const char* what;
  AddCoreRequest request;
  // Replies queued for the material question. With an empty list the add goes on past the
  // question, so just the cancelling case needs an entry.
  std::vector<bool> answers;
  AddCoreStatus status;
  std::vector<Shown> shown;
  std::string record;  // UTF-8; empty when nothing is added
};

// The checks run in a fixed order: mode, material question, mu, name, then dimensions or data
// values. The first failure ends the add with one message, so a request with two faults shows
// which check comes first: with both mu and name empty, the mu message appears.
TEST(OnAddCore, ValidationOrderMessagesAndRecords) {
  const Shown ask{Kind::kAsk, AddMaterialQuestion()};
  const Shown noMu{Kind::kMessage, MissingMuMessage()};
  const Shown noName{Kind::kMessage, MissingNameMessage()};
  const Shown noDims{Kind::kMessage, MissingDimensionsMessage()};
  const std::array<std::string, 7> ring = {"40", "25", "11", "", "", "", ""};
  const std::array<std::string, 7> e42 = {"42", "29,5", "15", "12", "21", "14,8", ""};

  // Complete and valid apart from the mode, so nothing but the mode can be what stops it.
  AddCoreRequest none = ByData(ShapeR, "10", "N87", {"1", "2", "3", "4", "5"});
  none.mode = AddMode::None;

  // The ring case can be traced by hand with A = 40, B = 25, C = 11: Ae is (40 - 25) / 2 * 11 =
  // 82.50, le is pi * (40 + 25) / 2 = 102.1, and Ve is their product over 1000, 8.423. For the E
  // case Ae is C times D, 15 * 12 = 180.00, which holds only if the decimal commas elsewhere in
  // the list do not disturb the parsing.
  const AddCase cases[] = {
      {"neither mode: nothing at all", none, {}, AddCoreStatus::NotAdding, {}, ""},
      {"material question cancelled", ByData(ShapeR, "10", "N87", {"1", "2", "3", "4", "5"}),
       {false}, AddCoreStatus::Cancelled, {ask}, ""},
      {"mu checked before the name", ByData(ShapeR, "", "N87", {"1", "2", "3", "4", ""}), {},
       AddCoreStatus::MissingMu, {ask, noMu}, ""},
      {"no name", ByData(ShapeR, "", "N87", {"1", "2", "3", "4", "5"}), {},
       AddCoreStatus::MissingName, {ask, noName}, ""},
      {"by dimensions, A missing", ByDimensions(ShapeR, "40", "N87", {"", "25", "11"}, "2000"), {},
       AddCoreStatus::MissingDimensions, {ask, noDims}, ""},
      {"by dimensions, C missing", ByDimensions(ShapeE, "42", "N87", {"42", "29", ""}, "2000"), {},
       AddCoreStatus::MissingDimensions, {ask, noDims}, ""},
      {"E needs H", ByDimensions(ShapeE, "42", "N87", {"42", "29.5", "15", "12", "", "14.8"}, "1"),
       {}, AddCoreStatus::MissingDimensions, {ask, noDims}, ""},
      {"E needs D", ByDimensions(ShapeE, "42", "N87", {"42", "29.5", "15", "", "21", "14.8"}, "1"),
       {}, AddCoreStatus::MissingDimensions, {ask, noDims}, ""},
      {"EI needs I", ByDimensions(ShapeEI, "42", "N87", e42, "1"), {},
       AddCoreStatus::MissingDimensions, {ask, noDims}, ""},
      {"ETD needs h", ByDimensions(ShapeETD, "29", "N87", {"1", "1", "1", "1", "1", "", ""}, "1"),
       {}, AddCoreStatus::MissingDimensions, {ask, noDims}, ""},
      {"ring by dimensions", ByDimensions(ShapeR, "40.0/25.0/11.0", "Россия", ring, "2000"), {},
       AddCoreStatus::Added, {ask},
       "[R 40.0/25.0/11.0 Россия]\r\nAe = 82.50\r\nAn = 343.61\r\nle = 102.1\r\nVe = 8.423\r\n"
       "mu = 2000\r\n\r\n"},
      {"E by dimensions with commas", ByDimensions(ShapeE, "42/21/15", "N87", e42, "1800"), {},
       AddCoreStatus::Added, {ask},
       "[E 42/21/15 N87]\r\nAe = 180.00\r\nAn = 207.20\r\nle = 95.2\r\nVe = 18.690\r\n"
       "mu = 1800\r\n\r\n"},
      {"a blank counts as filled and reads 0",
       ByDimensions(ShapeR, "x", "", {" ", "25", "11"}, " "), {}, AddCoreStatus::Added, {ask},
       "[R x]\r\nAe = -137.50\r\nAn = 343.61\r\nle = 39.3\r\nVe = -5.400\r\nmu =  \r\n\r\n"},
      {"by data: texts as typed",
       ByData(ShapeRM, "PQ 20/16", "N87", {"62", "0,63", "37.6", "2,31", "2100"}), {},
       AddCoreStatus::Added, {ask},
       "[PQ 20/16 N87]\r\nAe = 62\r\nAn = 0,63\r\nle = 37.6\r\nVe = 2,31\r\nmu = 2100\r\n\r\n"},
      // A value that reads back as no positive number would make a core no
      // design can use: refused, naming the field, after the name check.
      {"by data: empty Ae", ByData(ShapeRM, "PQ 20/16", "N87", {"", "0,63", "37.6", "2,31", "2100"}), {},
       AddCoreStatus::BadData, {ask, {Kind::kMessage, BadDataMessage(DataAe)}}, ""},
      {"by data: blank An", ByData(ShapeR, "10", "N87", {"1", " ", "3", "4", "5"}), {},
       AddCoreStatus::BadData, {ask, {Kind::kMessage, BadDataMessage(DataAn)}}, ""},
      {"by data: zero le", ByData(ShapeR, "10", "N87", {"1", "2", "0,0", "4", "5"}), {},
       AddCoreStatus::BadData, {ask, {Kind::kMessage, BadDataMessage(Datale)}}, ""},
      {"by data: negative Ve", ByData(ShapeR, "10", "N87", {"1", "2", "3", "-4", "5"}), {},
       AddCoreStatus::BadData, {ask, {Kind::kMessage, BadDataMessage(DataVe)}}, ""},
      {"by data: mu nan", ByData(ShapeR, "10", "N87", {"1", "2", "3", "4", "nan"}), {},
       AddCoreStatus::BadData, {ask, {Kind::kMessage, BadDataMessage(Datamu)}}, ""},
      {"by data: Ae inf", ByData(ShapeR, "10", "N87", {"inf", "2", "3", "4", "5"}), {},
       AddCoreStatus::BadData, {ask, {Kind::kMessage, BadDataMessage(DataAe)}}, ""},
      {"by data: Ae beyond a double", ByData(ShapeR, "10", "N87", {"1e400", "2", "3", "4", "5"}), {},
       AddCoreStatus::BadData, {ask, {Kind::kMessage, BadDataMessage(DataAe)}}, ""},
      // What the catalogue reads back: the first word, blanks in front skipped.
      {"by data: the value read back is a number", ByData(ShapeR, "10", "", {" 1", "2 mm", "3", "4", "5"}),
       {}, AddCoreStatus::Added, {ask}, "[R 10]\r\nAe =  1\r\nAn = 2 mm\r\nle = 3\r\nVe = 4\r\nmu = 5\r\n\r\n"},
      {"by data: a number behind a blank is not read back", ByData(ShapeR, "10", "", {"1", "2", "3", "4", "x 5"}),
       {}, AddCoreStatus::BadData, {ask, {Kind::kMessage, BadDataMessage(Datamu)}}, ""},
      {"by data gets the prefix", ByData(ShapeETD, "29", "", {"1", "2", "3", "4", "5"}), {},
       AddCoreStatus::Added, {ask}, "[ETD 29]\r\nAe = 1\r\nAn = 2\r\nle = 3\r\nVe = 4\r\nmu = 5\r\n\r\n"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    // A record already in the file shows that an add appends after it and that a refused add
    // leaves it untouched.
    const std::string old = Rec("R 1", "1", "1", "1", "1", "1");
    WriteBytes(dir.Catalogue(), old);
    CoreCatalogue cat(dir.Catalogue());
    RecordingPrompt prompt;
    ASSERT_TRUE(cat.LoadCatalogue(prompt));
    // Set after loading, so the queued replies are there for OnAddCore.
    prompt.answers.assign(c.answers.begin(), c.answers.end());
    // A copy, because OnAddCore may rewrite the fields of the request it is given and the table is
    // const.
    AddCoreRequest request = c.request;
    AddCoreResult result = OnAddCore(request, cat, prompt);

    EXPECT_EQ(result.status, c.status) << c.what;
    std::vector<Shown> shown;
    for (const auto& e : prompt.log) shown.push_back({e.kind, e.text});
    EXPECT_EQ(shown, c.shown) << c.what;
    // For a refused add the record is empty, so the same expression demands an unchanged
    // catalogue, both in memory and on disk.
    const std::string expected = old + Cp1251FromUtf8(c.record);
    EXPECT_EQ(cat.Text(), expected) << c.what;
    EXPECT_EQ(ReadBytes(dir.Catalogue()), expected) << c.what;
    EXPECT_EQ(Utf8FromCp1251(result.record), c.record) << c.what;
    EXPECT_EQ(result.saved, c.status == AddCoreStatus::Added) << c.what;
  }
}

// Adding by dimensions also changes the caller's request: decimal commas in the dimensions become
// points, and the computed values replace the first four data texts.
TEST(OnAddCore, ByDimensionsRewritesTheFieldTexts) {
  CoreCatalogue cat("/nonexistent/BaseCores.txt");
  RecordingPrompt prompt;
  // Ae can be checked from D = 9,9 as a round centre leg: pi * 9.9 * 9.9 / 4 = 76.98.
  AddCoreRequest r = ByDimensions(ShapeER, "28", "N87",
                                  {"28,55", "21,75", "11,4", "9,9", "14", "9,75", "1,5"}, "1,9e3");
  cat.SetWriteHook([](int, std::string_view) { return true; });
  OnAddCore(r, cat, prompt);
  EXPECT_EQ(r.dimensions, (std::array<std::string, 7>{"28.55", "21.75", "11.4", "9.9", "14", "9.75",
                                                        "1.5"}));
  // mu is an input and not a result, so its text keeps the comma.
  EXPECT_EQ(r.data, (std::array<std::string, 5>{"76.98", "92.43", "63.5", "5.779", "1,9e3"}));
}

// The result carries the name as it stood when the add stopped. A failed mu check comes before the
// name is taken; an empty name is taken but gets no suffix; failing dimensions leave "10 N87",
// since the suffix is added before that check and the prefix after it.
TEST(OnAddCore, TheNameAsFarAsItWasBuilt) {
  const struct {
    const char* what;
    AddCoreRequest request;
    // Tells an empty name that was read from one that was not reached, as the name text is empty
    // in both cases.
    bool nameTaken;
    const char* name;
  } cases[] = {
      {"before the name check", ByData(ShapeR, "10", "N87", {"1", "1", "1", "1", ""}), false, ""},
      {"empty name", ByData(ShapeR, "", "N87", {"1", "1", "1", "1", "1"}), true, ""},
      {"suffix added, then the dimensions fail",
       ByDimensions(ShapeR, "10", "N87", {"", "", ""}, "1"), true, "10 N87"},
      {"whole name", ByData(ShapeR, "10", "N87", {"1", "1", "1", "1", "1"}), true, "R 10 N87"},
  };
  for (const auto& c : cases) {
    CoreCatalogue cat("/nonexistent/BaseCores.txt");
    cat.SetWriteHook([](int, std::string_view) { return true; });
    RecordingPrompt prompt;
    AddCoreRequest r = c.request;
    AddCoreResult result = OnAddCore(r, cat, prompt);
    EXPECT_EQ(result.nameTaken, c.nameTaken) << c.what;
    EXPECT_EQ(result.name, c.name) << c.what;
  }
}

// The lists sort by the stored name, not by the shape chosen in the request. "Ring 10" is added as
// an R core but gets no prefix, because it already contains an R, and so it turns up under RM.
TEST(OnAddCore, TheStoredNameDecidesWhichListsShowIt) {
  const struct {
    AddCoreRequest request;
    Entries R, RM, E;
  } cases[] = {
      {ByData(ShapeR, "Ring 10", "N87", {"1", "1", "1", "1", "1"}), {}, {"Ring 10 N87"}, {}},
      {ByData(ShapeE, "E42", "", {"1", "1", "1", "1", "1"}), {}, {}, {"E42"}},
      {ByData(ShapeRM, "10", "N87", {"1", "1", "1", "1", "1"}), {}, {"10 N87"}, {}},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    // No file exists yet in the new folder and nothing is loaded, so this also covers the first
    // add to an empty catalogue.
    CoreCatalogue cat(dir.Catalogue());
    RecordingPrompt prompt;
    AddCoreRequest r = c.request;
    // Must pass before the lists are looked at, since they would say nothing about a record that
    // was not added.
    ASSERT_EQ(OnAddCore(r, cat, prompt).status, AddCoreStatus::Added);
    EXPECT_EQ(cat.ListCoreNames(ShapeR), c.R) << r.typedName;
    EXPECT_EQ(cat.ListCoreNames(ShapeRM), c.RM) << r.typedName;
    EXPECT_EQ(cat.ListCoreNames(ShapeE), c.E) << r.typedName;
  }
}

// Names are not unique keys. Adding a name again leaves two entries in the list and both records
// in the file, while reading by name still gives the first record's values, here Ae 8.00 and not
// 9.
TEST(OnAddCore, AnExistingNameIsAppendedAgainAndTheFirstRecordWins) {
  TempFolder dir;
  const std::string first = Rec("R 10 N87", "8.00", "19.79", "25.1", "0.201", "2000");
  WriteBytes(dir.Catalogue(), first);
  CoreCatalogue cat(dir.Catalogue());
  RecordingPrompt prompt;
  ASSERT_TRUE(cat.LoadCatalogue(prompt));
  AddCoreRequest r = ByData(ShapeR, "10", "N87", {"9", "9", "9", "9", "9"});
  ASSERT_EQ(OnAddCore(r, cat, prompt).status, AddCoreStatus::Added);
  EXPECT_EQ(cat.ListCoreNames(ShapeR), (Entries{"R 10 N87", "R 10 N87"}));
  EXPECT_EQ(cat.ReadCoreRecord("R 10 N87").Ae, "8.00");
  EXPECT_EQ(ReadBytes(dir.Catalogue()), first + Rec("R 10 N87", "9", "9", "9", "9", "9"));
}

// The catalogue keeps showing what the file holds: a record that was not
// written is not in memory either.
TEST(OnAddCore, AFailedWriteAddsTheRecordNowhere) {
  TempFolder dir;
  const std::string old = Rec("R 1", "1", "1", "1", "1", "1");
  WriteBytes(dir.Catalogue(), old);
  CoreCatalogue cat(dir.Catalogue());
  RecordingPrompt prompt;
  ASSERT_TRUE(cat.LoadCatalogue(prompt));
  // Makes the write report failure without touching file permissions; set after loading so that
  // the old record is already in memory.
  cat.SetWriteHook([](int, std::string_view) { return false; });
  AddCoreRequest r = ByData(ShapeR, "2", "", {"2", "2", "2", "2", "2"});
  AddCoreResult result = OnAddCore(r, cat, prompt);
  EXPECT_EQ(result.status, AddCoreStatus::NotSaved);
  EXPECT_FALSE(result.saved);
  // The record text is still returned when the write fails, so the caller has what was not stored.
  EXPECT_EQ(Utf8FromCp1251(result.record), "[R 2]\r\nAe = 2\r\nAn = 2\r\nle = 2\r\nVe = 2\r\nmu = 2\r\n\r\n");
  EXPECT_EQ(ReadBytes(dir.Catalogue()), old);
  EXPECT_EQ(cat.Text(), old);
  EXPECT_EQ(cat.ListCoreNames(ShapeR), (Entries{"R 1"}));
  // The request passed all its checks, so the failure message is the only thing shown after the
  // material question.
  EXPECT_EQ(prompt.Texts(), (Entries{AddMaterialQuestion(), CatalogueWriteFailedMessage()}));
}

}  // namespace
}  // namespace korvena
