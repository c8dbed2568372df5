/*
 * Reads the colon-separated texts the player page posts into typed reports; each reader refuses
 * any text whose kind, name, field count or values do not fit. Helpers split a text and check its
 * first fields, cut a fixed prefix, or peel a trailing "ours" marker; the stats and switch readers
 * parse a JSON tail instead. Numbers are range-checked before a report is built, and free text is
 * cut to a code-point limit.
 */
#include "TelvaneCore/Player/PlayerPageMessages.h"

#include <algorithm>

#include "TelvaneCore/Player/PageMessageFields.h"
#include "TelvaneCore/Player/PipPlayback.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::YouTubeURL {

namespace F = PageMessageFields;

namespace {

// The fields of a text message "<kind>:<name>:…" with exactly `count` fields.
std::optional<std::vector<std::string_view>> fieldsOf(const Json& message, std::string_view kind, std::string_view name,
                                                      std::size_t count) {
    const auto text = F::text(message);
    if (!text) return std::nullopt;
    auto fields = F::split(*text);
    // The count must be exact, so "decode:hw:1:1:x" is refused rather than read in part.
    if (fields.size() != count || fields[0] != kind || fields[1] != name) return std::nullopt;
    return fields;
}

// The rest of a text message after a fixed prefix.
std::optional<std::string_view> restAfter(const Json& message, std::string_view prefix) {
    const auto text = F::text(message);
    if (!text || !text->starts_with(prefix)) return std::nullopt;
    return text->substr(prefix.size());
}

std::optional<CodecReport> codecReport(const Json& message, std::string_view name) {
    const auto fields = fieldsOf(message, "decode", name, 4);
    if (!fields) return std::nullopt;
    const auto av1 = F::flag((*fields)[2]);
    const auto vp9 = F::flag((*fields)[3]);
    // Both flags must parse; one unreadable flag drops the whole report.
    if (!av1 || !vp9) return std::nullopt;
    return CodecReport{*av1, *vp9};
}

// The fields of "<kind>:…" (at least `least` of them) without a last word
// "ours" beyond those, and whether it was there: our own change, reported back.
std::optional<std::pair<std::vector<std::string_view>, bool>> fieldsMarkedOurs(const Json& message,
                                                                               std::string_view kind,
                                                                               std::size_t least) {
    const auto text = F::text(message);
    if (!text) return std::nullopt;
    auto fields = F::split(*text);
    if (fields.size() < least || fields[0] != kind) return std::nullopt;
    // The marker counts only beyond the `least` fields. With least 2, the text "audio:ours" keeps
    // "ours" as its second field and is not marked.
    const bool ours = fields.size() > least && fields.back() == "ours";
    if (ours) fields.pop_back();
    return std::pair{std::move(fields), ours};
}


}  // namespace

std::optional<CodecReport> hardwareReport(const Json& message) { return codecReport(message, "hw"); }

std::optional<CodecReport> softwareReport(const Json& message) { return codecReport(message, "soft"); }

std::optional<DroppedReport> droppedReport(const Json& message) {
    const auto fields = fieldsOf(message, "decode", "dropped", 4);
    if (!fields) return std::nullopt;
    const auto ratio = F::decimal((*fields)[2]);
    const auto frames = F::integer((*fields)[3]);
    // The ratio must lie within 0–1 and the frame count must be positive: "decode:dropped:0.25:40"
    // passes, while "decode:dropped:1.5:40" and "decode:dropped:0.25:0" do not.
    if (!ratio || *ratio < 0 || *ratio > 1 || !frames || *frames <= 0) return std::nullopt;
    return DroppedReport{*ratio, *frames};
}

std::optional<PipStats> statsReport(const Json& message) {
    const auto rest = restAfter(message, "playback:stats:");
    if (!rest) return std::nullopt;
    const auto json = parseJSON(*rest);
    if (!json || !json->is_object()) return std::nullopt;
    auto stats = PipStats::fromJSON(*json);
    // A stats object that parsed but holds nothing counts as no message.
    if (!stats || stats->isEmpty()) return std::nullopt;
    return *stats;
}

