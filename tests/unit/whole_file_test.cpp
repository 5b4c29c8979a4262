// The host's whole-file reads and writes: the caller's limit to the byte,
// what is not a regular file, and a write that replaces a file whole or
// leaves it alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/whole_file.h"
#include "unit/track_fixture.h"

namespace {

namespace fs = std::filesystem;

// Binary mode and stream iterators hand the bytes back unchanged. A file that cannot be opened
// reads as an empty string.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WholeFile, ReadsUpToTheLimitAndRefusesWhatIsNotARegularFile) {
    TempFolder folder;
    folder.Write("ten", Bytes(10, 'x'));
    folder.Write("empty", {});
    fs::create_directory(folder.Path() / "drawer");
    // No writer ever opens this fifo, so a reader that opened it in the plain blocking way would
    // hang here instead of failing.
    ASSERT_EQ(mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::size_t limit;
        WholeFileFault fault;
        // got is the size of text after the call, on a refusal too: at limit 9 the ten-byte file
        // leaves 10 bytes, one past the limit, while a folder, a fifo or a missing name leaves
        // none.
        std::size_t got;
    } cases[] = {
        {"ten", 10, WholeFileFault::None, 10},       {"ten", 9, WholeFileFault::TooLong, 10},
        {"empty", 0, WholeFileFault::None, 0},       {"drawer", 10, WholeFileFault::Folder, 0},
        {"fifo", 10, WholeFileFault::NotRegular, 0}, {"missing", 10, WholeFileFault::Unreadable, 0},
    };
    for (const auto& c : cases) {
        // Not empty beforehand, so an expected size of 0 also shows that the old text was dropped.
        std::string text = "old";
        EXPECT_EQ(HostWholeFile_Read((folder.Path() / c.name).string(), c.limit, text), c.fault)
            << c.name << " " << c.limit;
        EXPECT_EQ(text.size(), c.got) << c.name << " " << c.limit;
    }
    EXPECT_EQ(HostWholeFile_Why(WholeFileFault::Folder, "a replay", 256u << 20),
              "a folder, not a replay");
    EXPECT_EQ(HostWholeFile_Why(WholeFileFault::TooLong, "a replay", 256u << 20),
              "longer than 256 MiB");
}

TEST(WholeFile, AWriteReplacesTheFileWholeOrLeavesNothing) {
    TempFolder folder;
    const fs::path path = folder.Path() / "file";
    // Longer than the new content: a write over the old bytes without truncation would leave an
    // 'o' after "new".
    folder.Write("file", Bytes(100, 'o'));
    std::string why;
    ASSERT_TRUE(HostWholeFile_Write(path.string(), "new", why)) << why;
    EXPECT_EQ(Contents(path), "new");
    EXPECT_FALSE(fs::exists(path.string() + ".part"));

    const fs::path nowhere = folder.Path() / "no-such-folder" / "file";
    EXPECT_FALSE(HostWholeFile_Write(nowhere.string(), "new", why));
    EXPECT_FALSE(why.empty());
    // A failed write must not make the missing folder on its way.
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

} // namespace
