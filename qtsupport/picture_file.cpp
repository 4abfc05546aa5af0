#include "qtsupport/picture_file.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace korvena {
namespace {

constexpr char kMagic[4] = {'K', 'V', 'P', 'X'};
constexpr qsizetype kHeaderSize = 12;

void PutU32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

}  // namespace

QByteArray EncodePicture(const QImage& source) {
  if (source.isNull() || source.width() > kMaxPictureSide || source.height() > kMaxPictureSide) return {};
  const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QByteArray out;
  out.reserve(kHeaderSize + qsizetype{4} * image.width() * image.height());
  out.append(kMagic, sizeof kMagic);
  PutU32(out, static_cast<std::uint32_t>(image.width()));
  PutU32(out, static_cast<std::uint32_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) PutU32(out, row[x]);
  }
  return out;
}

QImage DecodePicture(const QByteArray& bytes) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0) return {};
  const std::uint32_t width = GetU32(bytes.constData() + 4);
  const std::uint32_t height = GetU32(bytes.constData() + 8);
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return {};
  if (bytes.size() != kHeaderSize + qsizetype{4} * width * height) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  const char* p = bytes.constData() + kHeaderSize;
  const qsizetype rowBytes = qsizetype{4} * width;
  for (int y = 0; y < image.height(); ++y, p += rowBytes) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(image.scanLine(y), p, static_cast<std::size_t>(rowBytes));
    } else {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) row[x] = GetU32(p + qsizetype{4} * x);
    }
  }
  return image;
}

}  // namespace korvena
