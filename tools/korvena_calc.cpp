// korvena-calc: the main window's start-up and one "Рассчитать!" without a
// window. It drives the same windowless model the window uses, so what it
// prints is what the window would show, and it can list the catalogue's cores
// of one shape.
//
// Inside, texts are Windows-1251 as everywhere in Korvena; the command line,
// the report and the JSON are UTF-8.
#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coredb/catalogue.h"
#include "engine/text.h"
#include "settings/settings.h"
#include "ui/model/main_window_model.h"
#include "ui/qt_text.h"
#include "version.h"

namespace korvena {
namespace {

enum ExitStatus : int {
  kExitDone = 0,             // the run reached its end, warnings included
  kExitUsage = 2,            // bad command line or a -C folder that cannot be entered
  kExitDamagedSettings = 3,  // "Korvena.ini" is damaged
  kExitNoCatalogue = 4,      // --list could not load "BaseCores.txt"
  kExitSaveFailed = 5,       // --save could not write "Korvena.ini"
};

constexpr const char kUsage[] =
    "Usage: korvena-calc [-C DIR] [--set NAME=VALUE]... [--json] [--save]\n"
    "       korvena-calc [-C DIR] --list SHAPE [--json]\n"
    "\n"
    "Starts like the Korvena window (Korvena.ini, then the saved core from\n"
    "BaseCores.txt when automatic selection is off), applies the --set changes\n"
    "in order and calculates once, as \"Рассчитать!\" does.\n"
    "\n"
    "  -C DIR            work in DIR, where Korvena.ini and BaseCores.txt are\n"
    "  --set NAME=VALUE  change one input before the calculation (repeatable)\n"
    "  --json            print one JSON object (with --list: a JSON array)\n"
    "  --save            write Korvena.ini after the calculation, as Exit does\n"
    "  --list SHAPE      list the catalogue's cores of a shape, no calculation:\n"
    "                    0..5 or E (also Cyrillic), EI, ER, ETD, R, RM\n"
    "  -h, --help        show this text\n"
    "  --version         show the version of Korvena\n"
    "\n"
    "Whole numbers: autoCoreSelection coreShape topology controllerKind supplyKind\n"
    "  stabilization forcedCooling rectifierScheme1..rectifierScheme4\n"
    "Texts, as typed: frequency supplyMin supplyNom supplyMax outputVoltage1..4\n"
    "  outputPower1..4 primaryWire outputWire1..4 coreName\n"
    "\n"
    "Exit status: 0 done (warnings included), 2 usage error, 3 damaged Korvena.ini,\n"
    "4 --list without a catalogue, 5 --save could not write Korvena.ini.\n";

// The inputs --set may change: a whole-number selection or a text of the record.
struct SettableField {
  const char* name;
  int* (*number)(MainFormState&);
  std::string* (*text)(MainFormState&);
};

const SettableField kSettableFields[] = {
    {"autoCoreSelection", [](MainFormState& s) { return &s.autoCoreSelection; }, nullptr},
    {"coreShape", [](MainFormState& s) { return &s.coreShape; }, nullptr},
    {"topology", [](MainFormState& s) { return &s.topology; }, nullptr},
    {"controllerKind", [](MainFormState& s) { return &s.controllerKind; }, nullptr},
    {"supplyKind", [](MainFormState& s) { return &s.supplyKind; }, nullptr},
    {"stabilization", [](MainFormState& s) { return &s.stabilization; }, nullptr},
    {"forcedCooling", [](MainFormState& s) { return &s.forcedCooling; }, nullptr},
    {"rectifierScheme1", [](MainFormState& s) { return &s.rectifierScheme[0]; }, nullptr},
    {"rectifierScheme2", [](MainFormState& s) { return &s.rectifierScheme[1]; }, nullptr},
    {"rectifierScheme3", [](MainFormState& s) { return &s.rectifierScheme[2]; }, nullptr},
    {"rectifierScheme4", [](MainFormState& s) { return &s.rectifierScheme[3]; }, nullptr},
    {"frequency", nullptr, [](MainFormState& s) { return &s.frequencyText; }},
    {"supplyMin", nullptr, [](MainFormState& s) { return &s.supplyText[0]; }},
    {"supplyNom", nullptr, [](MainFormState& s) { return &s.supplyText[1]; }},
    {"supplyMax", nullptr, [](MainFormState& s) { return &s.supplyText[2]; }},
    {"outputVoltage1", nullptr, [](MainFormState& s) { return &s.outputVoltageText[0]; }},
    {"outputVoltage2", nullptr, [](MainFormState& s) { return &s.outputVoltageText[1]; }},
    {"outputVoltage3", nullptr, [](MainFormState& s) { return &s.outputVoltageText[2]; }},
    {"outputVoltage4", nullptr, [](MainFormState& s) { return &s.outputVoltageText[3]; }},
    {"outputPower1", nullptr, [](MainFormState& s) { return &s.outputPowerText[0]; }},
    {"outputPower2", nullptr, [](MainFormState& s) { return &s.outputPowerText[1]; }},
    {"outputPower3", nullptr, [](MainFormState& s) { return &s.outputPowerText[2]; }},
    {"outputPower4", nullptr, [](MainFormState& s) { return &s.outputPowerText[3]; }},
    {"primaryWire", nullptr, [](MainFormState& s) { return &s.wireDiameterText[0]; }},
    {"outputWire1", nullptr, [](MainFormState& s) { return &s.wireDiameterText[1]; }},
    {"outputWire2", nullptr, [](MainFormState& s) { return &s.wireDiameterText[2]; }},
    {"outputWire3", nullptr, [](MainFormState& s) { return &s.wireDiameterText[3]; }},
    {"outputWire4", nullptr, [](MainFormState& s) { return &s.wireDiameterText[4]; }},
    {"coreName", nullptr, [](MainFormState& s) { return &s.coreName; }},
};

struct Override {
  const SettableField* field = nullptr;
  int number = 0;
  std::string text;  // Windows-1251
};

struct Options {
  std::optional<std::string> dir;
  std::vector<Override> overrides;
  std::optional<int> listShape;
  bool json = false;
  bool save = false;
  bool help = false;
  bool version = false;
};

// Every box the window would show: written to standard error at once, in
// order, and kept for the JSON report.
class StderrPrompt : public UserPrompt {
 public:
  void Message(const std::string& text) override { Record(text); }
  // Nobody can answer here; Cancel is the answer that changes nothing.
  bool Ask(const std::string& text) override {
    Record(text);
    return false;
  }
  void Error(const std::string& text) override { Record(text); }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  void Record(const std::string& text) {
    texts_.push_back(text);
    const std::string line = Utf8FromCp1251(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  std::vector<std::string> texts_;
};

// A decimal int: optional minus, digits, nothing else, within int's range.
std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// 0..5, or the shape's name as the shape buttons show it (either E).
std::optional<int> ParseShape(const QString& text) {
  const QString upper = text.toUpper();
  static const char* const kNames[] = {"E", "EI", "ER", "ETD", "R", "RM"};
  for (int shape = 0; shape < 6; ++shape) {
    if (upper == QString::number(shape) || upper == QLatin1String(kNames[shape])) return shape;
  }
  if (upper == QStringLiteral("Е")) return ShapeE;  // the Cyrillic letter of the window's button
  return std::nullopt;
}

std::optional<Override> ParseOverride(const QString& assignment, std::string& error) {
  const std::string utf8 = assignment.toStdString();
  const std::size_t eq = utf8.find('=');
  if (eq == std::string::npos) {
    error = "--set needs NAME=VALUE, got '" + utf8 + "'";
    return std::nullopt;
  }
  const std::string name = utf8.substr(0, eq);
  const std::string value = utf8.substr(eq + 1);
  for (const SettableField& field : kSettableFields) {
    if (name != field.name) continue;
    Override o;
    o.field = &field;
    if (field.number) {
      std::optional<int> number = ParseWholeNumber(value);
      if (!number) {
        error = "--set " + name + " needs a whole decimal number, got '" + value + "'";
        return std::nullopt;
      }
      o.number = *number;
    } else {
      o.text = Cp1251FromUtf8(value);
    }
    return o;
  }
  error = "--set: unknown name '" + name + "'";
  return std::nullopt;
}

// Fills `options`; returns the one-line message of a usage error.
std::optional<std::string> ParseArguments(const QStringList& arguments, Options& options) {
  QCommandLineParser parser;
  const QCommandLineOption dir(QStringLiteral("C"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption set(QStringLiteral("set"), QString(), QStringLiteral("NAME=VALUE"));
  const QCommandLineOption json(QStringLiteral("json"));
  const QCommandLineOption save(QStringLiteral("save"));
  const QCommandLineOption list(QStringLiteral("list"), QString(), QStringLiteral("SHAPE"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  parser.addOptions({dir, set, json, save, list, help, version});
  if (!parser.parse(arguments)) return parser.errorText().toStdString();
  if (!parser.positionalArguments().isEmpty())
    return "unexpected argument '" + parser.positionalArguments().constFirst().toStdString() + "'";

  options.help = parser.isSet(help);
  options.version = parser.isSet(version);
  options.json = parser.isSet(json);
  options.save = parser.isSet(save);
  if (parser.isSet(dir)) options.dir = parser.value(dir).toStdString();
  for (const QString& assignment : parser.values(set)) {
    std::string error;
    std::optional<Override> o = ParseOverride(assignment, error);
    if (!o) return error;
    options.overrides.push_back(std::move(*o));
  }
  if (parser.isSet(list)) {
    if (parser.isSet(set) || parser.isSet(save)) return std::string("--list takes no --set or --save");
    options.listShape = ParseShape(parser.value(list));
    if (!options.listShape)
      return "--list needs a shape 0..5 or E, EI, ER, ETD, R, RM, got '" + parser.value(list).toStdString() + "'";
  }
  return std::nullopt;
}

void WriteOut(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void WriteOut(const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout); }

QJsonValue JsonText(const std::string& cp1251) { return Qs(cp1251); }

// JSON has no NaN or infinity.
QJsonValue JsonNumber(double value) { return std::isfinite(value) ? QJsonValue(value) : QJsonValue(); }

template <class Container, class Convert>
QJsonArray JsonArray(const Container& items, Convert convert) {
  QJsonArray array;
  for (const auto& item : items) array.append(convert(item));
  return array;
}

// Edit boxes first .. first + count - 1 of the window, as texts.
QJsonArray EditTexts(const MainWindowControls& c, int first, int count) {
  QJsonArray array;
  for (int i = first; i < first + count; ++i) array.append(JsonText(c.edits[static_cast<std::size_t>(i)]));
  return array;
}

QJsonArray ResultTexts(const MainWindowControls& c, int first) {
  QJsonArray array;
  for (int k = 0; k < kOutputs; ++k) array.append(JsonText(c.results[static_cast<std::size_t>(first + k)]));
  return array;
}

QByteArray DesignJson(const MainWindowModel& model, const std::vector<std::string>& messages) {
  const MainWindowControls& c = model.controls();
  const MainFormState& s = model.state();
  const DesignResult& r = model.result();

  QJsonObject inputs;
  inputs["autoCoreSelection"] = c.autoCheck ? 1 : 0;
  inputs["coreShape"] = c.radio[GroupShape];
  inputs["topology"] = c.radio[GroupTopology];
  inputs["controllerKind"] = c.radio[GroupController];
  inputs["supplyKind"] = c.radio[GroupSupply];
  inputs["stabilization"] = c.radio[GroupStabilization];
  inputs["forcedCooling"] = c.radio[GroupCooling];
  inputs["rectifierScheme"] = QJsonArray{c.radio[GroupRectifier1], c.radio[GroupRectifier2],
                                         c.radio[GroupRectifier3], c.radio[GroupRectifier4]};
  inputs["frequencyText"] = JsonText(c.edits[0]);
  inputs["supplyText"] = EditTexts(c, 1, 3);
  inputs["outputVoltageText"] = EditTexts(c, 4, kOutputs);
  inputs["outputPowerText"] = EditTexts(c, 8, kOutputs);
  inputs["wireDiameterText"] = EditTexts(c, 12, 5);

  QJsonObject core;
  core["name"] = JsonText(s.coreName);
  core["material"] = JsonText(s.coreMaterial);
  core["Ae"] = JsonNumber(s.core.Ae);
  core["An"] = JsonNumber(s.core.An);
  core["le"] = JsonNumber(s.core.le);
  core["Ve"] = JsonNumber(s.core.Ve);
  core["mu"] = JsonNumber(s.core.mu);

  QJsonObject texts;
  texts["coreName"] = JsonText(c.coreNameStatic);
  texts["inductionText"] = JsonText(c.results[ResInduction]);
  texts["coreLossText"] = JsonText(c.results[ResCoreLoss]);
  texts["overheatText"] = JsonText(c.results[ResOverheat]);
  texts["windowFillText"] = JsonText(c.results[ResWindowFill]);
  texts["loadPowerText"] = JsonText(c.results[ResLoadPower]);
  texts["skinDiameterText"] = JsonText(c.results[ResSkinDiameter]);
  texts["primaryTurnsText"] = JsonText(c.results[ResPrimaryTurns]);
  texts["primaryWireText"] = JsonText(c.results[ResPrimaryWire]);
  texts["inductanceText"] = JsonText(c.results[ResInductance]);
  texts["inductanceUnitText"] = JsonText(c.results[ResInductanceUnit]);
  texts["magnetisingCurrentText"] = JsonText(c.results[ResMagnetisingCurrent]);
  texts["supplyCurrentText"] = JsonText(c.results[ResSupplyCurrent]);
  texts["outputTurnsText"] = ResultTexts(c, ResOutputTurns1);
  texts["outputWireText"] = ResultTexts(c, ResOutputWire1);
  texts["outputVoltageMinText"] = ResultTexts(c, ResVoltageMin1);
  texts["outputVoltageNomText"] = ResultTexts(c, ResVoltageNom1);
  texts["outputVoltageMaxText"] = ResultTexts(c, ResVoltageMax1);

  QJsonObject tooltips;
  tooltips["amplitudeMinList"] = JsonText(c.listTools[ToolAmplitudeMin]);
  tooltips["amplitudeNomList"] = JsonText(c.listTools[ToolAmplitudeNom]);
  tooltips["amplitudeMaxList"] = JsonText(c.listTools[ToolAmplitudeMax]);
  tooltips["chokeList"] = JsonText(c.listTools[ToolChoke]);

  QJsonObject values;
  const std::pair<const char*, double> scalars[] = {
      {"busMin", r.busMin},
      {"busNom", r.busNom},
      {"busMax", r.busMax},
      {"primaryMin", r.primaryMin},
      {"primaryNom", r.primaryNom},
      {"primaryMax", r.primaryMax},
      {"dutyMax", r.dutyMax},
      {"dutyWork", r.dutyWork},
      {"dutyAtMin", r.dutyAtMin},
      {"currentDensity", r.currentDensity},
      {"skinDepth", r.skinDepth},
      {"induction", r.induction},
      {"specificLoss", r.specificLoss},
      {"coreLoss", r.coreLoss},
      {"inductionMax", r.inductionMax},
      {"primaryTurns", r.primaryTurns},
      {"primaryInductanceMH", r.primaryInductanceMH},
      {"loadPower", r.loadPower},
      {"primaryCurrent", r.primaryCurrent},
      {"magnetisingCurrent", r.magnetisingCurrent},
      {"primaryRmsCurrent", r.primaryRmsCurrent},
      {"supplyCurrent", r.supplyCurrent},
      {"inputPower", r.inputPower},
      {"primaryRequiredArea", r.primaryRequiredArea},
      {"primaryStrands", r.primaryStrands},
      {"windowFill", r.windowFill},
      {"overallPowerRatio", r.overallPowerRatio},
      {"overallPower", r.overallPower},
      {"candidateCapacity", r.candidateCapacity},
  };
  for (const auto& [key, value] : scalars) values[QLatin1String(key)] = JsonNumber(value);
  values["outputCurrent"] = JsonArray(r.outputCurrent, JsonNumber);
  values["outputTurns"] = JsonArray(r.outputTurns, JsonNumber);
  values["outputVoltageNom"] = JsonArray(r.outputVoltageNom, JsonNumber);
  values["outputRequiredArea"] = JsonArray(r.outputRequiredArea, JsonNumber);
  values["outputStrands"] = JsonArray(r.outputStrands, [](int n) { return QJsonValue(n); });
  values["outputCopperArea"] = JsonArray(r.outputCopperArea, JsonNumber);

  QJsonObject report;
  report["inputs"] = inputs;
  report["core"] = core;
  report["texts"] = texts;
  report["tooltips"] = tooltips;
  report["values"] = values;
  report["messages"] = JsonArray(messages, JsonText);
  return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

// The result panel as the window labels it, one line per field, then the
// table of the outputs (tab-separated, rows "1." to "4.").
std::string DesignReport(const MainWindowModel& model) {
  const MainWindowControls& c = model.controls();
  auto text = [&](int result) { return Utf8FromCp1251(c.results[static_cast<std::size_t>(result)]); };

  std::string out = "Сердечник: " + Utf8FromCp1251(c.coreNameStatic) + "\n";
  const std::pair<const char*, int> fields[] = {
      {"Индукция, максимальная, Т", ResInduction},
      {"Мощность потерь в магнитопроводе, Вт", ResCoreLoss},
      {"Ожидаемый перегрев магнитопровода, град.", ResOverheat},
      {"Потребляемая нагрузкой мощность, Вт", ResLoadPower},
      {"Коэффициент заполнения окна", ResWindowFill},
      {"Диаметр провода по скин-эффекту, мм", ResSkinDiameter},
      {"Число витков первичной обмотки", ResPrimaryTurns},
      {"Диаметр провода первичной обмотки", ResPrimaryWire},
      {nullptr, ResInductance},  // its unit is a result of its own
      {"Ток намагничивания первичной обмотки, А", ResMagnetisingCurrent},
      {"Ток потребления, А", ResSupplyCurrent},
  };
  for (const auto& [label, result] : fields) {
    if (label) {
      out += std::string(label) + ": " + text(result) + "\n";
    } else {
      const std::string unit = text(ResInductanceUnit);
      out += "Индуктивность первичной обмотки" + (unit.empty() ? std::string() : ", " + unit) + ": " +
             text(result) + "\n";
    }
  }
  out += "Выходные характеристики\n";
  out += "\tЧисло витков\tДиаметр мм х число жил\tНапр. мин, В\tНапр. ном, В\tНапр. макс, В\n";
  for (int k = 0; k < kOutputs; ++k) {
    out += std::to_string(k + 1) + ".";
    for (int column : {ResOutputTurns1, ResOutputWire1, ResVoltageMin1, ResVoltageNom1, ResVoltageMax1})
      out += "\t" + text(column + k);
    out += "\n";
  }
  return out;
}

// The start-up of the window, the changes typed in, one calculation, and
// Exit's save when asked for.
int RunDesign(const Options& options) {
  StderrPrompt prompt;
  HeadlessMainWindowView view;
  MainWindowModel model(prompt, view);
  model.ShowRecord();
  const SettingsStatus status = model.LoadSettingsStep();
  if (status == SettingsStatus::PastEnd || status == SettingsStatus::UnknownError) return kExitDamagedSettings;
  if (status == SettingsStatus::Loaded) model.ShowRecord();

  for (const Override& o : options.overrides) {
    if (o.field->number) {
      *o.field->number(model.state()) = o.number;
    } else {
      *o.field->text(model.state()) = o.text;
    }
  }
  model.ShowRecord();

  model.LookUpSavedCoreStep();  // does nothing while the automatic selection counts as on
  model.OnCalculate();
  const bool saved = !options.save || model.OnExit();

  if (options.json) {
    WriteOut(DesignJson(model, prompt.texts()));
  } else {
    WriteOut(DesignReport(model));
  }
  return saved ? kExitDone : kExitSaveFailed;
}

int RunList(int shape, bool json) {
  StderrPrompt prompt;
  CoreCatalogue catalogue;
  if (!catalogue.LoadCatalogue(prompt)) return kExitNoCatalogue;
  std::vector<std::string> names = catalogue.ListCoreNames(shape);
  SortCoreNames(names);

  QJsonArray array;
  std::string lines;
  for (const std::string& name : names) {
    const CoreRecordTexts t = catalogue.ReadCoreRecord(name);
    if (json) {
      QJsonObject entry;
      entry["name"] = JsonText(name);
      entry["material"] = JsonText(t.material);
      entry["Ae"] = JsonText(t.Ae);
      entry["An"] = JsonText(t.An);
      entry["le"] = JsonText(t.le);
      entry["Ve"] = JsonText(t.Ve);
      entry["mu"] = JsonText(t.mu);
      array.append(entry);
    } else {
      lines += Utf8FromCp1251(name) + "\t" + Utf8FromCp1251(t.material) + "\tAe = " + Utf8FromCp1251(t.Ae) +
               "\tAn = " + Utf8FromCp1251(t.An) + "\tle = " + Utf8FromCp1251(t.le) + "\tVe = " +
               Utf8FromCp1251(t.Ve) + "\tmu = " + Utf8FromCp1251(t.mu) + "\n";
    }
  }
  if (json) {
    WriteOut(QJsonDocument(array).toJson(QJsonDocument::Indented));
  } else {
    WriteOut(lines);
  }
  return kExitDone;
}

int Main(int argc, char** argv) {
  // No QCoreApplication: it would set the C locale from the environment, and
  // nothing here needs an event loop.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromUtf8(argv[i]);

  Options options;
  if (std::optional<std::string> error = ParseArguments(arguments, options)) {
    // One line, whatever the quoted argument held.
    for (char& ch : *error)
      if (ch == '\n' || ch == '\r') ch = ' ';
    std::fprintf(stderr, "korvena-calc: %s\n", error->c_str());
    return kExitUsage;
  }
  if (options.help) {
    WriteOut(std::string(kUsage));
    return kExitDone;
  }
  if (options.version) {
    WriteOut(std::string("korvena-calc ") + KORVENA_VERSION + "\n");
    return kExitDone;
  }
  if (options.dir && ::chdir(options.dir->c_str()) != 0) {
    std::fprintf(stderr, "korvena-calc: cannot work in '%s': %s\n", options.dir->c_str(), std::strerror(errno));
    return kExitUsage;
  }
  return options.listShape ? RunList(*options.listShape, options.json) : RunDesign(options);
}

}  // namespace
}  // namespace korvena

int main(int argc, char** argv) { return korvena::Main(argc, argv); }
