#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerEngineRig.h"
#include "TelvaneCore/Player/LocalPlaybackStaging.h"
#include "TelvaneCore/Player/PipBridge.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/FailureCard.h"

namespace telvane::test {
namespace {

class PlayerEngineLocalAndUsage : public StandInSiteSuite {};
class PlayerEngineLocalGrant : public StandInSiteSuite {};

// This process and every process below it, as /proc tells them: processor
// time in clock ticks and resident memory, read here without the program's readers.
struct ProcTree {
    std::uint64_t ownResident = 0;
    std::uint64_t childResident = 0;
    int children = 0;
    // Each process's own ticks: renderers come and go (an earlier test's
    // may end during this one), so a total can fall between two readings.
    std::map<int, std::uint64_t> ticksByProcess;

    // A process's parent and its processor ticks (user and system); nothing once it has gone.
    struct Stat {
        int parent = 0;
        std::uint64_t ticks = 0;
    };
    static std::optional<Stat> statOf(const fs::path& folder) {
        // One line, read by a stream that sets its state, not one that
        // throws, when the process ends between the open and the read.
        std::ifstream statFile(folder / "stat");
        std::string stat;
        std::getline(statFile, stat);
        const auto close = stat.rfind(')');
        if (close == std::string::npos) return std::nullopt;
        // After the name: state, ppid, … utime (14th field) and stime (15th).
        std::istringstream rest(stat.substr(close + 2));
        std::vector<std::string> fields{std::istream_iterator<std::string>(rest), {}};
        if (fields.size() < 13) return std::nullopt;
        return Stat{std::stoi(fields[1]), std::stoull(fields[11]) + std::stoull(fields[12])};
    }

    static ProcTree read() {
        struct Entry {
            int parent = 0;
            std::uint64_t resident = 0;
        };
        std::map<int, Entry> all;
        const auto pageSize = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
        for (const auto& dir : fs::directory_iterator("/proc")) {
            const std::string name = dir.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const auto stat = statOf(dir.path());
            if (!stat) continue;
            std::ifstream statm(dir.path() / "statm");
            std::uint64_t size = 0;
            std::uint64_t pages = 0;
            statm >> size >> pages;
            all[std::stoi(name)] = {stat->parent, pages * pageSize};
        }
        ProcTree tree;
        const int self = ::getpid();
        tree.ownResident = all[self].resident;
        tree.ticksByProcess[self] = 0;
        for (const auto& [pid, entry] : all) {
            for (int up = entry.parent; up > 1 && all.contains(up); up = all[up].parent) {
                if (up != self) continue;
                tree.childResident += entry.resident;
                tree.ticksByProcess[pid] = 0;
                ++tree.children;
                break;
            }
        }
        // The walk of every process is slow on a busy machine: the tree's
        // ticks are read after it, together.
        for (auto it = tree.ticksByProcess.begin(); it != tree.ticksByProcess.end();) {
            const auto stat = statOf(fs::path("/proc") / std::to_string(it->first));
            if (!stat) {
                it = tree.ticksByProcess.erase(it);
                continue;
            }
            it->second = stat->ticks;
            ++it;
        }
        return tree;
    }
    // The ticks spent since `earlier` by the processes alive at both
    // readings: one that started in between has no earlier figure to count from.
    std::uint64_t ticksSince(const ProcTree& earlier) const {
        std::uint64_t spent = 0;
        for (const auto& [pid, now] : ticksByProcess) {
            const auto before = earlier.ticksByProcess.find(pid);
            if (before != earlier.ticksByProcess.end() && now > before->second) spent += now - before->second;
        }
        return spent;
    }
    std::uint64_t resident() const { return ownResident + childResident; }
};

// An upload that ended before now.
ChannelStatus endedUpload(const std::string& videoId) {
    LiveSnapshot snapshot;
    snapshot.videoId = videoId;
    snapshot.actualStart = Date::now() - 7200;
    snapshot.actualEnd = Date::now() - 3600;
    return ChannelStatus(FollowedChannel("alpha"), snapshot, StreamPhase::ended, 60, std::nullopt);
}

TEST_F(PlayerEngineLocalAndUsage, ASavedClipOpensThroughTheControllerPlaysAndSeeks) {
    TempDir root;
    const fs::path downloads = root / "Downloads";
    const fs::path clip = downloads / "Saved clip [savedEngine].mp4";
    fs::create_directories(downloads);
    fs::copy_file(fixture("clips/clip-h264-720p-20s.mp4"), clip);

    EngineRig rig(origin(), state_.path());
    rig.player->localCopies.byVideoId["savedEngine"] = clip.string();
    rig.player->downloadsFolder = [&] { return downloads.string(); };
    const auto requestsBefore = site_->requests().size();
    rig.player->open(endedUpload("savedEngine"), PipOpenTrace::Source::tray);
    PipSession* session = rig.player->session("savedEngine");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->isLocal());

