#include "app/result_fields.h"

#include <utility>

#include "base/cp1251.h"

namespace korvena {

const std::array<int, kResultCount> kResultIds = {
    1046, 1102, 1125, 1053, 1055, 1036, 1031, 1033, 1032, 1100, 1029, 1131,
    1034, 1039, 1041, 1087,  // turns
    1035, 1040, 1042, 1089,  // wires
    1037, 1043, 1044, 1091,  // voltage at minimum supply
    1111, 1112, 1113, 1114,  // at nominal
    1050, 1051, 1052, 1093,  // at maximum
};

const std::array<int, kListToolCount> kListToolIds = {1037, 1111, 1050, 1034};

const std::vector<ResultField>& ResultFields() {
  using P = ResultPlace;
  using R = DesignResult;
  static const std::vector<ResultField> kFields = {
      {P::Static, "inductionText", ResInduction, "Индукция, максимальная", "Т", &R::inductionText, nullptr, "%.3f"},
      {P::Static, "coreLossText", ResCoreLoss, "Мощность потерь в магнитопроводе", "Вт", &R::coreLossText, nullptr,
       "%.3f"},
      {P::Static, "overheatText", ResOverheat, "Ожидаемый перегрев магнитопровода", "град.", &R::overheatText,
       nullptr, "class of the specific loss: \"< 25\" .. \"> 55\", \"?  \""},
      {P::Static, "loadPowerText", ResLoadPower, "Потребляемая нагрузкой мощность", "Вт", &R::loadPowerText, nullptr,
       "%.1f"},
      {P::Static, "windowFillText", ResWindowFill, "Коэффициент заполнения окна", "", &R::windowFillText, nullptr,
       "%.3f"},
      {P::Static, "skinDiameterText", ResSkinDiameter, "Диаметр провода по скин-эффекту", "мм",
       &R::skinDiameterText, nullptr, "%.3f"},
      {P::Static, "primaryTurnsText", ResPrimaryTurns, "Число витков первичной обмотки", "", &R::primaryTurnsText,
       nullptr, "\"N + N\" for push-pull, else %.0f"},
      {P::Static, "primaryWireText", ResPrimaryWire, "Диаметр провода первичной обмотки", "", &R::primaryWireText,
       nullptr, "%.2f x %i"},
      // Its unit is a result of its own, the static that follows.
      {P::Static, "inductanceText", ResInductance, "Индуктивность первичной обмотки", "", &R::inductanceText, nullptr,
       "%.3f in mH from 0.1 mH, else %.1f in µH", ResInductanceUnit},
      {P::Static, "inductanceUnitText", ResInductanceUnit, "", "", &R::inductanceUnitText, nullptr,
       "\"мГн\" or \"мкГн\""},
      {P::Static, "magnetisingCurrentText", ResMagnetisingCurrent, "Ток намагничивания первичной обмотки", "А",
       &R::magnetisingCurrentText, nullptr, "%.3f"},
      {P::Static, "supplyCurrentText", ResSupplyCurrent, "Ток потребления", "А", &R::supplyCurrentText, nullptr,
       "%.3f"},

      {P::Column, "outputTurnsText", ResOutputTurns1, "Число витков", "", nullptr, &R::outputTurnsText,
       "\"N + N\" for a centre tap, else %.0f"},
      {P::Column, "outputWireText", ResOutputWire1, "Диаметр мм х число жил", "", nullptr, &R::outputWireText,
       "%.2f x %i"},
      {P::Column, "outputVoltageMinText", ResVoltageMin1, "Напр. мин", "В", nullptr, &R::outputVoltageMinText,
       "%.1f, empty for stabilised outputs"},
      {P::Column, "outputVoltageNomText", ResVoltageNom1, "Напр. ном", "В", nullptr, &R::outputVoltageNomText,
       "%.1f"},
      {P::Column, "outputVoltageMaxText", ResVoltageMax1, "Напр. макс", "В", nullptr, &R::outputVoltageMaxText,
       "%.1f, empty for stabilised outputs"},

      {P::Tooltip, "amplitudeMinList", ToolAmplitudeMin, "Минимальная амплитуда вторичных обмоток", "Вольт",
       nullptr, &R::amplitudeMinText, "%.1f per output"},
      {P::Tooltip, "amplitudeNomList", ToolAmplitudeNom, "Номинальная амплитуда вторичных обмоток", "Вольт",
       nullptr, &R::amplitudeNomText, "%.1f per output"},
      {P::Tooltip, "amplitudeMaxList", ToolAmplitudeMax, "Максимальная амплитуда вторичных обмоток", "Вольт",
       nullptr, &R::amplitudeMaxText, "%.1f per output"},
      {P::Tooltip, "chokeList", ToolChoke, "Индуктивность дросселя", "мкГн", nullptr, &R::chokeText,
       "%.2f per output"},
  };
  return kFields;
}

const ResultField* FindResultField(const std::string& key) {
  for (const ResultField& f : ResultFields())
    if (key == f.key) return &f;
  return nullptr;
}

const std::string& LabelWithUnit(const ResultField& field) {
  // Converted once: every pass builds the four tooltip lists from them.
  static const std::vector<std::string> kLabels = [] {
    std::vector<std::string> labels;
    for (const ResultField& f : ResultFields()) {
      std::string text = Cp1251FromUtf8(f.label);
      if (f.unit[0] != '\0') text += ", " + Cp1251FromUtf8(f.unit);
      labels.push_back(std::move(text));
    }
    return labels;
  }();
  return kLabels[static_cast<std::size_t>(&field - ResultFields().data())];
}

std::string TooltipListText(const ResultField& field, const DesignResult& result) {
  const auto& lines = result.*field.outputs;
  static const char* const kNumbers[kOutputs] = {"\n1. ", "\n2. ", "\n3. ", "\n4. "};
  std::string list = LabelWithUnit(field);
  for (int k = 0; k < kOutputs; ++k) {
    list += kNumbers[k];
    list += lines[static_cast<std::size_t>(k)];
  }
  return list;
}

const std::string& FieldText(const ResultField& field, const DesignResult& result, int output) {
  if (field.text != nullptr) return result.*field.text;
  return (result.*field.outputs)[static_cast<std::size_t>(output)];
}

}  // namespace korvena
