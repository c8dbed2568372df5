#pragma once

#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipDecode.h"
#include "TelvaneCore/Player/PipProcessUsage.h"
#include "TelvaneCore/Player/PipStatsSmoother.h"

namespace telvane {

// What a player window's statistics show besides the page's own readings:
// the decode line, the last quality decision and the program's load. It
// tells its owner only of changes that alter the text, so a shelf that
// redraws on each call does not redraw for nothing.
class PipStatsOverlay {
public:
    std::function<void()> onChange;

    const std::optional<std::string>& decodeNote() const { return decodeNote_; }
    const std::optional<PipDecodeNote>& limitNote() const { return limitNote_; }
    const std::optional<PipProcessUsage>& usage() const { return usage_; }

    void setDecodeNote(std::optional<std::string> note);
    void setLimitNote(std::optional<PipDecodeNote> note);
    // Told only when the usage rows read differently than before.
    void setUsage(std::optional<PipProcessUsage> usage);
    // A sample that knows nothing clears the usage rather than keep a stale one.
    void receiveUsage(const PipProcessUsage& usage);

    // One row a line, the values in one column; none when there is no row.
    [[nodiscard]] std::optional<std::string> statsHelp(const std::optional<PipStatsSmoother::Reading>& reading) const;

private:
    void changed() const;

    std::optional<std::string> decodeNote_;
    std::optional<PipDecodeNote> limitNote_;
    std::optional<PipProcessUsage> usage_;
};

}  // namespace telvane
