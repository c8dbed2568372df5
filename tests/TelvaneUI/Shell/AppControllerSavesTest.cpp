#include "ControllerFixture.h"

#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Player/PipSession.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Saves/SavedVideosWindow.h"
#include "tests/TelvaneCore/Saves/DownloadsFixture.h"
#include "tests/TelvaneUI/Saves/PrivateTrash.h"

namespace telvane {
namespace {

using namespace telvane::testing;
using test::DownloadsFixture;

// A started controller whose downloads folder is a fixture of the test's own.
struct ControllerSaves : ControllerFixture {
    DownloadsFixture downloads;
    int refreshes = 0;
    int adoptions = 0;

    void startOn(const std::filesystem::path& folder) {
        started();
        QObject::connect(controller.get(), &AppController::savesRefreshed, controller.get(), [this] { ++refreshes; });
        QObject::connect(controller.get(), &AppController::localCopiesAdopted, controller.get(),
                         [this] { ++adoptions; });
        std::filesystem::create_directories(folder);
        AppSettings settings = controller->model.settings();
        settings.downloadsPath = folder.string();
        const int before = adoptions;
        controller->model.setSettings(settings);
        ASSERT_TRUE(spinUntil([&] { return adoptions > before; }));
        ASSERT_EQ(controller->downloadsFolder(), folder.string());
    }
    // Reads the rows and waits for them.
    void readRows() {
        const int before = refreshes;
        controller->refreshSaves();
        ASSERT_TRUE(spinUntil([&] { return refreshes > before; }));
    }
    std::vector<std::string> rowPaths() const {
        std::vector<std::string> out;
        for (const auto& row : controller->model.saves()) out.push_back(row.path);
        return out;
    }
    // The controller's reads after a change of the files, both done.
    bool afterChange(int refreshesBefore, int adoptionsBefore) {
        return spinUntil([&] { return refreshes > refreshesBefore && adoptions > adoptionsBefore; });
    }
    void seen(const std::string& videoId, Date at) { controller->model.seen["chan"].seenAt[videoId] = at; }
};

// The real Trash in a private data folder: the file goes, its undo puts it
// back (its uploader folder made again) and the rows follow.
TEST_F(ControllerSaves, MoveToTrashThenUndoPutsTheFileBack) {
    test::PrivateTrash trash;
    const auto folder = trash.home / "Videos/Saves";
    downloads.root = folder;
    const auto talk = downloads.add("Chan/Talk [Kq4-Zt8_wRm].mp4", kT0 - 3600, "talk");
    startOn(folder);
    readRows();
    ASSERT_EQ(rowPaths(), std::vector<std::string>{talk.string()});

    int r = refreshes, a = adoptions;
    controller->trashSavedFile(talk.string());
    EXPECT_EQ(controller->model.undoableTrash(), "Talk");
    EXPECT_FALSE(std::filesystem::exists(talk));
    ASSERT_TRUE(afterChange(r, a));
    EXPECT_TRUE(rowPaths().empty());
    EXPECT_FALSE(controller->localCopies.has("Kq4-Zt8_wRm"));
    ASSERT_TRUE(controller->lastTrashedSave && controller->lastTrashedSave->inTrash);
    EXPECT_EQ(std::filesystem::path(*controller->lastTrashedSave->inTrash).parent_path(), trash.files());

    std::filesystem::remove(talk.parent_path());
    r = refreshes, a = adoptions;
    controller->undoLastTrash();
    EXPECT_EQ(controller->model.undoableTrash(), std::nullopt);
    EXPECT_EQ(test::readFile(talk), "talk");
    ASSERT_TRUE(afterChange(r, a));
    EXPECT_EQ(rowPaths(), std::vector<std::string>{talk.string()});
    EXPECT_TRUE(controller->localCopies.has("Kq4-Zt8_wRm"));
    EXPECT_TRUE(log.contains("save: restored from Trash"));
}

// Only the last trashed file can be put back; a Trash that names no place
// offers no undo, which would do nothing.
TEST_F(ControllerSaves, UndoIsOfferedOnlyForTheLastFileWithAPlace) {
    downloads.standard();
    startOn(downloads.root);
    std::vector<std::string> trashed;
    std::optional<std::string> place = "/trash/files/x";
    controller->saveTrashing.trash = [&](const std::string& path) -> Result<std::optional<std::string>> {
        trashed.push_back(path);
        return place;
    };
    controller->trashSavedFile(downloads.at("Chan/Talk [Kq4-Zt8_wRm].mp4"));
    controller->trashSavedFile(downloads.at("Direct [Dr1-Zt8_wRm].mov"));
    EXPECT_EQ(controller->model.undoableTrash(), "Direct");
    EXPECT_EQ(controller->lastTrashedSave,
              (TrashedSave{downloads.at("Direct [Dr1-Zt8_wRm].mov"), std::string("/trash/files/x")}));

    place.reset();
    controller->trashSavedFile(downloads.at("Other/Song [Sg1-Zt8_wRm].M4A"));
    EXPECT_EQ(controller->model.undoableTrash(), std::nullopt);
    EXPECT_EQ(controller->lastTrashedSave, std::nullopt);
    EXPECT_EQ(trashed.size(), 3u);
}

// A failed move changes nothing: no offer, no new read.
TEST_F(ControllerSaves, AFailedMoveIsLoggedAndChangesNothing) {
    downloads.standard();
    startOn(downloads.root);
    controller->saveTrashing.trash = [](const std::string&) -> Result<std::optional<std::string>> {
        return failure("Permission denied");
    };
    const auto generation = controller->localCopiesGeneration;
    controller->trashSavedFile(downloads.at("Chan/Talk [Kq4-Zt8_wRm].mp4"));
    EXPECT_EQ(controller->model.undoableTrash(), std::nullopt);
    EXPECT_EQ(controller->localCopiesGeneration, generation);
    EXPECT_TRUE(log.contains("save: could not trash"));
}

// Paths the view hands in are checked: nothing outside the downloads
// folder, and no link, goes to the Trash.
TEST_F(ControllerSaves, OnlyFilesInTheDownloadsFolderGoToTheTrash) {
    downloads.standard();
    startOn(downloads.root);
    std::vector<std::string> trashed;
    controller->saveTrashing.trash = [&](const std::string& path) -> Result<std::optional<std::string>> {
        trashed.push_back(path);
        return std::optional<std::string>("/t");
    };
    for (const std::string& path :
         {(downloads.dir / "outside/Away [Aw1-Zt8_wRm].mp4").string(), downloads.at("Away [Aw1-Zt8_wRm].mp4"),
          downloads.at("Chan"), downloads.at("Chan/../../Downloads/Telvane/../../outside/Away [Aw1-Zt8_wRm].mp4")})
        controller->trashSavedFile(path);
    EXPECT_TRUE(trashed.empty());
    EXPECT_EQ(controller->model.undoableTrash(), std::nullopt);
}

// Every watched row is tried, a failure does not stop the others, and the
// rows are read once at the end; no undo is offered.
TEST_F(ControllerSaves, TrashWatchedTriesEachWatchedRowAndReadsOnce) {
    downloads.standard();
    startOn(downloads.root);
    seen("Kq4-Zt8_wRm", kT0);
    seen("Sg1-Zt8_wRm", kT0);
    seen("Dr1-Zt8_wRm", kT0);
    readRows();
    std::vector<std::string> tried;
    controller->saveTrashing.trash = [&](const std::string& path) -> Result<std::optional<std::string>> {
        tried.push_back(path);
        if (path.ends_with(".mov")) return failure("busy");
        return std::optional<std::string>("/t/" + path);
    };
    const int r = refreshes, a = adoptions;
    controller->trashWatchedSaves();
    EXPECT_EQ(tried.size(), 4u);  // both copies of one watched video
    const auto messages = log.messages();
    EXPECT_EQ(
        std::ranges::count_if(messages, [](const std::string& m) { return m.starts_with("save: could not trash"); }),
        1);
    ASSERT_TRUE(afterChange(r, a));
    drainEvents();
    EXPECT_EQ(refreshes, r + 1);
    EXPECT_EQ(controller->model.undoableTrash(), std::nullopt);
}

TEST_F(ControllerSaves, TrashWatchedWithNothingWatchedDoesNothing) {
    downloads.standard();
    startOn(downloads.root);
    readRows();
    const auto generation = controller->localCopiesGeneration;
    controller->trashWatchedSaves();
    EXPECT_EQ(controller->localCopiesGeneration, generation);
}

// The scan finds the copies for the player and the model, and a save of the
// last day the history lacks becomes a history entry dated by its file.
TEST_F(ControllerSaves, AScanFeedsThePlayerTheModelAndTheHistory) {
    downloads.add("Chan/Fresh [Fr1-Zt8_wRm].mp4", kT0 - 600);
    downloads.add("Chan/Old [Ol1-Zt8_wRm].mp4", kT0 - 2 * 86400);
    startOn(downloads.root);
    EXPECT_EQ(controller->model.localCopies(), (VideoIds{"Fr1-Zt8_wRm", "Ol1-Zt8_wRm"}));
    EXPECT_EQ(controller->player.localCopies, controller->localCopies);
    const auto* entry = controller->model.history().entry("Fr1-Zt8_wRm");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, WatchHistory::Kind::saved);
    EXPECT_EQ(entry->tickedAt, kT0 - 600);
    EXPECT_EQ(entry->channelName, "Chan");
    EXPECT_EQ(controller->model.history().entry("Ol1-Zt8_wRm"), nullptr);
}

// Only the newest scan's answer counts.
TEST_F(ControllerSaves, AnOlderScansAnswerIsDropped) {
    downloads.standard();
    startOn(downloads.root);
    const LocalCopies before = controller->localCopies;
    const VideoIds published = controller->model.localCopies();
    controller->adoptLocalCopies(
        LocalCopies::index({"/x/New [Nw1-Zt8_wRm].mp4"}, {{"/x/New [Nw1-Zt8_wRm].mp4", kT0}}, "/x"),
        controller->localCopiesGeneration - 1);
    EXPECT_EQ(controller->localCopies, before);
    EXPECT_EQ(controller->player.localCopies, before);
    EXPECT_EQ(controller->model.localCopies(), published);
    EXPECT_EQ(controller->model.history().entry("Nw1-Zt8_wRm"), nullptr);
}

// A file that lands in the folder is found without anyone asking.
TEST_F(ControllerSaves, AChangeOnDiskAsksForAScan) {
    std::filesystem::create_directories(downloads.root / "Chan");
    startOn(downloads.root);
    downloads.add("Chan/Arrived [Ar1-Zt8_wRm].mp4", kT0);
    ASSERT_TRUE(spinUntil([&] { return controller->localCopies.has("Ar1-Zt8_wRm"); }));
    downloads.add("Newcomer/Second [Sc1-Zt8_wRm].mp4", kT0);
    ASSERT_TRUE(spinUntil([&] { return controller->localCopies.has("Sc1-Zt8_wRm"); }));
    downloads.add("Newcomer/Third [Th1-Zt8_wRm].mp4", kT0);  // inside a folder made after the watch began
    ASSERT_TRUE(spinUntil([&] { return controller->localCopies.has("Th1-Zt8_wRm"); }));
}

TEST_F(ControllerSaves, ShowingAFileSelectsItInsideTheFolderElseTheFolder) {
    downloads.standard();
    startOn(downloads.root);
    std::vector<std::string> shown;
    controller->showInFileManager = [&](const std::string& path) { shown.push_back(path); };
    controller->openInFileManager = [&](const std::string& path) { shown.push_back("open " + path); };
    const std::string root = std::filesystem::canonical(downloads.root).string();
    controller->revealSavedFile(downloads.at("Chan/Talk [Kq4-Zt8_wRm].mp4"));
    controller->revealSavedFile((downloads.dir / "outside/Away [Aw1-Zt8_wRm].mp4").string());
    std::filesystem::remove_all(downloads.root);
    controller->revealSavedFile(downloads.at("Chan/Talk [Kq4-Zt8_wRm].mp4"));
    controller->revealDownloadsFolder();  // made again before it opens
    EXPECT_EQ(shown, (std::vector<std::string>{root + "/Chan/Talk [Kq4-Zt8_wRm].mp4", root,
                                               "open " + downloads.root.string()}));
    EXPECT_TRUE(std::filesystem::is_directory(downloads.root));
}

// Play opens the file itself, even online where the player would stream.
TEST_F(ControllerSaves, PlayOpensAPlayerOnTheFile) {
    downloads.standard();
    startOn(downloads.root);
    controller->playSavedFile(downloads.at("Chan/Older Talk [Kq4-Zt8_wRm].mp4"));
    PipSession* session = controller->player.session("Kq4-Zt8_wRm");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->state().local().has_value());
    EXPECT_EQ(session->state().local()->path, downloads.at("Chan/Older Talk [Kq4-Zt8_wRm].mp4"));
    EXPECT_EQ(controller->player.prefersLocalCopies, controller->model.settings().prefersDownloadedCopies);
    EXPECT_EQ(controller->player.localCopies, controller->localCopies);
    controller->playSavedFile(downloads.at("Chan/clip [Mk1-Zt8_wRm].mkv"));
    EXPECT_EQ(controller->player.session("Mk1-Zt8_wRm"), nullptr);
}

