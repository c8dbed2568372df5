// Each lockup reader on an arbitrary object.
#include "FuzzSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace telvane;
    // The bytes are opened as a JSON document.
    const auto doc = sitejson::Document::open(fuzz::input(data, size));
    const auto lockup = sitejson::objectRoot(doc);
    // Inputs whose root is not an object are dropped, so every lockup reader below gets an object.
    if (!lockup) return 0;
    (void)InnertubeParser::lockupLiveBadge(*lockup);
    (void)InnertubeParser::lockupTitle(*lockup);
    (void)InnertubeParser::lockupThumbnailURL(*lockup);
    (void)InnertubeParser::lockupDurationText(*lockup);
    (void)InnertubeParser::lockupPublishedText(*lockup, fuzz::kNow);
    (void)InnertubeParser::lockupIsMembersOnly(*lockup);
    return 0;
}
