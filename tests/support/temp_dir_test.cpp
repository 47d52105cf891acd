// The tests' temporary folders: where they are made and that nothing of them
// is left.
#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Sets TMPDIR (unsets it for nullptr) while the object lives.
class TmpdirSetting {
  public:
    explicit TmpdirSetting(const char* value) {
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old;
        if (value)
            setenv("TMPDIR", value, 1);
        else
            unsetenv("TMPDIR");
    }
    ~TmpdirSetting() {
        if (old_)
            setenv("TMPDIR", old_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

  private:
    std::optional<std::string> old_;
};

TEST(TempDir, IsMadeFreshUnderTmpdirOrElseTmp) {
    const e2e::TempDir outer("outer");
    const struct {
        const char* tmpdir;
        std::string parent;
    } cases[] = {
        {outer.path().c_str(), outer.path()},
        {"", "/tmp"},
        {nullptr, "/tmp"},
    };
    for (const auto& c : cases) {
        const TmpdirSetting setting(c.tmpdir);
        const e2e::TempDir a("tempdir-test-"), b("tempdir-test-");
        const std::string what = c.tmpdir ? c.tmpdir : "(unset)";
        EXPECT_NE(a.path(), b.path()) << what;
        for (const e2e::TempDir* dir : {&a, &b}) {
            const fs::path path(dir->path());
            EXPECT_EQ(path.parent_path(), fs::path(c.parent)) << what;
            EXPECT_EQ(path.filename().string().rfind("tempdir-test-", 0), 0u) << path;
            EXPECT_TRUE(fs::is_directory(path)) << path;
            EXPECT_TRUE(fs::is_empty(path)) << path;
        }
    }
}

// What the tests leave in their folders: files, folders, pipes and links,
// one of them to a file outside that must stay.
TEST(TempDir, GoesWithEverythingInItButNotWhatItLinksTo) {
    const e2e::TempDir outside("tempdir-test-outside-");
    const std::string kept = outside.write("kept", "x");
    std::string path;
    {
        const e2e::TempDir dir("tempdir-test-");
        path = dir.path();
        fs::create_directories(dir.file("a/b"));
        dir.write("a/b/file", "content");
        ASSERT_EQ(mkfifo(dir.file("a/pipe").c_str(), 0600), 0);
        fs::create_symlink(kept, dir.file("link"));
        fs::create_directory_symlink(outside.path(), dir.file("a/folder-link"));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
    EXPECT_EQ(e2e::readFile(kept), "x");
}

// The pipe and the kernel cache of a busy run are in one folder, which goes
// with the settings' owner.
TEST(TempDir, BusyAtExitKeepsItsFolderForTheRunOnly) {
    fs::path folder;
    {
        const e2e::BusyAtExit busy;
        std::map<std::string, std::string> env(busy.env().begin(), busy.env().end());
        const fs::path report = env["CL_STANDIN_LIVE_REPORT"];
        folder = report.parent_path();
        EXPECT_TRUE(fs::is_fifo(report)) << report;
        EXPECT_EQ(fs::path(env["POCL_CACHE_DIR"]).parent_path(), folder);
        fs::create_directories(env["POCL_CACHE_DIR"] + "/kernel");
    }
    EXPECT_FALSE(folder.empty());
    EXPECT_FALSE(fs::exists(folder)) << folder;
}

TEST(TempDir, WriteGivesThePathOfTheWrittenFile) {
    const e2e::TempDir dir("tempdir-test-");
    const std::string content("a\0b\n", 4);
    const std::string path = dir.write("f.bin", content);
    EXPECT_EQ(path, dir.path() + "/f.bin");
    EXPECT_EQ(e2e::readFile(path), content);
    EXPECT_EQ(dir.write("f.bin", "short"), path);
    EXPECT_EQ(e2e::readFile(path), "short");
    EXPECT_THROW(dir.write("missing/f.bin", content), std::runtime_error);
}

} // namespace
