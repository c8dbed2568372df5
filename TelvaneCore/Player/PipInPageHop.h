#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// Whether a player window moves to another video inside the loaded page
// ("hop") or loads the watch page from scratch, and what the page answers.
namespace PipInPageHop {

inline constexpr bool enabled = true;
inline constexpr double arrivalTimeoutSeconds = 3;
inline constexpr int maxHopsPerDocument = 8;
inline constexpr double maxDocumentAgeSeconds = 3600;

enum class FullLoadReason {
    disabled,
    local,
    notWatchPage,
    pageNotReady,
    failureVisible,
    hopBudget,
    documentAge,
    bootScriptChanged,
    sameIdReload,
};

struct InPage {
    bool operator==(const InPage&) const = default;
};
using Decision = std::variant<FullLoadReason, InPage>;

Decision decide(bool enabled, bool isLocal, bool documentIsWatchPage, bool pageReady, bool failureVisible,
                int hopsInDocument, std::optional<double> documentAge, bool bootScriptMatches, bool sameIdReload);

struct Arrived {
    std::string videoId;
    std::int64_t milliseconds = 0;
    bool operator==(const Arrived&) const = default;
};
struct Refused {
    std::string reason;
    bool operator==(const Refused&) const = default;
};
using Report = std::variant<Arrived, Refused>;

// "spa:arrived:<id>:<ms>" or "spa:refused:<reason>".
[[nodiscard]] std::optional<Report> report(const Json& message);

// Page messages that would act on the page being left while a hop is pending.
bool isDroppedWhilePending(const Json& message);

}  // namespace PipInPageHop

template <>
struct EnumText<PipInPageHop::FullLoadReason> {
    using R = PipInPageHop::FullLoadReason;
    static constexpr std::array<std::pair<R, std::string_view>, 9> names{{
        {R::disabled, "disabled"},
        {R::local, "local"},
        {R::notWatchPage, "notWatchPage"},
        {R::pageNotReady, "pageNotReady"},
        {R::failureVisible, "failureVisible"},
        {R::hopBudget, "hopBudget"},
        {R::documentAge, "documentAge"},
        {R::bootScriptChanged, "bootScriptChanged"},
        {R::sameIdReload, "sameIdReload"},
    }};
};

}  // namespace telvane
