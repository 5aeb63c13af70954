// Colours, fonts and icons of the Qt controls.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "parvox/Classes.h"
#include "parvox/Streams.h"

namespace parvox {

// A colour: 0x00BBGGRR for an RGB value, or one of the system colours below (high byte 0xFF)
// that stand for a role of the widget palette.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
constexpr TColor clBtnText = static_cast<TColor>(0xFF000012u);
// clDefault: the widget's own palette colour, whatever the style gives it.
constexpr TColor clDefault = 0x20000000;

// ColorToQColor(): the RGB value, or the application palette's colour for a system colour;
// an invalid QColor for clDefault.
QColor ColorToQColor(TColor color);
// QColorToColor(): the RGB value of `color` as a TColor (alpha dropped).
TColor QColorToColor(const QColor& color);

// Font styles, a set of bits.
enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

// A font: face name, size in points, colour and style. A control keeps one bound to its
// widget: every change is applied to the widget through OnChange.
class TFont : public TPersistent {
    PARVOX_DECLARE_CLASS()

    TFont();

    String Name() const;
    void SetName(const String& name);
    int Size() const { return font_.pointSize(); }
    void SetSize(int points);
    // Height(): the character height in pixels at 96 pixels per inch.
    int Height() const { return (Size() * 96 + 36) / 72; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);

    void Assign(const TPersistent& source) override;

    // ToQFont(): the Qt font with these settings.
    const QFont& ToQFont() const { return font_; }
    // Load(): takes the face, size and style of `font` without calling OnChange.
    void Load(const QFont& font);

    // Called after every change made through the setters or Assign.
    std::function<void()> OnChange;

private:
    void Changed();

    QFont font_;
    TColor color_ = clWindowText;
};

// An icon: one image that the icon owns. Empty until loaded.
class TIcon : public TPersistent {
    PARVOX_DECLARE_CLASS()

    TIcon() = default;

    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    // LoadFromBytes(): keeps the image of ICO data that DecodeIcon() (IconFile.h) chooses:
    // the 16x16 image, else the smallest image at least 16 pixels wide and high, else the
    // largest one; only that image is decoded. Raises Exception when the data is malformed or
    // holds no usable image; the icon is then unchanged.
    void LoadFromBytes(const void* data, std::size_t size);
    // LoadFromStream(): LoadFromBytes() on the rest of `stream`, which may hold at most
    // kIconMaxFileSize bytes (Exception otherwise).
    void LoadFromStream(TStream& stream);
    // SetImage(): takes a copy of `image`; a null image empties the icon.
    void SetImage(const QImage& image);
    // SetQIcon(): the 16x16 pixmap of `icon`, or the nearest size above 16, else the largest.
    void SetQIcon(const QIcon& icon);
    void Clear() { SetImage(QImage()); }

    const QImage& Image() const { return image_; }
    // ToQIcon(): a Qt icon of the image; a null QIcon when empty.
    QIcon ToQIcon() const;

    void Assign(const TPersistent& source) override;

    // Called after the image changed.
    std::function<void()> OnChange;

private:
    QImage image_;
};

}  // namespace parvox
