/*
 * Checks that toQString and toStdString round-trip UTF-8 text, and that a two-byte character
 * becomes one QString unit.
 */
#include "TelvaneUI/Support/QtText.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

TEST(QtText, RoundTripsUTF8) {
    for (std::string text : {"", "plain", "Quiet — no lives", "日本語 🇬🇧"}) {
        EXPECT_EQ(toStdString(toQString(text)), text);
        EXPECT_EQ(toQString(text).toUtf8().toStdString(), text);
    }
    EXPECT_EQ(toQString("é").size(), 1);
}

}  // namespace
}  // namespace telvane
