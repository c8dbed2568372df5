/*
 * Pins AppIdentity::versionLabel, which builds a label from an info dictionary's short version and
 * build number. The version gets a v prefix and a different build follows after a slash. A build
 * alone is shown bare, and non-string values other than a number, a null dictionary or an empty
 * one give dev. A separate test ties the log subsystem to the bundle id.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

TEST(AppIdentity, VersionLabel) {
    struct Case {
        Json info;
        const char* label;
    };
    // Traced rows: build 20250314.0931 loses its leading two digits to give 250314.0931. A longer
    // time part is cut to four digits, and one shorter than four, as in .09, is dropped. A build
    // equal to the version is not repeated. A version already starting with v gets no second one.
    // Stray dots are skipped. Whitespace is trimmed before comparing. A build with a letter or too
    // few digits is kept unchanged.
    const Case cases[] = {
        {{{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "20250314.0931"}}, "v1.4.2/250314.0931"},
        {{{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "20250314.093145"}}, "v1.4.2/250314.0931"},
        {{{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "20250314.09"}}, "v1.4.2/250314"},
        {{{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "250314.0931"}}, "v1.4.2/250314.0931"},
        {{{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "1.4.2"}}, "v1.4.2"},
        {{{"CFBundleShortVersionString", "1.4.2"}}, "v1.4.2"},
        {{{"CFBundleShortVersionString", "v3.0"}, {"CFBundleVersion", "57"}}, "v3.0/57"},
        {{{"CFBundleShortVersionString", "v3.0"}, {"CFBundleVersion", "2025031"}}, "v3.0/2025031"},
        {{{"CFBundleShortVersionString", "2.1"}}, "v2.1"},
        {{{"CFBundleVersion", "250314"}}, "250314"},
        {{{"CFBundleVersion", 42}}, "42"},
        {{{"CFBundleShortVersionString", " 1.0\n"}, {"CFBundleVersion", "\t1.0 "}}, "v1.0"},
        {{{"CFBundleShortVersionString", "1.0"}, {"CFBundleVersion", "2025031a.0931"}}, "v1.0/2025031a.0931"},
        {{{"CFBundleShortVersionString", "1.0"}, {"CFBundleVersion", ".20250314..0931"}}, "v1.0/250314.0931"},
        {{{"CFBundleShortVersionString", true}, {"CFBundleVersion", Json::array()}}, "dev"},
        {Json::object(), "dev"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppIdentity::versionLabel(&c.info), c.label) << c.info.dump();
    EXPECT_EQ(AppIdentity::versionLabel(nullptr), "dev");
}

// The log subsystem and the bundle id must stay the same string, so changing one without the other
// fails here.
TEST(AppIdentity, OneNameEverywhere) {
    EXPECT_EQ(TelLog::subsystem, AppIdentity::bundleId);
    EXPECT_EQ(AppIdentity::productName, "Telvane");
}
