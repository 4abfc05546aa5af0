// The object names of a window's controls. Each window has one table of its
// controls' numeric ids and readable object names; a control keeps its id in
// the dynamic property "controlId", which the layout and the tests look up
// where they count in ids.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <span>

namespace korvena {

struct ControlName {
  int id;
  const char* name;  // camelCase, Latin-1
};

inline constexpr char kControlIdProperty[] = "controlId";

// The name the table gives `id`; nullptr when it lists no such id.
inline const char* ControlNameOf(std::span<const ControlName> table, int id) {
  for (const ControlName& c : table)
    if (c.id == id) return c.name;
  return nullptr;
}

// Names `object` after `id` and keeps the id. An id the table lacks leaves
// the name empty, which the windows' tests catch.
inline void NameControl(QObject* object, std::span<const ControlName> table, int id) {
  const char* name = ControlNameOf(table, id);
  object->setObjectName(name != nullptr ? QString::fromLatin1(name) : QString());
  object->setProperty(kControlIdProperty, id);
}

// The child of `root` of type T that keeps `id`; nullptr when none does.
template <class T>
T* FindControl(const QObject* root, int id) {
  for (T* child : root->findChildren<T*>())
    if (child->property(kControlIdProperty) == QVariant(id)) return child;
  return nullptr;
}

}  // namespace korvena
