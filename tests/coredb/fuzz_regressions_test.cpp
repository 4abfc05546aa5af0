// Faults the catalogue's fuzz target led to, kept as plain tests.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "coredb/catalogue.h"
#include "coredb/coredb_test_support.h"
#include "support/recording_prompt.h"

namespace korvena {
namespace {

using testing::Rec;
using testing::RecordingPrompt;

// A catalogue copied or moved away from another one must find its name lines
// in its own text, whatever becomes of the original afterwards. Short texts
// matter: they live inside the string object itself.
TEST(CatalogueCopies, FindTheirNameLinesAfterTheOriginalHasChanged) {
  const std::string longText = Rec("R 10 N87", "8.00", "19.79", "25.1", "0.201", "2000") +
                               Rec("E 13 N87", "10", "20", "30", "0.4", "1500");
  struct Case {
    const char* what;
    std::string text;
    std::string name;
    std::string Ae;  // what the name reads
  };
  const Case cases[] = {
      {"a whole catalogue", longText, "E 13 N87", "10"},
      {"a text short enough to live inside the string", "[R]Ae=7", "R", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {  // a copy, then the original replaced
      CoreCatalogue original("/nonexistent/BaseCores.txt");
      original.SetText(c.text);
      CoreCatalogue copy = original;
      original.SetText("[" + c.name + "]Ae=other");
      EXPECT_EQ(copy.ReadCoreRecord(c.name).Ae, c.Ae);
      RecordingPrompt prompt;
      copy.SetWriteHook([](int, std::string_view) { return false; });
      EXPECT_EQ(copy.RemoveCoreRecord(c.name, prompt), CoreCatalogue::RemoveResult::NotSaved);
    }
    {  // a copy assigned over another catalogue, then the original gone
      CoreCatalogue copy("/nonexistent/BaseCores.txt");
      copy.SetText("[x]");
      {
        CoreCatalogue original("/nonexistent/BaseCores.txt");
        original.SetText(c.text);
        copy = original;
      }
      EXPECT_EQ(copy.ReadCoreRecord(c.name).Ae, c.Ae);
    }
    {  // moved, then the moved-from object reused and gone
      auto moved = std::make_unique<CoreCatalogue>("/nonexistent/BaseCores.txt");
      {
        CoreCatalogue original("/nonexistent/BaseCores.txt");
        original.SetText(c.text);
        *moved = std::move(original);
        original.SetText("[" + c.name + "]Ae=other");
      }
      EXPECT_EQ(moved->ReadCoreRecord(c.name).Ae, c.Ae);
      CoreCatalogue second(std::move(*moved));
      moved.reset();
      EXPECT_EQ(second.ReadCoreRecord(c.name).Ae, c.Ae);
    }
  }
}

}  // namespace
}  // namespace korvena
