#pragma once

#include <optional>
#include <set>
#include <string>

#include "TelvaneCore/Model/PlaybackFailure.h"

namespace telvane {

// The one-line warning at the top of the panel: a state file kept as it is
// because it does not read (its edits are refused), offline, or the player
// blocked on this connection.
struct TrayWarning {
    enum class Kind { blocked, offline, keptFile };

    Kind kind = Kind::offline;
    std::string blockedText;  // the payload of a blocked warning
    std::string file;         // the payload of a kept-file warning: "channels.json" or "groups.json"

    static TrayWarning blocked(std::string text) { return {Kind::blocked, std::move(text), {}}; }
    static TrayWarning offline() { return {Kind::offline, {}, {}}; }
    static TrayWarning keptFile(std::string file) { return {Kind::keptFile, {}, std::move(file)}; }

    // A kept file wins: the edits the panel offers are refused while it
    // lasts. Then offline wins over any failure; only a blocked player warns
    // otherwise. Of two kept files the roster is named.
    [[nodiscard]] static std::optional<TrayWarning> current(bool online, std::optional<PlaybackFailure> failure,
                                                            const std::set<std::string>& keptFiles = {});

    std::string text() const;
    std::string help() const;

    bool operator==(const TrayWarning&) const = default;
};

}  // namespace telvane
