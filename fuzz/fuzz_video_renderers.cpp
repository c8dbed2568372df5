/*
 * libFuzzer target: one input goes through the initial-data parser twice, with no value for its
 * third argument and with one, and the results are discarded.
 */
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace telvane;
    const auto json = fuzz::input(data, size);
    (void)InnertubeParser::parseAllInitialData(json, "h", std::nullopt, fuzz::kNow);
    (void)InnertubeParser::parseAllInitialData(json, "h", "UCQvWX73GQygcwXOTSf_VDVg", fuzz::kNow);
    return 0;
}
