/*
 * Feeds the random operations scripted numbers and checks both what they return and which ranges
 * they asked for. The ScriptedDraws source takes its answers from the ints and floats queues and
 * records the requested bounds, so a wrong bound shows up even when the result happens to be
 * right. The last test leaves the fixture aside and runs on the engine's seeded generator.
 */
#include "core/orvo_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "core/random_test_support.h"
#include "platform/engine/random.h"
#include "platform/math/mathf.h"

namespace {

class OrvoRandomTest : public ::testing::Test {
 protected:
  void SetUp() override { OrvoRandom::SetSource(&source); }
  // OrvoRandom keeps only a raw pointer to the fixture's member, so it must be put back before the
  // fixture dies, or the next draw would use a destroyed object.
  void TearDown() override { OrvoRandom::SetSource(nullptr); }
  ScriptedDraws source;
};

TEST_F(OrvoRandomTest, RollPicksTheIntervalHoldingTheDraw) {
  struct Case {
    float draw;
    int32_t want;
  };
  // The chances cover [0, 2) and [2, 4). The shared edge 2.0 goes to the right-hand one, and 4.0
  // lies in neither, so it falls back to the last positive chance, index 1.
  const Case cases[] = {{0.0f, 0}, {1.999f, 0}, {2.0f, 1}, {3.5f, 1}, {4.0f, 1}};
  for (const Case& c : cases) {
    std::vector<float> chances = {2, 2};
    source.floats = {c.draw};
    float result = -1;
    EXPECT_EQ(OrvoRandom::GetRoll(chances, result), c.want) << c.draw;
    EXPECT_EQ(result, c.draw);
  }
  // The draw asks for [0, total - smallest float].
  EXPECT_EQ(source.floatRanges.back().first, 0.0f);
  EXPECT_EQ(source.floatRanges.back().second, 4.0f - Engine::Mathf::Epsilon);
}

TEST_F(OrvoRandomTest, DrawAtTheTopGoesToTheLastPositiveChance) {
  // Zero and negative entries have empty intervals and are skipped by the fallback too, so index 1
  // is the highest that can come out.
  std::vector<float> chances = {1, 3, 0, -1};
  source.floats = {3.0f};  // the total: lies in no half-open interval
  EXPECT_EQ(OrvoRandom::Roll(chances), 1);
}

TEST_F(OrvoRandomTest, TakeAwayZeroesTheChosenChance) {
  std::vector<float> chances = {0, 1, 0};
  source.floats = {0.5f};
  EXPECT_EQ(OrvoRandom::Roll(chances, true), 1);
  EXPECT_EQ(chances, (std::vector<float>{0, 0, 0}));
  // With the only positive chance taken away the total is 0, so nothing can be chosen, whatever is
  // drawn.
  source.floats = {0.0f};
  EXPECT_EQ(OrvoRandom::Roll(chances, true), -1);
}

TEST_F(OrvoRandomTest, EmptyTableAnswersMinusOne) {
  std::vector<float> chances;
  // An empty table totals 0, which puts the top of the requested range just below its bottom; the
  // checks accept a draw from either end.
  source.floats = {-Engine::Mathf::Epsilon};
  float result = 1;
  EXPECT_EQ(OrvoRandom::GetRoll(chances, result), -1);
  EXPECT_LE(result, 0.0f);
  EXPECT_GE(result, -Engine::Mathf::Epsilon);
}

TEST_F(OrvoRandomTest, IntegerNearIncludesBothEnds) {
  source.ints = {8};
  EXPECT_EQ(OrvoRandom::Near(2, 10), 8);
  // The recorded pair shows the exclusive integer top, 13, whereas the float version below passes
  // 12 itself.
  EXPECT_EQ(source.intRanges.back(), std::make_pair(8, 13));
  source.floats = {12.0f};
  EXPECT_EQ(OrvoRandom::Near(2.0f, 10.0f), 12.0f);
  EXPECT_EQ(source.floatRanges.back(), std::make_pair(8.0f, 12.0f));
}

TEST_F(OrvoRandomTest, CoinAndSign) {
  // The first two draws serve the coin, the last two the sign.
  source.ints = {1, 0, 0, 1};
  EXPECT_TRUE(OrvoRandom::whether());
  EXPECT_FALSE(OrvoRandom::whether());
  EXPECT_EQ(OrvoRandom::sign(), -1.0f);
  EXPECT_EQ(OrvoRandom::sign(), 1.0f);
  EXPECT_EQ(source.intRanges.front(), std::make_pair(0, 2));
}

TEST_F(OrvoRandomTest, SelectAndPick) {
  std::vector<std::string> items = {"a", "b", "c"};
  source.ints = {2};
  EXPECT_EQ(OrvoRandom::Select(items), "c");
  EXPECT_EQ(source.intRanges.back(), std::make_pair(0, 3));
  std::vector<std::string> none;
  EXPECT_THROW(OrvoRandom::Select(none), Engine::ArgumentError);

  std::vector<int> one = {5};
  source.ints = {0};
  EXPECT_EQ(OrvoRandom::Pick(one), 5);
  EXPECT_TRUE(one.empty());
  // Comparing the number of recorded ranges shows that the empty case leaves the random sequence
  // untouched.
  size_t drawsBefore = source.intRanges.size();
  EXPECT_EQ(OrvoRandom::Pick(one), 0);
  EXPECT_EQ(source.intRanges.size(), drawsBefore);  // no draw for an empty list
}

TEST_F(OrvoRandomTest, PermIsAFisherYatesShuffle) {
  // Draws for i = 4, 3, 2, 1 (ranges [0,5), [0,4), [0,3), [0,2)).
  source.ints = {0, 3, 1, 0};
  // From 0 1 2 3 4: swapping places 4 and 0 gives 4 1 2 3 0, place 3 swaps with itself, places 2
  // and 1 give 4 2 1 3 0, and places 1 and 0 give 2 4 1 3 0.
  EXPECT_EQ(OrvoRandom::Perm(0, 5), (std::vector<int32_t>{2, 4, 1, 3, 0}));
  EXPECT_EQ(source.intRanges, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {0, 4}, {0, 3}, {0, 2}}));
  EXPECT_TRUE(OrvoRandom::Perm(3, 3).empty());
  EXPECT_THROW(OrvoRandom::Perm(4, 3), Engine::ArgumentError);
}

