#include "TelvaneCore/Catalog/APIKeyCheckMemo.h"

namespace telvane {

Decoded<APIKeyCheckMemo> APIKeyCheckMemo::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    APIKeyCheckMemo memo;
    memo.verdict = f.required<Verdict>("verdict");
    memo.at = f.required<Date>("at");
    memo.last4 = f.required<std::string>("last4");
    if (!f) return f.failure();
    return memo;
}

Json APIKeyCheckMemo::toJSON(DateForm form) const {
    return JsonObjectWriter(form).set("verdict", verdict).set("at", at).set("last4", last4).take();
}

}  // namespace telvane
