#include <gtest/gtest.h>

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

}  // namespace
}  // namespace telvane
