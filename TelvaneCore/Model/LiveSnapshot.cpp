/*
 * Builds LiveSnapshot values: a blank offline one for a channel, and the decoding and encoding of
 * its stored JSON object. The keys are the field names in both directions, so a written snapshot
 * reads back under the same form.
 */
#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

LiveSnapshot LiveSnapshot::offline(std::string handle, std::optional<std::string> channelId,
                                   std::optional<std::string> title) {
    LiveSnapshot s;
    s.channelHandle = std::move(handle);
    s.channelId = std::move(channelId);
    s.channelTitle = std::move(title);
    return s;
}

Decoded<LiveSnapshot> LiveSnapshot::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    LiveSnapshot s;
    s.channelHandle = f.required<std::string>("channelHandle");
    s.channelId = f.optional<std::string>("channelId");
    s.channelTitle = f.optional<std::string>("channelTitle");
    s.videoId = f.optional<std::string>("videoId");
    s.title = f.optional<std::string>("title");
    s.thumbnailURL = f.optional<std::string>("thumbnailURL");
    s.scheduledStart = f.optional<Date>("scheduledStart");
    s.actualStart = f.optional<Date>("actualStart");
    s.actualEnd = f.optional<Date>("actualEnd");
    s.publishedAt = f.optional<Date>("publishedAt");
    s.membersOnly = f.optional<bool>("membersOnly");
    s.upcomingSince = f.optional<Date>("upcomingSince");
    // Every field is read before this check, so one failure anywhere rejects the whole snapshot
    // and nothing is capped or returned.
    if (!f) return f.failure();
    // Only the handle and the two titles are capped; ids and the thumbnail address are kept as
    // read.
    capStoredText(s.channelHandle);
    capStoredText(s.channelTitle);
    capStoredText(s.title);
    return s;
}

Json LiveSnapshot::toJSON(DateForm form) const {
    return JsonObjectWriter(form)
        .set("channelHandle", channelHandle)
        .set("channelId", channelId)
        .set("channelTitle", channelTitle)
        .set("videoId", videoId)
        .set("title", title)
        .set("thumbnailURL", thumbnailURL)
        .set("scheduledStart", scheduledStart)
        .set("actualStart", actualStart)
        .set("actualEnd", actualEnd)
        .set("publishedAt", publishedAt)
        .set("membersOnly", membersOnly)
        .set("upcomingSince", upcomingSince)
        .take();
}

}  // namespace telvane
