// The core shapes Korvena knows, in one registry: how a shape is named, how a
// new core's name is prefixed, the formula that turns a drawing's dimensions
// into the core's data and which dimensions it reads, and the pictures the
// dialogs show. A new shape is one entry here, its formula and its pictures,
// and its rule in the catalogue's list scan.
#pragma once

#include <array>

#include "coredb/geometry.h"
#include "engine/design.h"

namespace korvena {

// The drawing's dimensions in the order of CoreDimensions: A B C D H h I.
constexpr int kDimensionCount = 7;

struct ShapeInfo {
  int id;                  // a CoreShape
  const char* letters;     // the shape's name: the radio buttons', korvena-calc's, a name's prefix
  // Put "letters " in front of a new core's name unless the name holds the
  // letters anywhere (case-sensitive).
  bool prefixesNames;
  // Dimensions -> data; nullptr: the data of such a core is typed.
  CoreGeometry (*formula)(const CoreDimensions&);
  std::array<bool, kDimensionCount> dimensions;  // those the formula reads
  const char* photo;       // the picture while browsing (resources/<name>.svg)
  const char* drawing;     // the dimensioned drawing while adding by dimensions; nullptr without a formula
};

// In CoreShape order.
const std::array<ShapeInfo, 6>& Shapes();

// The shape's entry, or nullptr for a value outside the six shapes.
const ShapeInfo* FindShape(int shape);

}  // namespace korvena
