#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>

class QTimer;

namespace telvane {

// One-shot work on the GUI thread after a delay: the toasts' dwell and the
// end of their slides. Tests drive their own.
class ToastTimers {
public:
    using Handle = std::uint64_t;

    virtual ~ToastTimers() = default;
    virtual Handle after(double seconds, std::function<void()> work) = 0;
    // Cancelling a handle that fired or was cancelled does nothing.
    virtual void cancel(Handle handle) = 0;
};

class QtToastTimers : public ToastTimers {
public:
    QtToastTimers();
    ~QtToastTimers() override;

    Handle after(double seconds, std::function<void()> work) override;
    void cancel(Handle handle) override;

private:
    QObject context_;
    std::map<Handle, QTimer*> timers_;
    Handle last_ = 0;
};

}  // namespace telvane
