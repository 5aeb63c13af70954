#include "parvox/qt/Graphics.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>
#include <limits>
#include <vector>

#include "QtText.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

QColor ColorToQColor(TColor color) {
    if (color == clDefault) return QColor();
    if ((static_cast<std::uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
        QPalette palette = QGuiApplication::palette();
        switch (color) {
            case clBtnFace:
                return palette.color(QPalette::Button);
            case clWindow:
                return palette.color(QPalette::Base);
            case clBtnText:
                return palette.color(QPalette::ButtonText);
            default:
                return palette.color(QPalette::WindowText);
        }
    }
    auto c = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& color) {
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// ---- TFont ------------------------------------------------------------------------------

PARVOX_CLASS_INFO(TFont, TPersistent,
                  .Integer("Color", &TFont::Color, &TFont::SetColor)
                      .String("Name", &TFont::Name, &TFont::SetName)
                      .Integer("Size", &TFont::Size, &TFont::SetSize)
                      .Integer("Style", &TFont::Style, &TFont::SetStyle))

TFont::TFont() {
    if (font_.pointSize() <= 0) font_.setPointSize(8);
}

String TFont::Name() const {
    return FromQ(font_.family());
}

void TFont::SetName(const String& name) {
    font_.setFamilies({ToQ(name)});
    Changed();
}

void TFont::SetSize(int points) {
    if (points > 0) font_.setPointSize(points);
    Changed();
}

void TFont::SetColor(TColor color) {
    color_ = color;
    Changed();
}

TFontStyles TFont::Style() const {
    return (font_.bold() ? fsBold : 0) | (font_.italic() ? fsItalic : 0) |
           (font_.underline() ? fsUnderline : 0) | (font_.strikeOut() ? fsStrikeOut : 0);
}

void TFont::SetStyle(TFontStyles style) {
    font_.setBold((style & fsBold) != 0);
    font_.setItalic((style & fsItalic) != 0);
    font_.setUnderline((style & fsUnderline) != 0);
    font_.setStrikeOut((style & fsStrikeOut) != 0);
    Changed();
}

void TFont::Load(const QFont& font) {
    font_ = font;
    if (font_.pointSize() <= 0) font_.setPointSize(8);
}

void TFont::Assign(const TPersistent& source) {
    if (const auto* other = dynamic_cast<const TFont*>(&source)) {
        font_ = other->font_;
        color_ = other->color_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TFont::Changed() {
    if (OnChange) OnChange();
}

// ---- TIcon ------------------------------------------------------------------------------

PARVOX_CLASS_INFO(TIcon, TPersistent,
                  .Integer("Height", &TIcon::Height).Integer("Width", &TIcon::Width))

namespace {

// The 16x16 entry if there is one, else the smallest that is at least 16 in both directions,
// else the largest: an icon file usually carries several sizes of one picture.
int PickSize(const std::vector<QSize>& sizes) {
    int best = -1;
    auto area = [](QSize s) { return static_cast<long long>(s.width()) * s.height(); };
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] == QSize(16, 16)) return static_cast<int>(i);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const QSize s = sizes[i];
        if (s.width() < 16 || s.height() < 16) continue;
        if (best < 0 || area(s) < area(sizes[static_cast<size_t>(best)]))
            best = static_cast<int>(i);
    }
    if (best >= 0) return best;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (best < 0 || area(sizes[i]) > area(sizes[static_cast<size_t>(best)])) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

void TIcon::LoadFromBytes(const void* data, std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw Exception(u"cannot decode icon: the data is too large");
    }
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<QImage> images;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "ico");
        const int count = reader.imageCount();
        for (int i = 0; i < count; ++i) {
            if (!reader.jumpToImage(i)) break;
            QImage image = reader.read();
            if (!image.isNull()) images.push_back(std::move(image));
        }
        if (images.empty()) {
            throw Exception(u"cannot decode icon: " + FromQ(reader.errorString()));
        }
    }
    std::vector<QSize> sizes;
    for (const QImage& image : images) sizes.push_back(image.size());
    SetImage(images[static_cast<size_t>(PickSize(sizes))]);
}

void TIcon::LoadFromStream(TStream& stream) {
    const std::int64_t rest = stream.Size() - stream.Position();
    std::vector<std::byte> bytes(static_cast<size_t>(rest > 0 ? rest : 0));
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    LoadFromBytes(bytes.data(), bytes.size());
}

void TIcon::SetImage(const QImage& image) {
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    if (OnChange) OnChange();
}

void TIcon::SetQIcon(const QIcon& icon) {
    std::vector<QSize> sizes;
    for (QSize s : icon.availableSizes()) sizes.push_back(s);
    if (sizes.empty()) {
        SetImage(icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage());
        return;
    }
    SetImage(icon.pixmap(sizes[static_cast<size_t>(PickSize(sizes))]).toImage());
}

QIcon TIcon::ToQIcon() const {
    if (Empty()) return QIcon();
    return QIcon(QPixmap::fromImage(image_));
}

void TIcon::Assign(const TPersistent& source) {
    if (const auto* other = dynamic_cast<const TIcon*>(&source)) {
        SetImage(other->image_);
        return;
    }
    TPersistent::Assign(source);
}

}  // namespace parvox
