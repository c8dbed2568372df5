#pragma once

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Store/KeyedMapStore.h"
#include "TelvaneCore/Store/StateDirectory.h"

namespace telvane {

// "seen.json": each channel's seen record, dates as reference-date numbers.
class SeenStore : public KeyedMapStore<SeenRecord> {
public:
    static constexpr std::string_view filename = "seen.json";
    explicit SeenStore(fs::path fileURL) : KeyedMapStore(std::move(fileURL), DateForm::referenceSeconds) {}
    explicit SeenStore(const StateDirectory& directory) : SeenStore(directory.fileURL(filename)) {}
};

// "episodes.json": each channel's newest episode upload, dates as ISO 8601.
class EpisodeStore : public KeyedMapStore<LiveSnapshot> {
public:
    static constexpr std::string_view filename = "episodes.json";
    explicit EpisodeStore(fs::path fileURL) : KeyedMapStore(std::move(fileURL), DateForm::iso8601) {}
    explicit EpisodeStore(const StateDirectory& directory) : EpisodeStore(directory.fileURL(filename)) {}
};

}  // namespace telvane
