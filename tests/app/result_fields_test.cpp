// The table of result fields: every static, column and tooltip of the window
// has exactly one row, and the labels the front ends print come from it.
#include "app/result_fields.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/cp1251.h"

namespace korvena {
namespace {

TEST(ResultFields, EveryStaticColumnAndTooltipHasOneRow) {
  std::multiset<int> statics;
  std::multiset<int> tooltips;
  std::set<std::string> keys;
  for (const ResultField& f : ResultFields()) {
    SCOPED_TRACE(f.key);
    EXPECT_TRUE(keys.insert(f.key).second) << "a key used twice";
    switch (f.place) {
      case ResultPlace::Static:
        EXPECT_NE(f.text, nullptr);
        statics.insert(f.slot);
        break;
      case ResultPlace::Column:
        EXPECT_NE(f.outputs, nullptr);
        for (int k = 0; k < kOutputs; ++k) statics.insert(f.slot + k);
        break;
      case ResultPlace::Tooltip:
        EXPECT_NE(f.outputs, nullptr);
        tooltips.insert(f.slot);
        break;
    }
  }
  for (int slot = 0; slot < kResultCount; ++slot) EXPECT_EQ(statics.count(slot), 1u) << "static " << slot;
  EXPECT_EQ(statics.size(), static_cast<std::size_t>(kResultCount));
  for (int tool = 0; tool < kListToolCount; ++tool) EXPECT_EQ(tooltips.count(tool), 1u) << "tooltip " << tool;
}

TEST(ResultFields, LabelsAsTheWindowAndTheReportShowThem) {
  struct Case {
    const char* key;
    const char* labelWithUnit;
  };
  const Case cases[] = {
      {"inductionText", "Индукция, максимальная, Т"},
      {"overheatText", "Ожидаемый перегрев магнитопровода, град."},
      {"windowFillText", "Коэффициент заполнения окна"},  // no unit
      {"inductanceText", "Индуктивность первичной обмотки"},  // its unit is a static of its own
      {"outputVoltageMinText", "Напр. мин, В"},
      {"outputWireText", "Диаметр мм х число жил"},
      {"amplitudeMinList", "Минимальная амплитуда вторичных обмоток, Вольт"},
      {"chokeList", "Индуктивность дросселя, мкГн"},
  };
  for (const Case& c : cases) {
    const ResultField* field = FindResultField(c.key);
    ASSERT_NE(field, nullptr) << c.key;
    EXPECT_EQ(Utf8FromCp1251(LabelWithUnit(*field)), c.labelWithUnit);
  }
  EXPECT_EQ(FindResultField("noSuchField"), nullptr);
  EXPECT_EQ(FindResultField("inductanceText")->unitSlot, ResInductanceUnit);
}

TEST(ResultFields, ATooltipListIsItsHeaderAndOneLinePerOutput) {
  DesignResult r;
  r.chokeText = {"32.80", "", "1.00", ""};
  EXPECT_EQ(TooltipListText(*FindResultField("chokeList"), r),
            Cp1251FromUtf8("Индуктивность дросселя, мкГн\n1. 32.80\n2. \n3. 1.00\n4. "));
}

}  // namespace
}  // namespace korvena
