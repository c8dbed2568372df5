#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/LogBudget.h"

class QObject;
class QTimer;

namespace telvane {

// One source's log budget (a page, the web channel) whose count of dropped
// lines never waits for a later line let through: a quiet spell after a
// drop writes it, and so does the budget's end. Main thread only.
class QuietLogBudget {
public:
    using Write = std::function<void(const std::string& line)>;
    static constexpr int quietMilliseconds = 2000;

    // `write` writes the source's lines and the counts; the spell's timer lives under `owner`.
    QuietLogBudget(Write write, QObject* owner);
    ~QuietLogBudget();
    QuietLogBudget(const QuietLogBudget&) = delete;
    QuietLogBudget& operator=(const QuietLogBudget&) = delete;

    // The time the budget refills by.
    void setClock(std::function<Date()> clock) { clock_ = std::move(clock); }
    // A line of the source's own.
    void offer(std::string_view line) { offer(line, write_); }
    // A line the source brought about, written by `write` when let through;
    // past the budget it is counted with the source's own.
    void offer(std::string_view line, const Write& write);
    // Lines of the source's dropped before they were offered: counted, and
    // written after a quiet spell like the budget's own.
    void countDropped(std::int64_t lines);
    // The count of the lines dropped since the last one written, now, without
    // waiting for the quiet spell; nothing when none was dropped. The budget
    // writes it as it goes too.
    void writeCount();

    const LogBudget::Limits& limits() const { return budget_.limits(); }

private:
    LogBudget budget_;
    Write write_;
    std::function<Date()> clock_ = [] { return Date::now(); };
    QPointer<QTimer> quiet_;
};

}  // namespace telvane
