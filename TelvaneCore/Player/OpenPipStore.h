#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "TelvaneCore/Player/OpenPipSnapshot.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// "openpips.json": the player windows open at the last record, so that they
// come back at the next launch. Never set aside: a file that does not read
// restores nothing and is replaced by the next record.
class OpenPipStore {
public:
    static constexpr std::string_view filename = "openpips.json";

    explicit OpenPipStore(fs::path fileURL) : fileURL(std::move(fileURL)) {}
    explicit OpenPipStore(const StateDirectory& directory) : OpenPipStore(directory.fileURL(filename)) {}

    fs::path fileURL;

    // Nothing for a missing, unreadable or malformed file.
    [[nodiscard]] std::optional<OpenPipSnapshot> load() const;
    // Compact with sorted keys, written before returning; fails on a
    // non-finite time or a failed write.
    [[nodiscard]] Result<void> save(const OpenPipSnapshot& snapshot) const;
    // Removes the file; never fails.
    void clear() const;

    [[nodiscard]] static Result<std::string> encoded(const OpenPipSnapshot& snapshot);
};

}  // namespace telvane
