// The core shapes Korvena knows, in one registry: how a shape is named, how a
// new core's name is prefixed, the formula that turns a drawing's dimensions
// into the core's data and which dimensions it reads, and the pictures the
// dialogs show, and how the catalogue's list finds its cores. A new shape is
// one entry here, its formula, its pictures and its scan rule.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "coredb/geometry.h"
#include "engine/design.h"

namespace korvena {

// The drawing's dimensions in the order of CoreDimensions: A B C D H h I.
constexpr int kDimensionCount = 7;

// The pictures of the shapes, as the core dialog, the main window and the
// report show them.
enum class CorePicture {
  None,            // a shape value outside the six: nothing is drawn
  PhotoE,
  PhotoEI,
  PhotoERETD,
  PhotoR,
  PhotoRM,
  PhotoRMSecond,   // RM while adding by data
  DrawingE,        // dimensioned drawings, while adding by dimensions
  DrawingEI,
  DrawingERETD,
  DrawingR,
};
// The name of the picture's resource (resources/<name>.svg): "photo-e",
// "drawing-er-etd", "photo-rm-2" ...; empty for None.
const char* CorePictureName(CorePicture picture);

// The catalogue's list scan for one shape: walks the catalogue text and calls
// `entry` with the offset of each name it finds; `entry` returns the offset
// to go on from, or npos to stop.
using EntryFound = std::function<std::size_t(std::size_t start)>;
using NameScan = void (*)(const std::string& text, const EntryFound& entry);

struct ShapeInfo {
  int id;                  // a CoreShape
  const char* letters;     // the shape's name: the radio buttons', korvena-calc's, a name's prefix
  // Put "letters " in front of a new core's name unless the name holds the
  // letters anywhere (case-sensitive).
  bool prefixesNames;
  // Dimensions -> data; nullptr: the data of such a core is typed.
  CoreGeometry (*formula)(const CoreDimensions&);
  std::array<bool, kDimensionCount> dimensions;  // those the formula reads
  CorePicture photo;       // while browsing, and in the main window
  CorePicture drawing;     // while adding by dimensions; None without a formula
  CorePicture dataPhoto;   // while adding by data; None: the photo
  NameScan scan;           // which names of the catalogue are this shape's cores
};

// In CoreShape order.
const std::array<ShapeInfo, 6>& Shapes();

// The shape's entry, or nullptr for a value outside the six shapes.
const ShapeInfo* FindShape(int shape);

// The picture of a shape while browsing, the one the main window shows too;
// None outside the six shapes.
CorePicture BrowsingPicture(int shape);

// The picture the core dialog shows for a shape in its adding mode.
CorePicture DialogPicture(int shape, bool byDimensions, bool byData);

}  // namespace korvena
