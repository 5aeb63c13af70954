// Builds ICO files in memory: plain pictures encoded by Qt's own writers, merged into one
// directory, or directories and image headers made byte by byte to test what a reader refuses.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace parvox::testing {

inline std::uint32_t ReadLe32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

inline void PutLe(QByteArray& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutBe32(QByteArray& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A picture filled with a colour whose red part is its width, so a test can tell which one a
// reader took.
inline QImage Picture(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(size.width() % 256, 100, 200));
    return image;
}

inline QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

// BitmapImage(): the data of a bitmap image as Qt's "ico" writer stores it in an icon file.
inline QByteArray BitmapImage(QSize size) {
    const QByteArray single = Encode(Picture(size), "ico");
    if (single.isEmpty()) return {};
    // A one-image file: 6 bytes of header, one 16-byte record, then the image data.
    const std::uint32_t length = ReadLe32(single, 6 + 8);
    const std::uint32_t offset = ReadLe32(single, 6 + 12);
    return single.mid(static_cast<int>(offset), static_cast<int>(length));
}

// PngImage(): a PNG file, as icon files store their large images.
inline QByteArray PngImage(QSize size) {
    return Encode(Picture(size), "png");
}

// BitmapHeader(): only the 40-byte header of a bitmap image; `height` counts the image and its
// mask, so it is twice the picture's height.
inline QByteArray BitmapHeader(std::int32_t width, std::int32_t height) {
    QByteArray b;
    PutLe(b, 40, 4);
    PutLe(b, static_cast<std::uint32_t>(width), 4);
    PutLe(b, static_cast<std::uint32_t>(height), 4);
    PutLe(b, 1, 2);   // planes
    PutLe(b, 32, 2);  // bits per pixel
    b.append(24, '\0');
    return b;
}

// PngHeader(): only the signature and header chunk of a PNG file (its checksum left zero).
inline QByteArray PngHeader(std::uint32_t width, std::uint32_t height) {
    QByteArray b("\x89PNG\r\n\x1A\n", 8);
    PutBe32(b, 13);
    b.append("IHDR");
    PutBe32(b, width);
    PutBe32(b, height);
    b.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, standard methods, not interlaced
    PutBe32(b, 0);
    return b;
}

// One directory record and its image data.
struct IcoEntry {
    IcoEntry() = default;
    IcoEntry(int w, int h, QByteArray bytes, std::optional<std::uint32_t> at = {},
             std::optional<std::uint32_t> size = {})
        : width(w), height(h), data(std::move(bytes)), offset(at), length(size) {}

    int width = 0;  // as the directory lists it: 0 stands for 256
    int height = 0;
    QByteArray data;                      // stored after the directory, unless `offset` is set
    std::optional<std::uint32_t> offset;  // default: where `data` is stored
    std::optional<std::uint32_t> length;  // default: the size of `data`
};

// IcoFile(): the header, one record per entry and the entries' data, in order. `count`, when
// given, replaces the number of images the header lists.
inline QByteArray IcoFile(const std::vector<IcoEntry>& entries, std::optional<int> count = {}) {
    QByteArray records, data;
    const int dataStart = 6 + 16 * static_cast<int>(entries.size());
    for (const IcoEntry& e : entries) {
        PutLe(records, static_cast<std::uint32_t>(e.width), 1);
        PutLe(records, static_cast<std::uint32_t>(e.height), 1);
        PutLe(records, 0, 2);   // colours, reserved
        PutLe(records, 1, 2);   // planes
        PutLe(records, 32, 2);  // bits per pixel
        PutLe(records, e.length.value_or(static_cast<std::uint32_t>(e.data.size())), 4);
        if (e.offset) {
            PutLe(records, *e.offset, 4);
        } else {
            PutLe(records, static_cast<std::uint32_t>(dataStart + data.size()), 4);
            data.append(e.data);
        }
    }
    QByteArray file;
    PutLe(file, 0, 2);
    PutLe(file, 1, 2);
    PutLe(file, static_cast<std::uint32_t>(count.value_or(static_cast<int>(entries.size()))), 2);
    return file + records + data;
}

// IcoBytes(): an ICO file holding one bitmap image per size, in the given order, each filled
// as Picture() fills it.
inline QByteArray IcoBytes(const std::vector<QSize>& sizes) {
    std::vector<IcoEntry> entries;
    for (QSize size : sizes) {
        QByteArray data = BitmapImage(size);
        if (data.isEmpty()) return {};
        entries.emplace_back(size.width() % 256, size.height() % 256, data);
    }
    return IcoFile(entries);
}

}  // namespace parvox::testing
