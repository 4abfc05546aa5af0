// korvena: the pulse transformer of a double-ended converter, designed in one
// window. Reads "Korvena.ini" and "BaseCores.txt" from the current folder.
#include "ui/app.h"

int main(int argc, char** argv) {
  korvena::CKorvenaApp app(argc, argv);
  return app.InitInstance();
}
