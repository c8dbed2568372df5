#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace telvane {

// How a player's web view takes the pointer, attached to the view's widget
// and every widget the engine puts inside it (the engine's render widget is
// the one that gets the events): the first click in an inactive player
// brings the window forward and still reaches the page; the pointer coming
// over it gives it the keyboard unless a window other than a player is
// key; the scroll wheel changes the volume unless the page's own menu is
// open, when the page scrolls it.
class FirstMouseWebView final : public QObject {
    Q_OBJECT

public:
    // Lives as long as `webWidget`.
    explicit FirstMouseWebView(QWidget& webWidget);

    std::function<void(double dy, bool precise)> onScroll;
    // The page's menu is open: the scroll is the page's.
    std::function<bool()> yieldsScrollToPage;

    // Whether the pointer over a player takes the keyboard while `key` is the key window.
    static bool takesFocusFrom(const QWidget* key, const QWidget* player);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject& object);

    QPointer<QWidget> web_;
};

}  // namespace telvane
