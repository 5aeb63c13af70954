// An image list: images of one size, shared by the controls that draw them.
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

#include "parvox/Classes.h"
#include "parvox/qt/Graphics.h"

namespace parvox {

// Holds copies of icons, all of Width x Height pixels (16 x 16 unless changed). Controls that
// draw from it ask for a free notification and stop drawing when it is destroyed.
class TCustomImageList : public TComponent {
    PARVOX_DECLARE_CLASS()

    explicit TCustomImageList(TComponent* owner);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // SetWidth(), SetHeight(): a new size empties the list.
    void SetWidth(int width);
    void SetHeight(int height);
    int Count() const { return static_cast<int>(images_.size()); }

    // AddIcon(): appends a copy of the icon scaled to Width x Height and returns its index.
    // Raises Exception, adding nothing, for an empty icon or one narrower than Width or lower
    // than Height.
    int AddIcon(const TIcon& icon);
    // GetIcon(): `dest` receives a copy of the image at `index`; EListError outside
    // 0..Count-1.
    void GetIcon(int index, TIcon& dest) const;
    // Image(), QIconAt(): the image at `index`, or a null image / icon outside 0..Count-1.
    QImage Image(int index) const;
    QIcon QIconAt(int index) const;
    void Clear() { images_.clear(); }

private:
    int width_ = 16;
    int height_ = 16;
    std::vector<QImage> images_;
};

}  // namespace parvox
