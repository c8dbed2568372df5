#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace telvane {

// Small per-user preferences kept outside the state folder. The application
// layer backs it with QSettings.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The text stored under the key, or nothing when none is (or it is no text).
    [[nodiscard]] virtual std::optional<std::string> string(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // Forgets the key, so it reads as never set.
    virtual void remove(std::string_view key) = 0;
};

}  // namespace telvane
