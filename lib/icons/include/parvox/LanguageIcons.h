// The language icon list: a 16x16 flag image for every catalogue language that has an icon
// resource named after its ID.
#pragma once

#include <memory>
#include <vector>

#include "parvox/SysUtils.h"
#include "parvox/TypInfo.h"
#include "parvox/qt/Graphics.h"
#include "parvox/qt/ImgList.h"

namespace parvox {

// One language that got an image: its catalogue ID and the image's index in the list.
class TLanguageIcon : public TObject {
    PARVOX_DECLARE_CLASS()

    TLanguageIcon(String id, int index) : FID(std::move(id)), FIndex(index) {}

    const String& ID() const { return FID; }
    int Index() const { return FIndex; }

private:
    String FID;
    int FIndex;
};

class TLanguageIcons : public TObject {
    PARVOX_DECLARE_CLASS()

    // Tries every language of LanguageList, available or not, in catalogue order. A language
    // without an icon resource, or whose icon cannot be loaded or added, gets no item; nothing
    // is reported. Only a failure to create the image list itself raises.
    TLanguageIcons();
    ~TLanguageIcons() override;

    // List(): the image list (16x16 images), owned by this object; controls may draw from it.
    TCustomImageList* List() const { return FList.get(); }
    // GetIconIndex(): the image index of the language with exactly this ID; -1 if none.
    int GetIconIndex(StringView id) const;
    // CreateIcon(): a new icon holding a copy of that language's image, owned by the caller;
    // nullptr when the ID (compared exactly) has no image.
    std::unique_ptr<TIcon> CreateIcon(StringView id) const;

    int Count() const { return static_cast<int>(FLanguageIcons.size()); }

private:
    std::unique_ptr<TCustomImageList> FList;
    std::vector<std::unique_ptr<TLanguageIcon>> FLanguageIcons;
};

}  // namespace parvox
