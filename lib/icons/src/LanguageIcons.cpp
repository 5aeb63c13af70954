#include "parvox/LanguageIcons.h"

#include "parvox/LanguageCatalogue.h"
#include "parvox/qt/IconResources.h"

namespace parvox {

PARVOX_CLASS_INFO(TLanguageIcon, TObject)
PARVOX_CLASS_INFO(TLanguageIcons, TObject)

TLanguageIcons::TLanguageIcons() : FList(std::make_unique<TCustomImageList>(nullptr)) {
    try {
        FList->SetWidth(16);
        FList->SetHeight(16);
        if (LanguageList == nullptr) return;
        for (TLanguage* lang : *LanguageList) {
            // One language's failure (a missing or refused icon) costs that language only. Its
            // item is appended after its image, so item k always holds image k.
            try {
                TIcon icon;
                if (!LoadIconResource(icon, lang->ID())) continue;
                const int index = FList->AddIcon(icon);
                FLanguageIcons.push_back(std::make_unique<TLanguageIcon>(lang->ID(), index));
            } catch (...) {
            }
        }
    } catch (...) {
        // Keeps what was built; the list stays usable.
    }
}

TLanguageIcons::~TLanguageIcons() {
    // The image list goes first, so controls drawing from it hear of it while the items exist.
    FList.reset();
    FLanguageIcons.clear();
}

int TLanguageIcons::GetIconIndex(StringView id) const {
    for (size_t i = 0; i < FLanguageIcons.size(); ++i) {
        if (FLanguageIcons[i]->ID() == id) return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<TIcon> TLanguageIcons::CreateIcon(StringView id) const {
    for (const auto& item : FLanguageIcons) {
        if (item->ID() == id) {
            auto icon = std::make_unique<TIcon>();
            FList->GetIcon(item->Index(), *icon);
            return icon;
        }
    }
    return nullptr;
}

}  // namespace parvox
