// Every text a message box or question shows, named by a code, with its
// Russian words in one place (messages.cpp), so that a translation is one
// more table and no room above has to change. Texts are Windows-1251.
#pragma once

#include <string>

namespace korvena {

enum class Msg {
  // The core catalogue.
  MissingCatalogue,
  OversizedCatalogue,
  CatalogueWriteFailed,
  ReadOnlyCatalogue,
  CatalogueBusy,
  CoreAlreadyGone,
  NotARecord,
  // Adding and deleting cores.
  AddMaterialQuestion,
  MissingMu,
  MissingName,
  MissingDimensions,
  DeleteCoreQuestion,
  // The settings file.
  SettingsPastEnd,
  SettingsUnknownError,
  SettingsSaveFailed,
  // The calculation.
  BiggerCore,
  Overheat,
  Overload,
  WindowFillHead,
  PrimaryWireNotOptimal,
  OutputWire1NotOptimal,
  OutputWire2NotOptimal,
  OutputWire3NotOptimal,
  OutputWire4NotOptimal,
  WindowFillTail,
};

// The message's text (Windows-1251).
const std::string& MessageText(Msg code);

}  // namespace korvena
