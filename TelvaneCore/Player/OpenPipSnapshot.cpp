/*
 * Reads and writes the open-window record and its snapshot as JSON, with dates in whatever
 * DateForm the caller passes.
 */
#include "TelvaneCore/Player/OpenPipSnapshot.h"

namespace telvane {

Decoded<OpenPipRecord> OpenPipRecord::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    OpenPipRecord record;
    record.handle = f.required<std::string>("handle");
    record.videoId = f.required<std::string>("videoId");
    record.recordedAt = f.optional<Date>("recordedAt");
    // All three fields are read before this single check. A missing recordedAt leaves the field
    // empty and does not count as a failure.
    if (!f) return f.failure();
    return record;
}

Json OpenPipRecord::toJSON(DateForm form) const {
    return JsonObjectWriter(form)
        .set("handle", handle)
        .set("recordedAt", recordedAt)
        .set("videoId", videoId)
        .take();
}

Decoded<OpenPipSnapshot> OpenPipSnapshot::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    OpenPipSnapshot snapshot;
    snapshot.writtenAt = f.required<Date>("writtenAt");
    snapshot.pips = f.required<std::vector<OpenPipRecord>>("pips");
    // A failure of either required key, including a failed pips list, fails the whole snapshot.
    if (!f) return f.failure();
    return snapshot;
}

Json OpenPipSnapshot::toJSON(DateForm form) const {
    return JsonObjectWriter(form).set("writtenAt", writtenAt).set("pips", pips).take();
}

}  // namespace telvane