    ASSERT_TRUE(waitUntil([&] { return session->opening().revealed(); }, 20000))
        << "the local page's reports reveal the window";
    EXPECT_EQ(site_->requests().size(), requestsBefore) << "nothing is asked of the site";
    const QString video = QStringLiteral("document.getElementById('video')");
    EXPECT_EQ(EngineRig::run(*session, video + QStringLiteral(".currentSrc")).value,
              Json(LocalPlaybackStaging::fileURL(downloads / ".telvane-play" / "savedEngine.mp4")));
    ASSERT_TRUE(EngineRig::waitForAnswer(
        *session, video + QStringLiteral(".currentTime > 0.5 && !") + video + QStringLiteral(".paused"), Json(true)))
        << "it plays";

    // The seek the window asks of every page.
    EngineRig::run(*session, toQString(PipPageCall::seek(12)->script));
    EXPECT_TRUE(EngineRig::waitForAnswer(
        *session,
        QStringLiteral("(() => { const v = ") + video +
            QStringLiteral("; return !v.seeking && v.currentTime >= 12 && v.currentTime < 16 && v.readyState >= 2; "
                           "})()"),
        Json(true)))
        << "the seek lands";
}

// How many names a file has: a hard link made to it adds one.
std::uint64_t namesOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_nlink) : 0;
}

