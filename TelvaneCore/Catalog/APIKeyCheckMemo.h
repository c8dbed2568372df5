#pragma once

#include <string>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// The outcome of the last check of the user's Data API key, kept in the settings.
struct APIKeyCheckMemo {
    enum class Verdict { working, invalid };

    Verdict verdict = Verdict::working;
    Date at;
    std::string last4;

    // All three keys are required.
    [[nodiscard]] static Decoded<APIKeyCheckMemo> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const APIKeyCheckMemo&) const = default;
};

template <>
struct EnumText<APIKeyCheckMemo::Verdict> {
    static constexpr std::array<std::pair<APIKeyCheckMemo::Verdict, std::string_view>, 2> names{{
        {APIKeyCheckMemo::Verdict::working, "working"},
        {APIKeyCheckMemo::Verdict::invalid, "invalid"},
    }};
};

}  // namespace telvane
