/*
 * Tests KeyedListBuilder, which turns old and new key lists into remove, insert and move steps a
 * list model can replay. played() replays each step list through apply() and asserts every step
 * stays in range. The result must equal the new keys, with each kept row holding its original
 * identity. Random rounds compare the move count against fewestMoves(), and repeated keys pair up
 * by occurrence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "TelvaneCore/Tray/KeyedListBuilder.h"

using namespace telvane;
using KeyedListBuilder::Step;

namespace {

using Keys = std::vector<std::string>;

// Steps carry kind, row, count and a destination used only by moves, which always shift a single
// row.
Step removal(std::size_t row, std::size_t count) { return {Step::Kind::remove, row, count, 0}; }
Step insertion(std::size_t row, std::size_t count) { return {Step::Kind::insert, row, count, 0}; }
Step move(std::size_t from, std::size_t to) { return {Step::Kind::move, from, 1, to}; }

// Applies the steps as a list model would, checking each against the rows
// it works on, and returns the rows with the identity each started with
// (-1 for an inserted row).
template <class Key>
std::vector<std::pair<Key, int>> played(const std::vector<Key>& before, const std::vector<Key>& after,
                                        const std::vector<Step>& steps) {
    std::vector<std::pair<Key, int>> rows;
    // Each old row is tagged with its starting index, so a replay shows whether a row survived or
    // was rebuilt.
    for (std::size_t i = 0; i < before.size(); ++i) rows.emplace_back(before[i], static_cast<int>(i));
    std::vector<std::pair<Key, int>> fresh;
    for (const auto& key : after) fresh.emplace_back(key, -1);
    for (const auto& step : steps) {
        switch (step.kind) {
            // Bounds follow list model rules: a removal must fit inside the rows, an insertion may
            // land at the end, and a move needs two distinct valid rows.
            case Step::Kind::remove: EXPECT_LE(step.row + step.count, rows.size()); break;
            case Step::Kind::insert: EXPECT_LE(step.row, rows.size()); break;
            case Step::Kind::move:
                EXPECT_LT(step.row, rows.size());
                EXPECT_LT(step.to, rows.size());
                EXPECT_NE(step.row, step.to);
                break;
        }
        EXPECT_GE(step.count, 1u);
        // Stops at the first failed check so apply() never receives an out-of-range index.
        if (::testing::Test::HasFailure()) return rows;
        // fresh lists the target keys tagged -1, the identity an inserted row is expected to
        // carry.
        KeyedListBuilder::apply(rows, step, fresh);
    }
    return rows;
}

template <class Key>
std::vector<Key> keysOf(const std::vector<std::pair<Key, int>>& rows) {
    std::vector<Key> out;
    for (const auto& row : rows) out.push_back(row.first);
    return out;
}

// The fewest moves: the rows kept, less a longest run already in order.
std::size_t fewestMoves(const std::vector<int>& before, const std::vector<int>& after) {
    std::map<int, std::size_t> at;
    // Maps each new key to its position, which assumes unique keys; the random rounds supply them
    // from a shuffled pool.
    for (std::size_t i = 0; i < after.size(); ++i) at[after[i]] = i;
    std::vector<std::size_t> kept;
    for (int key : before) {
        if (at.contains(key)) kept.push_back(at[key]);
    }
    std::vector<std::size_t> best(kept.size(), 1);
    std::size_t longest = 0;
    // Quadratic longest increasing run over the kept rows' new positions. For a,b,c,d to d,a,b,c
    // the positions are 1,2,3,0, the run is 3, and 4 - 3 = 1 move.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kept[j] < kept[i]) best[i] = std::max(best[i], best[j] + 1);
        }
        longest = std::max(longest, best[i]);
    }
    return kept.size() - longest;
}

}  // namespace

TEST(KeyedListBuilder, Steps) {
    struct Case {
        Keys before;
        Keys after;
        std::vector<Step> steps;
        const char* what;
    };
    // Removals run from the end so earlier indexes stay valid: d at 3 goes before b at 1. All at
    // once: removing b leaves a,c,d, moving c from 0 to 1 gives c,a,d, and inserting at 1 gives
    // c,x,a,d. Reversed: a,b,c, then a,c,b, then c,b,a.
    const Case cases[] = {
        {{}, {}, {}, "empty stays empty"},
        {{"a", "b", "c"}, {"a", "b", "c"}, {}, "unchanged"},
        {{}, {"a", "b"}, {insertion(0, 2)}, "filled"},
        {{"a", "b", "c"}, {}, {removal(0, 3)}, "emptied"},
        {{"a", "b", "c", "d", "e"}, {"a", "c", "e"}, {removal(3, 1), removal(1, 1)}, "removals from the end"},
        {{"a", "b", "c", "d", "e"}, {"a", "e"}, {removal(1, 3)}, "a run removed at once"},
        {{"a", "b", "c"}, {"x", "a", "y", "z", "b", "c"}, {insertion(0, 1), insertion(2, 2)}, "insertions"},
        {{"a", "b", "c", "d"}, {"d", "a", "b", "c"}, {move(3, 0)}, "last to first is one move"},
        {{"a", "b", "c", "d"}, {"b", "c", "d", "a"}, {move(0, 3)}, "first to last is one move"},
        {{"a", "b", "c"}, {"c", "b", "a"}, {move(1, 2), move(0, 2)}, "reversed"},
        {{"a", "b", "c", "d"}, {"c", "x", "a", "d"}, {removal(1, 1), move(0, 1), insertion(1, 1)}, "all at once"},
        // Keys should be unique; a repeated one pairs up by occurrence.
        {{"a", "a", "b"}, {"b", "a", "a"}, {move(2, 0)}, "repeated keys move as occurrences"},
        {{"a", "a"}, {"a"}, {removal(1, 1)}, "a repeat dropped"},
        {{"a"}, {"a", "a"}, {insertion(1, 1)}, "a repeat added"},
    };
    for (const auto& c : cases) {
        const auto steps = KeyedListBuilder::steps(c.before, c.after);
        EXPECT_EQ(steps, c.steps) << c.what;
        EXPECT_EQ(keysOf(played(c.before, c.after, steps)), c.after) << c.what;
    }
}

TEST(KeyedListBuilder, MoveDestinationAsAListModelCountsIt) {
    // destinationChild counts slots before the row is taken out, so a downward move adds one (0 to
    // 3 gives 4) and upward moves are unchanged.
    EXPECT_EQ(move(0, 3).destinationChild(), 4u);
    EXPECT_EQ(move(3, 0).destinationChild(), 0u);
    EXPECT_EQ(move(2, 1).destinationChild(), 1u);
}

TEST(KeyedListBuilder, TargetsOutOfRangeOrTakenTwiceLeave) {
    // Each old row names its new index among 2. Row 0's 5 is out of range, row 2 repeats row 1's
    // 0, and row 3 has none, so those leave. Row 1 stays at 0, and one new row fills index 1.
    const auto steps = KeyedListBuilder::steps({5, 0, 0, std::nullopt}, 2);
    EXPECT_EQ(steps, (std::vector<Step>{removal(2, 2), removal(0, 1), insertion(1, 1)}));
}

TEST(KeyedListBuilder, RandomListsKeepTheirRows) {
    // A fixed seed makes every round reproducible.
    std::mt19937 random(20240611);
    const auto draw = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    for (int round = 0; round < 400; ++round) {
        // Old rows from a pool; the new list keeps some, shuffles them and adds others.
        std::vector<int> pool(24);
        for (int i = 0; i < 24; ++i) pool[static_cast<std::size_t>(i)] = i;
        std::shuffle(pool.begin(), pool.end(), random);
        // Up to 12 old rows drawn from 24 distinct keys, so keys are unique and some remain free
        // to insert.
        const auto oldCount = static_cast<std::size_t>(draw(13));
        const std::vector<int> before(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(oldCount));
        std::vector<int> after;
        for (int key : before) {
            if (draw(4) != 0) after.push_back(key);
        }
        if (draw(2) == 0) {
            std::shuffle(after.begin(), after.end(), random);
        } else if (after.size() > 1) {  // a drag: one row to another place
            const auto from = static_cast<std::size_t>(draw(static_cast<int>(after.size())));
            const int key = after[from];
            after.erase(after.begin() + static_cast<std::ptrdiff_t>(from));
            after.insert(after.begin() + draw(static_cast<int>(after.size()) + 1), key);
        }
        // Each unused pool key is inserted at a random place with a one-in-five chance.
        for (std::size_t i = oldCount; i < pool.size(); ++i) {
            if (draw(5) == 0) after.insert(after.begin() + draw(static_cast<int>(after.size()) + 1), pool[i]);
        }

        const auto steps = KeyedListBuilder::steps(before, after);
        const auto rows = played(before, after, steps);
        ASSERT_EQ(keysOf(rows), after) << "round " << round;
        // A kept key must carry its old index and a new key -1, so a kept row is never removed and
        // reinserted.
        for (const auto& [key, identity] : rows) {
            const auto was = std::find(before.begin(), before.end(), key);
            EXPECT_EQ(identity, was == before.end() ? -1 : static_cast<int>(was - before.begin())) << key;
        }
        const auto moves = std::count_if(steps.begin(), steps.end(),
                                         [](const Step& s) { return s.kind == Step::Kind::move; });
        // The builder must use exactly the minimum number of moves for these unique keys.
        EXPECT_EQ(static_cast<std::size_t>(moves), fewestMoves(before, after)) << "round " << round;
    }
}

TEST(KeyedListBuilder, RandomListsWithRepeatedKeys) {
    std::mt19937 random(77);
    const auto draw = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    for (int round = 0; round < 300; ++round) {
        // Up to 8 keys from three letters repeat often; only the final keys are checked here.
        std::vector<char> before(static_cast<std::size_t>(draw(9)));
        std::vector<char> after(static_cast<std::size_t>(draw(9)));
        for (auto& key : before) key = static_cast<char>('a' + draw(3));
        for (auto& key : after) key = static_cast<char>('a' + draw(3));
        const auto rows = played(before, after, KeyedListBuilder::steps(before, after));
        ASSERT_EQ(keysOf(rows), after) << "round " << round;
    }
}
