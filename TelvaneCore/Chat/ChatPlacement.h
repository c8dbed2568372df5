#pragma once

namespace telvane {

// Where a chat window's panel stands: beside or behind the player as a
// drawer, invisible behind it (parked) for the chat plugin, or as the
// full-screen column, remembering whether it was parked before.
class ChatPlacement {
public:
    enum class Kind { drawer, parked, column };

    // What a placement means for the panel.
    struct Look {
        bool abovePlayer = false;
        double alpha = 1;
        bool takesMouse = true;
        bool shadow = true;
        bool columnChrome = false;
        bool watchdogParked = false;
        bool operator==(const Look&) const = default;
    };

    constexpr ChatPlacement() = default;
    static constexpr ChatPlacement drawer() { return ChatPlacement(Kind::drawer, false); }
    static constexpr ChatPlacement parked() { return ChatPlacement(Kind::parked, false); }
    static constexpr ChatPlacement column(bool fromParked) { return ChatPlacement(Kind::column, fromParked); }

    constexpr Kind kind() const { return kind_; }
    constexpr bool isColumn() const { return kind_ == Kind::column; }
    constexpr bool isParked() const { return kind_ == Kind::parked; }
    // Only a column says so: it returns to parked when it leaves.
    constexpr bool fromParked() const { return fromParked_; }

    Look look() const;
    // A drawer or parked chat reports its width; a docked column does not.
    bool reportsWidth() const { return !isColumn(); }
    // Into the column from where it is (a column stays as it is).
    ChatPlacement intoColumn() const;
    // Out of the column to where it came from (others stay as they are).
    ChatPlacement outOfColumn() const;

    bool operator==(const ChatPlacement&) const = default;

private:
    constexpr ChatPlacement(Kind kind, bool fromParked) : kind_(kind), fromParked_(fromParked) {}

    Kind kind_ = Kind::drawer;
    bool fromParked_ = false;
};

}  // namespace telvane
