// Replacing a file on Windows: the bytes go to a new file beside it, which then takes the
// old one's place in one step (MoveFileExW), so that a reader sees the old or the new
// content, never a part. A read-only file is kept unless the caller forces.
#include <windows.h>
// The system's own ReplaceFile (a macro for ReplaceFileW) would rename the library's.
#undef ReplaceFile

#include <string>

#include "WideText.h"
#include "parvox/InputFile.h"
#include "parvox/ReplaceFile.h"

namespace parvox {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw EReplaceError("Cannot replace file '" + path + "': " + reason);
}

std::string SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", n);
    if (text) LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
        message.pop_back();
    }
    if (message.empty()) return "error " + std::to_string(error);
    return ToUtf8(detail::FromSystemWide(message));
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes, const TReplaceOptions& options) {
    // The system would read the path only up to a U+0000 and so write another file.
    if (path.find('\0') != std::string::npos) {
        ThrowOpenError("create", path, "the path contains U+0000");
    }
    if (options.expected != nullptr) {
        // The identity of an open file is a POSIX notion (device and inode); the locked
        // read-change-write that passes one is not part of the Windows build.
        Fail(path, "checking that the file is unchanged is not supported on Windows");
    }
    const std::wstring target = detail::SystemPath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail(path, "it is a directory");
        if ((attributes & FILE_ATTRIBUTE_READONLY) && !options.force) {
            throw EReplaceRefused("Cannot replace file '" + path + "': it is read-only");
        }
    }
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = target + L".parvox-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(GetTickCount64() + attempt) + L".tmp";
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE &&
            (GetLastError() != ERROR_FILE_EXISTS || attempt == 100)) {
            Fail(path, SystemMessage(GetLastError()));
        }
    }
    bool written = true;
    DWORD error = 0;
    while (!bytes.empty() && written) {
        const DWORD chunk =
            bytes.size() > 0x40000000 ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD done = 0;
        written = WriteFile(file, bytes.data(), chunk, &done, nullptr) && done > 0;
        if (!written) error = GetLastError();
        bytes.remove_prefix(done);
    }
    if (written && !FlushFileBuffers(file)) {
        written = false;
        error = GetLastError();
    }
    CloseHandle(file);
    if (written && (attributes & FILE_ATTRIBUTE_READONLY) &&
        attributes != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if (!written || !MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (written) error = GetLastError();
        DeleteFileW(temporary.c_str());
        Fail(path, SystemMessage(error));
    }
}

}  // namespace parvox
