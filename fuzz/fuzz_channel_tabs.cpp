// The channel tab readers, and through them every lockup reader.
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace telvane;
    const auto json = fuzz::input(data, size);
    (void)InnertubeParser::parseChannelLiveTab(json, "h", "UCa", fuzz::kNow);
    (void)InnertubeParser::parseChannelVideosTab(json, "h", "UCa", fuzz::kNow);
    return 0;
}
