#pragma once

#include <QPushButton>

#include <functional>

namespace telvane {

// The link-style "Import from YouTube…" button other views place to open
// the import window; `action` opens it.
class SubscriptionImportButton : public QPushButton {
    Q_OBJECT

public:
    explicit SubscriptionImportButton(std::function<void()> action, QWidget* parent = nullptr);
};

}  // namespace telvane
