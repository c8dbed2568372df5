/*
 * Tests for the promo art loader: it is checked against a loopback site whose answers each test
 * sets per path, on a clock the test moves by hand. The shared rig pairs that site with one loader
 * and counts the requests the site received. The tests cover the size and byte caps, turning JPEGs
 * upright, the allow-list of addresses, holding a failure for an hour, and dropping the oldest of
 * 32 stored images.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImageWriter>

#include <map>
#include <mutex>

#include "LoopbackSite.h"
#include "TelvaneUI/Promo/PromoArtLoader.h"

using namespace telvane;

namespace {

// Runs the event loop until `done` holds; a deadline, not a measurement.
bool waitUntil(const std::function<bool()>& done, int ms = 15000) {
    // Each pass blocks for up to 50 ms waiting for events, so a condition set by a callback is
    // seen soon after it is set; false once the deadline passes.
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed write is recorded as a test failure, and the possibly empty bytes are still
    // returned.
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QImage filled(int width, int height, QColor colour = QColor(40, 90, 160)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A JPEG whose metadata says to turn it a quarter turn clockwise: left half
// red, right half blue as stored.
QByteArray sidewaysJPEG() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) image.setPixelColor(x, y, Qt::red);
    QByteArray jpeg = encoded(image, "jpeg");
    // An APP1 segment with one tag: orientation 6.
    const char exif[] =
        "\xFF\xE1\x00\x22"
        "Exif\x00\x00"
        "MM\x00\x2A\x00\x00\x00\x08"
        "\x00\x01"
        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
        "\x00\x00\x00\x00";
    // Inserting at offset 2 puts the segment right after the JPEG start marker; `sizeof exif - 1`
    // leaves out the literal's terminating NUL.
    jpeg.insert(2, QByteArray(exif, sizeof exif - 1));
    return jpeg;
}

// The trailing zeros follow the encoded image, so only the total byte count changes; `size` is
// expected to be at least the current size.
QByteArray paddedTo(QByteArray bytes, qsizetype size) {
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// The maker's site serving art under /art/, each path with its answer.
struct ArtSite {
    test::LoopbackSite site;
    std::mutex mutex;
    std::map<std::string, std::pair<int, std::string>> answers;

    ArtSite() {
        // The handler and `serve` both lock the mutex, since the server can answer while the test
        // changes `answers`; an unknown path gets 404 and no body.
        site.server().Get(R"(/art/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const auto it = answers.find(req.path);
            res.status = it == answers.end() ? 404 : it->second.first;
            if (it != answers.end()) res.set_content(it->second.second, "application/octet-stream");
        });
        site.start();
    }
    // The address the feed would name, and what the site answers for it.
    std::string serve(const std::string& name, const QByteArray& bytes, int status = 200) {
        std::lock_guard lock(mutex);
        answers["/art/" + name] = {status, bytes.toStdString()};
        // The address uses the host the loader accepts, while the rig's loader is given the
        // loopback site's origin to fetch from.
        return "https://telvane.app/art/" + name;
    }
    // Counts the requests the site recorded for exactly this path, so a second fetch or a skipped
    // fetch shows up in the count.
    std::size_t asked(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& r : site.requests()) n += r.path == "/art/" + name ? 1u : 0u;
        return n;
    }
};

struct ArtRig {
    ArtSite art;
    // The loader reads its time from this field through the lambda below, so the hour-long hold
    // passes only when a test adds to `now`.
    Date now{800'000'000};
    // Serves as the context object handed to `load` and `warm` for their callbacks.
    QObject view;
    PromoArtLoader loader{PromoArtLoader::sessionFetch(art.site.origin()), [this] { return now; }};

    // The art for `url`, once the load has answered.
    QImage load(const std::string& url) {
        std::optional<QImage> got;
        loader.load(url, &view, [&](QImage image) { got = std::move(image); });
        // A callback that never comes fails here, and the null image is returned instead.
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); })) << url;
        return got.value_or(QImage());
    }
};

}  // namespace

TEST(PromoArtLoader, ServedArtWithinTheCapsBecomesAThumbnail) {
    ArtRig rig;
    const QByteArray png = encoded(filled(300, 150), "png");
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;  // empty: no image
    };
    // 300 by 150 becomes 128 by 64, and 4096 by 32 becomes 128 by 1, while 20 by 10 keeps its
    // size. The test expects a width of 4097 and a size of 1048577 bytes to give no image, but
    // 1048576 bytes to still load. Every address must be asked exactly once, including the ones
    // that fail.
    const Case cases[] = {
        {"wide.png", png, {128, 64}},
        {"small.png", encoded(filled(20, 10), "png"), {20, 10}},
        {"edge.png", encoded(filled(4096, 32), "png"), {128, 1}},
        {"oversized.png", encoded(filled(4097, 8), "png"), {}},
        {"exact.png", paddedTo(png, 1048576), {128, 64}},
        {"over.png", paddedTo(png, 1048577), {}},
        {"empty.png", QByteArray(), {}},
        {"garbage.png", QByteArray("not a picture"), {}},
        {"sideways.jpg", sidewaysJPEG(), {20, 40}},
    };
    for (const Case& c : cases) {
        const QImage image = rig.load(rig.art.serve(c.name, c.bytes));
        EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.size) << c.name;
        EXPECT_EQ(rig.art.asked(c.name), 1u) << c.name;
    }
    // Shown upright: the red left half is now on top.
    const QImage upright = rig.loader.cached("https://telvane.app/art/sideways.jpg");
    ASSERT_EQ(upright.size(), QSize(20, 40));
    // Row 5 lies in the top half and row 35 in the bottom half of the 40-row upright image.
    EXPECT_GT(upright.pixelColor(10, 5).red(), 200);
    EXPECT_GT(upright.pixelColor(10, 35).blue(), 200);
}

TEST(PromoArtLoader, AddressesOutsideTheAllowListAreNeverFetched) {
    ArtRig rig;
    rig.art.serve("a.png", encoded(filled(8, 8), "png"));
    // The addresses are a plain http address, another host, and a leading space. Each must still
    // call back, with a null image, and none may reach the site.
    for (const std::string url :
         {"http://telvane.app/art/a.png", "https://elsewhere.example/art/a.png", " https://telvane.app/art/a.png"}) {
        EXPECT_TRUE(rig.load(url).isNull()) << url;
    }
    EXPECT_TRUE(rig.art.site.requests().empty());
}

TEST(PromoArtLoader, AFailureIsHeldForAnHourThenTriedAgain) {
    ArtRig rig;
    const std::string url = rig.art.serve("late.png", QByteArray(), 404);
    EXPECT_TRUE(rig.load(url).isNull());
    EXPECT_TRUE(rig.loader.failedRecently(url));

    rig.art.serve("late.png", encoded(filled(16, 16), "png"));
    // The failure was stored at the starting time, so 3599 seconds later the address is still held
    // and is not asked again.
    rig.now += 3599;
    EXPECT_TRUE(rig.load(url).isNull());
    EXPECT_EQ(rig.art.asked("late.png"), 1u);
    // At 3600 seconds the hold has ended, so the second request goes out and now gets the fixed
    // answer.
    rig.now += 1;
    EXPECT_EQ(rig.load(url).size(), QSize(16, 16));
    EXPECT_EQ(rig.art.asked("late.png"), 2u);
    EXPECT_FALSE(rig.loader.failedRecently(url));
    // Held now: never fetched again.
    EXPECT_EQ(rig.load(url).size(), QSize(16, 16));
    EXPECT_EQ(rig.art.asked("late.png"), 2u);
}

TEST(PromoArtLoader, TheThirtyThirdKeyPushesOutTheFirstStored) {
    ArtRig rig;
    const QByteArray png = encoded(filled(4, 4), "png");
    std::vector<std::string> urls;
    // The addresses are n0 to n32: 33 keys for a store that keeps 32.
    for (int i = 0; i < 33; ++i) urls.push_back(rig.art.serve("n" + std::to_string(i) + ".png", png));
    // The first is shown now and again: use does not keep it.
    ASSERT_FALSE(rig.load(urls.front()).isNull());
    bool warmed = false;
    rig.loader.warm(urls, &rig.view, [&] { warmed = true; });
    ASSERT_TRUE(waitUntil([&] { return warmed; }));
    // After the warm-up the store holds 32 keys, with n0 pushed out and n1 and n32 kept.
    EXPECT_EQ(rig.loader.order().size(), 32u);
    EXPECT_TRUE(rig.loader.cached(urls.front()).isNull());
    EXPECT_FALSE(rig.loader.cached(urls[1]).isNull());
    EXPECT_FALSE(rig.loader.cached(urls.back()).isNull());
    // The warm-up skipped what it held: each address was asked once.
    for (int i = 0; i < 33; ++i) EXPECT_EQ(rig.art.asked("n" + std::to_string(i) + ".png"), 1u) << i;
}
