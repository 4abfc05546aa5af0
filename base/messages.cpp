#include "base/messages.h"

#include <array>
#include <cstddef>

#include "base/cp1251.h"

namespace korvena {
namespace {

struct Entry {
  Msg code;
  const char* utf8;
};

// In the order of Msg; the words and their misspellings are the program's own.
constexpr Entry kRussian[] = {
    {Msg::MissingCatalogue, "В папке с программой отсутствует файл базы данных сердечников!"},
    {Msg::OversizedCatalogue,
     "Файл базы данных сердечников больше 16 Мбайт и не может быть прочитан! "
     "Такой размер говорит о том, что файл поврежден или это не файл базы."},
    {Msg::CatalogueWriteFailed,
     "Не удалось записать файл базы данных сердечников! Файл остался прежним, "
     "последнее изменение в нем не сохранено."},
    {Msg::ReadOnlyCatalogue,
     "Файл базы данных сердечников открыт только для чтения! Добавлять и удалять "
     "сердечники нельзя, файл остался прежним."},
    {Msg::CatalogueBusy,
     "Файл базы данных сердечников занят другой копией программы! Файл остался прежним, "
     "последнее изменение в нем не сохранено. Попробуйте еще раз."},
    {Msg::CoreAlreadyGone,
     "Этого сердечника в файле базы данных уже нет: файл был изменен после того, "
     "как открылось окно. Список сердечников обновлен по файлу."},
    {Msg::NotARecord,
     "В базе нет отдельной записи с названием этого сердечника: оно входит в "
     "запись другого сердечника. Ничего не удалено."},
    {Msg::AddMaterialQuestion,
     " А не забыли ли Вы перед добавлением выбрать материал?\nЕсли забыли, нажмите \"Отмена\""},
    {Msg::MissingMu, " Вы забыли перед добавлением ввести магнитную проницаемость"},
    {Msg::MissingName, " Вы забыли перед добавлением ввести название сердечника"},
    {Msg::MissingDimensions, " Вы забыли перед добавлением ввести все размеры"},
    {Msg::DeleteCoreQuestion, "Вы уверены в удалении этого сердечника из базы?"},
    {Msg::SettingsPastEnd, "An attempt was made to access an unnamed file past its end."},
    {Msg::SettingsUnknownError, "An unknown error occurred while accessing an unnamed file."},
    {Msg::SettingsSaveFailed,
     "Не удалось сохранить настройки в файл Korvena.ini: "
     "при следующем запуске введённые данные не будут восстановлены."},
    {Msg::BiggerCore,
     "  Для заданной потребляемой мощности требуется сердечник больших\n"
     "размеров выбранной формы, чем те, что имеются в базе сердечников."},
    {Msg::Overheat, "Ожидаемый перегрев сердечника более 50 градусов.\nСнизте частоту!"},
    {Msg::Overload, "Потребляемая мощность больше габаритной мощности.\nПроверьте размещаемость обмоток."},
    {Msg::WindowFillHead, "Заполнение окна сердечника слишком велико.\n\n"},
    {Msg::PrimaryWireNotOptimal, "Диаметр провода первичной обмотки не оптимален.\n\n"},
    {Msg::OutputWire1NotOptimal, "Диаметр провода вторичной обмотки 1 не оптимален.\n"},
    {Msg::OutputWire2NotOptimal, "Диаметр провода вторичной обмотки 2 не оптимален.\n"},
    {Msg::OutputWire3NotOptimal, "Диаметр провода вторичной обмотки 3 не оптимален.\n"},
    {Msg::OutputWire4NotOptimal, "Диаметр провода вторичной обмотки 4 не оптимален.\n"},
    {Msg::WindowFillTail, "\nПод указанный диаметр провода вручную подберите сердечник большего размера."},
};
constexpr std::size_t kCount = sizeof kRussian / sizeof kRussian[0];

constexpr bool InCodeOrder() {
  for (std::size_t i = 0; i < kCount; ++i)
    if (static_cast<std::size_t>(kRussian[i].code) != i) return false;
  return true;
}
static_assert(InCodeOrder() && kCount == static_cast<std::size_t>(Msg::WindowFillTail) + 1,
              "the table lists every message once, in the order of Msg");

}  // namespace

const std::string& MessageText(Msg code) {
  static const std::array<std::string, kCount> texts = [] {
    std::array<std::string, kCount> t;
    for (std::size_t i = 0; i < kCount; ++i) t[i] = Cp1251FromUtf8(kRussian[i].utf8);
    return t;
  }();
  return texts[static_cast<std::size_t>(code)];
}

}  // namespace korvena
