/*
 * Implements byte streams in layers. The base TStream builds Size, ReadBuffer and WriteBuffer on
 * the virtual Read, Write and Seek. TCustomMemoryStream reads through a pointer and length that
 * SetPointer installs without taking ownership, and TReadOnlyMemoryStream points that view at
 * caller memory. TMemoryStream keeps its bytes in its own vector and must call SetPointer again
 * after any change that may move or resize that vector. Loading reads a whole input file into the
 * vector, and saving hands every byte to ReplaceFile.
 */
#include "parvox/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "parvox/InputFile.h"
#include "parvox/ReplaceFile.h"

namespace parvox {

PARVOX_CLASS_INFO(TStream, TObject)
PARVOX_CLASS_INFO(TCustomMemoryStream, TStream)
PARVOX_CLASS_INFO(TReadOnlyMemoryStream, TCustomMemoryStream)
PARVOX_CLASS_INFO(TMemoryStream, TCustomMemoryStream)

std::int64_t TStream::Size() {
    // Seek returns the new absolute position, so the first call reads the current position and the
    // second the size. The third call puts the position back, so callers see no move.
    std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    std::int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    // A short read is an error here, not a partial result. A negative count is rejected before
    // Read is called.
    if (count < 0 || Read(buffer, count) != count) {
        throw EReadError("Stream read error: " + std::to_string(count) + " bytes requested");
    }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    if (count < 0 || Write(buffer, count) != count) {
        throw EWriteError("Stream write error: " + std::to_string(count) + " bytes not written");
    }
}

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
    // At or past the end nothing is copied; for example, size 10 and position 12 gives 0.
    // Otherwise min(count, size - position) bytes are copied: asking for 8 at position 6 of 10
    // copies 4.
    if (count <= 0 || position_ >= size_) return 0;
    std::int64_t n = std::min(count, size_ - position_);
    std::memcpy(buffer, memory_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

// The base memory stream is read-only: reporting 0 bytes makes WriteBuffer on it throw
// EWriteError.
std::int64_t TCustomMemoryStream::Write(const void*, std::int64_t) {
    return 0;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                        : origin == TSeekOrigin::soCurrent ? position_
                                                           : size_;
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target)) {
        throw EStreamError("Seek beyond the largest position (" + std::to_string(base) + " + " +
                           std::to_string(offset) + ")");
    }
    // Seeking past the end is allowed. Read there returns 0, and a TMemoryStream write there grows
    // the vector, zero-filling the gap through resize.
    if (target < 0) {
        throw EStreamError("Seek to a negative position (" + std::to_string(target) + ")");
    }
    position_ = target;
    return position_;
}

void TCustomMemoryStream::SetPointer(const std::byte* memory, std::int64_t size) {
    memory_ = memory;
    size_ = size;
}

// The stream neither copies nor frees `data`, which must outlive it.
TReadOnlyMemoryStream::TReadOnlyMemoryStream(const void* data, std::int64_t size) {
    SetPointer(static_cast<const std::byte*>(data), size);
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    std::int64_t end = 0;
    if (__builtin_add_overflow(position_, count, &end)) {
        throw EWriteError("Stream write error: " + std::to_string(count) + " bytes at position " +
                          std::to_string(position_) + " exceed the largest stream");
    }
    if (end > static_cast<std::int64_t>(data_.size())) {
        if (end > static_cast<std::int64_t>(data_.capacity())) {
            // Growing to at least twice the old capacity keeps many small writes cheap; for
            // example, capacity 16 and end 20 reserves 32.
            data_.reserve(std::max<size_t>(static_cast<size_t>(end), data_.capacity() * 2));
        }
        data_.resize(static_cast<size_t>(end));
    }
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    // reserve or resize may have moved the vector, so the base view is repointed before anyone
    // reads.
    SetPointer(data_.data(), static_cast<std::int64_t>(data_.size()));
    return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
    if (size < 0) throw EStreamError("Negative stream size (" + std::to_string(size) + ")");
    data_.resize(static_cast<size_t>(size));
    SetPointer(data_.data(), size);
    // Shrinking clamps the position: with size 10 cut to 4 and position 7, the position becomes 4.
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear() {
    data_.clear();
    // shrink_to_fit frees the storage, so the view is reset to null and 0 rather than left on
    // freed memory.
    data_.shrink_to_fit();
    SetPointer(nullptr, 0);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
    TInputFile file(path);
    LoadFromFile(file);
}

void TMemoryStream::LoadFromFile(TInputFile& file) {
    // The size is checked before anything is allocated, so an oversized file costs no memory.
    if (file.Size() > kMaxFileSize) {
        ThrowOpenError("open", file.Path(),
                       "it is larger than " + std::to_string(kMaxFileSize) + " bytes");
    }
    std::vector<std::byte> bytes(static_cast<size_t>(file.Size()));
    size_t done = 0;
    while (done < bytes.size()) {
        // Read may return fewer bytes than asked, for example when a platform caps each call, so
        // the loop keeps reading until it has the size seen at open.
        const size_t n = file.Read(bytes.data() + done, bytes.size() - done);
        if (n == 0) break;  // the file shrank while we read it
        done += n;
    }
    // The bytes land in a local vector first, so a Read that throws leaves data_ and the position
    // as they were.
    bytes.resize(done);
    data_ = std::move(bytes);
    SetPointer(data_.data(), static_cast<std::int64_t>(data_.size()));
    position_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) const {
    // The whole vector is written whatever the current position is.
    ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size()));
}

}  // namespace parvox
