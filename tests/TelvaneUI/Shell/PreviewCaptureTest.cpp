// The preview modes run as the program: each writes its named pictures and
// nothing else, and leaves the state folder alone.

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../Support/Pictures.h"
#include "TelvaneCore/Shell/PreviewSamples.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
namespace PS = telvane::PreviewSamples;

// Holds one run of the program: a temporary home that the program is pointed at, what it printed
// on standard output, and how it ended.
struct PreviewRun {
    telvane::test::TempDir home;
    QByteArray output;
    // Stays -1 until a run finishes, and stays -1 if the program did not exit normally, so a crash
    // never reads as exit code 0.
    int status = -1;

    fs::path state() const { return home / "data" / "Telvane"; }

    // Runs the program with `flag`; `folder` empty leaves TELVANE_PREVIEW_DIR unset.
    void run(const QString& flag, const fs::path& folder, const fs::path& workingFolder) {
        // Starts from the test's own environment and removes the display variables and any
        // inherited preview folder, so the program gets no real screen and an empty `folder`
        // really leaves the variable unset.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TELVANE_PREVIEW_DIR"})
            environment.remove(QString::fromLatin1(name));
        // Joins `leaf` onto the temporary home, so path("") names the home folder itself.
        const auto path = [&](const char* leaf) { return QString::fromStdString((home / leaf).string()); };
        environment.insert("HOME", path(""));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_CACHE_HOME", path("cache"));
        // Points at a socket path inside the temporary home that nothing creates, so no session
        // bus can be reached.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path("no-bus"));
        // Any request sent through a proxy goes to a loopback port and fails on this machine.
        environment.insert("http_proxy", "http://127.0.0.1:9");
        environment.insert("https_proxy", "http://127.0.0.1:9");
        if (!folder.empty()) environment.insert("TELVANE_PREVIEW_DIR", QString::fromStdString(folder.string()));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
        // Keeps standard output for the "wrote" lines alone; standard error is read only to
        // explain a bad exit status.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QString::fromUtf8(TELVANE_APP_PATH), {flag});
        // Allows up to five minutes. A failed ASSERT returns from run() alone, leaving `output`
        // empty and `status` at -1.
        ASSERT_TRUE(process.waitForFinished(300000)) << flag.toStdString();
        output = process.readAllStandardOutput();
        status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        EXPECT_EQ(status, 0) << process.readAllStandardError().toStdString();
    }
};

// Every file below a folder with its bytes.
std::map<std::string, std::string> contentsOf(const fs::path& root) {
    std::map<std::string, std::string> out;
    // Directories map to "/" so that empty folders count in the comparison too; for example, a
    // state folder holding only channels.json gives {"channels.json": "[]"}.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        out[fs::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? telvane::test::readFile(entry.path()) : "/";
    return out;
}

// The size a picture must have; empty when the window picks its own.
QSize expectedSize(const std::string& file) {
    if (file.starts_with("tray-")) return {144, 144};
    if (file.starts_with("pip-chrome-")) return {720, 36};
    if (file.starts_with("fullscreen-")) return {1440, 900};
    if (file.starts_with("plugins-pane-fresh-")) return {760, 900};
    if (file.starts_with("shelf-tiny-")) return {332, 241};
    // Comes after the "shelf-tiny-" check, because "shelf-" is a prefix of it; in the other order
    // a tiny shelf would be expected at 592x391.
    if (file.starts_with("shelf-")) return {592, 391};
    // Settings pictures are named pane id + size suffix + "-" + look name + ".png"; a name
    // matching no combination falls through to an invalid QSize, and its size goes unchecked.
    for (const auto& size : PS::settingsSizes()) {
        for (const auto pane : PS::settingsPanes())
            for (const auto& look : PS::settingsLooks())
                if (file == std::string(pane.id()) + size.suffix + "-" + look.name + ".png")
                    return {size.width, size.height};
    }
    return {};
}

TEST(PreviewCapture, EachModeWritesItsPicturesAndLeavesTheStateAlone) {
    const struct {
        const char* flag;
        std::vector<std::string> files;
    } modes[] = {
        {"--preview-icons", PS::iconFiles},
        {"--preview-chrome", PS::chromeFiles},
        {"--preview-settings", PS::settingsFiles()},
        {"--preview-plugins", PS::pluginFiles()},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.flag);
        PreviewRun run;
        // The state folder gets a real file, so the before-and-after comparison would catch a
        // change, a removal or an added file.
        fs::create_directories(run.state());
        telvane::test::writeFile(run.state() / "channels.json", "[]");
        const auto before = contentsOf(run.state());
        // A folder that does not exist yet, parents and all.
        const fs::path folder = run.home / "shots" / "new";
        run.run(QString::fromLatin1(mode.flag), folder, run.home.path());

        std::string lines;
        // Standard output must be exactly one "wrote <full path>" line per file, in list order.
        for (const auto& file : mode.files) lines += "wrote " + (folder / file).string() + "\n";
        EXPECT_EQ(run.output.toStdString(), lines);
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(folder)) written.push_back(entry.path().filename().string());
        // Comparing the count catches extra files; the loop below checks that each named one
        // exists.
        EXPECT_EQ(written.size(), mode.files.size());
        for (const auto& file : mode.files) {
            SCOPED_TRACE(file);
            const QString path = QString::fromStdString((folder / file).string());
            // Checks that the bytes themselves are PNG, whatever the file name says.
            EXPECT_EQ(QImageReader(path).format(), "png");
            const QImage picture(path);
            ASSERT_FALSE(picture.isNull());
            if (const QSize size = expectedSize(file); size.isValid()) {
                EXPECT_EQ(picture.size(), size);
            }
            // Rejects pictures that came out blank, all in one colour.
            EXPECT_FALSE(telvane::isOneColour(picture));
        }
        // Compares the whole tree, byte for byte, with the copy taken before the run.
        EXPECT_EQ(contentsOf(run.state()), before);
    }
}

// No folder named: the working folder; a relative one: below it, named in full.
TEST(PreviewCapture, WritesBelowTheWorkingFolderUnlessAFullPathIsNamed) {
    const struct {
        const char* named;
        const char* below;
    } cases[] = {{"", ""}, {"rel/shots", "rel/shots"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        PreviewRun run;
        const fs::path working = run.home / "work";
        fs::create_directories(working);
        run.run(QStringLiteral("--preview-chrome"), c.named, working);
        const fs::path folder = std::string(c.below).empty() ? working : working / c.below;
        std::string lines;
        for (const auto& file : PS::chromeFiles) {
            EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
            lines += "wrote " + (folder / file).string() + "\n";
        }
        EXPECT_EQ(run.output.toStdString(), lines);
    }
}

// Below a plain file no folder can be made: every line still comes, no file does.
TEST(PreviewCapture, AnOutputFolderThatCannotBeMadeStillEndsNormally) {
    PreviewRun run;
    // A plain file stands where a parent folder would be needed, so "plain/shots" cannot be
    // created.
    telvane::test::writeFile(run.home / "plain", "x");
    const fs::path folder = run.home / "plain" / "shots";
    run.run(QStringLiteral("--preview-chrome"), folder, run.home.path());
    std::string lines;
    for (const auto& file : PS::chromeFiles) lines += "wrote " + (folder / file).string() + "\n";
    // The program still prints every line and, as run() checks, exits with status 0, even though
    // nothing could be written.
    EXPECT_EQ(run.output.toStdString(), lines);
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
