/*
 * Times building a tray menu model from 500 synthetic followed channels, and rendering that model
 * to text. roster() derives every channel from its index, so each run measures the same input
 * against the fixed now. Both cases use the default groups and an empty watch history.
 * BM_MakeMenuModel times makeMenuModel alone. BM_RenderMenuModel builds the model once, untimed,
 * and times only renderMenuModel; both count one item per channel.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneCore/Tray/MenuTexts.h"

using namespace telvane;

namespace {

// A fixed now keeps every start, end and publish time relative to the same moment from run to run.
const Date now{700000000};

// A roster of followed channels spread over the default groups in every phase:
// live (some unconfirmed, some with two streams), upcoming (on time, late,
// no-show), ended, uploads and offline, a few hidden.
std::vector<ChannelStatus> roster(int count) {
    // The five names are cycled by i % 5, so "live" takes two slots in every five.
    static const char* groups[] = {"live", "ambient", "webcam", "live", "idle"};
    std::vector<ChannelStatus> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string handle = "channel" + std::to_string(i);
        LiveSnapshot s{handle};
        s.videoId = "vid" + std::to_string(100000 + i);
        s.title = "Stream number " + std::to_string(i);
        StreamPhase phase = StreamPhase::offline;
        // The phase is chosen by i % 8. Cases 0 and 1 are live, 2 is due in the future, 3 and 4
        // started 1200 s and 5000 s ago, 5 has ended, 6 is an upload and 7 has no video. Channel
        // 13, for example, lands in case 5.
        switch (i % 8) {
            case 0:
            case 1:
                // Subtracting i keeps the live start times distinct: channel 8 started 608 s
                // before now.
                s.actualStart = now - 600 - i;
                phase = StreamPhase::live;
                break;
            case 2:
                // Channel 10, for example, is due 600 s after now.
                s.scheduledStart = now + 60.0 * i;
                phase = StreamPhase::upcoming;
                break;
            case 3:
                s.scheduledStart = now - 1200;
                phase = StreamPhase::upcoming;
                break;
            case 4:
                s.scheduledStart = now - 5000;
                phase = StreamPhase::upcoming;
                break;
            case 5:
                s.actualStart = now - 7200;
                s.actualEnd = now - 60;
                phase = StreamPhase::ended;
                break;
            case 6:
                s.publishedAt = now - 100.0 * i;
                phase = StreamPhase::upcoming;
                break;
            // Without a video id, case 7 also gets no watch link below.
            default: s.videoId.reset(); break;
        }
        // i % 50 == 49 sets that argument true for channels 49, 99 and so on. Channels divisible
        // by 3 pass their index as the last argument, and all others pass 0.
        FollowedChannel channel(handle, std::nullopt, "Channel " + std::to_string(i), 0, groups[i % 5], std::nullopt,
                                i % 50 == 49, false, i % 3 == 0 ? i : 0);
        std::vector<LiveSnapshot> streams{s};
        // Channels 0, 16, 32 and so on get a second stream; all of them fall in case 0, so they
        // are live.
        if (i % 16 == 0) {
            LiveSnapshot second = s;
            second.videoId = "two" + std::to_string(100000 + i);
            streams.push_back(second);
        }
        std::optional<std::string> watchURL;
        if (s.videoId) watchURL = "https://www.youtube.com/watch?v=" + *s.videoId;
        // The last argument is false for channels 1, 8, 15 and so on, where i % 7 == 1.
        rows.emplace_back(channel, s, phase, 60, watchURL, streams, i % 7 != 1);
    }
    return rows;
}

void BM_MakeMenuModel(benchmark::State& state) {
    const std::vector<ChannelStatus> rows = roster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The model is rebuilt in each iteration from the same rows.
        MenuModel model = makeMenuModel(rows, ChannelGroup::defaults(), WatchHistory(), now);
        benchmark::DoNotOptimize(model);
    }
    // The items counted are channels, so the reported rate is channels per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MakeMenuModel)->Arg(500);

void BM_RenderMenuModel(benchmark::State& state) {
    const MenuModel model =
        makeMenuModel(roster(static_cast<int>(state.range(0))), ChannelGroup::defaults(), WatchHistory(), now);
    for (auto _ : state) {
        std::string dump = renderMenuModel(model, now);
        benchmark::DoNotOptimize(dump);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RenderMenuModel)->Arg(500);

}  // namespace
