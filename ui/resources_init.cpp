#include "ui/resources_init.h"

#include <QtGlobal>

// Outside any namespace, as Qt's resource registration requires.
static void InitKorvenaResources() {
#ifdef KORVENA_HAVE_RESOURCES
  Q_INIT_RESOURCE(resources);
#endif
}

namespace korvena {
void InitResources() {
  static bool done = false;
  if (done) return;
  done = true;
  InitKorvenaResources();
}
}  // namespace korvena
