#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QKeyEvent;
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

    // A web view in the window: its page may keep every key from the
    // window, so the keys are taken before the page has them. A field of the
    // page being edited counts as a text being edited.
    void coverPage(QWidget* page);

    // The widget that has the focus is editing a text.
    static bool isEditingText(const QWidget* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CloseKeys(QWidget* window, std::function<void()> close);

    bool inPage(const QObject* watched) const;
    bool editsPageField(const QWidget* focus) const;
    void watchPageWidget(QWidget* widget);
    bool take(QKeyEvent* key);

    QPointer<QWidget> window_;
    QPointer<QWidget> page_;
    std::function<void()> close_;
};

}  // namespace telvane
