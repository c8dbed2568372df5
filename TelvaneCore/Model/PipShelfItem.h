#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// How a shelf pill stands out.
enum class ShelfPillEmphasis { normal, superChat, fading };

// A short bit of a plugin's state for the shelf under a player window:
// coloured runs of text, perhaps with a progress ring or a live dot.
struct PipShelfItem {
    // The colour role of a run; the pill maps it to the theme's colours.
    enum class Tone { value, key, live, accent, muted, good, thin, starved };

    struct Run {
        std::string text;
        Tone tone = Tone::value;
        bool operator==(const Run&) const = default;
    };

    struct Mark {
        enum class Kind { ring, liveDot };
        Kind kind = Kind::liveDot;
        double fraction = 0;  // of a ring: its filled part

        static constexpr Mark ring(double fraction) { return {Kind::ring, fraction}; }
        static constexpr Mark liveDot() { return {Kind::liveDot, 0}; }
        bool operator==(const Mark&) const = default;
    };

    std::string id;  // stable within its plugin
    PluginID plugin = PluginID::stats;
    std::vector<Run> runs;
    std::optional<Mark> mark;
    ShelfPillEmphasis emphasis = ShelfPillEmphasis::normal;

    // The runs' texts joined with no separator.
    std::string text() const;
    // No mark and no text: nothing to show.
    bool isEmpty() const { return !mark && text().empty(); }

    bool operator==(const PipShelfItem&) const = default;
};

template <>
struct EnumText<PipShelfItem::Tone> {
    using T = PipShelfItem::Tone;
    static constexpr std::array<std::pair<T, std::string_view>, 8> names{{
        {T::value, "value"},
        {T::key, "key"},
        {T::live, "live"},
        {T::accent, "accent"},
        {T::muted, "muted"},
        {T::good, "good"},
        {T::thin, "thin"},
        {T::starved, "starved"},
    }};
};

template <>
struct EnumText<ShelfPillEmphasis> {
    static constexpr std::array<std::pair<ShelfPillEmphasis, std::string_view>, 3> names{{
        {ShelfPillEmphasis::normal, "normal"},
        {ShelfPillEmphasis::superChat, "superChat"},
        {ShelfPillEmphasis::fading, "fading"},
    }};
};

}  // namespace telvane
