// The layout check of a window: the room of each text, the mnemonics, and what the walk knows
// of each text's source.
#include "parvox/qtbridge/LayoutCheck.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <optional>

#include "Findings.h"
#include "parvox/LanguageManager.h"
#include "parvox/qtbridge/TreeTranslator.h"

namespace parvox::qtbridge {

namespace {

// ShownBy(): the widget that shows `holder`'s texts in `window`: itself, or for an action the
// first widget of the window that shows the action; nullptr when none is shown.
QWidget* ShownBy(QObject* holder, QWidget* window) {
    if (auto* widget = qobject_cast<QWidget*>(holder)) return widget;
    if (auto* action = qobject_cast<QAction*>(holder)) {
        for (QObject* o : action->associatedObjects()) {
            auto* widget = qobject_cast<QWidget*>(o);
            if (widget != nullptr && widget->window() == window && widget->isVisibleTo(window)) {
                return widget;
            }
        }
    }
    return nullptr;
}

// Untranslated(): whether `manager` has no translation of the text into its current language:
// by the entry of the text's context, else by the entry without one (as a lookup falls back).
bool Untranslated(const TLanguageManager& manager, const TreeTranslator::ShownText& t) {
    std::vector<TContextStep> steps;
    if (!t.context.isEmpty()) steps.push_back({t.context.toStdU16String(), false});
    steps.push_back({String(), false});
    return !manager.Find(steps, t.source.toStdU16String()).has_value();
}

// QtsOwn(): whether `t` is a text that one of Qt's widgets set in a part of its own (the
// accessible name of a tab bar's scroll button, say), which Qt's catalogue translates for the
// context of that widget's class: the classes of the holder's parents are asked.
bool QtsOwn(const TreeTranslator::ShownText& t) {
    const QByteArray source = t.source.toUtf8();
    for (const QObject* up = t.holder->parent(); up != nullptr; up = up->parent()) {
        for (const QMetaObject* m = up->metaObject(); m != nullptr; m = m->superClass()) {
            const char* cls = m->className();
            if (cls[0] != 'Q') continue;
            if (QCoreApplication::translate(cls, source.constData()) != t.source) return true;
        }
    }
    return false;
}

// CheckTexts(): the mnemonics that translations lost, and the texts with no translation while
// a language other than the source language is current.
void CheckTexts(detail::Findings& findings, const TreeTranslator& walker,
                const TLanguageManager* manager, bool sourceLanguage) {
    QWidget* window = findings.Window();
    walker.ListTexts(window, [&](const TreeTranslator::ShownText& t) {
        const QString property = QString::fromLatin1(t.property);
        if (!t.shown.isEmpty() && t.shown != t.source && detail::MnemonicOf(t.source) != 0 &&
            detail::MnemonicOf(t.shown) == 0) {
            findings
                .Add(LayoutFinding::Kind::MnemonicLost, t.holder, ShownBy(t.holder, window),
                     property, t.shown)
                .other = t.source;
        }
        if (manager != nullptr && !sourceLanguage && Untranslated(*manager, t) && !QtsOwn(t)) {
            findings.Add(LayoutFinding::Kind::Untranslated, t.holder, ShownBy(t.holder, window),
                         property, t.source);
        }
    });
}

}  // namespace

LayoutCheck::LayoutCheck(TLanguageManager* manager) : manager_(manager) {}

std::vector<LayoutFinding> LayoutCheck::Check(QWidget* window, const TreeTranslator* walker) const {
    if (window == nullptr) return {};
    // Texts changed since the last event loop turn have asked for a new layout: measured
    // before it, the widgets would show the old texts' room.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const TLanguageManager* manager = manager_ != nullptr ? manager_ : LanguageManager;
    const TLanguage* current = manager != nullptr ? manager->CurrentLanguage() : nullptr;
    const QString language =
        current != nullptr ? QString::fromStdU16String(current->ID()) : QString();
    detail::Findings findings(window, language);
    detail::CheckRoom(findings);
    detail::CheckMnemonics(findings);
    const bool sourceLanguage =
        current == nullptr || language.compare(sourceLanguage_, Qt::CaseInsensitive) == 0;
    if (walker != nullptr) {
        CheckTexts(findings, *walker, manager, sourceLanguage);
    } else {
        // A walker of its own remembers nothing: it finds the source behind a translated text
        // through the manager.
        const TreeTranslator own(manager_);
        CheckTexts(findings, own, manager, sourceLanguage);
    }
    return findings.Take();
}

}  // namespace parvox::qtbridge
