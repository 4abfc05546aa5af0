// How the automatic core selection reaches the catalogue without knowing it:
// the core selection dialog's model implements this, used hidden.
#pragma once

#include "engine/design.h"

namespace korvena {

// One search calls Open, then Count and Entry as it walks the list, then
// Close. Close follows every Open, also one that failed: the hidden dialog
// window exists either way and is destroyed when the search ends.
class CoreSource {
 public:
  virtual ~CoreSource() = default;
  // Creates the hidden dialog for `shape`: loads the catalogue (showing the
  // missing-file message itself when it cannot) and fills the sorted list.
  // Returns false when the catalogue did not load.
  virtual bool Open(int shape) = 0;
  // Entries of the shape's list; asked again after every entry.
  virtual int Count() = 0;
  // Selects entry i, runs the selection and Apply handlers and returns what the
  // main window takes: name, material and the five numbers (shape is `shape`).
  virtual CoreData Entry(int i) = 0;
  // Destroys the hidden dialog window; the object and its remembered index stay.
  virtual void Close() = 0;
};

}  // namespace korvena
