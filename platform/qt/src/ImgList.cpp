/*
 * An image list component holding ARGB32 images, all of one width and height. Changing either
 * dimension clears the list. Added icons are scaled down to fit, and images are read back by index
 * as a TIcon, QImage or QIcon.
 */
#include "parvox/qt/ImgList.h"

#include <string>

#include "parvox/Lists.h"

namespace parvox {

PARVOX_CLASS_INFO(TCustomImageList, TComponent,
                  .Integer("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight)
                      .Integer("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth))

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

void TCustomImageList::SetWidth(int width) {
    // Setting the current width again is a no-op. A real change calls Clear, since the stored
    // images no longer match.
    if (width == width_) return;
    width_ = width;
    Clear();
}

void TCustomImageList::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Clear();
}

int TCustomImageList::AddIcon(const TIcon& icon) {
    if (icon.Empty()) throw Exception(u"Cannot add an empty icon to an image list");
    // Only icons at least as large on each side are taken. A 32x32 icon in a 16x16 list is scaled
    // to 16x16, while a 16x16 icon in a 32x32 list throws.
    if (icon.Width() < width_ || icon.Height() < height_) {
        // Scaling a smaller picture up would blur it; the list refuses it instead.
        throw Exception("Icon of " + std::to_string(icon.Width()) + "x" +
                        std::to_string(icon.Height()) +
                        " pixels is smaller than the image list's " + std::to_string(width_) + "x" +
                        std::to_string(height_));
    }
    QImage image = icon.Image();
    if (image.width() != width_ || image.height() != height_) {
        // The aspect ratio is ignored, so a 32x16 icon in a 16x16 list is squeezed horizontally.
        image = image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    images_.push_back(image.convertToFormat(QImage::Format_ARGB32));
    // The new image is last, so its index is Count() - 1.
    return Count() - 1;
}

void TCustomImageList::GetIcon(int index, TIcon& dest) const {
    // GetIcon throws on a bad index, whereas Image and QIconAt below return null values instead.
    if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
    dest.SetImage(images_[static_cast<size_t>(index)]);
}

QImage TCustomImageList::Image(int index) const {
    if (index < 0 || index >= Count()) return QImage();
    return images_[static_cast<size_t>(index)];
}

QIcon TCustomImageList::QIconAt(int index) const {
    if (index < 0 || index >= Count()) return QIcon();
    return QIcon(QPixmap::fromImage(images_[static_cast<size_t>(index)]));
}

}  // namespace parvox
