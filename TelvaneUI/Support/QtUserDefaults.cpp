/*
 * Keeps user defaults as string values in an INI-format QSettings file, either the per-user one
 * named after the program or a file the caller gives.
 */
#include "TelvaneUI/Support/QtUserDefaults.h"

#include <QSettings>

#include "TelvaneUI/Support/QtText.h"

namespace telvane {

QtUserDefaults::QtUserDefaults()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Telvane"),
                                            QStringLiteral("Telvane"))) {}

QtUserDefaults::QtUserDefaults(const QString& file) : settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

QtUserDefaults::~QtUserDefaults() = default;

std::optional<std::string> QtUserDefaults::string(std::string_view key) const {
    const QVariant value = settings_->value(toQString(key));
    // Only a value held as a string counts. A missing key, or a value of another type such as a
    // list, reads as none.
    if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
    return toStdString(value.toString());
}

void QtUserDefaults::setString(std::string_view key, std::string_view value) {
    settings_->setValue(toQString(key), toQString(value));
}

void QtUserDefaults::remove(std::string_view key) { settings_->remove(toQString(key)); }

// Writes pending changes to the file and reads in changes made by others.
void QtUserDefaults::sync() { settings_->sync(); }

}  // namespace telvane
