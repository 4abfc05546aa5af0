#include "qtsupport/picture_file.h"

#include <gtest/gtest.h>

namespace korvena {
namespace {

QImage SmallPicture() {
  // Premultiplied pixels with every channel different, so a swapped byte or
  // a shifted row shows.
  QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
  const QRgb pixels[2][3] = {{0x00000000u, 0x80402010u, 0xFF0A0B0Cu}, {0xFFFFFFFFu, 0x7F7F007Fu, 0x01010101u}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.setPixel(x, y, pixels[y][x]);
  return image;
}

QByteArray Header(quint32 width, quint32 height) {
  QByteArray bytes("KVPX");
  for (quint32 v : {width, height})
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  return bytes;
}

TEST(PictureFile, GivesBackThePixelsItWasGiven) {
  const QImage image = SmallPicture();
  const QByteArray bytes = EncodePicture(image);
  ASSERT_EQ(bytes.size(), 12 + 3 * 2 * 4);
  EXPECT_EQ(bytes.left(12), Header(3, 2));
  // Little-endian pixels, row after row: the second pixel starts 16 20 40 80.
  EXPECT_EQ(bytes.mid(16, 4), QByteArray("\x10\x20\x40\x80", 4));
  EXPECT_EQ(DecodePicture(bytes), image);
}

TEST(PictureFile, RefusesAnythingButOneWholePicture) {
  const QByteArray good = EncodePicture(SmallPicture());
  QByteArray wrongMagic = good;
  wrongMagic[0] = 'k';
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"header cut short", good.left(11)},
      {"wrong magic", wrongMagic},
      {"zero width", Header(0, 2)},
      {"zero height", Header(3, 0)},
      {"too wide", Header(kMaxPictureSide + 1, 1) + QByteArray(4 * (kMaxPictureSide + 1), '\0')},
      {"sides whose product overflows 32 bits", Header(0xFFFFFFFFu, 0xFFFFFFFFu)},
      {"pixels cut short", good.left(good.size() - 1)},
      {"a byte too many", good + QByteArray(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_TRUE(DecodePicture(c.bytes).isNull()) << c.what;
}

TEST(PictureFile, WritesNothingForNoPicture) {
  EXPECT_TRUE(EncodePicture(QImage()).isEmpty());
  EXPECT_TRUE(EncodePicture(QImage(kMaxPictureSide + 1, 1, QImage::Format_ARGB32_Premultiplied)).isEmpty());
}

}  // namespace
}  // namespace korvena
