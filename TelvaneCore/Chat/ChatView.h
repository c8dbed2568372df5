#pragma once

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Which live-chat view a player's chat shows.
enum class ChatView { live, top };

// A viewer's pick is handed on to the stored settings at most once in this
// long, its last value then: a page repeating picks cannot keep rewriting them.
inline constexpr double chatViewStoreSeconds = 5;

template <>
struct EnumText<ChatView> {
    static constexpr std::array<std::pair<ChatView, std::string_view>, 2> names{{
        {ChatView::live, "live"},
        {ChatView::top, "top"},
    }};
};

}  // namespace telvane
