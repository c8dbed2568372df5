#pragma once

#include <QObject>

#include <functional>

namespace telvane {

class SignInSite;
class WebView;

// Watches the hidden web view of one sign-out and starts the clearing once:
// when the site's sign-out page ends (loaded or failed), when it is sent to
// an address the sign-in rules refuse, or when the sign-out's fallback fires
// it. Every later fire finds nothing to run.
class LogoutWaiter : public QObject {
    Q_OBJECT

public:
    explicit LogoutWaiter(std::function<void()> then, QObject* parent = nullptr);

    // The view's navigation policy and the end of its loads.
    void watch(WebView& view, const SignInSite& site);
    void fire();
    bool fired() const { return !then_; }

private:
    std::function<void()> then_;
};

}  // namespace telvane
