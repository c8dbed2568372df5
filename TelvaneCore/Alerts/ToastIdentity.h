#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

// The key by which the toast queue recognises the same alert again: the same
// stream in the same phase. A note marks the key but its text never enters it.
namespace ToastIdentity {

// "video:<id>#<phase>" or, without a video id, "channel:<channel>#<phase>";
// "#note" appended when a non-empty note is given.
std::string key(const std::optional<std::string>& videoId, std::string_view channelId, StreamPhase phase,
                const std::optional<std::string>& note);

}  // namespace ToastIdentity

}  // namespace telvane
