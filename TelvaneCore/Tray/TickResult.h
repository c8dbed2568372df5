#pragma once

#include <vector>

#include "TelvaneCore/Model/WatchEvent.h"
#include "TelvaneCore/Tray/MenuModel.h"

namespace telvane {

// What one watcher tick returns: the panel and the events, in the order raised.
struct TickResult {
    MenuModel model;
    std::vector<WatchEvent> events;

    bool operator==(const TickResult&) const = default;
};

}  // namespace telvane
