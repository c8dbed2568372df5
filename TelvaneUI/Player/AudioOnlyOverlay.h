#pragma once

#include <QString>
#include <QWidget>

namespace telvane {

// The black cover over the picture while a window plays audio only: a faint
// speaker and, under it, the channel's name, centred as one group
// (PipAudioOnlyCover). The session creates, places and removes it; it never
// takes the pointer.
class AudioOnlyOverlay final : public QWidget {
    Q_OBJECT

public:
    explicit AudioOnlyOverlay(QWidget* parent);

    const QString& text() const { return text_; }
    // A new text repaints; the same text only lays out again.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace telvane
