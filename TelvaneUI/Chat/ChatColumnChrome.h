#pragma once

#include <QColor>
#include <QLabel>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>

#include <functional>
#include <optional>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QWidget;

namespace telvane {

// The dress of a chat docked as the full-screen column: a header strip with
// the column's title across the top of its panel, a one-point edge line down
// its left side, the theme's chrome colour behind, and the panel's slide in
// from the right. It follows the application's theme until torn down.
// Frames are in the rules' space (y up). Main thread only.
class ChatColumnChrome final : public QObject {
    Q_OBJECT

public:
    // Builds the header and edge into `root` (the panel's content), over what
    // it holds, for the panel `window`. `reducesMotion` says whether slides
    // happen at once.
    ChatColumnChrome(QWidget* root, QWidget* window, std::function<bool()> reducesMotion);
    ~ChatColumnChrome() override;
    ChatColumnChrome(const ChatColumnChrome&) = delete;
    ChatColumnChrome& operator=(const ChatColumnChrome&) = delete;

    // Places header, title and edge, and `content` (when given) below the
    // header right of the edge.
    void layout(QWidget* content = nullptr);
    void applyPalette(const ThemePalette& palette);
    // Moves `window` to `frame`, sliding in from its right.
    void slide(QWidget* window, QWidget* content, const Rect& frame);
    // Ends a running slide at once at its target.
    void settleSlide();
    // Removes header and edge; the root and the window take `background`
    // and `content` fills the root again.
    void tearDown(QWidget* content, const QColor& background);

    // Where the slide under way is heading.
    std::optional<Rect> slidingTo;

    QWidget* header() const { return header_; }
    QLabel* title() const { return title_; }
    QWidget* edge() const { return edge_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopAnimation();

    QPointer<QWidget> root_;
    QPointer<QWidget> window_;
    QPointer<QWidget> header_;
    QPointer<QLabel> title_;
    QPointer<QWidget> edge_;
    // The content the last layout placed, placed again when the root resizes.
    QPointer<QWidget> content_;
    QPointer<QPropertyAnimation> animation_;
    QMetaObject::Connection themeLink_;
    std::function<bool()> reducesMotion_;
};

}  // namespace telvane
