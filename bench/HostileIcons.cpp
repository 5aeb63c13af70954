/*
 * Builds ICO files in memory for the icon benchmark. Png encodes a QImage into a byte string. Ico
 * lays out the little-endian header, one 16-byte directory entry per side and then the PNG
 * payloads. The two public builders feed Ico either one shared huge PNG or four ordinary ones, and
 * DecodeIcon hands the bytes to TIcon and reports whether it kept anything.
 */
#include "HostileIcons.h"

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <random>
#include <vector>

#include "parvox/qt/Graphics.h"

namespace parvox::bench {
namespace {

std::string Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Ico(): a directory entry per item of `sides` (0 stands for 256, as the format has it), each
// pointing at pngs[index[i]].
std::string Ico(const std::vector<int>& sides, const std::vector<std::string>& pngs,
                const std::vector<int>& index) {
    std::string out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon
    Put16(out, static_cast<std::uint16_t>(sides.size()));
    std::vector<std::uint32_t> offsets;
    // The first payload starts after the 6-byte header and 16 bytes per directory entry; with 4
    // entries that is 6 + 64 = 70, and each later PNG starts where the one before ends.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sides.size());
    for (const std::string& png : pngs) {
        offsets.push_back(offset);
        offset += static_cast<std::uint32_t>(png.size());
    }
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const std::string& png = pngs[static_cast<std::size_t>(index[i])];
        // Width and height are single bytes, so 256 and above are written as 0.
        out.push_back(static_cast<char>(sides[i] >= 256 ? 0 : sides[i]));
        out.push_back(static_cast<char>(sides[i] >= 256 ? 0 : sides[i]));
        out.push_back(0);  // colours
        out.push_back(0);  // reserved
        Put16(out, 1);     // planes
        Put16(out, 32);    // bits per pixel
        Put32(out, static_cast<std::uint32_t>(png.size()));
        // Entries with the same index get the same offset, so many entries can point at one stored
        // PNG and the file grows by only 16 bytes per extra entry.
        Put32(out, offsets[static_cast<std::size_t>(index[i])]);
    }
    for (const std::string& png : pngs) out += png;
    return out;
}

}  // namespace

std::string IcoOfOneHugePng(int side, int entries) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Every entry claims side 256 and takes index 0, the one PNG.
    return Ico(std::vector<int>(static_cast<std::size_t>(entries), 256), {Png(image)},
               std::vector<int>(static_cast<std::size_t>(entries), 0));
}

std::string OrdinaryIco() {
    // A fixed seed makes the noise, and so the encoded PNGs, the same on every run.
    std::mt19937 random(7);
    std::vector<std::string> pngs;
    for (int side : {16, 32, 48}) {
        QImage image(side, side, QImage::Format_ARGB32);
        for (int y = 0; y < side; ++y) {
            // Or-ing in 0xFF000000 sets the alpha byte of the ARGB32 pixel, so every pixel is
            // opaque.
            for (int x = 0; x < side; ++x) image.setPixel(x, y, random() | 0xFF000000u);
        }
        pngs.push_back(Png(image));
    }
    QImage gradient(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) gradient.setPixel(x, y, qRgba(x, y, 255 - x, 255));
    }
    pngs.push_back(Png(gradient));
    return Ico({16, 32, 48, 256}, pngs, {0, 1, 2, 3});
}

bool DecodeIcon(const std::string& bytes) {
    TIcon icon;
    try {
        icon.LoadFromBytes(bytes.data(), bytes.size());
    } catch (const Exception&) {
        return false;
    }
    return !icon.Empty();
}

}  // namespace parvox::bench
