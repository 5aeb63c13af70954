#include "TextMemory.h"

#include "parvox/LanguageManager.h"

namespace parvox::qtbridge::detail {

QString Lookup(const TLanguageManager& manager, const QString& source) {
    // The key's buffer is kept for the next lookup of the thread.
    thread_local String key;
    key.assign(reinterpret_cast<const char16_t*>(source.utf16()),
               static_cast<std::size_t>(source.size()));
    const String result = manager.Get(key);
    if (result == key) return source;
    return QString(reinterpret_cast<const QChar*>(result.data()),
                   static_cast<qsizetype>(result.size()));
}

std::size_t ObjectMemory::TextCount() const {
    std::size_t n = items.size();
    for (const PropSlot& s : props) {
        if (!s.text.source.isNull()) ++n;
    }
    return n;
}

bool ObjectMemory::Empty() const {
    if (!items.empty()) return false;
    for (const PropSlot& s : props) {
        if (!s.text.source.isNull()) return false;
    }
    return true;
}

const QString* ItemSources::Find(std::uint32_t role, const QString& current) {
    // Usually the items are those of the last pass, in the same order.
    if (pos_ < last_.size() && last_[pos_].role == role &&
        Same(last_[pos_].text.written, current)) {
        return &last_[pos_++].text.source;
    }
    if (last_.empty()) return nullptr;
    if (!indexed_) {
        byWritten_.clear();
        for (std::size_t i = 0; i < last_.size(); ++i) byWritten_.emplace(last_[i].text.written, i);
        indexed_ = true;
    }
    auto [begin, end] = byWritten_.equal_range(current);
    for (auto it = begin; it != end; ++it) {
        if (last_[it->second].role == role) {
            pos_ = it->second + 1;  // the items after it are likely to follow it again
            return &last_[it->second].text.source;
        }
    }
    return nullptr;
}

ItemMatcher::ItemMatcher(const TLanguageManager& manager, const std::vector<ItemSlot>& last,
                         std::vector<ItemSlot>& next, WriteGuard& guard)
    : manager_(manager), sources_(last), next_(next), guard_(guard) {
    next_.clear();
}

QString ItemMatcher::Step(std::uint32_t role, const QString& current) {
    if (current.isEmpty()) return QString();
    const QString* remembered = sources_.Find(role, current);
    const QString source = remembered != nullptr ? *remembered : current;
    QString translated = Lookup(manager_, source);
    if (!Same(translated, source)) next_.push_back(ItemSlot{role, TextSlot{source, translated}});
    if (Same(translated, current)) return QString();
    guard_.BeforeWrite();
    return translated;
}

ItemCollector::ItemCollector(const std::vector<ItemSlot>& last, std::vector<QString>& found)
    : sources_(last), found_(found) {
    found_.clear();
}

QString ItemCollector::Step(std::uint32_t role, const QString& current) {
    if (current.isEmpty()) return QString();
    const QString* remembered = sources_.Find(role, current);
    found_.push_back(remembered != nullptr ? *remembered : current);
    return QString();
}

}  // namespace parvox::qtbridge::detail
