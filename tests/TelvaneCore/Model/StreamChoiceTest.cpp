#include <gtest/gtest.h>

#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Site/YouTubeURL.h"

using namespace telvane;

namespace {

const Date kNow = fromCivilUTC(2026, 12, 12, 12, 0, 0);

LiveSnapshot stream(const std::string& videoId, std::optional<Date> publishedAt) {
    LiveSnapshot s = LiveSnapshot::offline("someone");
    s.videoId = videoId;
    s.publishedAt = publishedAt;
    return s;
}

}  // namespace

TEST(DatedStreamRow, TheFirstUploadBecomesANewRowOfItsOwn) {
    LiveSnapshot liveOne = stream("liveVideo1", std::nullopt);
    liveOne.actualStart = kNow - 60;
    const LiveSnapshot upload = stream("upload0001", kNow - 3600);
    const ChannelStatus row(FollowedChannel("someone"), liveOne, StreamPhase::live, 120,
                            YouTubeURL::watchURL("liveVideo1"), {liveOne, upload, stream("upload0002", kNow)}, false, 3,
                            true);
    const auto dated = datedStreamRow(row);
    ASSERT_TRUE(dated.has_value());
    EXPECT_EQ(dated->channel, row.channel);
    EXPECT_EQ(dated->snapshot, upload);
    EXPECT_EQ(dated->phase, StreamPhase::upcoming);
    EXPECT_EQ(dated->nextPoll, 120);
    EXPECT_EQ(dated->watchURL, YouTubeURL::watchURL("upload0001"));
    EXPECT_EQ(dated->streams, std::vector<LiveSnapshot>{upload});
    EXPECT_TRUE(dated->confirmed);
    EXPECT_EQ(dated->unseenCount, 0);
    EXPECT_FALSE(dated->oftenMissesSchedules);
}

TEST(DatedStreamRow, NothingWithoutAnUploadOrWhenTheFirstNamesNoVideo) {
    const LiveSnapshot undated = stream("liveVideo1", std::nullopt);
    LiveSnapshot noId = stream("", kNow);
    const auto rowOf = [&](std::vector<LiveSnapshot> streams) {
        return ChannelStatus(FollowedChannel("someone"), streams.front(), StreamPhase::offline, 120, std::nullopt,
                             streams);
    };
    EXPECT_FALSE(datedStreamRow(rowOf({undated})).has_value());
    EXPECT_FALSE(datedStreamRow(rowOf({undated, noId, stream("later00001", kNow)})).has_value());
    noId.videoId.reset();
    EXPECT_FALSE(datedStreamRow(rowOf({noId})).has_value());
}
