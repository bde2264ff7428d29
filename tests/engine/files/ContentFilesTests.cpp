/*
 * Checks that content access stays inside one root, judged both by the text of a path and by where
 * links on disk lead. The path table tests the text rule alone. The DirectoryContent fixture then
 * builds a real folder tree with links inside and outside the root, and reads, existence checks
 * and listings run against it. Where a refusal is expected from the directory version, its log
 * message is checked too. The in-memory version is held to the same folder rules and also counts
 * its accesses.
 */
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "platform/DirectoryContentFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(ContentPath, StaysInsideTheRoot) {
    struct Row {
        const char *path;
        bool safe;
    };
    // The rule looks at the text and does not resolve it: "a/./b" would stay inside, yet it is
    // refused for its dot segment. Empty segments, as in "a//b" and "a/", are refused as well.
    for (Row row : {Row{"Json/BuildingsData.json", true}, Row{"scenes/game.json", true}, Row{"a", true},
                    Row{"..", false}, Row{"../x", false}, Row{"a/../../x", false}, Row{"a/..", false},
                    Row{"/etc/passwd", false}, Row{"a//b", false}, Row{"a/./b", false}, Row{"a/", false},
                    Row{"a\\..\\b", false}, Row{"C:/x", false}, Row{"", false}}) {
        EXPECT_EQ(IsSafeContentPath(row.path), row.safe) << row.path;
    }
    // The explicit length of 3 keeps the zero byte in the view; built from a plain C string it
    // would end after the first letter.
    EXPECT_EQ(IsSafeContentPath(std::string_view("a\0b", 3)), false);
    EXPECT_TRUE(IsSafeContentPath("", true)) << "the root as a folder";
}

class DirectoryContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Leftovers are removed
        // first, because creating a link fails when its name is already taken.
        base = fs::temp_directory_path() / ("content_files_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "content/Game/Currency/Rare");
        fs::create_directories(base / "outside/deeper");
        Write(base / "content/Game/Currency/Wood.json", "wood");
        Write(base / "content/Game/Currency/Rare/Amber.json", "amber");
        Write(base / "content/Game/CurrencyRates.json", "rates");
        Write(base / "content/top.txt", "top");
        Write(base / "outside/secret.txt", "secret");
        Write(base / "outside/deeper/secret.txt", "deeper secret");
        fs::create_directory_symlink(base / "outside", base / "content/Game/Linked");
        fs::create_symlink(base / "outside/secret.txt", base / "content/Game/secret.txt");
        // A relative target is resolved from the folder of the link: content/Game/../../outside is
        // the outside folder next to content.
        fs::create_symlink("../../outside/secret.txt", base / "content/Game/relative.txt");
        fs::create_symlink(base / "content/top.txt", base / "content/Game/alias.txt");
        fs::create_symlink(base / "content/missing.txt", base / "content/Game/broken.txt");
    }
    void TearDown() override { fs::remove_all(base); }
    static void Write(const fs::path &path, const std::string &text) { std::ofstream(path) << text; }

    fs::path base;
};

TEST_F(DirectoryContent, ReadsAndListsInsideTheRoot) {
    DirectoryContentFiles files(base / "content");
    EXPECT_EQ(files.Read("Game/Currency/Wood.json").value_or(""), "wood");
    EXPECT_TRUE(files.Exists("top.txt"));
    EXPECT_FALSE(files.Exists("Game/Currency")) << "a folder is not a file";
    EXPECT_FALSE(files.Read("Game/Currency/Iron.json").has_value());
    EXPECT_FALSE(files.Exists("Game/broken.txt"));
    EXPECT_EQ(files.Read("Game/alias.txt").value_or(""), "top") << "a link that stays inside reads";
    EXPECT_EQ(files.List("Game/Currency", false), (std::vector<std::string>{"Game/Currency/Wood.json"}))
        << "neither a subfolder's files nor a sibling that shares the name's start";
    EXPECT_EQ(files.List("Game", true),
              (std::vector<std::string>{"Game/Currency/Rare/Amber.json", "Game/Currency/Wood.json",
                                        "Game/CurrencyRates.json", "Game/alias.txt"}))
        << "links leading out are not listed";
    EXPECT_EQ(files.List("", false), (std::vector<std::string>{"top.txt"}));
    // The four files under Game plus top.txt; the broken link and the links leading out are not
    // counted.
    EXPECT_EQ(files.List("", true).size(), 5u);
    EXPECT_TRUE(files.List("Game/Iron", true).empty());
}

