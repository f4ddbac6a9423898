// Crash-safe writes: the folder is flushed after the rename, and the temporary file of a
// write that was killed is removed at the next start.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Files.h"

namespace fs = std::filesystem;

namespace {
// Every fsync of this process, as the path it flushed and whether the new file was
// already in place at that moment.
struct SyncCall {
    std::string path;
    bool isFolder;
    bool fileInPlace;
};
std::vector<SyncCall> g_syncs;
std::string g_watched;  // the file whose arrival the calls record
}  // namespace

// Stands in for the C library's fsync in this test program (the engine library's calls
// bind to it), records the call and passes it on.
extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    char link[PATH_MAX];
    ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    struct stat st {};
    if (n > 0 && fstat(fd, &st) == 0) {
        std::error_code ec;
        g_syncs.push_back({std::string(link, (size_t)n), S_ISDIR(st.st_mode), fs::exists(g_watched, ec)});
    }
    return real ? real(fd) : 0;
}

namespace {
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zarn-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = fs::canonical(tmpl).string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

TEST_F(FilesTest, TheFolderIsFlushedAfterTheRename) {
    g_watched = dir + "/Warrior.dat";
    g_syncs.clear();
    ASSERT_TRUE(engine::WriteFileAtomic(g_watched, "saved", 0600));
    ASSERT_EQ(g_syncs.size(), 2u);
    EXPECT_FALSE(g_syncs[0].isFolder);  // the temporary file's bytes first
    EXPECT_FALSE(g_syncs[0].fileInPlace);
    EXPECT_TRUE(g_syncs[1].isFolder);
    EXPECT_EQ(g_syncs[1].path, dir);
    EXPECT_TRUE(g_syncs[1].fileInPlace) << "the folder must be flushed after the rename";
    EXPECT_EQ(*engine::ReadFile(g_watched), "saved");
}

TEST_F(FilesTest, TemporariesOfKilledWritesAreRemoved) {
    // A pid that has ended: a child that has exited.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), live = std::to_string(getppid());
    struct {
        std::string name;
        bool removed;
    } files[] = {
        {"Mage.dat.tmp" + dead, true},      // a save killed mid-write
        {"prefs.json.tmp" + dead, true},    // the stored preferences
        {"Setting.dat.tmp" + live, false},  // another running copy may be writing it
        {"Mage.dat", false},
        {"notes.tmp", false},               // not one of ours
        {"Mage.dat.tmpx1", false},
        {".tmp" + dead, false},
    };
    for (const auto& f : files) std::ofstream(dir + "/" + f.name) << "x";
    EXPECT_EQ(engine::RemoveStaleTemporaries(dir), 2);
    for (const auto& f : files) EXPECT_EQ(!fs::exists(dir + "/" + f.name), f.removed) << f.name;
    EXPECT_EQ(engine::RemoveStaleTemporaries(dir + "/missing"), 0);
}
}  // namespace
