#include "parvox/qt/IconFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstdint>
#include <cstring>
#include <string>

#include "parvox/SysUtils.h"

namespace parvox {

namespace {

// The file header (reserved 0, type 1, image count) and one directory record per image: width,
// height, colour count, reserved, planes, bit count, data length, data offset.
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kRecordSize = 16;
// A bitmap image starts with a 40-byte BITMAPINFOHEADER: width at 4, height of image and mask
// together at 8. A PNG image starts with its signature and the IHDR chunk: width at 16, height
// at 20.
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::size_t kPngSizeEnd = 24;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

using Bytes = std::span<const std::byte>;

std::uint32_t Byte(Bytes b, std::size_t at) {
    return std::to_integer<std::uint32_t>(b[at]);
}

std::uint32_t Le16(Bytes b, std::size_t at) {
    return Byte(b, at) | Byte(b, at + 1) << 8;
}

std::uint32_t Le32(Bytes b, std::size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

std::uint32_t Be32(Bytes b, std::size_t at) {
    return Byte(b, at) << 24 | Byte(b, at + 1) << 16 | Byte(b, at + 2) << 8 | Byte(b, at + 3);
}

std::string SizeText(long long width, long long height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

[[noreturn]] void Refuse(const std::string& why) {
    throw Exception("Cannot decode icon: " + why);
}

// One image the directory lists, checked against its own header.
struct IconImage {
    std::string name;  // "image N", N counting from 1 in directory order
    QSize size;        // listed by the directory and confirmed by the image's header
    Bytes record;      // its directory record
    Bytes data;        // its image data
};

struct Directory {
    std::vector<IconImage> usable;  // in directory order
    std::string problem;            // why the first unusable image was refused
};

// CheckImage(): the image of directory record `index`, or the reason it is unusable. Reads
// only the image's header, so nothing is allocated for a size the header merely claims.
std::string CheckImage(Bytes file, std::size_t index, IconImage& out) {
    const Bytes record = file.subspan(kHeaderSize + index * kRecordSize, kRecordSize);
    const std::string name = "image " + std::to_string(index + 1);
    const QSize listed(Byte(record, 0) == 0 ? kIconMaxSide : static_cast<int>(Byte(record, 0)),
                       Byte(record, 1) == 0 ? kIconMaxSide : static_cast<int>(Byte(record, 1)));
    const std::uint64_t length = Le32(record, 8);
    const std::uint64_t offset = Le32(record, 12);
    if (length == 0) return name + " has no data";
    if (offset > file.size() || length > file.size() - offset) {
        return name + " lies outside the data (" + std::to_string(length) + " bytes at offset " +
               std::to_string(offset) + " of " + std::to_string(file.size()) + ")";
    }
    const Bytes data =
        file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    long long width = 0;
    long long height = 0;
    if (data.size() >= sizeof kPngSignature &&
        std::memcmp(data.data(), kPngSignature, sizeof kPngSignature) == 0) {
        if (data.size() < kPngSizeEnd || Be32(data, 8) != 13 ||
            std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
            return name + " is a PNG image without its header";
        }
        width = Be32(data, 16);
        height = Be32(data, 20);
    } else {
        if (data.size() < kBitmapHeaderSize) return name + " is too short for a bitmap header";
        width = static_cast<std::int32_t>(Le32(data, 4));
        height = static_cast<std::int32_t>(Le32(data, 8)) / 2;  // the mask follows the image
    }
    if (width < 1 || height < 1 || width > kIconMaxSide || height > kIconMaxSide) {
        return name + " is " + SizeText(width, height) + " pixels; an icon image is at most " +
               SizeText(kIconMaxSide, kIconMaxSide);
    }
    if (QSize(static_cast<int>(width), static_cast<int>(height)) != listed) {
        return name + " is listed as " + SizeText(listed.width(), listed.height()) + " but holds " +
               SizeText(width, height);
    }
    out = {name, listed, record, data};
    return {};
}

Directory ReadDirectory(Bytes file) {
    if (file.size() < kHeaderSize) {
        Refuse("the data is too short for an icon file (" + std::to_string(file.size()) +
               " bytes)");
    }
    if (Le16(file, 0) != 0 || Le16(file, 2) != 1) Refuse("the data is not an icon file");
    const std::size_t count = Le16(file, 4);
    if (count == 0) Refuse("the icon file lists no images");
    if (count > kIconMaxImages) {
        Refuse("the icon file lists " + std::to_string(count) + " images, more than " +
               std::to_string(kIconMaxImages));
    }
    const std::size_t directoryEnd = kHeaderSize + count * kRecordSize;
    if (file.size() < directoryEnd) {
        Refuse("the directory of " + std::to_string(count) + " images needs " +
               std::to_string(directoryEnd) + " bytes, the data has " +
               std::to_string(file.size()));
    }
    Directory directory;
    for (std::size_t i = 0; i < count; ++i) {
        IconImage image;
        std::string problem = CheckImage(file, i, image);
        if (problem.empty()) {
            directory.usable.push_back(std::move(image));
        } else if (directory.problem.empty()) {
            directory.problem = std::move(problem);
        }
    }
    return directory;
}

void PutLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// DecodeImage(): the image through Qt's "ico" reader, handed a file of this one image so that
// the reader sees no other; a null image, with `error` set, when it does not decode.
QImage DecodeImage(const IconImage& image, std::string& error) {
    QByteArray file;
    file.reserve(static_cast<qsizetype>(kHeaderSize + kRecordSize + image.data.size()));
    PutLe(file, 0, 2);
    PutLe(file, 1, 2);
    PutLe(file, 1, 2);
    file.append(reinterpret_cast<const char*>(image.record.data()), 12);
    PutLe(file, kHeaderSize + kRecordSize, 4);
    file.append(reinterpret_cast<const char*>(image.data.data()),
                static_cast<qsizetype>(image.data.size()));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    // Qt allocates by the sizes in the image's own header, checked above against the 256x256
    // limit, so the decode is bounded without lowering Qt's allocation limit: that limit is
    // one unsynchronised value for the whole process, and changing it here would race with
    // the application's own decodes on other threads.
    QImage result = reader.read();
    if (result.isNull()) {
        error = image.name + ": " + reader.errorString().toStdString();
        return {};
    }
    if (result.size() != image.size) {
        error = image.name + " decoded as " + SizeText(result.width(), result.height());
        return {};
    }
    return result;
}

}  // namespace

int PickIconSize(const std::vector<QSize>& sizes) {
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

QImage DecodeIcon(std::span<const std::byte> data) {
    Directory directory = ReadDirectory(data);
    std::vector<IconImage>& left = directory.usable;
    // Choosing among the listed sizes gives the choice a decode of every image would give,
    // since each listed size is its image's own; an image that then fails is dropped.
    while (!left.empty()) {
        std::vector<QSize> sizes;
        for (const IconImage& image : left) sizes.push_back(image.size);
        const auto chosen = left.begin() + PickIconSize(sizes);
        std::string error;
        QImage image = DecodeImage(*chosen, error);
        if (!image.isNull()) return image;
        if (directory.problem.empty()) directory.problem = std::move(error);
        left.erase(chosen);
    }
    Refuse(directory.problem);
}

std::vector<QImage> DecodeIconImages(std::span<const std::byte> data) {
    Directory directory = ReadDirectory(data);
    std::vector<QImage> images;
    for (const IconImage& candidate : directory.usable) {
        std::string error;
        QImage image = DecodeImage(candidate, error);
        if (!image.isNull()) {
            images.push_back(std::move(image));
        } else if (directory.problem.empty()) {
            directory.problem = std::move(error);
        }
    }
    if (images.empty()) Refuse(directory.problem);
    return images;
}

}  // namespace parvox
