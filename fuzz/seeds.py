#!/usr/bin/env python3
"""Writes the fuzzers' seed corpus from the recorded answers in tests/fixtures.

Recorded answers are whole pages of up to 700 KB; a fuzzer mutating those runs
a few hundred inputs a minute. Each seed here is the part of an answer its
reader looks at, cut down: arrays keep their first items and the items that
hold what the reader looks for, long strings are shortened, and bulky members
no reader touches are dropped. JSON seeds also get variants with what the
site JSON reader mends (a byte-order mark, numbers past 64 bits and doubles,
lone surrogate escapes).

Usage: seeds.py CORPUS_DIR FIXTURES_DIR
"""

import json
import pathlib
import re
import sys

# Members no reader looks at that make up most of some answers.
BULKY = {
    "streamingData", "playbackTracking", "playerConfig", "storyboards", "adPlacements", "playerAds",
    "attestation", "trackingParams", "clickTrackingParams", "loggingContext", "serviceTrackingParams",
    "heartbeatParams", "annotations", "captions", "cards", "endscreen",
}
FIRST_ITEMS = 2       # array items kept from the start
WANTED_ITEMS = 3      # array items kept further on for holding a wanted word
LONGEST_STRING = 160  # characters
# A member bigger than this (as JSON) that holds no wanted word, and is not
# under a wanted key, is emptied: its key stays, its bulk goes.
HEAVY = 300

def body(path):
    raw = path.read_text(encoding="utf-8", errors="surrogateescape")
    if path.name.endswith(".mock.json"):
        return json.loads(raw)["response"]["responseBody"]
    return raw


def holds(value, wanted):
    text = json.dumps(value)
    return any(w in text for w in wanted)


def trimmed(value, wanted):
    """`value` cut down, keeping what holds any of the `wanted` words."""
    if isinstance(value, dict):
        out = {}
        for k, v in value.items():
            if k in BULKY:
                continue
            # Under a wanted key everything is the reader's: nothing is emptied.
            if k in wanted:
                v = trimmed(v, [])
            else:
                v = trimmed(v, wanted)
                if wanted and isinstance(v, (dict, list)) and len(json.dumps(v)) > HEAVY and not holds(v, wanted):
                    v = type(v)()
            out[k] = v
        return out
    if isinstance(value, list):
        kept = value[:FIRST_ITEMS]
        later = [item for item in value[FIRST_ITEMS:] if wanted and holds(item, wanted)]
        return [trimmed(item, wanted) for item in kept + later[:WANTED_ITEMS]]
    if isinstance(value, str) and len(value) > LONGEST_STRING:
        return value[:LONGEST_STRING]
    return value


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def trimmed_json(text, wanted):
    return dumps(trimmed(json.loads(text), wanted))


def embedded_object(page, marker):
    at = page.find(marker)
    if at < 0:
        return None
    start = page.find("{", at + len(marker))
    try:
        value, _ = json.JSONDecoder().raw_decode(page, start)
    except ValueError:
        return None
    return value


def trimmed_page(page, wanted):
    """A page with only its embedded objects (cut down) and owner markers."""
    parts = ["<!DOCTYPE html><html><head>"]
    parts += re.findall(r'<meta itemprop="channelId" content="[^"]*">', page)[:1]
    parts.append("</head><body>")
    for marker in ("var ytInitialPlayerResponse = ", "var ytInitialData = "):
        value = embedded_object(page, marker)
        if value is not None:
            parts.append("<script>" + marker + dumps(trimmed(value, wanted)) + ";</script>")
    parts.append("</body></html>")
    return "".join(parts)


def repair_variants(json_text):
    """What the reader mends: a mark, numbers no tree holds, lone surrogates."""
    if not json_text.startswith("{"):
        return {}
    rest = json_text[1:]
    return {
        "bom": "\ufeff" + json_text,
        "bigint": '{"n":18446744073709551616,"m":-9223372036854775809,' + rest,
        "overflow": '{"d":1e400,"e":[-1.8e308],' + rest,
        "surrogate": '{"s":"\\ud800x\\udc00","t":"\\ud83d\\ude00",' + rest,
    }


