// Controls found by the numeric id they keep in the property "controlId",
// where a test counts in ids rather than names.
#pragma once

#include <QObject>

#include "qtsupport/control_names.h"

namespace korvena::testing {

// The first child of `root` of type T whose "controlId" is `id`; nullptr when
// there is none.
template <class T>
T* ChildWithControlId(const QObject& root, int id) {
  return FindControl<T>(&root, id);
}

}  // namespace korvena::testing
