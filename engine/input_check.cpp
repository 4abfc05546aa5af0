#include "engine/input_check.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/text.h"

namespace korvena {
namespace {

constexpr double kMinFrequencyKHz = 1;
constexpr double kMaxFrequencyKHz = 2000;
constexpr double kMaxIr2153FrequencyKHz = 400;
constexpr double kMinSupply = 1;
constexpr double kMaxVoltage = 10000;
constexpr double kMinOutputVoltage = 0.5;
constexpr double kMaxPower = 100000;
constexpr double kMinWire = 0.01;
constexpr double kMaxWire = 10;

// Also false for "not a number".
bool Within(double value, double low, double high) { return value >= low && value <= high; }

std::string OutputNumber(int k) { return std::to_string(k + 1); }

}  // namespace

std::string RefusedInputMessage(const DesignInput& in) {
  if (!Within(in.frequencyKHz, kMinFrequencyKHz, kMaxFrequencyKHz))
    return "Частота преобразования должна быть числом от 1 до 2000 кГц."_cp;
  if (in.controllerKind == Ir2153Like && in.frequencyKHz > kMaxIr2153FrequencyKHz)
    return "Для контроллеров IR2153, SG3525 и им подобных частота преобразования\n"
           "должна быть не больше 400 кГц."_cp;

  static const char* const kSupplyNames[3] = {"Минимальное", "Номинальное", "Максимальное"};
  const double supply[3] = {in.supplyMin, in.supplyNom, in.supplyMax};
  for (int i = 0; i < 3; ++i)
    if (!Within(supply[i], kMinSupply, kMaxVoltage))
      return Cp1251FromUtf8(kSupplyNames[i]) + " напряжение питания должно быть числом от 1 до 10000 В."_cp;

  for (int k = 0; k < kOutputs; ++k) {
    const double v = in.outputVoltage[k];
    if (v != 0 && !Within(v, kMinOutputVoltage, kMaxVoltage))
      return "Номинальное напряжение выхода "_cp + OutputNumber(k) +
             " должно быть числом от 0,5 до 10000 В.\n"
             "Если выход не нужен, оставьте поле пустым или введите 0."_cp;
  }
  for (int k = 0; k < kOutputs; ++k)
    if (!Within(in.outputPower[k], 0, kMaxPower))
      return "Номинальная мощность выхода "_cp + OutputNumber(k) + " должна быть числом от 0 до 100000 Вт."_cp;

  if (!Within(in.primaryWireDiameter, kMinWire, kMaxWire))
    return "Диаметр провода первичной обмотки должен быть числом от 0,01 до 10 мм."_cp;
  for (int k = 0; k < kOutputs; ++k) {
    const double d = in.outputWireDiameter[k];
    if (in.outputVoltage[k] != 0 && d != 0 && !Within(d, kMinWire, kMaxWire))
      return "Диаметр провода вторичной обмотки "_cp + OutputNumber(k) +
             " должен быть числом от 0,01 до 10 мм."_cp;
  }
  return {};
}

const char* BadCoreNumber(const CoreData& core) {
  // The common case first, without the table: the search asks this of every
  // entry it walks. A number that is not a number fails both comparisons.
  auto usable = [](double v) { return v > 0 && v <= std::numeric_limits<double>::max(); };
  if (usable(core.Ae) && usable(core.An) && usable(core.le) && usable(core.Ve) && usable(core.mu)) return nullptr;
  const std::pair<const char*, double> numbers[] = {
      {"Ae", core.Ae}, {"An", core.An}, {"le", core.le}, {"Ve", core.Ve}, {"mu", core.mu}};
  for (const auto& [key, value] : numbers)
    if (!(std::isfinite(value) && value > 0)) return key;
  return nullptr;
}

std::string DamagedCoreMessage(const std::string& coreName, const char* key) {
  return "У сердечника \""_cp + coreName + "\" в базе сердечников значение "_cp + key +
         " не является положительным числом.\n"
         "Исправьте данные этого сердечника в базе или выберите другой сердечник."_cp;
}

std::string NoCoreOfShapeMessage(int listed) {
  if (listed == 0)
    return "В базе сердечников нет ни одного сердечника выбранной формы.\n"
           "Выберите другую форму сердечника или добавьте сердечник в базу."_cp;
  return "В базе сердечников нет ни одного сердечника выбранной формы с правильными данными:\n"
         "у каждого из них одно из значений Ae, An, le, Ve, mu не является положительным числом."_cp;
}

}  // namespace korvena
