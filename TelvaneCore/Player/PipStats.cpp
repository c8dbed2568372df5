/*
 * Reads and writes a statistics sample through a single table that pairs each JSON key with a
 * member, so both directions use the same keys. readStoredFields and writeStoredFields walk that
 * tuple field by field.
 */
#include "TelvaneCore/Player/PipStats.h"

#include <tuple>

namespace telvane {

namespace {

const auto& fields() {
    using S = PipStats;
    // A function-local static, built once on first use; a field added here is both read and
    // written.
    static const auto table =
        std::make_tuple(storedField("vw", &S::vw), storedField("vh", &S::vh), storedField("fps", &S::fps),
                        storedField("vfps", &S::vfps), storedField("df", &S::df), storedField("tf", &S::tf),
                        storedField("buf", &S::buf), storedField("rate", &S::rate), storedField("q", &S::q),
                        storedField("qb", &S::qb), storedField("rs", &S::rs), storedField("ns", &S::ns),
                        storedField("dl", &S::dl), storedField("id", &S::id), storedField("cod", &S::cod));
    return table;
}

}  // namespace

Decoded<PipStats> PipStats::fromJSON(const Json& j, DateForm form) { return readStoredFields(j, form, fields()); }

Json PipStats::toJSON(DateForm form) const {
    Json out = Json::object();
    // Each pair the helper writes goes into out, which starts as an empty object.
    writeStoredFields(*this, form, fields(), [&](std::string_view key, Json value) { out[std::string(key)] = value; });
    return out;
}

}  // namespace telvane
