/*
 * libFuzzer target: arbitrary bytes go to the resolve-URL answer parser, and the result is
 * discarded.
 */
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)telvane::InnertubeParser::parseResolveURL(telvane::fuzz::input(data, size));
    return 0;
}
