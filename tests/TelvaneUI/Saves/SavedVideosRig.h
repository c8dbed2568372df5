/*
 * Builds the Saved Videos window for a test and reads it back. The rig owns a model wired to
 * recording actions, gives it rows and a light or dark look, then creates and shows the window,
 * whose close callback counts into closes. Widgets are found by object name, so tests use names
 * rather than keeping pointers. savedRow derives each row's id, title and channel from its file
 * path with the SavedFiles helpers.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLabel>

#include "TelvaneCore/Saves/SavedFiles.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Saves/ElidedLabel.h"
#include "TelvaneUI/Saves/SavedVideosView.h"
#include "TelvaneUI/Saves/SavedVideosWindow.h"
#include "TelvaneUI/Saves/SavesRow.h"
#include "tests/TelvaneUI/AppModel/RecordingActions.h"

namespace telvane::test {

// A saved-videos window over a model of the test's own whose actions are
// recorded; shown offscreen at its first size.
struct SavedVideosRig {
    AppModel model{Date{800000000}};
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
    std::unique_ptr<SavedVideosWindow> window;
    int closes = 0;

    explicit SavedVideosRig(std::vector<SavedFiles::Row> rows = {}, bool dark = false) {
        // Actions, look and rows are all in the model before the window exists, so the window's
        // first build already sees them.
        model.setActions(actions);
        model.setSystemIsDark(dark);
        model.setSaves(std::move(rows));
        // The close callback captures this, and the rig owns the window, so the counter is still
        // there whenever the window closes.
        window = std::make_unique<SavedVideosWindow>(model, [this] { ++closes; });
        window->show();
    }

    template <class T = QWidget>
    T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(name); }
    QString label(const char* name) const {
        // ElidedLabel is tried first. A name that is neither kind of label gives an empty string,
        // the same as a missing name.
        if (auto* elided = find<ElidedLabel>(name)) return elided->text();
        if (auto* plain = find<QLabel>(name)) return plain->text();
        return {};
    }
    std::vector<SavesRow*> rows() const {
        std::vector<SavesRow*> out;
        for (auto* row : window->findChildren<SavesRow*>()) out.push_back(row);
        return out;
    }
};

// A saved file's row as the controller would read it.
inline SavedFiles::Row savedRow(const std::string& relative, std::int64_t bytes, bool watched,
                                Date savedAt = Date{800000000}) {
    const std::string path = "/home/u/Downloads/Telvane/" + relative;
    SavedFiles::Row row;
    row.path = path;
    row.videoId = SavedFiles::videoId(path);
    row.title = SavedFiles::title(path);
    row.channel = SavedFiles::uploader(path, "/home/u/Downloads/Telvane");
    row.sizeBytes = bytes;
    row.savedAt = savedAt;
    // A watched row is ticked off 60 seconds after it was saved. An unwatched row leaves watchedAt
    // unset.
    if (watched) row.watchedAt = savedAt + 60;
    return row;
}

}  // namespace telvane::test
