#pragma once

#include <string_view>

#include "TelvaneCore/Model/AnnouncedStreams.h"
#include "TelvaneCore/Store/KeyedMapStore.h"
#include "TelvaneCore/Store/StateDirectory.h"

namespace telvane {

// "announced.json": the streams announced for each kind of alert, by
// announcement key; compact, sorted keys, ISO 8601 dates.
class AnnouncedStore {
public:
    static constexpr std::string_view filename = "announced.json";

    explicit AnnouncedStore(fs::path fileURL) : store_(std::move(fileURL), DateForm::iso8601) {}
    explicit AnnouncedStore(const StateDirectory& directory) : AnnouncedStore(directory.fileURL(filename)) {}

    const fs::path& fileURL() const { return store_.fileURL; }

    // Read entry by entry, then pruned at `now`; empty without a readable
    // file, and marked unread when the file was there but could not be read.
    AnnouncedStreams load(Date now) const;
    [[nodiscard]] Result<void> save(const AnnouncedStreams& announced) const { return store_.save(announced.entries); }
    void saveDeferred(const AnnouncedStreams& announced) const { store_.saveDeferred(announced.entries); }

private:
    KeyedMapStore<AnnouncedStreams::Entry> store_;
};

}  // namespace telvane
