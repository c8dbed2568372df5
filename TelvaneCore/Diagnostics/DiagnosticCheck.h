/*
 * One row of a diagnostics run: an id, a display name, a state and a detail text. It also gives
 * EnumText the word for each state, which the run's logged summary prints after each id.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// One row of a reachability diagnostics run.
struct DiagnosticCheck {
    // A row is unknown until a check assigns a state.
    enum class State { unknown, running, ok, warn, fail, info };

    std::string id;
    std::string name;
    State state = State::unknown;
    std::string detail;

    bool operator==(const DiagnosticCheck&) const = default;
};

template <>
struct EnumText<DiagnosticCheck::State> {
    // One pair per enumerator, so a new State needs both a pair here and a larger array size.
    static constexpr std::array<std::pair<DiagnosticCheck::State, std::string_view>, 6> names{{
        {DiagnosticCheck::State::unknown, "unknown"},
        {DiagnosticCheck::State::running, "running"},
        {DiagnosticCheck::State::ok, "ok"},
        {DiagnosticCheck::State::warn, "warn"},
        {DiagnosticCheck::State::fail, "fail"},
        {DiagnosticCheck::State::info, "info"},
    }};
};

}  // namespace telvane
