/*
 * libFuzzer target: one input goes through the channel list, search list, video list and video
 * batch readers, so one corpus exercises all four. Every result is discarded.
 */
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace telvane;
    const auto json = fuzz::input(data, size);
    (void)InnertubeParser::parseChannelListJSON(json);
    (void)InnertubeParser::parseSearchListAllJSON(json);
    (void)InnertubeParser::parseVideoListJSON(json, "h");
    (void)InnertubeParser::parseVideoListBatch(json, {"a", "6kJPU5t1qCE"}, {{"a", "h"}});
    return 0;
}
