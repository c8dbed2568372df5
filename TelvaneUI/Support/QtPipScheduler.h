#pragma once

#include <QObject>

#include <functional>
#include <map>

#include "TelvaneCore/Player/PipScheduler.h"

class QTimer;

namespace telvane {

// The player's timers on the GUI thread: one single-shot QTimer a piece of
// work, owned here, so that none fires once the scheduler is gone.
class QtPipScheduler final : public QObject, public PipScheduler {
public:
    explicit QtPipScheduler(std::function<Date()> clock, QObject* parent = nullptr);

    Date now() const override { return clock_(); }
    Token after(double seconds, std::function<void()> work) override;
    void cancel(Token token) override;

    std::size_t pending() const { return timers_.size(); }

private:
    std::function<Date()> clock_;
    Token last_ = 0;
    std::map<Token, QTimer*> timers_;
};

}  // namespace telvane
