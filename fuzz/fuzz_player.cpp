/*
 * libFuzzer target: one input goes through the player response parser and three checks on the same
 * answer. All results are discarded.
 */
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace telvane;
    const auto json = fuzz::input(data, size);
    (void)InnertubeParser::parsePlayerResponse(json, "h", fuzz::kNow);
    (void)InnertubeParser::isBotInterstitial(json);
    (void)InnertubeParser::isMembersOnly(json);
    (void)InnertubeParser::isUnavailablePlayer(json);
    return 0;
}