def write(directory, name, text):
    directory.mkdir(parents=True, exist_ok=True)
    (directory / name).write_bytes(text.encode("utf-8", errors="surrogateescape"))


def seed_json(corpus, target, paths, wanted, variants=True):
    first = True
    for path in paths:
        try:
            text = trimmed_json(body(path), wanted)
        except ValueError:
            text = body(path)  # not JSON (an error page): a seed as it is
        write(corpus / target, path.name, text)
        if variants and first and text.startswith("{"):
            for kind, variant in repair_variants(text).items():
                write(corpus / target, kind + "-" + path.name, variant)
            first = False


def lockups(paths, wanted, count):
    """Lockup view models out of browse answers, cut down."""
    found = []

    def walk(value):
        if isinstance(value, dict):
            if "lockupViewModel" in value and isinstance(value["lockupViewModel"], dict):
                found.append(value["lockupViewModel"])
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)

    for path in paths:
        walk(json.loads(body(path)))
    # Live and upcoming ones first: the readers branch on their badges.
    found.sort(key=lambda l: 0 if any(w in json.dumps(l) for w in wanted) else 1)
    return [dumps(trimmed(l, [])) for l in found[:count]]


def feed(text, entries):
    """An uploads feed with its first `entries` entries."""
    end = 0
    for _ in range(entries):
        at = text.find("</entry>", end)
        if at < 0:
            return text
        end = at + len("</entry>")
    return text[:end] + "\n</feed>\n"


def main():
    corpus = pathlib.Path(sys.argv[1])
    fixtures = pathlib.Path(sys.argv[2])
    files = lambda folder: sorted((fixtures / folder).glob("*"))

    live = ["LIVE", "UPCOMING", "PREMIERE", "upcomingEventData", "BADGE_MEMBERS_ONLY", "Upcoming"]
    renderers = ["videoRenderer", "lockupViewModel", '"selected": true', "externalId", "videoDetails",
                 "playabilityStatus", "liveBroadcastDetails"] + live
    seed_json(corpus, "fuzz_player", files("player"), [])
    seed_json(corpus, "fuzz_video_renderers", files("browse"), renderers)
    seed_json(corpus, "fuzz_channel_tabs", files("browse"), renderers)
    seed_json(corpus, "fuzz_resolve_url", files("resolve_url"), [])
    seed_json(corpus, "fuzz_data_api", files("dataapi"), [])
    seed_json(corpus, "fuzz_audience", files("next"),
              ["videoViewCountRenderer", "videoOwnerRenderer", "likeCountEntity", "likeButtonViewModel"])
    seed_json(corpus, "fuzz_comments", files("next"),
              ["commentThreadRenderer", "commentsHeaderRenderer", "continuationItemRenderer", "commentEntityPayload",
               "comments-section", "continuationCommand", "onResponseReceivedEndpoints"])

    browse = [p for p in files("browse") if "streams-tab" in p.name or "videos-tab" in p.name]
    for i, lockup in enumerate(lockups(browse, live, 4)):
        write(corpus / "fuzz_lockup", f"lockup-{i}.json", lockup)
        if i == 0:
            for kind, variant in repair_variants(lockup).items():
                write(corpus / "fuzz_lockup", f"{kind}-lockup.json", variant)

    for path in files("html"):
        text = body(path)
        page = trimmed_page(text, renderers) if "<html" in text[:2000] else trimmed_json(text, renderers)
        write(corpus / "fuzz_pages", path.name, page)
        # That target reads its marker off the first line.
        write(corpus / "fuzz_page_text", path.name, "var ytInitialData = \n" + page)
    write(corpus / "fuzz_page_text", "age.txt", "3 hours ago")
    write(corpus / "fuzz_page_text", "iso.txt", "2024-05-01T12:34:56.789Z")

    for path in files("feed"):
        text = body(path)
        write(corpus / "fuzz_upload_feed", path.name, feed(text, 3))


if __name__ == "__main__":
    main()
