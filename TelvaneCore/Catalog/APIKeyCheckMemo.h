#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// The outcome of the last decisive check of the user's Data API key, kept in
// the settings so that a restart shows it again for the same key.
struct APIKeyCheckMemo {
    enum class Verdict { working, invalid };

    // A memo older than this is not restored.
    static constexpr double staleAfter = 43200;

    Verdict verdict = Verdict::working;
    Date at;
    std::string last4;

    // All three keys are required.
    [[nodiscard]] static Decoded<APIKeyCheckMemo> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    // The memo to keep for a check: only working and invalid are decisive, and
    // only a key with four known last characters can be recognised again.
    [[nodiscard]] static std::optional<APIKeyCheckMemo> of(const APIKeyCheck& check, const APIKeyStatus& status,
                                                           Date now);

    // The check to show at start-up: for the same key, within staleAfter, and
    // never for a memo dated in the future.
    [[nodiscard]] std::optional<APIKeyCheck> restored(const APIKeyStatus& status, Date now) const;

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
