/*
 * libFuzzer target: one input goes through the all-live page parser, the page owner reader and the
 * unavailable watch page check. Results are discarded.
 */
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace telvane;
    const auto page = fuzz::input(data, size);
    (void)InnertubeParser::parseAllLivePage(page, "h", std::nullopt, fuzz::kNow);
    (void)InnertubeParser::parseAllLivePage(page, "h", "UCaaaaaaaaaaaaaaaaaaaaaa", fuzz::kNow);
    (void)InnertubeParser::pageOwnerChannelId(page);
    (void)InnertubeParser::watchPageIsUnavailable(page);
    return 0;
}
