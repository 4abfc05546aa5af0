#include "coredb/shapes.h"

namespace korvena {
namespace {

constexpr std::size_t npos = std::string::npos;

int Signed(char c) { return static_cast<signed char>(c); }
char At(const std::string& text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }
// Whether a byte continues a shape's letters: a Latin letter past "A" (the
// signed compare keeps Cyrillic bytes out).
bool LetterAfter(const std::string& text, std::size_t i) { return Signed(At(text, i)) > 0x41; }

// These rules are the catalogue's own: the names they find, in the order
// found, are the list every window shows, so they stay exactly as they are.

// "E" anywhere not followed by a letter: EF.., EP.., EI.., ER.. belong elsewhere.
void ScanE(const std::string& t, const EntryFound& entry) {
  for (std::size_t pos = 0;;) {
    const std::size_t i = t.find('E', pos);
    if (i == npos) return;
    if (LetterAfter(t, i + 1)) {
      pos = i + 1;
      continue;
    }
    if ((pos = entry(i)) == npos) return;
  }
}

// The letters anywhere.
void ScanLetters(const std::string& t, const char* letters, const EntryFound& entry) {
  for (std::size_t pos = 0;;) {
    const std::size_t i = t.find(letters, pos);
    if (i == npos || (pos = entry(i)) == npos) return;
  }
}
void ScanEI(const std::string& t, const EntryFound& entry) { ScanLetters(t, "EI", entry); }
void ScanER(const std::string& t, const EntryFound& entry) { ScanLetters(t, "ER", entry); }
void ScanETD(const std::string& t, const EntryFound& entry) { ScanLetters(t, "ETD", entry); }

// "R" opening a record, not followed by a letter (RM is not a ring).
void ScanR(const std::string& t, const EntryFound& entry) {
  for (std::size_t pos = 0;;) {
    const std::size_t i = t.find('R', pos);
    if (i == npos) return;
    if (i == 0 || t[i - 1] != '[' || LetterAfter(t, i + 1)) {
      pos = i + 1;
      continue;
    }
    if ((pos = entry(i)) == npos) return;
  }
}

// Every record that is neither of the E family nor a ring.
void ScanRM(const std::string& t, const EntryFound& entry) {
  for (std::size_t pos = 0;;) {
    const std::size_t i = t.find('[', pos);
    if (i == npos) return;
    const char b = At(t, i + 1);
    if (b == 'E') {
      pos = i + 1;
      continue;
    }
    if (b == 'R' && Signed(At(t, i + 2)) < 0x41) {  // a ring
      pos = i + 2;
      continue;
    }
    if ((pos = entry(i + 1)) == npos) return;
  }
}

}  // namespace

const char* CorePictureName(CorePicture picture) {
  switch (picture) {
    case CorePicture::PhotoE: return "photo-e";
    case CorePicture::PhotoEI: return "photo-ei";
    case CorePicture::PhotoERETD: return "photo-er-etd";
    case CorePicture::PhotoR: return "photo-r";
    case CorePicture::PhotoRM: return "photo-rm";
    case CorePicture::PhotoRMSecond: return "photo-rm-2";
    case CorePicture::DrawingE: return "drawing-e";
    case CorePicture::DrawingEI: return "drawing-ei";
    case CorePicture::DrawingERETD: return "drawing-er-etd";
    case CorePicture::DrawingR: return "drawing-r";
    case CorePicture::None: break;
  }
  return "";
}

const std::array<ShapeInfo, 6>& Shapes() {
  //                                          A     B     C     D      H      h      I
  static const std::array<ShapeInfo, 6> kShapes = {{
      {ShapeE, "E", true, EGeometry, {true, true, true, true, true, true, false}, CorePicture::PhotoE, CorePicture::DrawingE, CorePicture::None, ScanE},
      {ShapeEI, "EI", true, EIGeometry, {true, true, true, true, true, true, true}, CorePicture::PhotoEI, CorePicture::DrawingEI, CorePicture::None, ScanEI},
      {ShapeER, "ER", true, RoundLegGeometry, {true, true, true, true, true, true, false}, CorePicture::PhotoERETD,
       CorePicture::DrawingERETD, CorePicture::None, ScanER},
      {ShapeETD, "ETD", true, RoundLegGeometry, {true, true, true, true, true, true, false}, CorePicture::PhotoERETD,
       CorePicture::DrawingERETD, CorePicture::None, ScanETD},
      {ShapeR, "R", true, RingGeometry, {true, true, true, false, false, false, false}, CorePicture::PhotoR, CorePicture::DrawingR, CorePicture::None, ScanR},
      // No formula: an RM core's data is typed, and its name carries no
      // prefix; a second photo goes with adding by data.
      {ShapeRM, "RM", false, nullptr, {}, CorePicture::PhotoRM, CorePicture::None, CorePicture::PhotoRMSecond,
       ScanRM},
  }};
  return kShapes;
}

const ShapeInfo* FindShape(int shape) {
  for (const ShapeInfo& s : Shapes())
    if (s.id == shape) return &s;
  return nullptr;
}

CorePicture BrowsingPicture(int shape) {
  const ShapeInfo* info = FindShape(shape);
  return info != nullptr ? info->photo : CorePicture::None;
}

CorePicture DialogPicture(int shape, bool byDimensions, bool byData) {
  const ShapeInfo* info = FindShape(shape);
  if (info == nullptr) return CorePicture::None;
  if (byData && info->dataPhoto != CorePicture::None) return info->dataPhoto;
  if (byDimensions && info->drawing != CorePicture::None) return info->drawing;
  return info->photo;
}

}  // namespace korvena
