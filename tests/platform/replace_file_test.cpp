// ReplaceFile's one rule for every writer, and TLockedFile's read-change-write: what happens
// to each kind of target, what is kept of the old file, what is refused, and that a file
// changed by another writer is never overwritten.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "parvox/LockedFile.h"
#include "parvox/ReplaceFile.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace parvox {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

constexpr std::string_view kNew = "new content\n";

struct stat Lstat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The names in `dir` that start with "." (the temporary files).
std::vector<std::string> Hidden(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') names.push_back(name);
    }
    return names;
}

// ---- Each kind of target ----

struct TargetCase {
    const char* name;
    // Makes the target "out" (or what it points to) in `dir`.
    std::function<void(const TempDir& dir)> make;
    bool force;
    const char* refusal;  // nullptr: written; else a part of the message
    // Checks what the directory holds afterwards.
    std::function<void(const TempDir& dir)> check;
};

void MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

std::vector<TargetCase> TargetCases() {
    return {
        // Regular files: replaced, with the old file's mode.
        {"new_file_gets_the_umask_mode", [](const TempDir&) {}, false, nullptr,
         [](const TempDir& dir) {
             EXPECT_EQ(Slurp(dir / "out"), kNew);
             const mode_t mask = ::umask(0);
             ::umask(mask);
             EXPECT_EQ(Lstat(dir / "out").st_mode & 07777, 0666 & ~mask);
         }},
        {"mode_0600_kept",
         [](const TempDir& dir) {
             dir.Write("out", "old");
             fs::permissions(dir / "out", fs::perms(0600));
         },
         false, nullptr,
         [](const TempDir& dir) {
             EXPECT_EQ(Slurp(dir / "out"), kNew);
             EXPECT_EQ(Lstat(dir / "out").st_mode & 07777, 0600u);
         }},
        {"mode_0751_kept",
         [](const TempDir& dir) {
             dir.Write("out", "old");
             fs::permissions(dir / "out", fs::perms(0751));
         },
         false, nullptr,
         [](const TempDir& dir) { EXPECT_EQ(Lstat(dir / "out").st_mode & 07777, 0751u); }},

        // Links: the file they name is replaced, the link stays.
        {"symbolic_link_followed",
         [](const TempDir& dir) {
             dir.Write("real", "old");
             fs::create_symlink("real", dir / "out");
         },
         false, nullptr,
         [](const TempDir& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "out"));
             EXPECT_EQ(Slurp(dir / "real"), kNew);
         }},
        {"chain_of_links_into_another_directory",
         [](const TempDir& dir) {
             fs::create_directory(dir / "sub");
             dir.Write("sub/real", "old");
             fs::create_symlink("sub/real", dir / "middle");
             fs::create_symlink("middle", dir / "out");
         },
         false, nullptr,
         [](const TempDir& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "out"));
             EXPECT_TRUE(fs::is_symlink(dir / "middle"));
             EXPECT_EQ(Slurp(dir / "sub/real"), kNew);
             EXPECT_TRUE(Hidden(dir / "sub").empty());
         }},
        {"dangling_link_creates_its_target",
         [](const TempDir& dir) { fs::create_symlink("real", dir / "out"); }, false, nullptr,
         [](const TempDir& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "out"));
             EXPECT_EQ(Slurp(dir / "real"), kNew);
         }},
        {"link_loop_refused",
         [](const TempDir& dir) {
             fs::create_symlink("out2", dir / "out");
             fs::create_symlink("out", dir / "out2");
         },
         false, "symbolic links", [](const TempDir&) {}},

        // Streams: written in place, or refused when nobody reads them.
        // A device node of our own where we may make one, so that a fault replaces only that.
        {"link_to_a_character_device_written_in_place",
         [](const TempDir& dir) {
             if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                 fs::create_symlink("/dev/null", dir / "null");
             }
             fs::create_symlink("null", dir / "out");
         },
         false, nullptr,
         [](const TempDir& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "out"));
             EXPECT_TRUE(fs::is_character_file(dir / "null"));
         }},
        {"fifo_without_reader_refused",
         [](const TempDir& dir) { ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0644), 0); }, false,
         "a FIFO that no process reads",
         [](const TempDir& dir) { EXPECT_TRUE(fs::is_fifo(dir / "out")); }},

        // Other kinds: refused, left as they are.
        {"directory_refused", [](const TempDir& dir) { fs::create_directory(dir / "out"); }, false,
         "it is a directory",
         [](const TempDir& dir) { EXPECT_TRUE(fs::is_directory(dir / "out")); }},
        {"socket_refused", [](const TempDir& dir) { MakeSocket(dir / "out"); }, false,
         "it is not a regular file",
         [](const TempDir& dir) { EXPECT_TRUE(fs::is_socket(dir / "out")); }},

        // Read-only files: refused unless forced; the mode stays.
        {"read_only_refused",
         [](const TempDir& dir) {
             dir.Write("out", "old");
             fs::permissions(dir / "out", fs::perms(0444));
         },
         false, "it is read-only",
         [](const TempDir& dir) { EXPECT_EQ(Slurp(dir / "out"), "old"); }},
        {"read_only_forced",
         [](const TempDir& dir) {
             dir.Write("out", "old");
             fs::permissions(dir / "out", fs::perms(0444));
         },
         true, nullptr,
         [](const TempDir& dir) {
             EXPECT_EQ(Slurp(dir / "out"), kNew);
             EXPECT_EQ(Lstat(dir / "out").st_mode & 07777, 0444u);
         }},

        // Hard links: refused, since the other name would keep the old content; forced, it does.
        {"hard_link_refused",
         [](const TempDir& dir) {
             dir.Write("out", "old");
             fs::create_hard_link(dir / "out", dir / "other");
         },
         false, "1 other hard link",
         [](const TempDir& dir) {
             EXPECT_EQ(Slurp(dir / "out"), "old");
             EXPECT_EQ(Lstat(dir / "out").st_nlink, 2u);
         }},
        {"hard_link_forced_breaks_it",
         [](const TempDir& dir) {
             dir.Write("out", "old");
             fs::create_hard_link(dir / "out", dir / "other");
         },
         true, nullptr,
         [](const TempDir& dir) {
             EXPECT_EQ(Slurp(dir / "out"), kNew);
             EXPECT_EQ(Slurp(dir / "other"), "old");
         }},
    };
}

class ReplaceFileTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ReplaceFileTargetTest, FollowsTheRule) {
    const TargetCase& c = GetParam();
    TempDir dir;
    c.make(dir);
    TReplaceOptions options;
    options.force = c.force;
    try {
        ReplaceFile((dir / "out").string(), kNew, options);
        EXPECT_EQ(c.refusal, nullptr) << "written";
    } catch (const EReplaceError& e) {
        ASSERT_NE(c.refusal, nullptr) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("Cannot replace file '", 0), 0u) << e.what();
    }
    c.check(dir);
    EXPECT_TRUE(Hidden(dir.Path()).empty()) << Hidden(dir.Path()).front();
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplaceFileTargetTest, ::testing::ValuesIn(TargetCases()),
                         testing::CaseName());

TEST(ReplaceFileTest, KeepsOwnerAndGroupWhenRunAsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
    TempDir dir;
    const fs::path out = dir.Write("p.lng", "old");
    ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);  // nobody:nogroup
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    ReplaceFile(out.string(), kNew);
    const struct stat st = Lstat(out);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Slurp(out), kNew);
}

TEST(ReplaceFileTest, WritesAFifoThatIsReadInPlace) {
    TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string read;
    std::thread reader([&] { read = Slurp(fifo); });
    // The reader opens the FIFO when its thread gets there; until then nobody reads it.
    for (int i = 0;; ++i) {
        try {
            ReplaceFile(fifo.string(), kNew);
            break;
        } catch (const EReplaceError&) {
            ASSERT_LT(i, 500);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    reader.join();
    EXPECT_EQ(read, kNew);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// ---- Temporary files that a killed writer left ----

TEST(ReplaceFileTest, RemovesOnlyTheStaleTemporaryFilesOfItsTarget) {
    TempDir dir;
    // A process ID that is certainly gone: a child that has ended and been reaped.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    const std::string stale = ".p.lng.parvox-tmp-" + dead + "-aB3xYz";
    const std::vector<std::string> kept = {
        ".p.lng.parvox-tmp-" + alive + "-aB3xYz",  // its writer still runs
        ".p.lng.parvox-tmp-" + dead + "-locked",   // locked: in use after all
        ".q.lng.parvox-tmp-" + dead + "-aB3xYz",   // another target's
        ".p.lng.Qx81Za",                           // not ours by its name
        ".p.lng.parvox-tmp-" + dead + "-toolong1",
    };
    dir.Write(stale, "half a project");
    for (const std::string& name : kept) dir.Write(name, "x");
    const int locked = ::open((dir / kept[1]).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    // The lock is held by another open file description, as another process would hold it.
    ReplaceFile((dir / "p.lng").string(), kNew);
    ::close(locked);

    EXPECT_FALSE(fs::exists(dir / stale));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(Slurp(dir / "p.lng"), kNew);
}

TEST(ReplaceFileTest, AFatalSignalDuringTheWriteLeavesNoTemporaryFile) {
    TempDir dir;
    const fs::path out = dir.Write("p.lng", "old");
    // Big enough that the write is still going on when the signal comes.
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string bytes(256 << 20, 'x');
        ReplaceFile(out.string(), bytes);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    bool seen = false;
    for (int i = 0; i < 20000 && !seen; ++i) {
        seen = !Hidden(dir.Path()).empty();
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(seen) << "no temporary file appeared";
    if (WIFEXITED(status)) GTEST_SKIP() << "the write ended before the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(Hidden(dir.Path()).empty()) << Hidden(dir.Path()).front();
    EXPECT_EQ(Slurp(out), "old");
}

// ---- Another writer between the read and the write ----

struct ChangeCase {
    const char* name;
    // What another writer, which does not lock, does to "p.lng" after it was read.
    std::function<void(const fs::path& file)> change;
};

std::vector<ChangeCase> ChangeCases() {
    return {
        {"replaced_by_rename",
         [](const fs::path& file) {
             WriteFile(file.string() + ".new", "editor's");
             fs::rename(file.string() + ".new", file);
         }},
        {"rewritten_in_place", [](const fs::path& file) { WriteFile(file, "editor's"); }},
        // The same size and modification time: only the bytes tell.
        {"same_size_and_time",
         [](const fs::path& file) {
             struct stat before {};
             ::stat(file.c_str(), &before);
             WriteFile(file, "OLD");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, file.c_str(), times, 0);
         }},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
    };
}

class LockedFileChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LockedFileChangeTest, NothingIsWritten) {
    TempDir dir;
    const fs::path file = dir.Write("p.lng", "old");
    TLockedFile locked(file.string());
    ASSERT_TRUE(locked.Exists());
    GetParam().change(file);
    const std::string after = fs::exists(file) ? Slurp(file) : "";
    try {
        locked.Replace(kNew);
        ADD_FAILURE() << "written";
    } catch (const EFileChanged& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot replace file '" + file.string() +
                                             "': it changed since it was read; nothing was "
                                             "written");
    }
    EXPECT_EQ(fs::exists(file) ? Slurp(file) : "", after);
    EXPECT_TRUE(Hidden(dir.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Writers, LockedFileChangeTest, ::testing::ValuesIn(ChangeCases()),
                         testing::CaseName());

TEST(LockedFileTest, ANewFileCreatedMeanwhileIsNotOverwritten) {
    TempDir dir;
    const fs::path file = dir / "p.lng";
    TLockedFile locked(file.string(), true);
    EXPECT_FALSE(locked.Exists());
    dir.Write("p.lng", "the other writer's");
    EXPECT_THROW(locked.Replace(kNew), EFileChanged);
    EXPECT_EQ(Slurp(file), "the other writer's");
}

TEST(LockedFileTest, AMissingFileIsRefusedUnlessAllowed) {
    TempDir dir;
    EXPECT_THROW(TLockedFile((dir / "none").string()), EFOpenError);
    TLockedFile locked((dir / "none").string(), true);
    locked.Replace(kNew);
    EXPECT_EQ(Slurp(dir / "none"), kNew);
}

// Writers that lock take turns, and the second reads what the first wrote, even though the
// first replaced the file it had locked.
TEST(LockedFileTest, ASecondWriterWaitsAndReadsTheFirstOnesFile) {
    TempDir dir;
    const fs::path file = dir.Write("p.lng", "0");
    constexpr int kWriters = 8;
    std::vector<pid_t> children;
    for (int i = 0; i < kWriters; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            TLockedFile locked(file.string());
            const std::string text(reinterpret_cast<const char*>(locked.Content().Memory()),
                                   static_cast<size_t>(locked.Content().Size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            locked.Replace(std::to_string(std::stoi(text) + 1));
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Slurp(file), std::to_string(kWriters));
}

}  // namespace
}  // namespace parvox
