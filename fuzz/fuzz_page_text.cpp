// Page cutters, timestamps and relative ages over arbitrary text.
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/ISO8601.h"
#include "TelvaneCore/Support/PageText.h"
#include "TelvaneCore/Support/RelativeTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace telvane;
    const auto text = fuzz::input(data, size);
    // The first line of the input, when there is one, becomes the marker; without a newline the
    // marker is "v=".
    const auto split = text.find('\n');
    const auto marker = split == std::string_view::npos ? std::string_view("v=") : text.substr(0, split);
    (void)PageText::jsonObject(marker, text);
    (void)PageText::after(marker, text, static_cast<std::int64_t>(size % 97) - 3);
    (void)ISO8601::parse(text);
    (void)RelativeTime::date(text, fuzz::kNow);
    return 0;
}
