#include "TelvaneUI/Web/Engine/QuietLogBudget.h"

#include <QTimer>

namespace telvane {

QuietLogBudget::QuietLogBudget(Write write, QObject* owner) : write_(std::move(write)), quiet_(new QTimer(owner)) {
    quiet_->setSingleShot(true);
    quiet_->setInterval(quietMilliseconds);
    QObject::connect(quiet_, &QTimer::timeout, quiet_, [this] { writeCount(); });
}

// The timer's call reaches this object: it goes with it, and the count it
// would have written is written now.
QuietLogBudget::~QuietLogBudget() {
    delete quiet_.data();
    writeCount();
}

void QuietLogBudget::offer(std::string_view line, const Write& write) {
    const auto lines = budget_.offer(line, clock_());
    if (lines.empty()) {
        if (quiet_ && !quiet_->isActive()) quiet_->start();
        return;
    }
    // A count of dropped lines comes first; it is the source's own.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) write_(lines[i]);
    write(lines.back());
}

void QuietLogBudget::countDropped(std::int64_t lines) {
    if (lines <= 0) return;
    budget_.countDropped(lines);
    if (quiet_ && !quiet_->isActive()) quiet_->start();
}

void QuietLogBudget::writeCount() {
    if (const auto line = budget_.droppedLine()) write_(*line);
}

}  // namespace telvane
