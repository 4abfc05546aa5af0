#pragma once
// The pictures compiled into the program: drawn from resources/*.svg at build
// time (tools/render_pictures.cpp) and kept as plain pixels, so that showing
// one is a copy, with no decoder to look up or run.
//
// Layout: "KVPX", the width and the height as 32-bit little-endian numbers,
// then width x height pixels, row after row, each a 32-bit little-endian
// premultiplied ARGB value (QImage::Format_ARGB32_Premultiplied).
#include <QByteArray>
#include <QImage>

namespace korvena {

// The largest side a picture may have; anything bigger is not ours.
constexpr int kMaxPictureSide = 4096;

// The file for an image; empty for a null image or one too big.
QByteArray EncodePicture(const QImage& image);
// The image of a file; a null image when the bytes are not one picture in
// the layout above, whole and nothing more.
QImage DecodePicture(const QByteArray& bytes);

}  // namespace korvena
