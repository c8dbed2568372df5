#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

namespace telvane {

// Escape and Ctrl+W close a secondary window of the program (the settings,
// the saved videos, the setup, the sign-in, the import), as its close button
// does. Escape while a text is being edited in it only ends the edit, and the
// window stays. A key that a control of the window keeps for itself stays the
// control's. It lives as long as the window.
class CloseKeys final : public QObject {
    Q_OBJECT

public:
    // `close`: how the window closes; none: as its close button closes it.
    static CloseKeys* install(QWidget* window, std::function<void()> close = {});

    // The widget that has the focus is editing a text.
    static bool isEditingText(const QWidget* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CloseKeys(QWidget* window, std::function<void()> close);

    QPointer<QWidget> window_;
    std::function<void()> close_;
};

}  // namespace telvane
