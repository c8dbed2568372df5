#pragma once

#include <optional>

namespace telvane {

// Turns the scroll events over the banner into at most one slide step per
// horizontal gesture, swallows the rest of that gesture, and leaves vertical
// scrolling to the list beneath. Fed on one thread, in arrival order.
class PromoSwipe {
public:
    enum class Phase { began, changed, ended, momentum, momentumEnded, none };

    struct Outcome {
        enum class Kind { consume, pass };
        Kind kind = Kind::pass;
        std::optional<int> step;  // +1 or -1, only when consumed

        static Outcome consume(std::optional<int> step = std::nullopt) { return {Kind::consume, step}; }
        static Outcome pass() { return {Kind::pass, std::nullopt}; }
        bool operator==(const Outcome&) const = default;
    };

    static constexpr double preciseThreshold = 24;
    static constexpr double lineThreshold = 1;
    static constexpr double quiet = 0.35;

    PromoSwipe() = default;

    // Rightward finger travel whichever way scrolling is set.
    static double fingerTravel(double dx, bool inverted) { return inverted ? dx : -dx; }

    Outcome feed(double dx, double dy, bool precise, bool inverted, Phase phase, double time);

    bool operator==(const PromoSwipe&) const = default;

private:
    enum class Axis { horizontal, vertical };

    void reset();

    std::optional<Axis> axis_;
    double travelled_ = 0;
    bool stepped_ = false;
    std::optional<double> lastEvent_;
};

}  // namespace telvane
