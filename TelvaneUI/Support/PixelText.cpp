// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Support/PixelText.h"

#include "TelvaneCore/Support/AppIdentity.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include "TelvaneUI/Support/QtText.h"

namespace telvane::PixelText {

std::optional<std::filesystem::path> fontURL() {
    const std::filesystem::path folder = toStdString(QCoreApplication::applicationDirPath());
    // Candidates are tried in order, so the program's Resources folder wins over a copy beside it,
    // which wins over the installed data folder.
    for (const auto& candidate :
         {folder / "Resources" / fontFile, folder / fontFile, AppIdentity::installedDataFolder(folder) / fontFile}) {
        std::error_code error;
        // The error_code overload makes an unreadable or missing path count as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

bool registerFont() {
    const auto url = fontURL();
    // With no file on disk, the copy embedded at resourcePath is registered instead.
    const QString file = url ? toQString(url->string()) : QString::fromLatin1(resourcePath);
    // addApplicationFont returns a negative id when the file cannot be loaded as a font.
    if (QFontDatabase::addApplicationFont(file) < 0) {
        TelLog::app().error("pixel font {} could not be registered; the panel uses a monospaced font", fontFile);
        return false;
    }
    return true;
}

}  // namespace telvane::PixelText