// A saved copy plays only from inside the save folder. A name there that
// leads outside it (a link to a file, a file in a linked folder, a path
// climbing out with "..") is refused before anything loads: the window shows
// the failure card and the log says why. A real file beside them plays, and
// inside its page the engine refuses a name in the granted folder that leads
// outside it.
TEST_F(PlayerEngineLocalGrant, ACopyLeadingOutsideTheSaveFolderIsRefused) {
    TempDir root;
    const fs::path downloads = root / "Downloads";
    const fs::path outside = root / "Private";
    fs::create_directories(downloads / "Uploader");
    fs::create_directories(outside / "clips");
    const fs::path clip = fixture("clips/clip-h264.mp4");
    const fs::path secret = outside / "secret.mp4";
    fs::copy_file(clip, secret);
    fs::copy_file(clip, outside / "clips" / "Linked [linkedDir01].mp4");
    fs::copy_file(clip, outside / "Climb [climbsOut01].mp4");
    fs::create_symlink(secret, downloads / "Alias [aliasFile01].mp4");
    fs::create_directory_symlink(outside / "clips", downloads / "Linked");

    LogCapture log;
    EngineRig rig(origin(), state_.path());
    rig.player->downloadsFolder = [&] { return downloads.string(); };
    const auto openCopy = [&](const std::string& videoId, const fs::path& path) {
        // As the copies' index had it: the name was a file when the folder was read.
        rig.player->localCopies.byVideoId[videoId] = path.string();
        rig.player->open(endedUpload(videoId), PipOpenTrace::Source::tray);
        return rig.player->session(videoId);
    };

    struct Case {
        std::string name;
        std::string videoId;
        fs::path path;
        fs::path leadsTo;
    };
    const Case cases[] = {
        {"a link to a file outside", "aliasFile01", downloads / "Alias [aliasFile01].mp4", secret},
        {"a file in a linked folder outside", "linkedDir01", downloads / "Linked" / "Linked [linkedDir01].mp4",
         outside / "clips" / "Linked [linkedDir01].mp4"},
        {"a path climbing out", "climbsOut01",
         downloads / "Uploader" / ".." / ".." / "Private" / "Climb [climbsOut01].mp4",
         outside / "Climb [climbsOut01].mp4"},
    };
    for (const Case& c : cases) {
        log.clear();
        PipSession* session = openCopy(c.videoId, c.path);
        ASSERT_NE(session, nullptr) << c.name;
        ASSERT_TRUE(session->isLocal()) << c.name;
        ASSERT_TRUE(waitUntil([&] { return session->state().failure() == PlaybackFailure::unavailable; }, 10000))
            << c.name;
        const FailureCard* card = session->failureCard();
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_TRUE(card->isVisible()) << c.name;
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("failure.headline"))->text(),
                  QStringLiteral("This saved copy cannot play"))
            << c.name;
        EXPECT_FALSE(session->web()->url().isLocalFile()) << c.name << ": nothing local loads";
        EXPECT_EQ(namesOf(c.leadsTo), 1u) << c.name << ": the file outside is not linked into the folder";
        EXPECT_TRUE(log.contains("local playback refused")) << c.name;
        rig.player->close(c.videoId);
    }

    // A real file inside, in an uploader's folder, plays.
    const fs::path inside = downloads / "Uploader" / "Inside [savedInside].mp4";
    fs::copy_file(clip, inside);
    PipSession* session = openCopy("savedInside", inside);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitUntil([&] { return session->opening().revealed(); }, 20000)) << "the real copy plays";
    EXPECT_FALSE(session->state().failure());
    const fs::path staging = downloads / ".telvane-play";
    const QString video = QStringLiteral("document.getElementById('video')");
    ASSERT_TRUE(EngineRig::waitForAnswer(*session, video + QStringLiteral(".currentTime > 0.5"), Json(true)));

    // In the page, the engine loads a file of the granted folder, and refuses
    // names there that lead outside it.
    fs::create_symlink(secret, staging / "planted.mp4");
    fs::create_directory_symlink(outside / "clips", staging / "planted-folder");
    // A video element of the page asks for the file; true once it answers `expected` ("loaded" or "refused").
    int probes = 0;
    const auto probe = [&](const fs::path& file, const std::string& expected) {
        const QString name = QStringLiteral("probe%1").arg(++probes);
        EngineRig::run(*session, QStringLiteral("(() => { const v = document.createElement('video'); v.muted = true; "
                                                "window.%1 = 'waiting'; "
                                                "v.onloadedmetadata = () => { window.%1 = 'loaded'; }; "
                                                "v.onerror = () => { window.%1 = 'refused'; }; "
                                                "v.src = %2; return true; })()")
                                     .arg(name, toQString(dumpCompact(Json(LocalPlaybackStaging::fileURL(file))))));
        return EngineRig::waitForAnswer(*session, QStringLiteral("window.") + name, Json(expected));
    };
    EXPECT_TRUE(probe(staging / "savedInside.mp4", "loaded")) << "the staged copy itself";
    log.clear();
    EXPECT_TRUE(probe(staging / "planted.mp4", "refused"));
    EXPECT_TRUE(probe(staging / "planted-folder" / "Linked [linkedDir01].mp4", "refused"));
    EXPECT_TRUE(probe(staging / ".." / "Alias [aliasFile01].mp4", "refused"));
    EXPECT_TRUE(log.contains("refused a local file outside the granted folder"));
}

