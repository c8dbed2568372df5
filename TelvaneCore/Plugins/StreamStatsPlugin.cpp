/*
 * Builds the statistics shelf items from an Input: the live item and uptime first, then quality
 * and dropped frames when the size class allows. nerdItems builds the detailed buffer, codec,
 * resolution and dropped items. expanded splices those into the base list in place of the plain
 * quality and dropped items. The text helpers uptime, quality and dropped format the values the
 * items carry.
 */
#include "TelvaneCore/Plugins/StreamStatsPlugin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "TelvaneCore/Player/PipStatsFormat.h"

namespace telvane::StreamStatsPlugin {

namespace {

using PipShelf::SizeClass;
using Tone = PipShelfItem::Tone;
using Run = PipShelfItem::Run;

PipShelfItem item(std::string key, std::vector<Run> runs, std::optional<PipShelfItem::Mark> mark = std::nullopt) {
    // Every id gets the "stats." prefix, which is how expanded finds the quality and dropped
    // items; every item is tagged with the statistics plugin and normal emphasis.
    return {"stats." + key, PluginID::stats, std::move(runs), mark, ShelfPillEmphasis::normal};
}

PipShelfItem labelled(std::string key, std::string label, std::string value, Tone tone = Tone::value) {
    // The label takes the key tone, and the value takes the given tone, which defaults to value.
    return item(std::move(key), {{std::move(label), Tone::key}, {std::move(value), tone}});
}

std::string twoDigits(long long value) { return fmt::format("{:02}", value); }

Tone bufferTone(double seconds) {
    // Thresholds are inclusive: a buffer exactly at the healthy mark is good, and one exactly at
    // the thin mark is thin.
    if (seconds >= PipStatsFormat::healthyBufferSeconds) return Tone::good;
    if (seconds >= PipStatsFormat::thinBufferSeconds) return Tone::thin;
    return Tone::starved;
}

}  // namespace

std::vector<PipShelfItem> items(const Input& input) {
    std::vector<PipShelfItem> out;
    const bool tiny = input.sizeClass == SizeClass::tiny;
    const bool full = input.sizeClass == SizeClass::fullScreen;
    if (input.isLive) {
        std::vector<Run> live;
        // A tiny pill shows only the live dot, with no text.
        if (!tiny) live.push_back({"LIVE", Tone::live});
        out.push_back(item("live", std::move(live), PipShelfItem::Mark::liveDot()));
        if (input.actualStart) {
            const double age = input.now - *input.actualStart;
            std::string text = uptime(age > 0 ? age : 0, tiny);  // a start ahead of the clock reads 0:00
            if (tiny) {
                out.push_back(item("uptime", {{std::move(text), Tone::value}}));
            } else {
                out.push_back(labelled("uptime", "up ", std::move(text)));
            }
        }
    }
    // Tiny windows stop after the live and uptime items.
    if (tiny) return out;
    if (input.stats) {
        // Full screen spells the label out and smaller classes use the short one, as in "q
        // 1080p60".
        if (auto q = quality(*input.stats)) out.push_back(labelled("quality", full ? "quality " : "q ", std::move(*q)));
    }
    // A non-finite percentage is skipped here instead of being formatted.
    if (input.showsDropped && input.droppedPercent && std::isfinite(*input.droppedPercent)) {
        out.push_back(labelled("dropped", full ? "dropped " : "drop ", dropped(*input.droppedPercent)));
    }
    return out;
}

std::vector<PipShelfItem> nerdItems(const PipStats& stats, std::optional<double> droppedWindowPercent,
                                    SizeClass sizeClass) {
    std::vector<PipShelfItem> out;
    const bool full = sizeClass == SizeClass::fullScreen;
    if (auto buffered = PipStatsFormat::buffer(stats)) {
        // The tone comes from the raw buffered seconds, not from the formatted text.
        out.push_back(labelled("nerd.buffer", full ? "buffer " : "buf ", std::move(*buffered), bufferTone(*stats.buf)));
    }
    // Only full screen asks for the full codec line. Otherwise, or when that line is empty, the
    // bare codec name is shown without a label.
    std::optional<std::string> line = full ? PipStatsFormat::codec(stats) : std::nullopt;
    if (line) {
        out.push_back(labelled("nerd.codec", "codec ", std::move(*line)));
    } else if (stats.cod) {
        if (auto name = PipStatsFormat::codecName(*stats.cod))
            out.push_back(item("nerd.codec", {{std::move(*name), Tone::value}}));
    }
    // Tiny windows keep only the buffer and codec items.
    if (sizeClass == SizeClass::tiny) return out;
    if (full) {
        if (auto res = PipStatsFormat::resolution(stats)) out.push_back(labelled("nerd.res", "res ", std::move(*res)));
        if (auto drops = PipStatsFormat::dropped(stats, droppedWindowPercent)) {
            out.push_back(labelled("nerd.dropped", "dropped ", std::move(*drops)));
        }
    } else {
        // Below full screen the resolution is printed directly as width×height, for example
        // 1920×1080, and only when both sides are at least 1.
        if (stats.vw && stats.vh && *stats.vw >= 1 && *stats.vh >= 1) {
            out.push_back(item("nerd.res", {{fmt::format("{}\u00D7{}", *stats.vw, *stats.vh), Tone::value}}));
        }
        // The compact form shows the raw dropped-frame count, and skips negative counts.
        if (stats.df && *stats.df >= 0) out.push_back(labelled("nerd.dropped", "drop ", std::to_string(*stats.df)));
    }
    return out;
}

std::vector<PipShelfItem> expanded(const std::vector<PipShelfItem>& base, const std::vector<PipShelfItem>& nerd) {
    // With no detailed items the base list comes back unchanged, plain quality and dropped items
    // included.
    if (nerd.empty()) return base;
    std::vector<PipShelfItem> kept;
    for (const auto& i : base) {
        const bool replaced = i.plugin == PluginID::stats && (i.id == "stats.quality" || i.id == "stats.dropped");
        if (!replaced) kept.push_back(i);
    }
    const auto lastStats = std::ranges::find_if(kept.rbegin(), kept.rend(),
                                                [](const PipShelfItem& i) { return i.plugin == PluginID::stats; });
    const auto at = lastStats.base();  // just after it, or the start when there is none
    // Example: kept [live, uptime, X], where X belongs to another plugin. The last statistics item
    // is uptime, so out becomes [live, uptime, nerd..., X].
    std::vector<PipShelfItem> out(kept.begin(), at);
    out.insert(out.end(), nerd.begin(), nerd.end());
    out.insert(out.end(), at, kept.end());
    return out;
}

std::string uptime(double seconds, bool isShort) {
    // Past any real stream's age; keeps the conversion defined.
    constexpr double longest = 1e15;
    // A non-finite input reads 0; any other value is floored and clamped to [0, 1e15] before the
    // conversion. Example: 3723.9 floors to 3723, which gives hours 1, minutes 2 and rest 3.
    const auto s = static_cast<long long>(std::isfinite(seconds) ? std::clamp(std::floor(seconds), 0.0, longest) : 0.0);
    const long long hours = s / 3600, minutes = s % 3600 / 60, rest = s % 60;
    // Under an hour the minutes are unpadded and the seconds padded: 425 seconds gives 7:05.
    if (hours == 0) return fmt::format("{}:{}", minutes, twoDigits(rest));
    // The short form drops the seconds: 3723 gives 1:02.
    if (isShort) return fmt::format("{}:{}", hours, twoDigits(minutes));
    return fmt::format("{}:{}:{}", hours, twoDigits(minutes), twoDigits(rest));
}

std::optional<std::string> quality(const PipStats& stats) {
    if (stats.vw && stats.vh && *stats.vw >= 1 && *stats.vh >= 1) {
        const auto shortSide = std::min(*stats.vw, *stats.vh);  // portrait reads like landscape
        // Frame rates above 47 are appended, so a 1080-line stream at 30 fps reads 1080p and at 60
        // fps reads 1080p60.
        if (stats.vfps && *stats.vfps > 47) return fmt::format("{}p{}", shortSide, *stats.vfps);
        return fmt::format("{}p", shortSide);
    }
    if (!stats.q) return std::nullopt;
    std::string digits;
    // Falls back to the label's digits: every decimal digit is kept in order, so "hd1080" yields
    // 1080.
    std::ranges::copy_if(*stats.q, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The label is rejected when it has no digits, a number too large for long long, an unparsed
    // tail, or zero.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || value < 1)
        return std::nullopt;
    return fmt::format("{}p", value);
}

std::string dropped(double percent) {
    const double p = percent > 0 ? percent : 0;  // also for not a number
    // Values below 0.05 would print as 0.0%, so they read 0% instead.
    if (p < 0.05) return "0%";
    // One decimal below ten: 3.44 reads 3.4%. From ten on the value is rounded, so 12.5 reads 13%.
    if (p < 10) return fmt::format("{:.1f}%", p);
    return fmt::format("{:.0f}%", std::round(p));  // halves away from zero
}

}  // namespace telvane::StreamStatsPlugin
