// Byte streams: memory streams, growing memory streams and read-only views of constant data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "parvox/SysUtils.h"
#include "parvox/TypInfo.h"

namespace parvox {

class TInputFile;

// A stream could not be read, written or opened.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
    PARVOX_DECLARE_CLASS()

    // Read(): up to `count` bytes into `buffer`; the number read.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    // Write(): up to `count` bytes from `buffer`; the number written.
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // Seek(): moves the position; the new position.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual std::int64_t Size();

    // ReadBuffer(): exactly `count` bytes, or EReadError.
    void ReadBuffer(void* buffer, std::int64_t count);
    // WriteBuffer(): exactly `count` bytes, or EWriteError.
    void WriteBuffer(const void* buffer, std::int64_t count);
};

// A stream over one contiguous block of memory.
class TCustomMemoryStream : public TStream {
    PARVOX_DECLARE_CLASS()

    const std::byte* Memory() const { return memory_; }
    std::int64_t Size() override { return size_; }
    std::int64_t Read(void* buffer, std::int64_t count) override;
    // Write(): this stream is read-only; writes nothing and returns 0.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    // Seek(): positions beyond the end are allowed; negative positions raise EStreamError.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

protected:
    void SetPointer(const std::byte* memory, std::int64_t size);

    const std::byte* memory_ = nullptr;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

// A read-only view of constant bytes (an embedded resource); nothing is copied.
class TReadOnlyMemoryStream : public TCustomMemoryStream {
    PARVOX_DECLARE_CLASS()

    TReadOnlyMemoryStream(const void* data, std::int64_t size);
};

// A memory stream that owns its bytes and grows as it is written.
class TMemoryStream : public TCustomMemoryStream {
    PARVOX_DECLARE_CLASS()

    // The largest file LoadFromFile() accepts.
    static constexpr std::int64_t kMaxFileSize = std::int64_t{1} << 30;

    TMemoryStream() = default;

    std::int64_t Write(const void* buffer, std::int64_t count) override;
    // SetSize(): grows with zero bytes or shrinks; the position stays within the size.
    void SetSize(std::int64_t size);
    void Clear();

    // LoadFromFile(): replaces the content by the file's bytes, position 0. Raises
    // EFOpenError naming the file and the reason for a missing file, a directory, a
    // device, FIFO or socket, or a file larger than kMaxFileSize; EReadError when reading
    // fails. On failure the content is unchanged.
    void LoadFromFile(const std::string& path);
    // LoadFromFile(): the same for a file already open.
    void LoadFromFile(TInputFile& file);
    // SaveToFile(): the whole content as the file's, by ReplaceFile()'s rule (links followed,
    // the old file kept on failure); raises as ReplaceFile() does.
    void SaveToFile(const std::string& path) const;

private:
    std::vector<std::byte> data_;
};

}  // namespace parvox