TEST_F(PlayerEngineLocalAndUsage, TheSamplersFiguresMatchWhatProcTells) {
    // Each reading the sampler takes, with /proc as the test reads it just
    // before, on the same clock: the sampler's figures and the test's cover
    // the same time. Made before the rig, whose sampler's thread asks the clock.
    struct Moment {
        std::uint64_t nanos = 0;
        ProcTree tree;
    };
    std::mutex guard;
    std::vector<Moment> moments;
    std::vector<PipProcessUsage> readings;
    EngineRig rig(origin(), state_.path());
    rig.player->shared().usageClock = [&] {
        ProcTree tree = ProcTree::read();
        const auto nanos = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
        const std::lock_guard hold(guard);
        moments.push_back({nanos, std::move(tree)});
        return nanos;
    };
    PipSession& session = rig.open("usageEngine");
    ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); }, 20000));

    session.setShowsStats(true);
    ProcessUsageSampler* sampler = session.usageSampler();
    ASSERT_NE(sampler, nullptr);
    // Each reading asks the clock once and reaches, in order, the handler set
    // by then; none has arrived yet. The test's hands each on as the session's does.
    sampler->start([&](const PipProcessUsage& usage) {
        readings.push_back(usage);
        session.receiveUsage(usage);
    });
    const auto withCpu = [&] {
        return std::ranges::count_if(readings, [](const PipProcessUsage& r) { return r.cpuPercent.has_value(); });
    };
    ASSERT_TRUE(waitUntil([&] { return withCpu() >= 6; }, 60000)) << "readings a second apart while the window shows";
    EXPECT_EQ(session.statsOverlay()->usage(), readings.back()) << "the overlay shows the last reading";
    const std::vector<Moment> at = [&] {
        const std::lock_guard hold(guard);
        return std::vector<Moment>(moments.begin(), moments.begin() + static_cast<std::ptrdiff_t>(readings.size()));
    }();

    const PipProcessUsage& last = readings.back();
    const ProcTree& lastTree = at.back().tree;
    ASSERT_GT(lastTree.children, 0) << "the engine's processes run below the program";
    ASSERT_TRUE(last.memoryBytes);
    const auto memory = static_cast<double>(*last.memoryBytes);
    EXPECT_GT(memory, static_cast<double>(lastTree.ownResident) + 0.5 * static_cast<double>(lastTree.childResident))
        << "the renderers' memory counts";
    EXPECT_NEAR(memory / static_cast<double>(lastTree.resident()), 1.0, 0.3);

    // A reading's share covers the time since the reading before it. From
    // the first with a share to the last: the processor time the sampler
    // counted, and the ticks /proc gave between the same moments.
    const auto first = static_cast<std::size_t>(
        std::ranges::find_if(readings, [](const PipProcessUsage& r) { return r.cpuPercent.has_value(); }) -
        readings.begin());
    ASSERT_GT(first, 0U);
    double sampledSeconds = 0;
    std::uint64_t ticks = 0;
    for (std::size_t i = first; i < readings.size(); ++i) {
        ASSERT_TRUE(readings[i].cpuPercent) << "reading " << i;
        sampledSeconds += *readings[i].cpuPercent / 100 * static_cast<double>(at[i].nanos - at[i - 1].nanos) / 1e9;
        ticks += at[i].tree.ticksSince(at[i - 1].tree);
    }
    const double window = static_cast<double>(at.back().nanos - at[first - 1].nanos) / 1e9;
    const double sampled = sampledSeconds / window * 100;
    const double measured = static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / window * 100;
    std::cout << "[ usage ] sampled " << sampled << "% measured " << measured << "% over " << window << " s, "
              << memory / 1e6 << " MB against " << static_cast<double>(lastTree.resident()) / 1e6 << " MB\n";
    EXPECT_GT(sampled, 0.0) << "a playing video keeps the program busy";
    EXPECT_NEAR(sampled, measured, std::max(5.0, 0.1 * measured));
}

}  // namespace
}  // namespace telvane::test
