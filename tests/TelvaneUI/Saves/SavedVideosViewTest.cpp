/*
 * Drives the Saved Videos window through SavedVideosRig. Each test fills the model, presses
 * buttons found by object name, and checks labels, row widgets and the action names the recording
 * controller received. The model is the window's only input, so tests change it after the window
 * is open to see the view follow. Clearing actions->calls after construction drops the
 * refreshSaves sent on showing. The picture test renders each state in both looks and saves the
 * images, and it fails wherever a control is cut at the smallest size.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TelvaneCore/Saves/SavedVideosTexts.h"
#include "tests/TelvaneUI/Saves/SavedVideosRig.h"
#include "tests/TelvaneUI/Support/CutControls.h"
#include "tests/TelvaneUI/Support/Pictures.h"

namespace telvane {
namespace {

using test::savedRow;
using test::SavedVideosRig;

// Four rows, with the first three watched. Their sizes add to 1,204,822,000 bytes, which the
// summary shows as 1.2 GB. The last row, an .mkv, is the one whose Play is off.
std::vector<SavedFiles::Row> threeWatchedOfFour() {
    return {
        savedRow("Chan/Talk [Kq4-Zt8_wRm].mp4", 532000, true), savedRow("Chan/Song [Sg1-Zt8_wRm].m4a", 4200000, true),
        savedRow("Direct [Dr1-Zt8_wRm].mov", 1200000000, true), savedRow("Other/clip [Mk1-Zt8_wRm].mkv", 90000, false)};
}

// The window reads the folder each time it comes on screen.
TEST(SavedVideosView, ComingOnScreenAsksForTheRows) {
    SavedVideosRig rig;
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"refreshSaves"});
    EXPECT_EQ(rig.window->windowTitle(), QStringLiteral("Saved Videos"));
    EXPECT_EQ(rig.window->size(), QSize(640, 520));
}

TEST(SavedVideosView, EmptyFolderShowsTheEmptyTextAndNothingToTrash) {
    SavedVideosRig rig;
    EXPECT_TRUE(rig.rows().empty());
    // With no rows the summary still spells out its zeros. Trash Watched is off because nothing is
    // watched.
    EXPECT_EQ(rig.label("saves.summary"), QStringLiteral("0 files · 0 KB · 0 watched"));
    EXPECT_EQ(rig.label("saves.empty").toStdString(), SavedVideosTexts::emptyList(false));
    EXPECT_FALSE(rig.button("saves.trashWatched")->isEnabled());
    // No undo offer has been set, so the undo button does not exist at all; it is not merely
    // hidden.
    EXPECT_EQ(rig.find("saves.undo"), nullptr);
}

TEST(SavedVideosView, OneRowPerFileInTheListsOrder) {
    SavedVideosRig rig(threeWatchedOfFour());
    const auto rows = rig.rows();
    ASSERT_EQ(rows.size(), 4u);
    // Each row widget holds a row equal to the model's row at the same index, which checks order
    // as well as content.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->row(), rig.model.saves()[i]);
    EXPECT_EQ(rig.find("saves.empty"), nullptr);
    EXPECT_EQ(rig.label("saves.summary"), QStringLiteral("4 files · 1.2 GB · 3 watched"));

    // Replacing the rows rebuilds the list. The one remaining row is visible, and the summary
    // switches to the singular "file".
    rig.model.setSaves({savedRow("Chan/Talk [Kq4-Zt8_wRm].mp4", 532000, false)});
    ASSERT_EQ(rig.rows().size(), 1u);
    EXPECT_TRUE(rig.rows()[0]->isVisible());
    EXPECT_TRUE(rig.label("saves.summary").startsWith(QStringLiteral("1 file ·")));
}

// Play is for files the player opens: a playable extension and an id.
TEST(SavedVideosView, RowButtonsCallTheirActionsWithTheRowsPath) {
    SavedVideosRig rig(threeWatchedOfFour());
    // Drops the refreshSaves from showing, so only the clicks below are compared.
    rig.actions->calls.clear();
    const auto rows = rig.rows();
    ASSERT_EQ(rows.size(), 4u);
    const auto button = [](SavesRow* row, const char* name) {
        return row->findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    EXPECT_TRUE(button(rows[0], "saves.row.play")->isEnabled());
    EXPECT_EQ(button(rows[0], "saves.row.play")->toolTip(), QStringLiteral("Play"));
    // The fourth row, the .mkv, has Play turned off and a tooltip saying why.
    EXPECT_FALSE(button(rows[3], "saves.row.play")->isEnabled());
    EXPECT_EQ(button(rows[3], "saves.row.play")->toolTip(), QStringLiteral("The player can’t open this kind of file"));
    button(rows[0], "saves.row.play")->click();
    button(rows[1], "saves.row.reveal")->click();
    button(rows[2], "saves.row.trash")->click();
    // Each row button sends its own action name followed by that row's full path.
    EXPECT_EQ(rig.actions->calls, (std::vector<std::string>{"playSavedFile " + rows[0]->row().path,
                                                            "revealSavedFile " + rows[1]->row().path,
                                                            "trashSavedFile " + rows[2]->row().path}));
}

TEST(SavedVideosView, DetailLineOfEachRow) {
    SavedVideosRig rig({savedRow("Direct [Dr1-Zt8_wRm].mov", 2000, true)});
    const auto rows = rig.rows();
    ASSERT_EQ(rows.size(), 1u);
    // 2000 bytes show as 2 KB.
    const QString detail = rows[0]->findChild<ElidedLabel*>(QStringLiteral("saves.row.detail"))->text();
    // Directly in the folder: no uploader part; watched: it ends so.
    EXPECT_TRUE(detail.startsWith(QStringLiteral("2 KB · saved "))) << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(QStringLiteral(" · watched"))) << detail.toStdString();
}

// The first press only asks; the second trashes and the question goes.
TEST(SavedVideosView, TrashWatchedAsksOnceThenActs) {
    SavedVideosRig rig(threeWatchedOfFour());
    rig.actions->calls.clear();
    // The first press only relabels the button with the count of watched rows, three here, and
    // sends nothing.
    rig.button("saves.trashWatched")->click();
    EXPECT_EQ(rig.button("saves.trashWatched")->text(), QStringLiteral("Move 3 to Trash?"));
    EXPECT_TRUE(rig.actions->calls.empty());
    EXPECT_TRUE(rig.window->view()->confirmingTrashWatched());
    // A change of the rows keeps the question.
    rig.model.setSaves(threeWatchedOfFour());
    EXPECT_EQ(rig.button("saves.trashWatched")->text(), QStringLiteral("Move 3 to Trash?"));
    rig.button("saves.trashWatched")->click();
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"trashWatchedSaves"});
    // After acting, the button goes back to its plain label.
    EXPECT_EQ(rig.button("saves.trashWatched")->text(), QStringLiteral("Trash Watched"));
}

// A new window starts without the question.
TEST(SavedVideosView, ANewWindowForgetsTheQuestion) {
    // The first window closes with its question pending. The second rig builds its own model and
    // window, and its button starts on the plain label.
    auto first = std::make_unique<SavedVideosRig>(threeWatchedOfFour());
    first->button("saves.trashWatched")->click();
    first->window->close();
    EXPECT_EQ(first->closes, 1);
    first->window->close();
    first->window->tearDown();
    EXPECT_EQ(first->closes, 1);  // once, however it closes
    SavedVideosRig second(threeWatchedOfFour());
    EXPECT_EQ(second.button("saves.trashWatched")->text(), QStringLiteral("Trash Watched"));
}

TEST(SavedVideosView, UndoOfferWhileATitleIsOffered) {
    SavedVideosRig rig(threeWatchedOfFour());
    rig.actions->calls.clear();
    // Offering a title builds the undo row with the title in curly quotes. Clearing the offer with
    // nullopt removes the button entirely.
    rig.model.setUndoableTrash("Talk");
    EXPECT_EQ(rig.label("saves.undoLabel"), QStringLiteral("Moved “Talk” to the Trash"));
    EXPECT_TRUE(rig.button("saves.undo")->isVisible());  // drawn again on screen, not only made
    rig.button("saves.undo")->click();
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"undoLastTrash"});
    rig.model.setUndoableTrash(std::nullopt);
    EXPECT_EQ(rig.find("saves.undo"), nullptr);
}

TEST(SavedVideosView, FolderButtonsCallTheirActions) {
    SavedVideosRig rig;
    rig.actions->calls.clear();
    rig.button("saves.refresh")->click();
    rig.button("saves.showFolder")->click();
    EXPECT_EQ(rig.actions->calls, (std::vector<std::string>{"refreshSaves", "revealDownloadsFolder"}));
}

// The hourly sweep in words, at the days the settings hold, following them while the window is open.
TEST(SavedVideosView, TheFooterSaysWhenWatchedSavesGoToTheTrash) {
    SavedVideosRig rig;
    EXPECT_EQ(rig.label("saves.footer"),
              QStringLiteral("Every hour, watched saves go to the Trash 7 days after you ticked them off. "
                             "Settings \u203A Player \u203A Saves Settings\u2026 sets the days."));
    // settings() is taken into a local copy, so the change reaches the view only through
    // setSettings. Zero days switches the footer from the hourly wording to the keep-until-trashed
    // wording.
    AppSettings settings = rig.model.settings();
    settings.saveRetentionDays = 0;
    rig.model.setSettings(settings);
    EXPECT_EQ(rig.label("saves.footer"),
              QStringLiteral("Watched saves stay until you move them to the Trash. Settings \u203A Player \u203A Saves "
                             "Settings\u2026 sets the days."));
}

// Without the controller every button does nothing.
TEST(SavedVideosView, ButtonsWithoutActionsDoNothing) {
    SavedVideosRig rig(threeWatchedOfFour());
    rig.model.setUndoableTrash("Talk");
    // Releases the rig's own pointer to the controller. All the presses below must leave the four
    // rows in place.
    rig.actions.reset();
    // trashWatched is listed twice so the second press goes past the question to the branch that
    // acts.
    for (const char* name : {"saves.refresh", "saves.showFolder", "saves.undo", "saves.trashWatched",
                             "saves.trashWatched", "saves.row.play", "saves.row.reveal", "saves.row.trash"})
        rig.button(name)->click();
    EXPECT_EQ(rig.rows().size(), 4u);
}

// Once the layout requests the changes posted have run.
QImage picture(SavedVideosRig& rig) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return rig.window->grab().toImage();
}

// The window as a person sees it, light and dark: empty, a few rows, a
// title too long for its row, and the offer to undo a row just trashed.
TEST(SavedVideosPictures, EachStateLightAndDark) {
    auto rows = threeWatchedOfFour();
    // A row with a long channel and title is inserted second, so eliding shows in the rows and
    // undo pictures.
    rows.insert(rows.begin() + 1,
                savedRow("A channel with a long name/An uncommonly long title for a saved video that runs far past "
                         "the width of its row in the window [Lg1-Zt8_wRm].mp4",
                         88000000, false));
    for (const bool dark : {false, true}) {
        const std::string look = dark ? "dark" : "light";
        {
            SavedVideosRig rig({}, dark);
            const QImage image = picture(rig);
            EXPECT_EQ(image.size(), QSize(640, 520));
            EXPECT_FALSE(isOneColour(image));
            savePicture("saved-videos-empty-" + look, image);
        }
        {
            SavedVideosRig rig(rows, dark);
            savePicture("saved-videos-rows-" + look, picture(rig));
            // At its smallest, nothing is cut.
            rig.window->resize(SavedVideosWindow::minimumWidth, SavedVideosWindow::minimumHeight);
            savePicture("saved-videos-smallest-" + look, picture(rig));
            // Each control the helper reports as cut becomes its own failure, labelled with the
            // look.
            for (const auto& cut : test::cutControls(*rig.window)) ADD_FAILURE() << look << ": " << cut;
        }
        {
            SavedVideosRig rig(rows, dark);
            // Dropping the first row and offering a long title for undo stands for a row just
            // trashed. The Trash Watched press leaves the question showing in the picture.
            rig.model.setSaves({rows.begin() + 1, rows.end()});
            rig.model.setUndoableTrash(
                "Talk about a very long subject that will not fit on the undo row of the window however wide");
            rig.button("saves.trashWatched")->click();
            savePicture("saved-videos-undo-" + look, picture(rig));
        }
    }
}

}  // namespace
}  // namespace telvane
