#pragma once

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Which live-chat view a player's chat shows.
enum class ChatView { live, top };

template <>
struct EnumText<ChatView> {
    static constexpr std::array<std::pair<ChatView, std::string_view>, 2> names{{
        {ChatView::live, "live"},
        {ChatView::top, "top"},
    }};
};

}  // namespace telvane