TEST_F(DirectoryContent, RefusesEveryWayOut) {
    DirectoryContentFiles files(base / "content");
    const std::string absolute = (base / "outside/secret.txt").string();
    // The paths with ".." and the absolute one already fail by their text. The others look
    // harmless and are refused because a link on the way leads out of the root.
    for (const std::string &path :
         {std::string("../outside/secret.txt"), std::string("Game/Linked/secret.txt"),
          std::string("Game/Linked/deeper/secret.txt"), std::string("Game/secret.txt"),
          std::string("Game/relative.txt"), std::string("Game/Currency/../../../outside/secret.txt"), absolute}) {
        // A new capture for each path starts the count at zero: Read and Exists log one error
        // each, which makes 2.
        LogCapture log;
        EXPECT_FALSE(files.Read(path).has_value()) << path;
        EXPECT_FALSE(files.Exists(path)) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << path;
        EXPECT_TRUE(log.Contains("refused path outside content")) << path;
    }
    // The first two folders are reached through a link, the third by its text; a refused listing
    // comes back empty instead of throwing.
    for (const char *folder : {"Game/Linked", "Game/Linked/deeper", ".."}) {
        LogCapture log;
        EXPECT_TRUE(files.List(folder, true).empty()) << folder;
        EXPECT_TRUE(files.List(folder, false).empty()) << folder;
        EXPECT_TRUE(log.Contains("refused path outside content")) << folder;
    }
}

TEST_F(DirectoryContent, ListsTheFolderOnceWhenMade) {
    // The tree is listed during construction, so the new Stone.json stays unknown and the removed
    // top.txt still counts as existing. Read fetches the text from disk, so it does notice the
    // removal and returns no value.
    DirectoryContentFiles files(base / "content");
    Write(base / "content/Game/Currency/Stone.json", "stone");
    fs::remove(base / "content/top.txt");
    EXPECT_EQ(files.List("Game/Currency", false), (std::vector<std::string>{"Game/Currency/Wood.json"}))
        << "content does not change while the game runs";
    EXPECT_TRUE(files.Exists("top.txt"));
    EXPECT_FALSE(files.Read("top.txt").has_value()) << "a file gone since is unreadable, not an error";
}

TEST(DirectoryContentRoot, MissingFolderIsLoggedAndReadsAsEmpty) {
    // Has to exist before the files object, because the missing folder is logged while that is
    // constructed.
    LogCapture log;
    DirectoryContentFiles files(fs::temp_directory_path() / "castle_no_such_content_folder");
    EXPECT_TRUE(log.Contains("no content folder at"));
    EXPECT_FALSE(files.Exists("top.txt"));
    EXPECT_TRUE(files.List("", true).empty());
}

TEST(MemoryContent, ListsFoldersAndCountsAccess) {
    MemoryContentFiles files;
    files.Add("a/b.json", "1");
    files.Add("a/c/d.json", "2");
    // Shares its first letter with folder "a" without lying in it, so a listing by bare prefix
    // would wrongly include it.
    files.Add("ab/e.json", "3");
    EXPECT_EQ(files.List("a", false), (std::vector<std::string>{"a/b.json"}));
    EXPECT_EQ(files.List("a", true), (std::vector<std::string>{"a/b.json", "a/c/d.json"}));
    EXPECT_EQ(files.List("", true).size(), 3u);
    EXPECT_FALSE(files.Read("../a/b.json").has_value());
    // Three listings and one read make 4: the refused read counts too, while the Add calls do not.
    EXPECT_EQ(files.AccessCount(), 4);
}

} // namespace
