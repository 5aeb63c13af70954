// The layout check's findings as text for a terminal, JSON for tools and an outlined picture.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>

#include "parvox/qtbridge/LayoutCheck.h"

namespace parvox::qtbridge {

namespace {

// KindName(): the fixed name of each kind, given as "kind" in the JSON report; the empty string is
// reached only by a value outside the four kinds.
const char* KindName(LayoutFinding::Kind kind) {
    switch (kind) {
        case LayoutFinding::Kind::Cut:
            return "cut";
        case LayoutFinding::Kind::MnemonicClash:
            return "mnemonic-clash";
        case LayoutFinding::Kind::MnemonicLost:
            return "mnemonic-lost";
        case LayoutFinding::Kind::Untranslated:
            return "untranslated";
    }
    return "";
}

// Quoted(): puts the text in double quotes and writes each line break as backslash and n, so one
// finding stays on one line of the text report; quotes inside the text are left as they are.
QString Quoted(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Save(): through QSaveFile the file is replaced only when opening, the full write and the commit
// all succeed; otherwise the old file stays, and `error`, when given, gets the file name and the
// reason.
bool Save(const QString& file, const QByteArray& bytes, QString* error) {
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit()) {
        return true;
    }
    if (error != nullptr) *error = file + QStringLiteral(": ") + out.errorString();
    return false;
}

}  // namespace

// Text(): one line per finding, numbered from 1 in the vector's order, with the language, path,
// property and quoted text, then what is wrong for its kind.
QString LayoutCheck::Text(const std::vector<LayoutFinding>& findings) {
    QString out;
    int n = 0;
    for (const LayoutFinding& f : findings) {
        out += QStringLiteral("%1. [%2] %3 %4 %5: ")
                   .arg(++n)
                   .arg(f.language, f.path, f.property, Quoted(f.text));
        switch (f.kind) {
            case LayoutFinding::Kind::Cut:
                // A negative `needed` means no width could be measured, as for a menu bar entry
                // whose place is empty: then only the room it has is told.
                out += f.needed >= 0 ? QStringLiteral("cut, needs %1 px, has %2 px")
                                           .arg(f.needed)
                                           .arg(f.available)
                                     : QStringLiteral("cut, not shown in %1 px").arg(f.available);
                break;
            case LayoutFinding::Kind::MnemonicClash:
                out += QStringLiteral("same mnemonic as %1").arg(f.other);
                break;
            case LayoutFinding::Kind::MnemonicLost:
                out += QStringLiteral("no mnemonic, its source %1 has one").arg(Quoted(f.other));
                break;
            case LayoutFinding::Kind::Untranslated:
                out += QStringLiteral("not translated");
                break;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

// Json(): every finding carries every field, whatever its kind; "rect" is null when the finding's
// widget pointer is null, else [x, y, width, height].
QByteArray LayoutCheck::Json(const std::vector<LayoutFinding>& findings) {
    QJsonArray list;
    for (const LayoutFinding& f : findings) {
        QJsonObject o;
        o[QStringLiteral("kind")] = QLatin1String(KindName(f.kind));
        o[QStringLiteral("path")] = f.path;
        o[QStringLiteral("property")] = f.property;
        o[QStringLiteral("text")] = f.text;
        o[QStringLiteral("language")] = f.language;
        o[QStringLiteral("needed")] = f.needed;
        o[QStringLiteral("available")] = f.available;
        o[QStringLiteral("other")] = f.other;
        o[QStringLiteral("rect")] =
            f.widget.isNull()
                ? QJsonValue()
                : QJsonValue(QJsonArray{f.rect.x(), f.rect.y(), f.rect.width(), f.rect.height()});
        list.append(o);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("findings"), list}})
        .toJson(QJsonDocument::Indented);
}

// Picture(): a grab of the window with each finding outlined in red and tagged with the same
// number as in the text report; a finding without a widget still takes its number but draws
// nothing.
QImage LayoutCheck::Picture(QWidget* window, const std::vector<LayoutFinding>& findings) {
    if (window == nullptr) return {};
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    // The image keeps grab()'s device pixel ratio: the painter draws in the window's units.
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QColor red(220, 30, 30);
    int n = 0;
    for (const LayoutFinding& f : findings) {
        ++n;
        if (f.widget.isNull()) continue;
        painter.setPen(QPen(red, 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn 1 px inside the rectangle, so the 2 px pen stays within the widget's part.
        painter.drawRect(f.rect.adjusted(1, 1, -1, -1));
        const QString number = QString::number(n);
        const QSize box = painter.fontMetrics().size(0, number) + QSize(6, 2);
        // Beside the outline, where it hides none of the text (which starts at the left);
        // inside its right end at the window's edge.
        QRect tag(QPoint(f.rect.right() + 3, f.rect.top()), box);
        // E.g. a window 400 px wide, an outline whose right edge is at 390 and a tag 14 px wide:
        // the tag would span 393 to 406, past the edge, so it moves to end at 388.
        if (tag.right() >= window->width()) tag.moveRight(f.rect.right() - 2);
        painter.fillRect(tag, red);
        painter.setPen(Qt::white);
        painter.drawText(tag, Qt::AlignCenter, number);
    }
    painter.end();
    return image;
}

// WriteReport(): makes the directory, then writes the .txt, .json and .png files in that order and
// stops at the first failure, with its message in `error`; a null picture (no window) skips the
// .png and still counts as success.
bool LayoutCheck::WriteReport(const QString& dir, const QString& stem, QWidget* window,
                              const std::vector<LayoutFinding>& findings, QString* error) {
    if (!QDir().mkpath(dir)) {
        if (error != nullptr) *error = dir + QStringLiteral(": cannot make the directory");
        return false;
    }
    const QString base = QDir(dir).filePath(stem);
    if (!Save(base + QStringLiteral(".txt"), Text(findings).toUtf8(), error)) return false;
    if (!Save(base + QStringLiteral(".json"), Json(findings), error)) return false;
    const QImage picture = Picture(window, findings);
    if (picture.isNull()) return true;
    QSaveFile out(base + QStringLiteral(".png"));
    if (out.open(QIODevice::WriteOnly) && picture.save(&out, "PNG") && out.commit()) return true;
    if (error != nullptr) *error = base + QStringLiteral(".png: ") + out.errorString();
    return false;
}

}  // namespace parvox::qtbridge
