/*
 * libFuzzer target: arbitrary bytes go to the comments feed parser and its initial continuation
 * reader. Results are discarded, so only crashes and sanitizer reports count.
 */
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/CommentsFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = telvane::fuzz::input(data, size);
    (void)telvane::CommentsFeed::parse(text);
    (void)telvane::CommentsFeed::initialContinuation(text);
    return 0;
}
