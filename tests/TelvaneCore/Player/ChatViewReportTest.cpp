/*
 * Tests ChatViewReport::parse over the three report texts the chat page sends, switched, skipped
 * and user. Each maps to its own alternative of ChatViewReport, and anything else maps to nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TelvaneCore/Player/ChatViewReport.h"

using namespace telvane;

TEST(ChatViewReport, ParsesTheThreeForms) {
    using R = ChatViewReport;
    struct Case {
        const char* body;
        std::optional<R> report;
    };
    // Traced from the cases: outcomes, skip reasons and the second word come from fixed sets, and
    // views must be lower case. The count is a whole number that may carry a plus sign, and a
    // missing or extra piece refuses the text.
    const Case cases[] = {
        {"chat:view:switched:top:cont:landed:412", R{R::Switched{ChatView::top, "cont", "landed", 412}}},
        {"chat:view:switched:live:index:timeout:+3001", R{R::Switched{ChatView::live, "index", "timeout", 3001}}},
        {"chat:view:switched:live:-:failed:0", R{R::Switched{ChatView::live, "-", "failed", 0}}},
        {"chat:view:switched:top:cont:landed:412:9", std::nullopt},
        {"chat:view:switched:top:cont:arrived:412", std::nullopt},
        {"chat:view:switched:top:name:landed:412", std::nullopt},
        {"chat:view:switched:top:cont:landed:41.2", std::nullopt},
        {"chat:view:switched:top:cont:landed:", std::nullopt},
        {"chat:view:skipped:already:live:index", R{R::Skipped{"already", ChatView::live, "index"}}},
        {"chat:view:skipped:no-selector:top:-", R{R::Skipped{"no-selector", ChatView::top, "-"}}},
        {"chat:view:skipped:no-selection:live:-", R{R::Skipped{"no-selection", ChatView::live, "-"}}},
        {"chat:view:skipped:error:live:-", R{R::Skipped{"error", ChatView::live, "-"}}},
        {"chat:view:skipped:already:live", std::nullopt},
        {"chat:view:skipped:tired:live:-", std::nullopt},
        {"chat:view:user:top:-", R{R::UserChose{ChatView::top, "-"}}},
        {"chat:view:user:live:cont", R{R::UserChose{ChatView::live, "cont"}}},
        {"chat:view:user:Top:-", std::nullopt},
        {"chat:view:user:top", std::nullopt},
        {"chat:view:chosen:top:-", std::nullopt},
        {"chat:view:", std::nullopt},
        {"chat:views:user:top:-", std::nullopt},
        {"chat:painted", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::parse(Json(c.body)), c.report) << c.body;
    }
    // A JSON array holding a valid text is refused; only a string value is read.
    EXPECT_FALSE(R::parse(Json::array({"chat:view:user:top:-"})));
}
