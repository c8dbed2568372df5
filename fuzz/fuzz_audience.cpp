/*
 * libFuzzer target: arbitrary bytes go to the audience feed parser and its leading-count reader.
 * Results are discarded, so only crashes and sanitizer reports count.
 */
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/AudienceFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = telvane::fuzz::input(data, size);
    (void)telvane::AudienceFeed::parse(text);
    (void)telvane::AudienceFeed::leadingCount(text);
    return 0;
}