std::optional<MediaErrorReport> mediaErrorReport(const Json& message) {
    const auto rest = restAfter(message, "playback:mediaerror:");
    if (!rest) return std::nullopt;
    // The code ends at the first colon after the prefix. The text after it may hold more colons
    // and is kept whole up to 200 code points, so "playback:mediaerror:3:decode: bad" gives code 3
    // and "decode: bad".
    const auto colon = rest->find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto code = F::integer(rest->substr(0, colon));
    if (!code) return std::nullopt;
    return MediaErrorReport{*code, text::codePointPrefix(rest->substr(colon + 1), 200)};
}

std::optional<AudioReport> audioReport(const Json& message) {
    auto marked = fieldsMarkedOurs(message, "audio", 2);
    if (!marked) return std::nullopt;
    const auto& [fields, ours] = *marked;
    // Muted carries no level and unmuted needs one, clamped to 0–100. So "audio:unmuted:150:ours"
    // reads as unmuted at 100, marked ours; any other shape is refused.
    if (fields.size() == 2 && fields[1] == "muted") return AudioReport{true, std::nullopt, ours};
    if (fields.size() == 3 && fields[1] == "unmuted") {
        const auto level = F::integer(fields[2]);
        if (!level) return std::nullopt;
        return AudioReport{false, std::clamp<std::int64_t>(*level, 0, 100), ours};
    }
    return std::nullopt;
}

std::optional<PipLike> likeReport(const Json& message) {
    const auto text = F::text(message);
    if (!text) return std::nullopt;
    const auto fields = F::split(*text);
    // Exactly two fields and no ours marker; an unknown state word is refused.
    if (fields.size() != 2 || fields[0] != "like") return std::nullopt;
    if (fields[1] == "on") return PipLike::on;
    if (fields[1] == "off") return PipLike::off;
    if (fields[1] == "unavailable") return PipLike::unavailable;
    return std::nullopt;
}

std::optional<PlaybackReport> playbackReport(const Json& message) {
    auto marked = fieldsMarkedOurs(message, "playback", 3);
    if (!marked) return std::nullopt;
    const auto& [fields, ours] = *marked;
    // After the marker is peeled there must be exactly three fields, so "playback:rate:1.5:x" is
    // refused while "playback:rate:1.5:ours" is read.
    if (fields.size() != 3) return std::nullopt;
    if (fields[1] == "rate") {
        const auto rate = F::decimal(fields[2]);
        // A rate of zero or below is refused.
        if (!rate || *rate <= 0) return std::nullopt;
        return PlaybackReport{*rate, std::nullopt, ours};
    }
    // Any other name, or a quality that PipPlayback::isQualityToken refuses, gives no report.
    if (fields[1] == "quality" && PipPlayback::isQualityToken(fields[2]))
        return PlaybackReport{std::nullopt, std::string(fields[2]), ours};
    return std::nullopt;
}

std::optional<bool> playedReport(const Json& message) { return flagReport(message, "playback", "played"); }
std::optional<bool> settledReport(const Json& message) { return flagReport(message, "playback", "settled"); }
std::optional<bool> bufferingReport(const Json& message) { return flagReport(message, "playback", "buffering"); }
std::optional<bool> waitingReport(const Json& message) { return flagReport(message, "playback", "waiting"); }
std::optional<bool> liveEdgeReport(const Json& message) { return flagReport(message, "live", "edge"); }

std::optional<double> liveBehindReport(const Json& message) {
    const auto fields = fieldsOf(message, "live", "behind", 3);
    if (!fields) return std::nullopt;
    const auto seconds = F::decimal((*fields)[2]);
    // Zero seconds behind is accepted; a negative value is refused.
    if (!seconds || *seconds < 0) return std::nullopt;
    return *seconds;
}

