// Plays the sample game's placement scene headless with its input script and a seed: the mouse
// clicks a plot, the panel opens with the first free kind, a second kind is picked and
// confirmed, its bubble gathers coins, and a click on the bubble collects them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/render/renderer.h"
#include "presentation/vask_ui.h"
#include "presentation/vask_zq.h"
#include "runner/runner.h"

namespace {

// What the last frame of a run left.
struct Seen {
  // The defaults below are mostly the opposite of what the test expects, such as a shown mask and
  // a café scale of 1, so values that were never filled in fail the checks.
  std::map<int, int> plots;
  std::string caption;
  float panelY = 0.0f;
  bool maskShown = true;
  bool garageOnPlot = false;
  bool garageNormal = false;
  struct Bubble {
    float time = 0.0f;
    int count = 0;
    int counter = 0;
    int money = 0;
    int totalMoney = 0;
    bool active = false;
  } garage;
  std::string garageAmount;
  float garageScale = 0.0f;
  float cafeScale = 1.0f;
};

class PlacementSceneTest : public ::testing::Test {
 protected:
  // A run leaves the application's and the log's shared state behind; it is reset here, before the
  // fixture's members are destroyed.
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  // Plays the scene from its start for the given time, at 60 frames to the second: 11.9 s are
  // about 714 frames. The fixed seed makes two runs alike up to the point where the shorter one
  // ends.
  Seen RunFor(double seconds) {
    Seen seen;
    Runner::RunOptions options;
    options.gameFolder = Engine::TestWorld::SourceDir() / "game";
    options.dataDir = tw.dataFolder() / "data";
    options.frames = static_cast<int64_t>(seconds * 60.0);
    options.seed = 11;
    options.scene = "Scenes/Placement.json";
    // Values are copied out while the scene's objects can still be found. A failed ASSERT leaves
    // just this function, not the test, and the remaining fields keep their defaults.
    options.beforeEnd = [&seen] {
      Engine::GameObject* holder = Engine::GameObject::Find("Placement");
      VaskUI* ui = holder ? holder->GetComponent<VaskUI>() : nullptr;
      ASSERT_NE(ui, nullptr);
      seen.plots = ui->dict;
      seen.caption = ui->comfirmText.Get()->text;
      seen.panelY = ui->uiRoot.Get()->anchoredPosition().y;
      seen.maskShown = ui->mask.Get()->activeSelf();
      // Kind 1 is the Garage, and the script also clicks plot 1, so the two equal numbers here
      // mean different things.
      Engine::Transform* garage = ui->Model(1);
      seen.garageOnPlot = garage->position() == ui->Plot(1)->position();
      seen.garageNormal =
          garage->gameObject()->GetComponent<Engine::MeshRenderer>()->sharedMaterial == ui->normal;
      Engine::Transform* bubbles = ui->zqParent.Get();
      // The bubbles are reached by child index, one for each kind; the check of follow below
      // confirms that child 1 belongs to the Garage.
      ASSERT_EQ(bubbles->childCount(), 3);
      VaskZQ* bubble = bubbles->GetChild(1)->gameObject()->GetComponent<VaskZQ>();
      ASSERT_EQ(bubble->follow, 1);
      seen.garage.time = bubble->time;
      seen.garage.count = bubble->count;
      seen.garage.counter = bubble->counter;
      seen.garage.money = bubble->money;
      seen.garage.totalMoney = bubble->totalMoney;
      seen.garage.active = bubble->active;
      seen.garageAmount = bubble->txt.Get()->text;
      seen.garageScale = bubble->transform()->localScale().x;
      seen.cafeScale = bubbles->GetChild(0)->localScale().x;
    };
    EXPECT_EQ(Runner::Run(options), 0);
    EXPECT_EQ(tw.log().Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(tw.log().Count(Engine::LogType::Warning), 0u);
    return seen;
  }
  Engine::TestWorld tw;
};

TEST_F(PlacementSceneTest, AClickedPlotGetsThePickedKindWhoseBubbleFillsAndIsCollected) {
  // Just before the click on the bubble (at 12 s).
  Seen before = RunFor(11.9);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "Placement: plot 1 chosen"));
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "Placement: caption 开业 for Cafe"))
      << "the first free kind is offered";
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "Placement: caption 开业 for Garage"))
      << "the picked one";
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "Placement: plot 1 holds Garage"));
  // A plot that holds nothing has -1, so this reads as the Garage on plot 1 and the other three
  // empty.
  EXPECT_EQ(before.plots, (std::map<int, int>{{0, -1}, {1, 1}, {2, -1}, {3, -1}}));
  EXPECT_EQ(before.caption, "升级") << "the placed kind stays chosen for its plot";
  EXPECT_EQ(before.panelY, -750.0f);
  EXPECT_FALSE(before.maskShown);
  EXPECT_TRUE(before.garageOnPlot);
  EXPECT_TRUE(before.garageNormal);
  EXPECT_TRUE(before.garage.active);
  EXPECT_EQ(before.garageScale, 0.8f);
  EXPECT_EQ(before.cafeScale, 0.0f) << "kinds that stand nowhere show no bubble";
  // Placed at about 3 s: the coins of the time since, at most the bubble's count.
  EXPECT_GE(before.garage.counter, static_cast<int>(8.0f / before.garage.time));
  // The lower bound above counts 8 s although about 8.9 s have passed since the placing, which
  // leaves room for the exact moment: at 1 s a coin, at least 8 are due.
  EXPECT_LE(before.garage.counter, before.garage.count);
  EXPECT_EQ(before.garage.totalMoney, before.garage.counter * before.garage.money);
  EXPECT_EQ(before.garageAmount, std::to_string(before.garage.totalMoney));

  // The seed's draws for the Garage (the second kind): level, money, time, count per kind.
  Engine::Random::InitState(11);
  // These five draws are passed over: the first kind's level, money, time and count, then the
  // Garage's level. The next three are its money, time and count, so a change in the order or
  // number of the scene's draws breaks the checks below.
  for (auto [min, max] : {std::pair{1, 10}, {10, 30}, {1, 5}, {2, 10}, {1, 10}})
    Engine::Random::Range(min, max);
  EXPECT_EQ(before.garage.money, Engine::Random::Range(10, 30));
  // The draws are scaled as the scene scales them: a time draw of 3 means 1.5 s a coin, and a
  // count draw of 4 means 20 coins.
  EXPECT_EQ(before.garage.time, static_cast<float>(Engine::Random::Range(1, 5)) * 0.5f);
  EXPECT_EQ(before.garage.count, Engine::Random::Range(2, 10) * 5);

  // Emptied so that the collected line can come from the second run alone.
  tw.log().Clear();
  // Ends about 0.2 s after the click; a much longer run would let new coins gather and the counter
  // leave 0.
  Seen after = RunFor(12.2);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "Placement: Garage bubble collected"));
  EXPECT_EQ(after.garage.counter, 0);
  EXPECT_EQ(after.garage.totalMoney, 0);
  EXPECT_EQ(after.garageAmount, "0");
  // Collecting empties the bubble but leaves the Garage on its plot.
  EXPECT_EQ(after.plots, before.plots);
}

}  // namespace
