#pragma once

namespace korvena {
// Registers the pictures compiled into the program (":/..."); the views call it
// before they load a picture. Safe to call more than once.
void InitResources();
}  // namespace korvena