TEST_F(OrvoRandomTest, GridPositionsAreCellCorners) {
  // Cells are 10 / 2 = 5 wide, so column 1 starts at x = 5 and row 0 at y = 0.
  source.ints = {1, 0};
  Engine::Vector2 p = OrvoRandom::Position(Engine::Vector2(0, 0), Engine::Vector2(10, 10), 2, 2);
  EXPECT_EQ(p.x, 5.0f);
  EXPECT_EQ(p.y, 0.0f);
  // Here each cell measures 1 on every axis, so the corner equals the drawn indices, and a mix-up
  // of layers and rows would swap y and z.
  source.ints = {1, 2, 3};
  Engine::Vector3 q = OrvoRandom::Position(Engine::Vector3(0, 0, 0), Engine::Vector3(2, 3, 4), 2, 3, 4);
  EXPECT_EQ(q.x, 1.0f);
  EXPECT_EQ(q.y, 2.0f);
  EXPECT_EQ(q.z, 3.0f);
  EXPECT_EQ(source.intRanges.back(), std::make_pair(0, 4));
  source.floats = {1, 2, 3};
  Engine::Vector3 r = OrvoRandom::Position(Engine::Vector3(0, 0, 0), Engine::Vector3(5, 5, 5));
  EXPECT_EQ(r.z, 3.0f);
}

TEST(OrvoRandomEngineTest, SeededEngineGivesRepeatableValidPermutations) {
  Engine::Random::InitState(7);
  std::vector<int32_t> first = OrvoRandom::Perm(0, 20);
  Engine::Random::InitState(7);
  EXPECT_EQ(OrvoRandom::Perm(0, 20), first);
  // Sorting must give back 0 to 19, which proves that no value was lost or repeated.
  std::vector<int32_t> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
  std::set<int32_t> seen;
  // With five possible values, 200 draws make a missing one practically impossible, and the fixed
  // seed gives the same draws on each run.
  for (int i = 0; i < 200; ++i) seen.insert(OrvoRandom::Near(2, 10));
  EXPECT_EQ(seen, (std::set<int32_t>{8, 9, 10, 11, 12}));
  RandomComparer<int> comparer;
  int c = comparer.Compare(1, 2);
  EXPECT_TRUE(c == -1 || c == 0 || c == 1);
}

}  // namespace
