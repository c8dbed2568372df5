/*
 * Builds a self-contained HTML page that shows a video's comments. page writes an optional count
 * header, then either a note for an empty list or one card per comment, plus a More button when a
 * continuation exists. document wraps that body in a Content-Security-Policy, the style sheet for
 * the frame's look, an optional footer link, and the click script. That script disables the button
 * and posts moreMessage to the native handler. Every page-supplied text passes through escape
 * before it enters the markup.
 */
#include "TelvaneCore/Chat/CommentsPageHTML.h"

#include <fmt/format.h>

#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::CommentsPageHTML {

namespace {

// The colours a look paints with.
struct LookColors {
    std::string_view scheme;     // the page's color-scheme
    std::string_view ground;     // page and footer
    std::string_view ink;        // main text
    std::string_view secondary;  // head line, notes, pins, meta lines
    std::string_view line;       // rules, the avatar placeholder, the button
    std::string_view hover;      // the button under the pointer
    std::string_view link;       // the footer link and the owner badge
    std::string_view badgeInk;   // text on the owner badge
};

// The values follow the field order of LookColors, so reordering the fields would silently swap
// colours.
constexpr LookColors darkColors{"dark", "#0f0f0f", "#f1f1f1", "#aaa", "#272727", "#3f3f3f", "#3ea6ff", "#0f0f0f"};
constexpr LookColors lightColors{"light", "#fff", "#0f0f0f", "#606060", "#e5e5e5", "#d9d9d9", "#065fd4", "#fff"};

// These are fmt named arguments: doubled braces are literal CSS braces, and single braces are the
// colour fields. The "line" colour also fills the avatar placeholder and the More button.
std::string sheetOf(const LookColors& c) {
    return fmt::format(
        ":root{{color-scheme:{scheme}}}\n"
        "html,body{{margin:0;background:{ground};color:{ink};font:13px/1.45 -apple-system,BlinkMacSystemFont,"
        "\"Helvetica Neue\",Arial,sans-serif;-webkit-font-smoothing:antialiased}}\n"
        "body{{padding:14px 18px 0}}\n"
        ".head{{font-size:12px;color:{secondary};padding-bottom:12px;margin-bottom:14px;border-bottom:1px solid "
        "{line}}}\n"
        ".note{{color:{secondary};font-size:13px;padding:26px 0;text-align:center}}\n"
        ".c{{display:flex;gap:11px;padding-bottom:18px}}\n"
        ".av{{width:24px;height:24px;min-width:24px;border-radius:50%;background:{line};object-fit:cover}}\n"
        ".b{{flex:1;min-width:0}}\n"
        ".pin{{font-size:11px;color:{secondary};letter-spacing:.04em;margin-bottom:2px}}\n"
        ".who{{font-size:12px;font-weight:600;color:{ink}}}\n"
        ".owner{{background:{link};color:{badgeInk};border-radius:8px;padding:0 6px;margin-left:5px;font-size:11px}}\n"
        ".t{{margin-top:3px;white-space:pre-wrap;overflow-wrap:anywhere}}\n"
        ".m{{margin-top:6px;font-size:12px;color:{secondary}}}\n"
        ".more{{display:block;width:100%;margin:2px 0 14px;padding:7px 0;border:0;border-radius:16px;background:{line};"
        "color:{ink};font:inherit;font-size:12px;cursor:pointer}}\n"
        ".more:hover{{background:{hover}}}\n"
        ".foot{{position:sticky;bottom:0;background:{ground};border-top:1px solid {line};padding:12px 0}}\n"
        ".foot a{{color:{link};font-size:12px;text-decoration:none}}\n"
        ".foot a:hover{{text-decoration:underline}}",
        fmt::arg("scheme", c.scheme), fmt::arg("ground", c.ground), fmt::arg("ink", c.ink),
        fmt::arg("secondary", c.secondary), fmt::arg("line", c.line), fmt::arg("hover", c.hover),
        fmt::arg("link", c.link), fmt::arg("badgeInk", c.badgeInk));
}

// A label counts only when it is present and non-empty, so an empty string adds no header and no
// meta part.
bool presentText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// Only the paper theme gets the light look; every other theme is dark.
Look lookOf(const ThemePalette& palette) { return palette.theme == ColorTheme::paper ? Look::light : Look::dark; }

const std::string& script() {
    // The CSP lets an inline script run only when its hash is listed. Any change to this text
    // therefore needs a matching frame.scriptHash, or the button stops working.
    static const std::string text =
        "var b=document.getElementById('more');\n"
        "if(b){b.addEventListener('click',function(){\n"
        "b.disabled=true;b.textContent='Loading…';\n"
        "window.webkit.messageHandlers.telCommentsNative.postMessage('" +
        std::string(moreMessage) + "');});}";
    return text;
}

// Puts a base64 SHA-256 digest into the quoted form a CSP source list takes, for example
// 'sha256-abc='.
std::string hashSource(std::string_view digestBase64) { return fmt::format("'sha256-{}'", digestBase64); }

// Replaces the five HTML-special characters so the result fits both element text and double- or
// single-quoted attribute values. Multibyte UTF-8 bytes never equal these ASCII values, so they
// pass through unchanged.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Gives nullopt when there is no URL or when YouTubeURL::sanitizeMediaURL rejects it; the card
// then draws a placeholder circle instead.
std::optional<std::string> avatarSource(const std::optional<std::string>& url) {
    if (!url) return std::nullopt;
    const auto kept = YouTubeURL::sanitizeMediaURL(*url);
    if (!kept) return std::nullopt;
    return escape(*kept);
}

std::string footer(std::string_view videoId) {
    const auto watch = YouTubeURL::watchURL(videoId);
    // An id that yields no watch URL gives no footer at all.
    if (!watch) return {};
    return "<div class=\"foot\"><a href=\"" + escape(*watch) + "\">Open comments on YouTube</a></div>";
}

std::string card(const VideoComment& comment) {
    std::string out = "<div class=\"c\">";
    if (const auto avatar = avatarSource(comment.authorAvatarURL)) {
        // The empty alt marks the avatar as decorative, and no-referrer sends no referrer with the
        // image request.
        out += "<img class=\"av\" src=\"" + *avatar + "\" alt=\"\" referrerpolicy=\"no-referrer\">";
    } else {
        out += "<div class=\"av\"></div>";
    }
    out += "<div class=\"b\">";
    if (comment.isPinned) out += "<div class=\"pin\">PINNED</div>";
    out += "<div class=\"who\">" + escape(comment.author);
    if (comment.isByOwner) out += "<span class=\"owner\">Creator</span>";
    out += "</div><div class=\"t\">" + escape(comment.text) + "</div>";
    std::string meta;
    // Joins the parts with a middle dot, with none before the first. For example, "2 days ago",
    // "5" and 3 replies give "2 days ago · 5 · 3 replies".
    const auto part = [&meta](const std::string& text) {
        if (!meta.empty()) meta += " \u00B7 ";
        meta += text;
    };
    if (presentText(comment.publishedLabel)) part(escape(*comment.publishedLabel));
    if (presentText(comment.likeCountLabel)) part(escape(*comment.likeCountLabel));
    // An absent or zero count adds nothing, and a count of 1 uses the singular.
    if (comment.replyCount && *comment.replyCount > 0) {
        part(*comment.replyCount == 1 ? std::string("1 reply") : fmt::format("{} replies", *comment.replyCount));
    }
    if (!meta.empty()) out += "<div class=\"m\">" + meta + "</div>";
    return out + "</div></div>";
}

std::string styleSheet(Look look) {
    // Built once a look: every document carries one.
    static const std::string dark = sheetOf(darkColors);
    static const std::string light = sheetOf(lightColors);
    return look == Look::light ? light : dark;
}

std::string document(std::string_view videoId, std::string_view body, const Frame& frame) {
    // default-src 'none' blocks anything not listed below: styles may only be inline, scripts must
    // match the hash, and images must come from the media sources. Forms, base URLs and framing
    // are all shut off.
    std::string out =
        "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" "
        "content=\"default-src 'none'; style-src 'unsafe-inline'; script-src ";
    out += frame.scriptHash;
    out += "; form-action 'none'; base-uri 'none'; frame-ancestors 'none'; img-src ";
    out += YouTubeURL::mediaCSPSources();
    out += "\">\n<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n<style>";
    out += styleSheet(frame.look);
    out += "</style></head><body>\n<div class=\"list\">";
    // The body is inserted unescaped, so callers must pass markup that is already escaped, as page
    // does through card and escape.
    out += body;
    out += "</div>";
    out += footer(videoId);
    out += "\n<script>";
    out += script();
    out += "</script>\n</body></html>";
    return out;
}

std::string page(const CommentsPage& page, std::string_view videoId, const Frame& frame) {
    std::string body;
    if (presentText(page.countLabel)) body += "<div class=\"head\">" + escape(*page.countLabel) + "</div>";
    if (page.comments.empty()) {
        body += "<div class=\"note\">No comments to show</div>";
    } else {
        for (const VideoComment& comment : page.comments) body += card(comment);
        // The button's id "more" is what the script looks up; without a continuation there is no
        // button, and the script does nothing.
        if (page.continuation) body += "<button class=\"more\" id=\"more\">More comments</button>";
    }
    return document(videoId, body, frame);
}

}  // namespace telvane::CommentsPageHTML
