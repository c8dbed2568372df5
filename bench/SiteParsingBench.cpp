// Parsing real site answers, in bytes per second: our simdjson readers
// beside the same document parsed into nlohmann-json as a baseline, and a
// poll tick's run of different answers with parsers kept or made afresh.
// The BM_ReaderSpeedup cases time each reader and its baseline in turns in
// one run and print the reader's speed-up beside its goal, met or MISSED.

#include <time.h>

#include <algorithm>
#include <fstream>
#include <functional>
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

// An answer as the transport hands it over: with room for the readers to
// parse it in place.
std::string body(const std::string& name) {
    std::ifstream in(std::string(TELVANE_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string raw = ss.str();
    const std::string text = name.ends_with(".mock.json")
                                 ? nlohmann::json::parse(raw).at("response").at("responseBody").get<std::string>()
                                 : raw;
    std::string received;
    received.reserve(text.size() + sitejson::readingPadding);
    received = text;
    return received;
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

// A reader at least this many times as fast as its baseline.
constexpr double speedupGoal = 20;
// Reads of the reader for each read of the baseline: about as long.
constexpr int readsPerBaselineRead = 20;

double threadCPUSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One baseline read and `readsPerBaselineRead` reader reads an iteration,
// each timed in this thread's CPU, so that both meet the same machine. The
// speed-up is in bytes per second, as the cases above count them (a page's
// reader reads the whole page, its baseline only the object cut out of it):
// the median of the iterations' ratios.
void readerSpeedup(benchmark::State& state, const std::function<void()>& reader, std::size_t readerBytes,
                   const std::function<void()>& baseline, std::size_t baselineBytes) {
    std::vector<double> ratios;
    for (auto _ : state) {
        const double start = threadCPUSeconds();
        baseline();
        const double baselineDone = threadCPUSeconds();
        for (int i = 0; i < readsPerBaselineRead; ++i) reader();
        const double readerDone = threadCPUSeconds();
        const double readerSeconds = (readerDone - baselineDone) / readsPerBaselineRead;
        const double baselineSeconds = baselineDone - start;
        if (readerSeconds > 0 && baselineSeconds > 0) {
            ratios.push_back((static_cast<double>(readerBytes) / readerSeconds) /
                             (static_cast<double>(baselineBytes) / baselineSeconds));
        }
        state.SetIterationTime(readerDone - start);
    }
    if (ratios.empty()) {
        state.SkipWithError("the reader took no measurable time");
        return;
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    const double speedup = ratios[ratios.size() / 2];
    state.counters["speedup"] = speedup;
    state.counters["speedup_goal"] = speedupGoal;
    state.SetLabel(speedup >= speedupGoal ? "met" : "MISSED");
}

void parseChannelAnswer() { benchmark::DoNotOptimize(nlohmann::json::parse(channelAnswer())); }

void BM_ReaderSpeedup_LiveTab(benchmark::State& state) {
    readerSpeedup(
        state, [] { readLiveTab(channelAnswer()); }, channelAnswer().size(), parseChannelAnswer,
        channelAnswer().size());
}

void BM_ReaderSpeedup_VideosTab(benchmark::State& state) {
    readerSpeedup(
        state,
        [] {
            benchmark::DoNotOptimize(
                InnertubeParser::parseChannelVideosTab(channelAnswer(), "h", "UCR-DXc1voovS8nhAvccRZhg", kNow));
        },
        channelAnswer().size(), parseChannelAnswer, channelAnswer().size());
}

void BM_ReaderSpeedup_ChannelPage(benchmark::State& state) {
    // As BM_ChannelPage_nlohmann: the baseline parses the cut-out object only.
    static const std::string data = *embeddedJSONObject("var ytInitialData = ", channelPage());
    readerSpeedup(
        state, [] { readPage(channelPage()); }, channelPage().size(),
        [] { benchmark::DoNotOptimize(nlohmann::json::parse(data)); }, data.size());
}

void BM_ReaderSpeedup_PlayerAnswer(benchmark::State& state) {
    readerSpeedup(
        state, [] { readPlayer(playerAnswer()); }, playerAnswer().size(),
        [] { benchmark::DoNotOptimize(nlohmann::json::parse(playerAnswer())); }, playerAnswer().size());
}

BENCHMARK(BM_ChannelLiveTab_simdjson);
BENCHMARK(BM_ChannelVideosTab_simdjson);
BENCHMARK(BM_ChannelAnswer_nlohmann);
BENCHMARK(BM_ChannelPage_simdjson);
BENCHMARK(BM_ChannelPage_nlohmann);
BENCHMARK(BM_PlayerAnswer_simdjson);
BENCHMARK(BM_PlayerAnswer_nlohmann);
BENCHMARK(BM_PollTick)->ArgName("kept")->Arg(0)->Arg(1);
BENCHMARK(BM_ReaderSpeedup_LiveTab)->UseManualTime();
BENCHMARK(BM_ReaderSpeedup_VideosTab)->UseManualTime();
BENCHMARK(BM_ReaderSpeedup_ChannelPage)->UseManualTime();
BENCHMARK(BM_ReaderSpeedup_PlayerAnswer)->UseManualTime();

}  // namespace
