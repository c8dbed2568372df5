#pragma once

#include <memory>

#include <QString>

#include "TelvaneCore/Support/UserDefaults.h"

class QSettings;

namespace telvane {

// The user defaults in QSettings: "~/.config/Telvane/Telvane.conf" by
// default, or a file of the caller's.
class QtUserDefaults : public UserDefaults {
public:
    QtUserDefaults();
    explicit QtUserDefaults(const QString& file);
    ~QtUserDefaults() override;

    [[nodiscard]] std::optional<std::string> string(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    void remove(std::string_view key) override;
    void sync();

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace telvane
