/*
 * Converts between TColor values and QColor, and implements TFont and TIcon as persistent wrappers
 * around a QFont and a QImage. TFont maps its name, size and style bits onto the QFont and keeps
 * its colour separately. Each of its setters reports through OnChange. TIcon reduces bytes, a
 * stream, a QIcon or another icon to a single image through SetImage, which converts it to ARGB32
 * and fires OnChange. Both Assign overrides copy only from their own type and pass any other
 * source to TPersistent::Assign.
 */
#include "parvox/qt/Graphics.h"

#include <QGuiApplication>
#include <QPalette>
#include <string>
#include <vector>

#include "QtText.h"
#include "parvox/qt/IconFile.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

// clDefault becomes an invalid QColor. Values with all top eight bits set are system colours taken
// from the application palette. Any other value is read as red, green and blue in its low three
// bytes, so 0x0000FF gives pure red.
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
            // A system colour not named above falls back to the palette's window text colour.
            default:
                return palette.color(QPalette::WindowText);
        }
    }
    auto c = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// This is the inverse of the RGB branch above: red goes in the low byte, then green, then blue.
// Alpha is dropped and the top byte stays zero, so the result never reaches the system-colour
// branch.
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
    // A font whose size is not set in points reports a pointSize() of -1 or less, and 8 points is
    // used then.
    if (font_.pointSize() <= 0) font_.setPointSize(8);
}

String TFont::Name() const {
    return FromQ(font_.family());
}

void TFont::SetName(const String& name) {
    // The family list is replaced by this one name, and Name() reads back its first family.
    font_.setFamilies({ToQ(name)});
    Changed();
}

void TFont::SetSize(int points) {
    // A size of zero or less is ignored, but OnChange still fires.
    if (points > 0) font_.setPointSize(points);
    Changed();
}

void TFont::SetColor(TColor color) {
    color_ = color;
    Changed();
}

// Only these four flags round-trip, so any other bits passed to SetStyle are not kept.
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

// Load replaces the font without firing OnChange and leaves color_ unchanged. It applies the same
// 8-point fallback as the constructor.
void TFont::Load(const QFont& font) {
    font_ = font;
    if (font_.pointSize() <= 0) font_.setPointSize(8);
}

void TFont::Assign(const TPersistent& source) {
    // Copying from another TFont takes both the font and the colour and fires OnChange once.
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

void TIcon::LoadFromBytes(const void* data, std::size_t size) {
    SetImage(DecodeIcon({static_cast<const std::byte*>(data), size}));
}

void TIcon::LoadFromStream(TStream& stream) {
    // The remaining length is checked before anything is allocated. A position past the end gives
    // a negative value, which becomes an empty buffer below.
    const std::int64_t rest = stream.Size() - stream.Position();
    if (rest > kIconMaxFileSize) {
        throw Exception("Cannot decode icon: the stream holds " + std::to_string(rest) +
                        " bytes, more than the " + std::to_string(kIconMaxFileSize) +
                        " an icon file can need");
    }
    std::vector<std::byte> bytes(static_cast<size_t>(rest > 0 ? rest : 0));
    // An empty buffer is not read. Passed on, it is refused by the decoder as too short for an
    // icon file.
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    LoadFromBytes(bytes.data(), bytes.size());
}

void TIcon::SetImage(const QImage& image) {
    // A null image stays null, which clears the icon; every other image is stored as ARGB32.
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    if (OnChange) OnChange();
}

void TIcon::SetQIcon(const QIcon& icon) {
    std::vector<QSize> sizes;
    // availableSizes() is empty when the icon has no fixed sizes. In that case a 16x16 pixmap is
    // requested, or an empty image for a null icon.
    for (QSize s : icon.availableSizes()) sizes.push_back(s);
    if (sizes.empty()) {
        SetImage(icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage());
        return;
    }
    // PickIconSize prefers an exact 16x16, then the smallest image with both sides at least 16,
    // then the largest. For {8x8, 48x48, 32x32} it picks 32x32.
    SetImage(icon.pixmap(sizes[static_cast<size_t>(PickIconSize(sizes))]).toImage());
}

QIcon TIcon::ToQIcon() const {
    if (Empty()) return QIcon();
    return QIcon(QPixmap::fromImage(image_));
}

void TIcon::Assign(const TPersistent& source) {
    if (const auto* other = dynamic_cast<const TIcon*>(&source)) {
        // Going through SetImage makes an assignment fire OnChange like any other load.
        SetImage(other->image_);
        return;
    }
    TPersistent::Assign(source);
}

}  // namespace parvox
