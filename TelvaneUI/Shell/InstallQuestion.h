#pragma once

#include <functional>

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace telvane {

class AppActivation;

// The question whether to install a downloaded update now: a sheet on the
// settings window when that is visible, else a free-standing window above
// the others. The rest of the application stays usable; the answer is
// delivered once.
class InstallQuestion : public QObject {
    Q_OBJECT

public:
    using Answer = std::function<void(bool install)>;

    // Shows the question while the application counts as window-owning.
    static void confirm(AppActivation& activation, QWidget* window, Answer completion);

    // The question on screen, if any.
    static InstallQuestion* current();

    InstallQuestion(QWidget* sheetParent, Answer answer);
    ~InstallQuestion() override;

    void show();
    void finish(bool install);
    QMessageBox* box() const { return box_; }
    QAbstractButton* installButton() const { return install_; }
    QAbstractButton* laterButton() const { return later_; }

private:
    QPointer<QMessageBox> box_;
    QAbstractButton* install_ = nullptr;
    QAbstractButton* later_ = nullptr;
    Answer answer_;
    bool sheet_ = false;
};

}  // namespace telvane
