#include "TelvaneCore/Support/LocalizedCompare.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include "TelvaneCore/Support/Text.h"

namespace telvane::text {

namespace {

std::unique_ptr<icu::Collator> makeCollator() {
    // Without a configured locale ICU picks en_US_POSIX, whose collation puts
    // every capital before every small letter; the root order is meant then.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getVariant()) == "POSIX" || std::string_view(locale.getLanguage()).empty()) {
        locale = icu::Locale::getRoot();
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) return nullptr;
    collator->setStrength(icu::Collator::SECONDARY);  // letter case does not count
    return collator;
}

}  // namespace

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    // A collator is not safe to share between threads; one per thread.
    thread_local const std::unique_ptr<icu::Collator> collator = makeCollator();
    if (collator) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r =
            collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                  icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status)) return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
    }
    const std::string la = lowercased(a), lb = lowercased(b);
    return la < lb ? -1 : la > lb ? 1 : 0;
}

}  // namespace telvane::text
