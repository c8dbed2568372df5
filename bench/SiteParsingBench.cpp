// Parsing real site answers, in bytes per second: our simdjson readers
// beside the same document parsed into nlohmann-json as a baseline, and a
// poll tick's run of different answers with parsers kept or made afresh.

#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "TelvaneCore/Parsing/AudienceFeed.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"

namespace {

using namespace telvane;

std::string body(const std::string& name) {
    std::ifstream in(std::string(TELVANE_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string raw = ss.str();
    if (name.ends_with(".mock.json"))
        return nlohmann::json::parse(raw).at("response").at("responseBody").get<std::string>();
    return raw;
}

const std::string& channelAnswer() {
    static const std::string s = body("browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json");
    return s;
}
const std::string& channelPage() {
    static const std::string s = body("html/pt_channel-page_streams-tab_@MLB_2023-03.html");
    return s;
}
const std::string& playerAnswer() {
    static const std::string s = body("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json");
    return s;
}

const Date kNow = Date::fromUnix(1780574400);

void BM_ChannelLiveTab_simdjson(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            InnertubeParser::parseChannelLiveTab(channelAnswer(), "h", "UCR-DXc1voovS8nhAvccRZhg", kNow));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(channelAnswer().size()));
}

void BM_ChannelVideosTab_simdjson(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            InnertubeParser::parseChannelVideosTab(channelAnswer(), "h", "UCR-DXc1voovS8nhAvccRZhg", kNow));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(channelAnswer().size()));
}

void BM_ChannelAnswer_nlohmann(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(channelAnswer()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(channelAnswer().size()));
}

void BM_ChannelPage_simdjson(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(InnertubeParser::parseAllLivePage(channelPage(), "MLB", std::nullopt, kNow));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(channelPage().size()));
}

void BM_ChannelPage_nlohmann(benchmark::State& state) {
    // The baseline gets the cut-out object for free; it only parses it, and
    // counts only what it parses.
    const std::string data = *embeddedJSONObject("var ytInitialData = ", channelPage());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(data));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

void BM_PlayerAnswer_simdjson(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(InnertubeParser::parsePlayerResponse(std::string_view(playerAnswer()), "h", kNow));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(playerAnswer().size()));
}

void BM_PlayerAnswer_nlohmann(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(playerAnswer()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(playerAnswer().size()));
}

// One answer of each kind a poll tick reads, in the order it reads them.
struct TickAnswer {
    std::string bytes;
    void (*read)(const std::string&);
};

void readPlayer(const std::string& s) {
    benchmark::DoNotOptimize(InnertubeParser::parsePlayerResponse(std::string_view(s), "h", kNow));
}
void readLiveTab(const std::string& s) {
    benchmark::DoNotOptimize(InnertubeParser::parseChannelLiveTab(s, "h", "UCR-DXc1voovS8nhAvccRZhg", kNow));
}
void readPage(const std::string& s) {
    benchmark::DoNotOptimize(InnertubeParser::parseAllLivePage(s, "MLB", std::nullopt, kNow));
}
void readVideosTab(const std::string& s) {
    benchmark::DoNotOptimize(InnertubeParser::parseChannelVideosTab(s, "h", "UC-9-kyTW8ZkZNDHQJ6FgpwQ", kNow));
}
void readAudience(const std::string& s) { benchmark::DoNotOptimize(AudienceFeed::parse(s)); }

const std::vector<TickAnswer>& tickAnswers() {
    static const std::vector<TickAnswer> answers = {
        {body("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json"), readPlayer},
        {body("browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json"), readLiveTab},
        {body("html/pt_channel-page_streams-tab_@MLB_2023-03.html"), readPage},
        {body("player/np_player_ended-stream-processing_WEB_5qap5aO4i9A_2022-08.mock.json"), readPlayer},
        {body("browse/np_browse_videos-tab_with-upcoming_UC-9-kyTW8ZkZNDHQJ6FgpwQ_2024-07.mock.json"), readVideosTab},
        {body("next/np_next_live_WEB_jfKfPfyJRdk_2024-11.mock.json"), readAudience},
    };
    return answers;
}

// A poll tick's reads. Ticks are minutes apart, and in between the allocator
// hands freed memory back to the system (trimmed here, untimed, before each
// read). Fresh: every document gets a parser of its own whose buffers fault
// their pages in again. Kept: the thread's spare parsers stay between reads,
// which serve only short texts; every answer here is longer and is read with
// a parser of its own either way (see SiteJSON.cpp for why).
void BM_PollTick(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    std::int64_t bytes = 0;
    for (const auto& answer : tickAnswers()) bytes += static_cast<std::int64_t>(answer.bytes.size());
    sitejson::releaseSpareParsers();
    for (auto _ : state) {
        for (const auto& answer : tickAnswers()) {
            state.PauseTiming();
            if (!kept) sitejson::releaseSpareParsers();
            ::malloc_trim(0);
            state.ResumeTiming();
            answer.read(answer.bytes);
        }
    }
    state.SetLabel(kept ? "kept parsers" : "fresh parsers");
    state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_ChannelLiveTab_simdjson);
BENCHMARK(BM_ChannelVideosTab_simdjson);
BENCHMARK(BM_ChannelAnswer_nlohmann);
BENCHMARK(BM_ChannelPage_simdjson);
BENCHMARK(BM_ChannelPage_nlohmann);
BENCHMARK(BM_PlayerAnswer_simdjson);
BENCHMARK(BM_PlayerAnswer_nlohmann);
BENCHMARK(BM_PollTick)->ArgName("kept")->Arg(0)->Arg(1);

}  // namespace
