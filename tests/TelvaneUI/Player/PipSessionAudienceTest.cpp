/*
 * Checks that a picture-in-picture session asks for its audience once when the window opens, shows
 * the reply as its readout, polls again only while the pointer is over the window, and clears the
 * readout on close. AudienceRig catches each request instead of sending it. `sent` records the
 * request's kind and `replies` keeps its callback, so the test decides when each answer comes and
 * what it holds.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QWindow>

#include <string>
#include <vector>

#include "PlayerRig.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane::test {
namespace {

// A session whose audience requests the test answers.
struct AudienceRig : SessionRig {
    std::vector<std::string> sent;  // "next" or "refresh"
    std::vector<std::function<void(std::optional<AudienceReading>)>> replies;

    AudienceRig() {
        shared.fetchAudience = [this](const InnertubeRequest& request, QObject*,
                                      std::function<void(std::optional<AudienceReading>)> done) {
            // A URL containing updated_metadata counts as a refresh; any other request, such as
            // the one made at open, counts as next.
            sent.push_back(request.url.find("updated_metadata") != std::string::npos ? "refresh" : "next");
            replies.push_back(std::move(done));
        };
        open();
        // Away from the pointer: only the test's events bring it in.
        const QPoint away = QCursor::pos() + QPoint(50, 50);
        session->window()->setGeometry(away.x(), away.y(), 400, 225);
        session->window()->show();
    }
    bool windowShows() const {
        // Waits until the native window exists and is exposed, so that the hover events below
        // reach a window that is really shown.
        return waitUntil(
            [&] { return session->window()->windowHandle() && session->window()->windowHandle()->isExposed(); });
    }
    void pointer(bool inside) const {
        if (inside) {
            QEnterEvent event(QPointF(20, 100), QPointF(20, 100), QPointF(20, 100));
            QApplication::sendEvent(session->window(), &event);
        } else {
            QEvent event(QEvent::Leave);
            QApplication::sendEvent(session->window(), &event);
        }
    }
};

TEST(PipSessionAudience, AskedWhenTheWindowOpensAndPolledOnlyWhileThePointerIsOverALiveStream) {
    AudienceRig rig;
    ASSERT_EQ(rig.sent, std::vector<std::string>{"next"});
    // Answers the request made at open by hand; the session turns this reading into
    // PipAudience{120, "3.4M", 56}.
    rig.replies[0](AudienceReading{AudienceReading::Viewers::watching(120), "3.4M", 56});
    EXPECT_EQ(rig.session->state().audience(), (PipAudience{120, "3.4M", 56}));

    ASSERT_TRUE(rig.windowShows());
    // A minute with no hover must not send a refresh.
    rig.clock->advance(60);
    EXPECT_EQ(rig.sent.size(), 1u);
    rig.pointer(true);
    EXPECT_TRUE(rig.session->wantsAudiencePoll());
    // advance(0) runs whatever is due now, so the refresh that the hover asked for is sent at
    // once.
    rig.clock->advance(0);
    EXPECT_EQ(rig.sent, (std::vector<std::string>{"next", "refresh"}));

    rig.pointer(false);
    // After the pointer leaves, another minute passes without a poll.
    rig.clock->advance(60);
    EXPECT_EQ(rig.sent.size(), 2u);

    // Closed: the readout goes.
    rig.session->close(false, PipClose::Reason::userX);
    EXPECT_TRUE(rig.session->state().audience().isEmpty());
}

}  // namespace
}  // namespace telvane::test
