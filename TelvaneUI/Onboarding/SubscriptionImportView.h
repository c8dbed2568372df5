#pragma once

#include <QWidget>

#include "TelvaneCore/Tray/ThemePalette.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace telvane {

class AppModel;
class FailureCard;
class SubscriptionImportState;
class SubscriptionPickPages;

// The import window's content for the state's phase: a progress line while
// reading; a message with "Sign In to YouTube…" and "Try Again" when signed
// out, or "Try Again" when the read failed; the heading and the list once a
// list came back; the player's card when the web engine cannot start. What
// shows in which phase is SubscriptionImportLayout's. The roster of the model
// decides which channels show as followed.
class SubscriptionImportView : public QWidget {
    Q_OBJECT

public:
    SubscriptionImportView(SubscriptionImportState& state, AppModel& model, const ThemePalette& palette,
                           QWidget* parent = nullptr);

    SubscriptionPickPages* list() const { return list_; }

private:
    void refresh();

    SubscriptionImportState& state_;
    AppModel& model_;
    ThemePalette palette_;
    QWidget* centre_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* signIn_ = nullptr;
    QPushButton* retry_ = nullptr;
    QWidget* listBlock_ = nullptr;
    QLabel* heading_ = nullptr;
    QPushButton* listRetry_ = nullptr;
    SubscriptionPickPages* list_ = nullptr;
    FailureCard* engineCard_ = nullptr;
    // The list shows this outcome's channels (a new one rebuilds it).
    const void* shownChannels_ = nullptr;
    std::size_t shownCount_ = 0;
};

}  // namespace telvane
