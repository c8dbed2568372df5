#pragma once

#include <filesystem>
#include <optional>
#include <variant>

#include "TelvaneCore/Settings/AppSettings.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// What reading "settings.json" found.
struct SettingsOnDisk {
    enum class Kind { loaded, unreadable, absent, empty };

    Kind kind = Kind::absent;
    std::optional<AppSettings> settings;  // loaded
    std::optional<fs::path> quarantine;   // unreadable: the copy set aside, if any

    bool operator==(const SettingsOnDisk&) const = default;
};

// "settings.json": guarded like the roster and groups, written pretty with sorted keys.
class SettingsStore {
public:
    static constexpr std::string_view filename = "settings.json";
    static constexpr std::string_view corruptSuffix = ".corrupt-";

    explicit SettingsStore(fs::path fileURL) : fileURL(std::move(fileURL)) {}
    explicit SettingsStore(const StateDirectory& directory) : SettingsStore(directory.fileURL(filename)) {}

    fs::path fileURL;

    // Always usable settings; an unusable file is set aside and the defaults used.
    AppSettings load(Date now, StateReadMode mode = StateReadMode::settingAside) const;
    SettingsOnDisk readSettings(Date now, StateReadMode mode = StateReadMode::settingAside) const;
    // Refuses (TelvaneError::parse) to replace an unusable file that has no copy beside it.
    [[nodiscard]] Result<void> save(const AppSettings& settings) const;
};

}  // namespace telvane
