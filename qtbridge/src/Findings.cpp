/*
 * Records what the layout checks find in one window. PathOf() climbs the parent chain to name the
 * object. Add() fills a LayoutFinding with that path, the text and the language; for a widget
 * shown in the window it also stores the rectangle in window coordinates. Cut() is Add() plus the
 * needed and available sizes.
 */
#include "Findings.h"

#include <QStringList>
#include <QWidget>

namespace parvox::qtbridge::detail {

// A nameless QLabel under a widget named "details" in a window named "main" gives
// "main/details/QLabel"; if `window` is not an ancestor, the climb goes to the top of the chain.
QString PathOf(const QObject* obj, const QWidget* window) {
    QStringList names;
    for (const QObject* o = obj; o != nullptr; o = o->parent()) {
        const QString name = o->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            names.prepend(name);
        } else if (o == obj) {
            names.prepend(QString::fromLatin1(o->metaObject()->className()));
        }
        if (o == window) break;
    }
    return names.join(QLatin1Char('/'));
}

void Findings::Cut(QWidget* widget, const QString& property, const QString& text, int needed,
                   int available, QRect part) {
    LayoutFinding& f = Add(LayoutFinding::Kind::Cut, widget, widget, property, text, part);
    f.needed = needed;
    f.available = available;
}

LayoutFinding& Findings::Add(LayoutFinding::Kind kind, const QObject* holder, QWidget* widget,
                             const QString& property, const QString& text, QRect part) {
    LayoutFinding f;
    f.kind = kind;
    f.path = PathOf(holder, window_);
    f.property = property;
    f.text = text;
    f.language = language_;
    // A hidden widget gets no widget pointer and no rect, so the picture outlines nothing for it.
    if (widget != nullptr && (widget == window_ || widget->isVisibleTo(window_))) {
        f.widget = widget;
        const QRect local = part.isEmpty() ? widget->rect() : part;
        f.rect = QRect(widget->mapTo(window_, local.topLeft()), local.size());
    }
    list_.push_back(std::move(f));
    // The reference stays valid only until the next Add(), since a push_back may move the vector's
    // elements.
    return list_.back();
}

}  // namespace parvox::qtbridge::detail
