#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TelvaneCore/Player/LocalCopies.h"
#include "TestSupport.h"

namespace telvane {
namespace {

TEST(LocalCopies, RevealableOnlyForExistingFilesInsideTheFolder) {
    test::TempDir root;
    const auto folder = root / "Downloads";
    test::writeFile(folder / "clip.mp4", "x");
    test::writeFile(folder / "sub" / "deep.mp4", "x");
    test::writeFile(root / "outside.mp4", "x");
    test::writeFile(root / "Downloads2" / "near.mp4", "x");
    std::filesystem::create_symlink(root / "outside.mp4", folder / "link.mp4");
    std::filesystem::create_symlink(folder, root / "alias");

    const auto f = folder.string();
    struct Case {
        std::string name;
        std::string path;
        std::string folder;
        bool found;
    };
    const Case cases[] = {
        {"file inside", (folder / "clip.mp4").string(), f, true},
        {"deeper inside", (folder / "sub" / "deep.mp4").string(), f, true},
        {"dot steps resolved", (folder / "sub" / ".." / "clip.mp4").string(), f, true},
        {"through a linked folder", (root / "alias" / "clip.mp4").string(), f, true},
        {"folder given through a link", (folder / "clip.mp4").string(), (root / "alias").string(), true},
        {"the folder itself", f, f, false},
        {"a folder inside", (folder / "sub").string(), f, false},
        {"outside", (root / "outside.mp4").string(), f, false},
        {"a sibling sharing the prefix", (root / "Downloads2" / "near.mp4").string(), f, false},
        {"a link leading out", (folder / "link.mp4").string(), f, false},
        {"missing file", (folder / "gone.mp4").string(), f, false},
        {"missing folder", (folder / "clip.mp4").string(), (root / "none").string(), false},
        {"empty path", "", f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalCopies::revealable(c.path, c.folder).has_value(), c.found) << c.name;
    }
}

TEST(LocalCopies, VideoIdAndTitleOfPlayableFiles) {
    struct Case {
        std::string path;
        std::optional<std::string> id;
        std::string title;
    };
    const Case cases[] = {
        {"/d/A talk [abcdef12345].mp4", "abcdef12345", "A talk"},
        {"/d/chan/Song [abc-_12345].M4A", "abc-_12345", "Song"},
        {"/d/Film [abcdef12345].MoV", "abcdef12345", "Film"},
        {"/d/Film [abcdef12345].webm", std::nullopt, "Film [abcdef12345]"},
        {"/d/Film [abcdef12345]", std::nullopt, "Film [abcdef12345]"},
        {"/d/Film [abc].mp4", std::nullopt, "Film [abc]"},
        {"/d/Film [abcdef1234\u00e9].mp4", std::nullopt, "Film [abcdef1234\u00e9]"},
        {"/d/  Plain\t.m4v", std::nullopt, "Plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalCopies::videoId(c.path), c.id) << c.path;
        EXPECT_EQ(LocalCopies::title(c.path), c.title) << c.path;
    }
}

}  // namespace
}  // namespace telvane
