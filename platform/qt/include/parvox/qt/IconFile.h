// Icon files (ICO), decoded safely: an icon file is outside data, so the directory is read and
// checked before Qt sees any image, and only the images that are needed are decoded.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <span>
#include <vector>

namespace parvox {

// The largest image an icon file can list: its directory stores each side in one byte, with 0
// standing for 256.
constexpr int kIconMaxSide = 256;
// The most images an icon file may list. One picture rarely comes in more than ten sizes
// (16 to 256) times three colour depths; 64 leaves room for that and keeps decoding every image
// at most 64 x 256 KiB.
constexpr int kIconMaxImages = 64;
// The most bytes read from a stream as one icon file: 64 images of 256x256 stored as 32-bit
// bitmaps with their masks take about 17 MB; compressed images take less.
constexpr long long kIconMaxFileSize = 32LL << 20;

// PickIconSize(): the index of the size an icon shows: the first 16x16 if there is one, else
// the first of the smallest sizes at least 16 in both directions, else the first of the
// largest; -1 for no sizes.
int PickIconSize(const std::vector<QSize>& sizes);

// DecodeIcon(): the image of ICO data that PickIconSize() chooses among its usable images, and
// no other image is decoded. An image is usable when its data lies inside `data` and its own
// header (PNG or bitmap) gives the size the directory lists, at most 256x256; if the chosen
// one then fails to decode, the choice is made again without it. Raises Exception ("cannot
// decode icon: ...") when the header or directory is malformed, when it lists more than
// kIconMaxImages images, or when no image is usable and decodes.
QImage DecodeIcon(std::span<const std::byte> data);

// DecodeIconImages(): every usable image of ICO data that decodes, in directory order, each
// checked as for DecodeIcon(). Raises Exception as DecodeIcon() does, also when none decodes.
std::vector<QImage> DecodeIconImages(std::span<const std::byte> data);

}  // namespace parvox
