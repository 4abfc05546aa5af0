// Controls found by the numeric id they keep in the property "controlId",
// where a test counts in ids rather than names.
#pragma once

#include <QObject>
#include <QVariant>

namespace korvena::testing {

// The first child of `root` of type T whose "controlId" is `id`; nullptr when
// there is none.
template <class T>
T* ChildWithControlId(const QObject& root, int id) {
  for (T* child : root.findChildren<T*>()) {
    const QVariant kept = child->property("controlId");
    if (kept.isValid() && kept.toInt() == id) return child;
  }
  return nullptr;
}

}  // namespace korvena::testing
