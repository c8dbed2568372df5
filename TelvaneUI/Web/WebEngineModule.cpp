// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Web/WebEngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane::WebEngineModule {

namespace {

Maker& registered() {
    static Maker maker = nullptr;
    return maker;
}

QStringList moduleCandidates() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.filePath(QString::fromLatin1(fileName)),
            programFolder.filePath(QStringLiteral("../lib/telvane/") + QString::fromLatin1(fileName))};
}

}  // namespace

void registerMaker(Maker maker) { registered() = maker; }

bool load() {
    if (registered()) return true;
    static bool tried = false;
    if (tried) return false;
    tried = true;
    QStringList reasons;
    for (const QString& path : moduleCandidates()) {
        if (!QFileInfo::exists(path)) continue;
        // The module stays loaded for the life of the process.
        QLibrary module(path);
        module.setLoadHints(QLibrary::ExportExternalSymbolsHint);
        using Entry = void (*)();
        if (auto entry = reinterpret_cast<Entry>(module.resolve(entryName))) {
            entry();
            if (registered()) {
                TelLog::player().info("web engine loaded from {}", toStdString(path));
                return true;
            }
        }
        reasons << module.errorString();
    }
    TelLog::player().fault(
        "the web engine module {} could not be loaded ({}): player windows cannot open; reinstall "
        "the package or rebuild so that it sits beside the program",
        fileName, reasons.isEmpty() ? std::string("not found") : toStdString(reasons.join("; ")));
    return false;
}

Made make() {
    if (!load()) return {};
    return registered()();
}

}  // namespace telvane::WebEngineModule
