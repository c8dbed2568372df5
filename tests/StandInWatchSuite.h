#pragma once

// A suite whose tests play from the stand-in watch page of one loopback site,
// started once for the suite; the site also serves the stand-in live-chat page.

#include <gtest/gtest.h>

#include <string>

#include "LoopbackSite.h"
#include "StandInChatPage.h"
#include "StandInWatchPage.h"

namespace telvane::test {

class StandInWatchSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site_ = new LoopbackSite;
        serveStandInWatchPage(*site_, std::string(TELVANE_FIXTURES) + "/clips");
        serveStandInChatPage(*site_);
        site_->start();
    }
    static void TearDownTestSuite() {
        delete site_;
        site_ = nullptr;
    }
    static std::string origin() { return site_->origin(); }
    static inline LoopbackSite* site_ = nullptr;
};

}  // namespace telvane::test
