// Parsing real site answers, in bytes per second: our simdjson readers
// beside the same document parsed into nlohmann-json as a baseline.

#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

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
    // The baseline gets the cut-out object for free; it only parses it.
    const std::string data = *embeddedJSONObject("var ytInitialData = ", channelPage());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(data));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(channelPage().size()));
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

BENCHMARK(BM_ChannelLiveTab_simdjson);
BENCHMARK(BM_ChannelVideosTab_simdjson);
BENCHMARK(BM_ChannelAnswer_nlohmann);
BENCHMARK(BM_ChannelPage_simdjson);
BENCHMARK(BM_ChannelPage_nlohmann);
BENCHMARK(BM_PlayerAnswer_simdjson);
BENCHMARK(BM_PlayerAnswer_nlohmann);

}  // namespace
