#pragma once

namespace telvane {

// Whether a player's chat drawer is out: wanted by the user and fitting the player.
struct PipChatDrawer {
    bool wanted = false;
    bool fits = false;

    bool effectiveOpen() const { return wanted && fits; }
    // A chat that does not fit is not even wanted; answers whether it fits.
    bool requestOpen();
    void requestClose() { wanted = false; }
    // Answers whether anything changed.
    bool toggle();

    bool operator==(const PipChatDrawer&) const = default;
};

}  // namespace telvane
