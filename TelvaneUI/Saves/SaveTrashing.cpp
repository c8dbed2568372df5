#include "TelvaneUI/Saves/SaveTrashing.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The Trash keeps "files/<name>" and its record "info/<name>.trashinfo";
// the record goes with the file, so the Trash lists no ghost.
void dropTrashRecord(const QString& inTrash) {
    const QFileInfo trashed(inTrash);
    QDir trash = trashed.absoluteDir();
    if (trash.dirName() != QStringLiteral("files") || !trash.cdUp()) return;
    QFile::remove(trash.filePath(QStringLiteral("info/") + trashed.fileName() + QStringLiteral(".trashinfo")));
}

// "…/Trash/files/<name>" (the home Trash), "…/.Trash-<uid>/files/<name>" or
// "…/.Trash/<uid>/files/<name>" (the Trash at the top of a disk).
bool isTrashPlace(const QString& place) {
    QDir folder = QFileInfo(place).absoluteDir();
    if (folder.dirName() != QStringLiteral("files") || !folder.cdUp()) return false;
    const QString uid = QString::number(::getuid());
    const QString trash = folder.dirName();
    if (trash == QStringLiteral("Trash") || trash == QStringLiteral(".Trash-") + uid) return true;
    return trash == uid && folder.cdUp() && folder.dirName() == QStringLiteral(".Trash");
}

Result<std::optional<std::string>> moveToDesktopTrash(const std::string& path) {
    // The home Trash lives in the data folder, which must exist first: when
    // no Trash folder can be made, Qt 6.4 puts the file under the current
    // folder instead.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data)) return failure("no data folder to hold the Trash");
    const QString home = data + QStringLiteral("/Trash");
    if (!QFileInfo(home).isDir() &&
        !QDir(data).mkdir(QStringLiteral("Trash"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return failure("no Trash folder in " + toStdString(data));
    QFile file(toQString(path));
    if (!file.moveToTrash()) return failure(toStdString(file.errorString()));
    // On success the file's name is its place in the Trash.
    const QFileInfo placed(file.fileName());
    if (file.fileName() == toQString(path) || !placed.exists()) return std::optional<std::string>();
    const QString place = placed.absoluteFilePath();
    if (!isTrashPlace(place)) {
        // Somewhere that is no Trash: the file goes back where it was.
        dropTrashRecord(place);
        if (!QFile::rename(place, toQString(path))) return failure("moved to " + toStdString(place) + ", no Trash");
        return failure("no Trash folder could take it");
    }
    return std::optional(toStdString(place));
}

Result<void> restoreFromDesktopTrash(const std::string& inTrash, const std::string& target) {
    const QString to = toQString(target);
    const QFileInfo targetInfo(to);
    if (!QDir().mkpath(targetInfo.absolutePath()))
        return failure("could not make the folder " + toStdString(targetInfo.absolutePath()));
    if (targetInfo.exists() || targetInfo.isSymLink()) return failure("another file now has its name");
    QFile file(toQString(inTrash));
    // rename never replaces an existing file.
    if (!file.rename(to)) return failure(toStdString(file.errorString()));
    dropTrashRecord(toQString(inTrash));
    return {};
}

}  // namespace

SaveTrashing SaveTrashing::desktop() { return {moveToDesktopTrash, restoreFromDesktopTrash}; }

}  // namespace telvane
