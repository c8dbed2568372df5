/*
 * Keeps the last decisive key verdict, with its time and the key's last four characters, as JSON.
 * It builds that memo from a live check and turns it back into a check at start-up when the tail
 * matches and the memo is fresh.
 */
#include "TelvaneCore/Catalog/APIKeyCheckMemo.h"

namespace telvane {

Decoded<APIKeyCheckMemo> APIKeyCheckMemo::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    APIKeyCheckMemo memo;
    memo.verdict = f.required<Verdict>("verdict");
    memo.at = f.required<Date>("at");
    memo.last4 = f.required<std::string>("last4");
    // Any missing or ill-typed field fails the whole memo, and the collected failure is returned
    // instead.
    if (!f) return f.failure();
    return memo;
}

Json APIKeyCheckMemo::toJSON(DateForm form) const {
    return JsonObjectWriter(form).set("verdict", verdict).set("at", at).set("last4", last4).take();
}

std::optional<APIKeyCheckMemo> APIKeyCheckMemo::of(const APIKeyCheck& check, const APIKeyStatus& status, Date now) {
    if (!status.present || status.present->last4.empty()) return std::nullopt;
    switch (check.kind) {
        // A working memo keeps the check's own date, while an invalid one is stamped with `now`,
        // since an invalid check carries no date.
        case APIKeyCheck::Kind::working: return APIKeyCheckMemo{Verdict::working, check.date, status.present->last4};
        case APIKeyCheck::Kind::invalid: return APIKeyCheckMemo{Verdict::invalid, now, status.present->last4};
        default: return std::nullopt;
    }
}

std::optional<APIKeyCheck> APIKeyCheckMemo::restored(const APIKeyStatus& status, Date now) const {
    if (last4.empty() || !status.present || status.present->last4 != last4) return std::nullopt;
    const double age = now - at;
    // The negated test also refuses a NaN age. With staleAfter at 43200 seconds, a memo 12 hours
    // old is already stale, and one dated ahead of `now` is refused as well.
    if (!(age >= 0 && age < staleAfter)) return std::nullopt;
    // A restored invalid check carries no date; a working one carries the memo's time.
    return verdict == Verdict::invalid ? APIKeyCheck::invalid() : APIKeyCheck::working(at);
}

}  // namespace telvane
