/*
 * libFuzzer target: arbitrary bytes go to the upload feed parser, and the result is discarded.
 */
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/UploadFeedParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)telvane::UploadFeedParser::parseFeed(telvane::fuzz::input(data, size));
    return 0;
}
