/*
 * Builds a mailto address that carries the share text and, when the title is not blank, a subject.
 */
#include "TelvaneCore/Player/PipShareMenu.h"

#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {

std::string PipShareMenu::composeAddress(std::string_view title, std::string_view shareText) {
    // Trimming first means a title of only spaces leaves the subject out; a present subject ends
    // in "&" so the body follows it.
    const std::string subject = text::trimmed(title);
    std::string address = "mailto:?";
    if (!subject.empty()) address += "subject=" + percentEncodedUnreserved(subject) + "&";
    address += "body=" + percentEncodedUnreserved(shareText);
    return address;
}

}  // namespace telvane
