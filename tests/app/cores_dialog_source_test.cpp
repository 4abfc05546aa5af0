#include "app/cores_dialog_source.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coredb/coredb_test_support.h"
#include "engine/design.h"
#include "engine/text.h"
#include "support/recording_prompt.h"

namespace korvena {
namespace {

using testing::Rec;
using testing::RecordingPrompt;
using testing::TempFolder;
using testing::WriteBytes;
using Entries = std::vector<std::string>;

const std::string kRings = Rec("R 9.5/4.8/3.2 N87", "9", "9", "9", "9", "9") +
                           Rec("R 10/6/4 N87", "8.00", "19.79", "25.1", "0.201", "2000") +
                           Rec("R 40/25/11 Россия", "82,5", "343.61", "102.1", "8.423", "2000") +
                           Rec("RM 10 N87", "96.6", "40", "44.6", "4.31", "1900");

TEST(LookUpSavedCore, FindsTheSavedNameByPrefixIgnoringCase) {
  const struct {
    const char* what;
    const char* saved;
    const char* name;
    double Ae;
  } cases[] = {
      {"exact", "R 10/6/4 N87", "R 10/6/4 N87", 8.0},
      {"prefix", "R 40", "R 40/25/11 Россия", 82.5},
      {"case ignored", "r 40/25/11 РОССИЯ", "R 40/25/11 Россия", 82.5},
      // Not found: the remembered entry, the first of the list on first use.
      {"not found", "R 50/30/20 N87", "R 10/6/4 N87", 8.0},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    WriteBytes(dir.Catalogue(), kRings);
    RecordingPrompt prompt;
    CoresDlgModel dialog(prompt, dir.Catalogue());
    SavedCoreLookup found = LookUpSavedCore(dialog, ShapeR, Cp1251FromUtf8(c.saved));
    EXPECT_TRUE(found.applied) << c.what;
    EXPECT_EQ(Utf8FromCp1251(found.core.name), c.name) << c.what;
    EXPECT_EQ(found.core.shape, ShapeR) << c.what;
    EXPECT_DOUBLE_EQ(found.core.Ae, c.Ae) << c.what;
    EXPECT_EQ(found.core.material, CoreCatalogue::DeriveMaterial(found.core.name)) << c.what;
    EXPECT_TRUE(prompt.log.empty()) << c.what;
    EXPECT_TRUE(dialog.controls().coreList.empty()) << "the hidden window is destroyed";
  }
}

TEST(LookUpSavedCore, NothingIsAppliedFromAnEmptyListOrAMissingFile) {
  {
    TempFolder dir;
    WriteBytes(dir.Catalogue(), kRings);
    RecordingPrompt prompt;
    CoresDlgModel dialog(prompt, dir.Catalogue());
    SavedCoreLookup found = LookUpSavedCore(dialog, ShapeE, "E 42");  // no E cores
    EXPECT_FALSE(found.applied);
    EXPECT_EQ(dialog.m_currentIndex, -1);
    EXPECT_TRUE(prompt.log.empty());
  }
  {
    TempFolder dir;
    RecordingPrompt prompt;
    CoresDlgModel dialog(prompt, dir.Catalogue());
    SavedCoreLookup found = LookUpSavedCore(dialog, ShapeR, "R 10");
    EXPECT_FALSE(found.applied);
    EXPECT_EQ(prompt.Texts(), (Entries{MissingCatalogueMessage()}));
  }
}

TEST(CoresDlgCoreSource, ReadsTheEntriesInListOrder) {
  TempFolder dir;
  WriteBytes(dir.Catalogue(), kRings);
  RecordingPrompt prompt;
  CoresDlgModel dialog(prompt, dir.Catalogue());
  CoresDlgCoreSource source(dialog);
  ASSERT_TRUE(source.Open(ShapeR));
  ASSERT_EQ(source.Entries().size(), 3u);
  // Sorted by text: 10 before 40 before 9.5.
  const struct {
    const char* name;
    const char* material;
    double Ae, An, le, Ve, mu;
  } expected[] = {
      {"R 10/6/4 N87", "N87", 8.0, 19.79, 25.1, 0.201, 2000},
      {"R 40/25/11 Россия", "Россия", 82.5, 343.61, 102.1, 8.423, 2000},
      {"R 9.5/4.8/3.2 N87", "N87", 9, 9, 9, 9, 9},
  };
  for (int i = 0; i < 3; ++i) {
    const CoreData& core = source.Entries()[static_cast<std::size_t>(i)];
    EXPECT_EQ(Utf8FromCp1251(core.name), expected[i].name);
    EXPECT_EQ(Utf8FromCp1251(core.material), expected[i].material);
    EXPECT_EQ(core.shape, ShapeR);
    EXPECT_DOUBLE_EQ(core.Ae, expected[i].Ae);
    EXPECT_DOUBLE_EQ(core.An, expected[i].An);
    EXPECT_DOUBLE_EQ(core.le, expected[i].le);
    EXPECT_DOUBLE_EQ(core.Ve, expected[i].Ve);
    EXPECT_DOUBLE_EQ(core.mu, expected[i].mu);
  }
  source.Take(2);
  source.Close();
  EXPECT_TRUE(prompt.log.empty());
  // The dialog remembers the entry taken and opens on it.
  EXPECT_EQ(dialog.m_currentIndex, 2);
  dialog.OpenHidden();
  EXPECT_EQ(dialog.controls().coreSelection, 2);
}

TEST(CoresDlgCoreSource, EveryOpenReloadsTheFile) {
  TempFolder dir;
  WriteBytes(dir.Catalogue(), kRings);
  RecordingPrompt prompt;
  CoresDlgModel dialog(prompt, dir.Catalogue());
  CoresDlgCoreSource source(dialog);
  ASSERT_TRUE(source.Open(ShapeRM));
  EXPECT_EQ(source.Entries().size(), 1u);
  source.Close();
  WriteBytes(dir.Catalogue(), kRings + Rec("PQ 20 N87", "1", "1", "1", "1", "1"));
  ASSERT_TRUE(source.Open(ShapeRM));
  EXPECT_EQ(source.Entries().size(), 2u);
  source.Close();
  ::unlink(dir.Catalogue().c_str());
  EXPECT_FALSE(source.Open(ShapeRM));
  EXPECT_EQ(prompt.Texts(), (Entries{MissingCatalogueMessage()}));
  source.Close();
}

}  // namespace
}  // namespace korvena
