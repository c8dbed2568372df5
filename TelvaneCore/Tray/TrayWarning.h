#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Model/PlaybackFailure.h"

namespace telvane {

// The one-line warning at the top of the panel: offline, or the player
// blocked on this connection.
struct TrayWarning {
    enum class Kind { blocked, offline };

    Kind kind = Kind::offline;
    std::string blockedText;  // the payload of a blocked warning

    static TrayWarning blocked(std::string text) { return {Kind::blocked, std::move(text)}; }
    static TrayWarning offline() { return {Kind::offline, {}}; }

    // Offline wins over any failure; only a blocked player warns otherwise.
    [[nodiscard]] static std::optional<TrayWarning> current(bool online, std::optional<PlaybackFailure> failure);

    std::string text() const;
    std::string help() const;

    bool operator==(const TrayWarning&) const = default;
};

}  // namespace telvane
