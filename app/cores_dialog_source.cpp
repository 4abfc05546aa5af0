#include "app/cores_dialog_source.h"

namespace korvena {

bool CoresDlgCoreSource::Open(int shape) {
  dialog_.m_shape = shape;
  dialog_.OpenHidden();
  return dialog_.m_catalogueLoaded;
}

int CoresDlgCoreSource::Count() { return static_cast<int>(dialog_.controls().coreList.size()); }

CoreData CoresDlgCoreSource::Entry(int i) {
  dialog_.SetCoreSelection(i);
  dialog_.OnCoreSelChange();
  dialog_.OnApply();
  return dialog_.AppliedCore();
}

void CoresDlgCoreSource::Close() { dialog_.DestroyWindow(); }

SavedCoreLookup LookUpSavedCore(CoresDlgModel& dialog, int shape, const std::string& savedName) {
  SavedCoreLookup lookup;
  dialog.m_shape = shape;
  dialog.OpenHidden();
  if (dialog.m_catalogueLoaded) {
    dialog.m_nameToFind = savedName;
    dialog.SelectCoreByName();
    lookup.applied = dialog.OnApply();
    if (lookup.applied) lookup.core = dialog.AppliedCore();
  }
  dialog.DestroyWindow();
  return lookup;
}

}  // namespace korvena
