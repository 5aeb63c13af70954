/*
 * Works out which source text lies behind a value an object shows, and what that value should read
 * now. Lookup() asks the manager for a translation. Translated() and SourceBehind() take the
 * source from the remembered slot, from the value itself, or from the entry whose translation the
 * value already is. ItemSources pairs each item text with a slot of the last pass, first by
 * position and then through a hash index. ItemMatcher uses these slots to write translations and
 * record the next pass's slots; ItemCollector only notes the sources.
 */
#include "TextMemory.h"

#include <optional>

#include "parvox/LanguageManager.h"

namespace parvox::qtbridge::detail {

namespace {

QString FromString(const String& s) {
    // Reads the String's char16_t units as QChar, since both are 16-bit UTF-16 code units.
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

}  // namespace

QString Lookup(const TLanguageManager& manager, const QString& context, const QString& source) {
    // The key's buffer is kept for the next lookup of the thread.
    thread_local String key;
    key.assign(reinterpret_cast<const char16_t*>(source.utf16()),
               static_cast<std::size_t>(source.size()));
    const String result =
        context.isEmpty() ? manager.Get(key) : manager.Get(context.toStdU16String(), key);
    // A result equal to the key means no translation, so `source` itself is returned, sharing its
    // data and letting Same() match by pointer.
    if (result == key) return source;
    return FromString(result);
}

namespace {

// AlreadyTranslated(): the entry behind `current` when it is no source but some entry's
// translation.
std::optional<TTextSource> AlreadyTranslated(const TLanguageManager& manager,
                                             const QString& current) {
    return manager.SourceOf(String(reinterpret_cast<const char16_t*>(current.utf16()),
                                   static_cast<std::size_t>(current.size())));
}

}  // namespace

Resolved Translated(const TLanguageManager& manager, const TextSlot* slot, const QString& current) {
    // The value is what the last pass wrote, so that pass's source and context apply. For example,
    // a slot with source "File" and written "Datei" leads back to "File" after a language switch.
    if (slot != nullptr && Same(slot->written, current)) {
        return {slot->context, slot->source, Lookup(manager, slot->context, slot->source)};
    }
    QString translated = Lookup(manager, QString(), current);
    // `current` has a translation of its own as a source.
    if (!Same(translated, current)) return {QString(), current, std::move(translated)};
    // Reached only when `current` has no translation as a source, so it may already be a
    // translation.
    if (std::optional<TTextSource> entry = AlreadyTranslated(manager, current)) {
        QString context = FromString(entry->context);
        QString source = FromString(entry->source);
        translated = Lookup(manager, context, source);
        return {std::move(context), std::move(source), std::move(translated)};
    }
    // Neither a slot nor an entry explains it: the value is its own, untranslated source.
    return {QString(), current, current};
}

Resolved SourceBehind(const TLanguageManager* manager, const TextSlot* slot,
                      const QString& current) {
    if (slot != nullptr && Same(slot->written, current)) {
        return {slot->context, slot->source, QString()};
    }
    if (manager != nullptr) {
        if (std::optional<TTextSource> entry = AlreadyTranslated(*manager, current)) {
            return {FromString(entry->context), FromString(entry->source), QString()};
        }
    }
    return {QString(), current, QString()};
}

std::size_t ObjectMemory::TextCount() const {
    std::size_t n = items.size();
    for (const PropSlot& s : props) {
        // A cleared slot has a null source and no longer counts as a text.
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

const TextSlot* ItemSources::Find(std::uint32_t role, const QString& current) {
    // Usually the items are those of the last pass, in the same order.
    if (pos_ < last_.size() && last_[pos_].role == role &&
        Same(last_[pos_].text.written, current)) {
        return &last_[pos_++].text;
    }
    // Nothing remembered, so the index would find nothing either.
    if (last_.empty()) return nullptr;
    if (!indexed_) {
        byWritten_.clear();
        // Equal written values share one key; the multimap keeps every index, and the role check
        // below tells them apart.
        for (std::size_t i = 0; i < last_.size(); ++i) byWritten_.emplace(last_[i].text.written, i);
        indexed_ = true;
    }
    auto [begin, end] = byWritten_.equal_range(current);
    for (auto it = begin; it != end; ++it) {
        if (last_[it->second].role == role) {
            pos_ = it->second + 1;  // the items after it are likely to follow it again
            return &last_[it->second].text;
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
    Resolved r = Translated(manager_, sources_.Find(role, current), current);
    // Keeps only the slots that TextSlot's rule needs: a translation differing from its source, or
    // an entry with a context.
    if (!Same(r.translated, r.source) || !r.context.isEmpty()) {
        next_.push_back(ItemSlot{role, TextSlot{r.source, r.translated, r.context}});
    }
    // A null QString tells the caller to leave the text as it is; the guard hears only of real
    // writes.
    if (Same(r.translated, current)) return QString();
    guard_.BeforeWrite();
    return r.translated;
}

ItemCollector::ItemCollector(const TLanguageManager* manager, const std::vector<ItemSlot>& last,
                             std::vector<QString>& found)
    : manager_(manager), sources_(last), found_(found) {
    found_.clear();
}

QString ItemCollector::Step(std::uint32_t role, const QString& current) {
    if (current.isEmpty()) return QString();
    // With a null manager, only the slot can supply a source other than `current`.
    found_.push_back(SourceBehind(manager_, sources_.Find(role, current), current).source);
    return QString();
}

}  // namespace parvox::qtbridge::detail
