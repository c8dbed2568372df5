/*
 * Tests the notification router against the fake service on a private session bus: how banners are
 * built, replaced, routed on clicks, closed and filtered, and how deliverAlert chooses between
 * banners and toasts. One bus serves the whole suite. Each test opens its own pair of named
 * connections, registers the fake service on one and runs the router on the other, so every call
 * really crosses the bus. Both sides answer asynchronously. Tests therefore pump the Qt event
 * loop, with waitFor until a condition holds, or with settle for a fixed time when checking that
 * nothing arrives.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "TelvaneUI/Alerts/DeliverAlert.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {
namespace {

using test::FakeNotificationServer;

const std::string watch = "https://www.youtube.com/watch?v=abcdef12345";
const Date now{800000000};

// Every row shares the video id and title. Only a live row gets a start one minute before now, and
// watchURL can be replaced or left empty to test banners without a page.
ChannelStatus row(StreamPhase phase, std::optional<std::string> watchURL = watch) {
    LiveSnapshot snapshot = LiveSnapshot::offline("somebody");
    snapshot.videoId = "abcdef12345";
    snapshot.title = "Big stream";
    if (phase == StreamPhase::live) snapshot.actualStart = now - 60;
    return ChannelStatus(FollowedChannel("somebody", std::nullopt, std::string("Some Body")), snapshot, phase, 60,
                         std::move(watchURL));
}

// Pumps events in slices of at most 20 ms until done holds, and returns false after ms
// milliseconds so that a hung test fails instead of blocking.
template <class Predicate>
bool waitFor(Predicate done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets every call and signal already sent arrive.
void settle() {
    // A negative check has no condition to wait on, so pending messages get a fixed 150 ms.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class NotificationRouterTest : public ::testing::Test {
protected:
    // The bus is started once for the suite and torn down after its last test.
    static void SetUpTestSuite() { bus_ = std::make_unique<test::PrivateSessionBus>(); }
    static void TearDownTestSuite() { bus_.reset(); }

    void SetUp() override {
        // Without a bus, each test is skipped with the bus's reason rather than failed.
        if (!bus_->ready()) GTEST_SKIP() << bus_->reason().toStdString();
        // count_ grows across tests, so each test's connection names are unique.
        const QString n = QString::number(++count_);
        serverBus_ = bus_->connect("server" + n);
        clientBus_ = bus_->connect("client" + n);
        ASSERT_TRUE(serverBus_.isConnected());
        ASSERT_TRUE(clientBus_.isConnected());
    }

    void TearDown() override {
        // The router is destroyed before the connection it was given is closed.
        router_.reset();
        if (server_) {
            serverBus_.unregisterObject(toQString(NotificationRouter::path));
            serverBus_.unregisterService(toQString(NotificationRouter::service));
        }
        QDBusConnection::disconnectFromBus(serverBus_.name());
        QDBusConnection::disconnectFromBus(clientBus_.name());
    }

    // The service on the bus, with the given capabilities.
    FakeNotificationServer& startServer(QStringList capabilities = {"actions", "body", "body-markup"}) {
        server_ = std::make_unique<FakeNotificationServer>();
        server_->capabilities = std::move(capabilities);
        // Registered under the router's own service and path constants, so the router reaches this
        // fake as it would reach a desktop's service.
        EXPECT_TRUE(serverBus_.registerObject(toQString(NotificationRouter::path), server_.get(),
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        EXPECT_TRUE(serverBus_.registerService(toQString(NotificationRouter::service)));
        return *server_;
    }

    NotificationRouter& router() {
        NotificationRouter::Desktop desktop;
        // Desktop actions are captured into lists instead of being performed, so tests can assert
        // what a click would open or reveal.
        desktop.openURL = [this](const QUrl& url) { opened_.push_back(url.toString().toStdString()); };
        desktop.revealFile = [this](const QString& file) { revealed_.push_back(file.toStdString()); };
        router_ = std::make_unique<NotificationRouter>(clientBus_, desktop);
        EXPECT_TRUE(router_->install());
        // Waiting for the capabilities answer means later posts already know whether to send
        // buttons and markup.
        EXPECT_TRUE(waitFor([&] { return router_->capabilities().has_value(); }));
        return *router_;
    }

    bool waitForReceived(std::size_t n) {
        return waitFor([&] { return server_->received.size() >= n; });
    }

    static std::unique_ptr<test::PrivateSessionBus> bus_;
    static int count_;
    // Handles named with an empty string are unconnected until SetUp assigns real connections.
    QDBusConnection serverBus_{QString()};
    QDBusConnection clientBus_{QString()};
    std::unique_ptr<FakeNotificationServer> server_;
    std::unique_ptr<NotificationRouter> router_;
    std::vector<std::string> opened_;
    std::vector<std::string> revealed_;
};

std::unique_ptr<test::PrivateSessionBus> NotificationRouterTest::bus_;
int NotificationRouterTest::count_ = 0;

TEST_F(NotificationRouterTest, TheServerAnswersTheStandardQuestions) {
    startServer();
    QDBusMessage ask =
        QDBusMessage::createMethodCall(toQString(NotificationRouter::service), toQString(NotificationRouter::path),
                                       "org.freedesktop.Notifications", "GetServerInformation");
    QDBusPendingCall pending = clientBus_.asyncCall(ask);
    ASSERT_TRUE(waitFor([&] { return pending.isFinished(); }));
    const QDBusMessage reply = pending.reply();
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The return value plus three out-parameters make four arguments.
    EXPECT_EQ(reply.arguments().size(), 4);
}

TEST_F(NotificationRouterTest, NotifyCarriesTextsButtonsAndHints) {
    auto& server = startServer();
    auto& r = router();
    r.postChannelBanner("Some Body is live", row(StreamPhase::live), "live-somebody-abcdef12345", true);
    ASSERT_TRUE(waitForReceived(1));
    const auto& n = server.received[0];
    EXPECT_EQ(n.appName, "Telvane");
    EXPECT_EQ(n.replacesId, 0U);
    EXPECT_EQ(n.summary, "Some Body is live");
    EXPECT_EQ(n.body, "Big stream");
    // Actions are key and label pairs: the default action with an empty label, then WATCH for a
    // live row.
    EXPECT_EQ(n.actions, (QStringList{"default", "", "WATCH", "Watch"}));
    EXPECT_EQ(n.hints.value("desktop-entry").toString(), "telvane");
    // Urgency 1 is normal in the notification standard, and a timeout of -1 leaves expiry to the
    // service.
    EXPECT_EQ(n.hints.value("urgency").toInt(), 1);
    EXPECT_EQ(n.timeout, -1);
    // The router learns the id only from the Notify reply, so it is awaited after the server has
    // recorded it.
    ASSERT_TRUE(waitFor([&] { return r.serverId("live-somebody-abcdef12345").has_value(); }));
    EXPECT_EQ(*r.serverId("live-somebody-abcdef12345"), n.id);

    // A service that reads markup gets the body's own "&" and "<" escaped.
    auto ampersand = row(StreamPhase::ended);
    ampersand.snapshot.title = "Tom & Jerry <live>";
    r.postChannelBanner("Some Body ended", ampersand, "ended-somebody-abcdef12345", false);
    ASSERT_TRUE(waitForReceived(2));
    EXPECT_EQ(server.received[1].body, "Tom &amp; Jerry &lt;live&gt;");
    // An ended row offers CHANNEL in place of WATCH.
    EXPECT_EQ(server.received[1].actions, (QStringList{"default", "", "CHANNEL", "Channel"}));
}

TEST_F(NotificationRouterTest, NotificationsCarryTheApplicationsIcon) {
    auto& server = startServer();
    auto& r = router();
    r.postChannelBanner("Some Body is live", row(StreamPhase::live), "live-somebody-abcdef12345", true);
    r.postDownloadBanner("No connection", "Big stream", std::nullopt, std::nullopt);
    ASSERT_TRUE(waitForReceived(2));
    for (const auto& n : server.received) {
        SCOPED_TRACE(n.summary.toStdString());
        // By name for an installed copy, and as pixels wherever it runs from.
        EXPECT_EQ(n.icon, "telvane");
        ASSERT_TRUE(n.hints.contains("image-data"));
        const auto argument = n.hints.value("image-data").value<QDBusArgument>();
        // image-data is a structure of width, height, row stride, alpha flag, bits per sample,
        // channels and pixel bytes, read in that order.
        int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
        bool alpha = false;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> stride >> alpha >> bits >> channels >> pixels;
        argument.endStructure();
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 64);
        EXPECT_TRUE(alpha);
        EXPECT_EQ(bits, 8);
        EXPECT_EQ(channels, 4);
        // Rows may be padded, so the size is checked against stride times height rather than
        // width.
        ASSERT_EQ(pixels.size(), stride * height);
        // The picture is drawn: its middle is not transparent.
        const auto middle = static_cast<qsizetype>(32 * stride + 32 * 4);
        EXPECT_GT(static_cast<unsigned char>(pixels[middle + 3]), 200);
    }
}

TEST_F(NotificationRouterTest, ASecondBannerOfTheSameRequestReplacesTheFirst) {
    auto& server = startServer();
    auto& r = router();
    const std::string id = "live-somebody-abcdef12345";
    r.postChannelBanner("Some Body is live", row(StreamPhase::live), id, true);
    ASSERT_TRUE(waitForReceived(1));
    ASSERT_TRUE(waitFor([&] { return r.serverId(id).has_value(); }));
    // A repeat post of an open request sends its server id as replacesId, and the fake keeps that
    // id.
    r.postChannelBanner("Some Body is live again", row(StreamPhase::live), id, true);
    r.postChannelBanner("Other is live", row(StreamPhase::live), "live-other-x", true);
    ASSERT_TRUE(waitForReceived(3));
    EXPECT_EQ(server.received[1].replacesId, server.received[0].id);
    EXPECT_EQ(server.received[1].id, server.received[0].id);
    EXPECT_EQ(server.received[2].replacesId, 0U);

    // Posted back to back: the second waits for the first's id and replaces it.
    r.postChannelBanner("Quick one", row(StreamPhase::live), "live-quick-x", true);
    r.postChannelBanner("Quick two", row(StreamPhase::live), "live-quick-x", true);
    ASSERT_TRUE(waitForReceived(5));
    EXPECT_EQ(server.received[4].summary, "Quick two");
    EXPECT_EQ(server.received[4].replacesId, server.received[3].id);
    // Open are the first request's, live-other-x and the quick pair's shared id: three.
    EXPECT_EQ(server.open.size(), 3U);

    // Once the user closed it, the same request shows anew.
    server.dismiss(server.received[0].id);
    // After the close signal, the router forgets the id, so the next post is new.
    ASSERT_TRUE(waitFor([&] { return !r.serverId(id).has_value(); }));
    r.postChannelBanner("Some Body is live", row(StreamPhase::live), id, true);
    ASSERT_TRUE(waitForReceived(6));
    EXPECT_EQ(server.received[5].replacesId, 0U);
}

TEST_F(NotificationRouterTest, ClicksAreRoutedByTheBannerAndTheButton) {
    auto& server = startServer();
    auto& r = router();
    r.postChannelBanner("Some Body is live", row(StreamPhase::live), "live-a", true);
    r.postChannelBanner("Some Body ended", row(StreamPhase::ended), "ended-a", false);
    ASSERT_TRUE(waitForReceived(2));
    ASSERT_TRUE(waitFor([&] { return r.serverId("ended-a").has_value(); }));
    const uint live = server.received[0].id;
    const uint ended = server.received[1].id;

    // WATCH and the default click on a live banner both open the watch page.
    server.click(live, "WATCH");
    ASSERT_TRUE(waitFor([&] { return opened_.size() == 1; }));
    EXPECT_EQ(opened_[0], watch);
    server.click(live, "default");
    ASSERT_TRUE(waitFor([&] { return opened_.size() == 2; }));
    EXPECT_EQ(opened_[1], watch);

    // A click on an ended banner opens nothing; its Channel button opens the channel.
    server.click(ended, "default");
    settle();
    EXPECT_EQ(opened_.size(), 2U);
    server.click(ended, "CHANNEL");
    ASSERT_TRUE(waitFor([&] { return opened_.size() == 3; }));
    EXPECT_EQ(opened_[2], "https://www.youtube.com/@somebody");

    // Another program's notification, and one already closed, lead nowhere.
    server.click(live + 100, "default");
    server.dismiss(live);
    settle();
    server.click(live, "WATCH");
    settle();
    EXPECT_EQ(opened_.size(), 3U);
}

TEST_F(NotificationRouterTest, ClearingClosesEveryBanner) {
    auto& server = startServer();
    auto& r = router();
    r.postChannelBanner("A is live", row(StreamPhase::live), "live-a", true);
    r.postChannelBanner("B is live", row(StreamPhase::live), "live-b", true);
    ASSERT_TRUE(waitFor([&] { return r.serverId("live-a") && r.serverId("live-b"); }));
    // Each open banner gets a CloseNotification, and the fake's close signals clear the router's
    // ids.
    r.removeAllNotifications();
    ASSERT_TRUE(waitFor([&] { return server.closeRequests.size() == 2; }));
    EXPECT_TRUE(server.open.empty());
    EXPECT_FALSE(r.serverId("live-a").has_value());

    // One still on its way when cleared is closed as soon as it arrives.
    r.postChannelBanner("C is live", row(StreamPhase::live), "live-c", true);
    r.removeAllNotifications();
    ASSERT_TRUE(waitFor([&] { return server.closeRequests.size() == 3; }));
    EXPECT_TRUE(server.open.empty());
}

TEST_F(NotificationRouterTest, AServiceWithoutButtonsGetsNone) {
    auto& server = startServer({"body"});
    auto& r = router();
    // Without the actions capability no buttons are sent, and without body-markup the title is not
    // escaped.
    EXPECT_FALSE(r.capabilities()->contains("actions"));
    auto ampersand = row(StreamPhase::live);
    ampersand.snapshot.title = "Tom & Jerry";
    r.postChannelBanner("Some Body is live", ampersand, "live-a", true);
    ASSERT_TRUE(waitForReceived(1));
    EXPECT_TRUE(server.received[0].actions.isEmpty());
    EXPECT_EQ(server.received[0].body, "Tom & Jerry");  // no markup: the text as it is
}

TEST_F(NotificationRouterTest, BannersThatNeedAPageAreDroppedWithoutOne) {
    auto& server = startServer();
    auto& r = router();
    // An http page and a page on another site are both dropped, while the upcoming row without a
    // page still posts.
    r.postChannelBanner("Some Body is live", row(StreamPhase::live, "http://www.youtube.com/watch?v=abcdef12345"),
                        "live-a", true);
    r.postChannelBanner("Some Body is live", row(StreamPhase::live, "https://example.com/x"), "live-b", true);
    r.postChannelBanner("Some Body scheduled", row(StreamPhase::upcoming, std::nullopt), "upcoming-a", false);
    ASSERT_TRUE(waitForReceived(1));
    // settle gives any wrongly sent banners time to arrive, so the count of one means something.
    settle();
    ASSERT_EQ(server.received.size(), 1U);
    EXPECT_EQ(server.received[0].summary, "Some Body scheduled");
}

TEST_F(NotificationRouterTest, BannersPostedBeforeTheServiceAnsweredWaitForIt) {
    auto& server = startServer({"body"});
    // No install and no wait: the post is held until the service answers, then sent without
    // buttons because only body is offered.
    NotificationRouter r(clientBus_, {});
    r.postChannelBanner("Some Body is live", row(StreamPhase::live), "live-a", true);
    ASSERT_TRUE(waitForReceived(1));
    EXPECT_TRUE(server.received[0].actions.isEmpty());
}

TEST_F(NotificationRouterTest, ADownloadBannerRevealsItsFileInsideTheFolderOnly) {
    auto& server = startServer();
    auto& r = router();
    QTemporaryDir home;
    const QString folder = home.filePath("Downloads");
    QDir().mkpath(folder);
    QFile inside(folder + "/clip.mp4");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    QFile outside(home.filePath("elsewhere.mp4"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    // The first banner names its file and the folder it must lie in; the second has a file but no
    // folder, and the third has neither.
    r.postDownloadBanner("Saved", "Big stream", inside.fileName().toStdString(), folder.toStdString());
    r.postDownloadBanner("Saved", "Other", outside.fileName().toStdString(), std::nullopt);
    r.postDownloadBanner("No connection", "Big stream", std::nullopt, std::nullopt);
    ASSERT_TRUE(waitForReceived(3));
    ASSERT_TRUE(waitFor([&] { return r.capabilities() && server.received.size() == 3; }));
    settle();
    // The router keeps the folder from the banner that gave one.
    EXPECT_EQ(r.revealFolder(), folder.toStdString());
    // A banner with a file to reveal gets only the default action.
    EXPECT_EQ(server.received[0].actions, (QStringList{"default", ""}));

    // Clicking all three reveals only the file inside the folder, and no URL is opened.
    for (const auto& n : server.received) server.click(n.id, "default");
    settle();
    ASSERT_EQ(revealed_.size(), 1U);
    // Canonical paths compare equal whatever symlinks the temporary folder goes through.
    EXPECT_EQ(QFileInfo(QString::fromStdString(revealed_[0])).canonicalFilePath(),
              QFileInfo(inside.fileName()).canonicalFilePath());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(NotificationRouterTest, WithoutABusNothingIsInstalledOrPosted) {
    // A handle under a name that was never connected: install fails, and posting, clearing and
    // lookups do nothing.
    NotificationRouter r(QDBusConnection(QString("not connected")), {});
    EXPECT_FALSE(r.install());
    r.postChannelBanner("Some Body is live", row(StreamPhase::live), "live-a", true);
    r.removeAllNotifications();
    EXPECT_FALSE(r.serverId("live-a").has_value());
}

TEST_F(NotificationRouterTest, DeliveryPostsBannersAndShowsToastsBySettings) {
    auto& server = startServer();
    auto& r = router();
    std::vector<std::pair<std::string, GroupMode>> toasts;
    const ShowToast show = [&](const ChannelStatus& s, GroupMode mode, const std::optional<std::string>& note) {
        EXPECT_FALSE(note.has_value());
        toasts.emplace_back(s.channel.handle, mode);
    };
    AppSettings settings = AppSettings::defaults();
    const auto& groups = ChannelGroup::defaults();

    // The first event posts a banner and shows a toast. The second shows only a toast, since its
    // banner has no page. The third posts only a banner, with toasts off, and the fourth does
    // nothing with both off.
    deliverAlert(WatchEvent::wentLive(row(StreamPhase::live)), settings, groups, r, show, now);
    // No page to open: the banner is dropped, the toast shows.
    deliverAlert(WatchEvent::wentLive(row(StreamPhase::live, std::nullopt)), settings, groups, r, show, now);
    settings.toastsEnabled = false;
    deliverAlert(WatchEvent::ended(row(StreamPhase::ended)), settings, groups, r, show, now);
    settings.bannersEnabled = false;
    deliverAlert(WatchEvent::ended(row(StreamPhase::ended)), settings, groups, r, show, now);

    ASSERT_TRUE(waitForReceived(2));
    settle();
    ASSERT_EQ(server.received.size(), 2U);
    EXPECT_EQ(server.received[0].summary, "Some Body is live");
    EXPECT_EQ(server.received[1].summary, "Some Body ended");
    // Both toasts carry the default groups' liveStreams mode for this channel.
    EXPECT_EQ(toasts, (std::vector<std::pair<std::string, GroupMode>>{{"somebody", GroupMode::liveStreams},
                                                                      {"somebody", GroupMode::liveStreams}}));
}

}  // namespace
}  // namespace telvane
