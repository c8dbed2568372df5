#pragma once

#include <optional>
#include <string_view>

#include "TelvaneCore/Support/TelvaneError.h"

namespace telvane {

// An answer that is not the site's at all: a network's sign-in page,
// compressed bytes nobody unpacked, JSON nested past what the readers open.
// The readers find nothing in one, which is not the site saying that there
// is nothing: whoever asked could not tell. Checked only once the readers
// have found nothing, so a good answer costs nothing more.
struct UnreadableAnswer {
    enum class Kind { htmlPage, compressed, tooDeep, other };
    Kind kind = Kind::other;

    // An internal-API answer: none when it opens as JSON.
    [[nodiscard]] static std::optional<UnreadableAnswer> ofJSON(std::string_view answer);
    // A page: none when the site's data it carries (the initial data or the
    // player answer) opens.
    [[nodiscard]] static std::optional<UnreadableAnswer> ofPage(std::string_view page);

    // What came instead, as the one-shot poll names it.
    std::string_view reason() const;
    // The catalog's error for it, whose description is the reason.
    TelvaneError error() const;
    // Tells the request failure log of this thread what came, as it is told
    // of a failed request.
    void note() const;

    bool operator==(const UnreadableAnswer&) const = default;
};

}  // namespace telvane