// One window at a time, centred once; its close ends the undo offer.
TEST_F(ControllerSaves, TheWindowOpensOnceAndItsCloseEndsTheOffer) {
    downloads.standard();
    startOn(downloads.root);
    controller->showSavedVideos();
    auto* window = qobject_cast<SavedVideosWindow*>(controller->savedVideosWindow.data());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->placed);
    // A controller over a state folder of its own is a preview: the role stays.
    EXPECT_FALSE(AppActivation::shared().openAppWindows.contains(AppWindow::savedVideos));
    window->move(window->pos() + QPoint(30, 20));
    const QPoint moved = window->pos();
    controller->showSavedVideos();
    EXPECT_EQ(controller->savedVideosWindow.data(), window);
    EXPECT_EQ(window->pos(), moved);

    controller->lastTrashedSave = TrashedSave{downloads.at("Direct [Dr1-Zt8_wRm].mov"), "/t"};
    controller->model.setUndoableTrash("Direct");
    window->close();
    EXPECT_EQ(controller->savedVideosWindow.data(), nullptr);
    EXPECT_EQ(controller->lastTrashedSave, std::nullopt);
    EXPECT_EQ(controller->model.undoableTrash(), std::nullopt);
    controller->showSavedVideos();  // a new window after a close
    EXPECT_NE(controller->savedVideosWindow.data(), nullptr);
}

}  // namespace
}  // namespace telvane
