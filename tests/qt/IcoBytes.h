// Builds ICO files in memory: one entry per requested size, each a plain picture encoded by
// Qt's own "ico" writer, merged into one directory.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <cstdint>
#include <cstring>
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

// IcoBytes(): an ICO file holding one image per size, in the given order; each image is
// filled with a colour whose red part is its width, so a test can tell which one was taken.
inline QByteArray IcoBytes(const std::vector<QSize>& sizes) {
    QByteArray entries, data;
    const int dataStart = 6 + 16 * static_cast<int>(sizes.size());
    for (QSize size : sizes) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(size.width() % 256, 100, 200));
        QByteArray single;
        QBuffer buffer(&single);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        if (!writer.write(image)) return {};
        // A one-image file: 6 bytes of header, one 16-byte entry, then the image data.
        QByteArray entry = single.mid(6, 16);
        const std::uint32_t length = ReadLe32(single, 6 + 8);
        const std::uint32_t offset = ReadLe32(single, 6 + 12);
        entry.truncate(12);
        PutLe(entry, static_cast<std::uint32_t>(dataStart + data.size()), 4);
        entries.append(entry);
        data.append(single.mid(static_cast<int>(offset), static_cast<int>(length)));
    }
    QByteArray file;
    PutLe(file, 0, 2);
    PutLe(file, 1, 2);
    PutLe(file, static_cast<std::uint32_t>(sizes.size()), 2);
    return file + entries + data;
}

}  // namespace parvox::testing
