#pragma once

#include <memory>

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace telvane {

class AppModel;
class DayMonthFormat;

// The saved-videos window's content: the folder's summary with Refresh and
// Show Folder, the trash-watched button that asks once before it acts, the
// undo offer, and one row per saved file. Draws the model's `saves` and
// `undoableTrash` again on each change; every button goes through the
// model's actions and does nothing without them. Reads the folder each time
// it comes on screen.
class SavedVideosView : public QWidget {
    Q_OBJECT

public:
    explicit SavedVideosView(AppModel& model, QWidget* parent = nullptr);
    ~SavedVideosView() override;

    bool confirmingTrashWatched() const { return confirmingTrashWatched_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void applyLook();
    void pressTrashWatched();
    QWidget* folderSection();
    QWidget* filesSection();

    AppModel& model_;
    bool confirmingTrashWatched_ = false;
    std::unique_ptr<DayMonthFormat> dayMonth_;
    QVBoxLayout* sections_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace telvane