std::optional<PositionReport> positionReport(const Json& message) {
    const auto text = F::text(message);
    if (!text) return std::nullopt;
    const auto fields = F::split(*text);
    // Four to six fields: the id is required, then reason and duration in that order, so a
    // duration cannot come without a reason.
    if (fields.size() < 4 || fields.size() > 6 || fields[0] != "playback" || fields[1] != "position")
        return std::nullopt;
    const auto seconds = F::decimal(fields[2]);
    // A position of zero is refused, as is an id without a video id's shape.
    if (!seconds || *seconds <= 0 || !hasVideoIdShape(fields[3])) return std::nullopt;
    PositionReport report{*seconds, std::string(fields[3]), PipResume::PositionReason::tick, std::nullopt};
    if (fields.size() >= 5) {
        const auto reason = enumFromText<PipResume::PositionReason>(fields[4]);
        // An unknown reason refuses the whole message instead of falling back to tick.
        if (!reason) return std::nullopt;
        report.reason = *reason;
    }
    if (fields.size() == 6) {
        const auto duration = F::decimal(fields[5]);
        if (!duration || *duration <= 0) return std::nullopt;
        report.duration = *duration;
    }
    return report;
}

std::optional<SeekRefusedReport> seekRefusedReport(const Json& message) {
    const auto fields = fieldsOf(message, "playback", "seekrefused", 4);
    if (!fields) return std::nullopt;
    const auto target = F::decimal((*fields)[2]);
    const auto duration = F::decimal((*fields)[3]);
    // Both values need only parse as decimals; no range is checked.
    if (!target || !duration) return std::nullopt;
    return SeekRefusedReport{*target, *duration};
}

std::optional<std::string> doneReport(const Json& message) {
    const auto fields = fieldsOf(message, "playback", "done", 3);
    if (!fields || !hasVideoIdShape((*fields)[2])) return std::nullopt;
    return std::string((*fields)[2]);
}

std::optional<NavFinishReport> navFinishReport(const Json& message) {
    const auto fields = fieldsOf(message, "playback", "navfinish", 4);
    if (!fields) return std::nullopt;
    const auto readyState = F::integer((*fields)[2]);
    const auto inBody = F::integer((*fields)[3]);
    if (!readyState || !inBody) return std::nullopt;
    // Only an in-body value of exactly 1 reads as true; any other integer is false.
    return NavFinishReport{*readyState, *inBody == 1};
}

std::optional<bool> adoptedReport(const Json& message) {
    const auto text = F::text(message);
    // Only this exact text matches, so the reader never yields false.
    if (!text || *text != "playback:adopted:1") return std::nullopt;
    return true;
}

std::optional<double> restartReport(const Json& message) {
    const auto rest = restAfter(message, "playback:restart:");
    if (!rest) return std::nullopt;
    // Whatever decimal follows the prefix is returned as it is, with no range check.
    return F::decimal(*rest);
}

std::optional<RangedReport> rangedReport(const Json& message) {
    const auto fields = fieldsOf(message, "playback", "ranged", 4);
    if (!fields) return std::nullopt;
    const auto ceiling = (*fields)[2];
    const auto videoId = (*fields)[3];
    if (!PipPlayback::isQualityToken(ceiling)) return std::nullopt;
    // "?" stands for an unknown id; anything else must look like a video id.
    if (videoId != "?" && !hasVideoIdShape(videoId)) return std::nullopt;
    return RangedReport{std::string(ceiling), std::string(videoId)};
}

std::optional<SwitchReport> switchReport(const Json& message) {
    const auto rest = restAfter(message, "playback:switch:");
    if (!rest) return std::nullopt;
    const auto json = parseJSON(*rest);
    if (!json || !json->is_object()) return std::nullopt;
    // A missing or non-string key becomes an empty text; each text is cut to 60 code points.
    const auto textAt = [&](const char* key) -> std::string {
        const auto it = json->find(key);
        if (it == json->end() || !it->is_string()) return {};
        return text::codePointPrefix(it->get_ref<const std::string&>(), 60);
    };
    SwitchReport report{textAt("from"), textAt("to"), textAt("floor"), textAt("before"), textAt("after")};
    // Only "to" is required; the other four may stay empty.
    if (report.to.empty()) return std::nullopt;
    return report;
}

}  // namespace telvane::YouTubeURL
