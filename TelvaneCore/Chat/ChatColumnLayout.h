#pragma once

#include <string_view>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The dress of a chat docked as a full-screen column: a header strip with
// the column title across its top, a one-point edge line down its left side,
// and the chat below the header right of the edge. Frames are in the
// column's own space, origin at the bottom left.
struct ChatColumnLayout {
    Rect header;
    Rect title;  // inside the header
    Rect edge;
    Rect content;

    // Never a negative width or height, however small the column.
    static ChatColumnLayout of(Size column);

    bool operator==(const ChatColumnLayout&) const = default;

    // The colours and the title's type for a palette.
    struct Look {
        RGBAColor background;  // of the column, its window and the header
        RGBAColor edge;
        RGBAColor title;
        bool operator==(const Look&) const = default;
    };
    static Look look(const ThemePalette& palette);

    static constexpr std::string_view accessibleTitle = "Live chat";
    static constexpr double titlePoints = 10;
    static constexpr double titleKern = 0.8;
    static constexpr double edgeInkOpacity = 0.12;
};

}  // namespace telvane
