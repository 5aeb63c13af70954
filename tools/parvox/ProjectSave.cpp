#include "ProjectSave.h"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "Errors.h"
#include "parvox/InputFile.h"

namespace parvox::tool {

namespace {

// Keeps the first line the reader skips or drops: any of them is text a rewrite would lose.
class FirstSkip : public IProjectReadObserver {
public:
    void Skipped(const TSkippedLine& line) override {
        if (!first_) first_ = First{line.reason, line.line};
    }
    struct First {
        TSkipReason reason;
        std::int64_t line;
    };
    const std::optional<First>& first() const { return first_; }

private:
    std::optional<First> first_;
};

// Counts the bytes written to it and keeps none.
class TByteCount : public TStream {
public:
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void*, std::int64_t count) override {
        if (count <= 0) return 0;
        written_ += count;
        return count;
    }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
        if (offset != 0 || origin != TSeekOrigin::soCurrent) {
            throw EStreamError("A byte count moves only forward");
        }
        return written_;
    }

private:
    std::int64_t written_ = 0;
};

// Compares the bytes written to it with `expected` as they come, keeping none.
class TCompareStream : public TStream {
public:
    explicit TCompareStream(std::string_view expected) : expected_(expected) {}

    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void* buffer, std::int64_t count) override {
        if (count <= 0) return 0;
        const std::string_view bytes(static_cast<const char*>(buffer), static_cast<size_t>(count));
        same_ = same_ && expected_.substr(compared_, bytes.size()) == bytes;
        compared_ = std::min(expected_.size(), compared_ + bytes.size());
        return count;
    }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
        if (offset != 0 || origin != TSeekOrigin::soCurrent) {
            throw EStreamError("A comparison moves only forward");
        }
        return static_cast<std::int64_t>(compared_);
    }
    // Same(): whether the bytes written are exactly the expected ones, all of them.
    bool Same() const { return same_ && compared_ == expected_.size(); }

private:
    std::string_view expected_;
    size_t compared_ = 0;
    bool same_ = true;
};

// Hands the pages of the memory freed so far back to the system: the text is as large as the
// project's file, and the many small blocks a command freed before it (its indexes, the
// inputs it merged) would otherwise stay resident beside it.
void ReturnFreedMemory() {
    malloc_trim(0);
}

std::unique_ptr<TProject> ParseProjectToChange(TMemoryStream& stream, const std::string& path) {
    FirstSkip skips;
    std::unique_ptr<TProject> project;
    try {
        project = std::make_unique<TProject>(stream, &skips);
    } catch (const std::exception& e) {
        Fail(path, e.what());
    }
    if (const auto& first = skips.first()) {
        Fail(FileLine(path, first->line),
             "the reader skips this line (" + std::string(SkipReasonText(first->reason)) +
                 "), so writing the project would lose it; 'parvox check' lists every such line");
    }
    return project;
}

}  // namespace

std::unique_ptr<TProject> ReadProjectToChange(const std::string& path) {
    TMemoryStream stream;
    stream.LoadFromFile(path);
    return ParseProjectToChange(stream, path);
}

std::unique_ptr<TProject> ReadProjectToChange(TLockedFile& file) {
    if (!file.Exists()) ThrowOpenError("open", file.Path(), std::strerror(ENOENT));
    file.Content().SetPosition(0);
    return ParseProjectToChange(file.Content(), file.Path());
}

void WriteProjectText(std::unique_ptr<TProject> project, const std::string& path,
                      TMemoryStream& text) {
    ReturnFreedMemory();
    try {
        // Sized first, so that the stream holds the text once, without the spare room and
        // the copies of a stream that grows.
        TByteCount size;
        project->Save(size, true);
        text.Clear();
        text.SetSize(size.Position());
        project->Save(text, true);
    } catch (const std::exception& e) {
        Fail(path, e.what());
    }
    // The project read back below takes the room of the one written, and no more: what the
    // written one left unused among its blocks goes back to the system first.
    project.reset();
    ReturnFreedMemory();
    // The text must read back as the project just written: a value the reader would take
    // apart differently (a file name with a blank in an occurrence) would be lost otherwise.
    bool same = false;
    try {
        TProject back(text);
        TCompareStream again(Bytes(text));
        back.Save(again, true);
        same = again.Same();
    } catch (const std::exception& e) {
        Fail(path, std::string("the project would not read back: ") + e.what());
    }
    if (!same) Fail(path, "the project would not read back as written; nothing was written");
}

std::string_view Bytes(TCustomMemoryStream& stream) {
    return {reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())};
}

void SaveProjectFile(std::unique_ptr<TProject> project, TLockedFile& file, bool force) {
    TMemoryStream text;
    WriteProjectText(std::move(project), file.Path(), text);
    file.Replace(Bytes(text), force);
}

}  // namespace parvox::tool
