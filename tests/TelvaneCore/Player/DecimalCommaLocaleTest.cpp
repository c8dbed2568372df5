/*
 * Runs one test under a German or French locale, set for both the C library and the global C++
 * locale, and skips when neither is installed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "TelvaneCore/Alerts/TweetDraft.h"
#include "TelvaneCore/Player/PipSeenPill.h"
#include "TelvaneCore/Player/PipVolume.h"

namespace telvane {
namespace {

// The texts the player writes keep "." and plain digits whatever the user's
// locale says about numbers.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                // std::locale(name) can still throw after the C library accepted the name, and
                // then the next name is tried.
                try {
                    // The previous global locale is kept so TearDown can restore it.
                    previous_ = std::locale::global(std::locale(name));
                    switched_ = true;
                    return;
                } catch (const std::runtime_error&) {
                }
            }
        }
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no decimal-comma locale is installed (de_DE or fr_FR)";
    }
    void TearDown() override {
        if (switched_) std::locale::global(previous_);
        // The C locale is reset to "C" as well, since SetUp called setlocale directly.
        std::setlocale(LC_ALL, "C");
    }

private:
    std::locale previous_;
    bool switched_ = false;
};

TEST_F(DecimalCommaLocale, PlayerAndShareTextsStayPlain) {
    EXPECT_EQ(PipVolume::percentLabel(1000), "100%");
    EXPECT_EQ(PipVolume::percentLabel(37), "37%");
    EXPECT_EQ(PipSeenPill::text("Episode 1.5"), "seen \u00B7 next: Episode 1.5");
    // The comma is percent-encoded as %2C and the spaces as %20, while the dot in 1.5 is left as
    // is.
    EXPECT_EQ(TweetDraft::composeURL("1.5 million at 12,000"),
              "https://x.com/intent/tweet?text=1.5%20million%20at%2012%2C000");
}

}  // namespace
}  // namespace telvane
