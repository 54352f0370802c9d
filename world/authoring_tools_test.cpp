// The edit-time authoring tools: PathHelper, UnlockAddTool, UpgradeTemplateLevel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_writer.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/waypoints/bezier_path.h"
#include "platform/waypoints/register_waypoints.h"
#include "world/path_helper.h"
#include "world/register_world_authoring.h"
#include "world/unlock_add_tool.h"
#include "world/upgrade_template_level.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Names come in sibling order, so comparing the list checks the order of the children as well as
// which ones exist.
std::vector<std::string> ChildNames(const Transform* t) {
  std::vector<std::string> out;
  for (const Transform* c : t->children()) out.push_back(c->gameObject()->name());
  return out;
}

// Each test gets its own world with the waypoint and authoring types registered, which lets a
// scene record name its components by type.
class AuthoringToolsTest : public ::testing::Test {
 protected:
  AuthoringToolsTest() {
    Engine::RegisterPlatformWaypoints(tw.registry());
    RegisterWorldAuthoring(tw.registry());
  }

  // Sets the position in world space after parenting. The two handles keep a zero local offset, so
  // any other handle position seen later was set by the tool; handles = false builds a point that
  // Create has to refuse.
  Transform* Point(Transform* parent, const std::string& name, const Vector3& at, bool handles = true) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetPosition(at);
    if (handles) {
      for (const char* h : {"Left", "Right"})
        GameObject::Create(h)->transform()->SetParent(g->transform(), false);
    }
    return g->transform();
  }

  // A path tool with the points as children (the first is the start point).
  PathHelper* Tool(const std::vector<std::pair<std::string, Vector3>>& points,
                   const std::string& name = "Path") {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<Engine::BezierPath>();
    auto* tool = g->AddComponent<PathHelper>();
    // Children are added in list order, and that order is the path order the tool reads.
    for (const auto& [pointName, at] : points) Point(g->transform(), pointName, at);
    return tool;
  }

  // The entry's end stays unset, so Create has to choose the end point itself unless a test
  // assigns one.
  static PathHelper::Data Entry(PathHelper::Type type, float spacing = 6.0f, float smoothness = 3.0f) {
    PathHelper::Data d;
    d.拐弯类型 = type;
    d.拐点间距 = spacing;
    d.拐点平滑度 = smoothness;
    return d;
  }

  // Turns the object's whole scene record into canonical text, so two states can be compared with
  // one string comparison.
  std::string SceneText(GameObject* root) { return Engine::CanonicalJsonText(Engine::SceneJson({root})); }

  Engine::TestWorld tw;
};

TEST_F(AuthoringToolsTest, RightAngleTurnsLayOutTheirTwoPoints) {
  struct Case {
    PathHelper::Type type;
    Vector3 a, aRight, b, bLeft;
  };
  // With spacing 6 the horizontal turn has its corner at (20, 0, 0): A stands 6 before it at x =
  // 14 and B 6 past it at z = 6. The vertical turn goes along z first, so its corner is (0, 0,
  // 10), with A at z = 4 and B at x = 6. A's Right and B's Left each reach 3 units towards the
  // corner.
  const Case cases[] = {
      {PathHelper::Type::水平, {14, 0, 0}, {3, 0, 0}, {20, 0, 6}, {0, 0, -3}},
      {PathHelper::Type::垂直, {0, 0, 4}, {0, 0, 3}, {6, 0, 10}, {-3, 0, 0}},
  };
  for (const auto& c : cases) {
    std::string what = "type " + std::to_string(static_cast<int>(c.type));
    PathHelper* tool = Tool({{"Start", {0, 0, 0}}, {"End", {20, 0, 10}}});
    tool->拐点数据 = {Entry(c.type)};
    ASSERT_TRUE(tool->Create()) << what;
    Transform* t = tool->transform();
    EXPECT_EQ(ChildNames(t),
              (std::vector<std::string>{"Waypoint 0", "Waypoint 1", "Waypoint 2", "Waypoint 3"}));
    ExpectNear(t->GetChild(1)->position(), c.a, what + " A");
    ExpectNear(t->GetChild(1)->Find("Right")->localPosition(), c.aRight, what + " A's Right");
    ExpectNear(t->GetChild(1)->Find("Left")->localPosition(), Vector3::zero, what + " A's Left");
    ExpectNear(t->GetChild(2)->position(), c.b, what + " B");
    ExpectNear(t->GetChild(2)->Find("Left")->localPosition(), c.bLeft, what + " B's Left");
    ExpectNear(t->GetChild(3)->position(), {20, 0, 10}, what + " end");
    auto* path = tool->gameObject()->GetComponent<Engine::BezierPath>();
    EXPECT_TRUE(path->useSegmentDensities);
    // There is one density per waypoint, for the segment that starts there. The entry's
    // smoothness, 3, lands on index 1, the stretch from A to B; the others get 5.
    EXPECT_EQ(path->segmentDensities, (std::vector<float>{5, 3, 5, 5})) << what;
    ASSERT_EQ(path->waypoints.size(), 4u);
    // The path must refer to the child transforms themselves, in sibling order, not to points that
    // merely share their positions.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(path->waypoints[j].Get(), t->GetChild(j));
    EXPECT_EQ(tool->拐点数据[0].end.Get(), t->GetChild(3));
    // Both rows share one world, so the tool is removed at once rather than at the end of a frame.
    Engine::DestroyImmediate(tool->gameObject());
  }
}

TEST_F(AuthoringToolsTest, StraightEntriesAddNoPointsAndGiveTheirSmoothness) {
  PathHelper* tool = Tool({{"S", {0, 0, 0}}, {"A", {0, 0, 5}}, {"B", {5, 0, 5}}, {"C", {5, 0, 9}}});
  // Three entries serve four points because the start point has none. Each smoothness goes to the
  // segment that leads to its entry's end, and the last waypoint, with no segment after it, gets
  // 5.
  tool->拐点数据 = {Entry(PathHelper::Type::直线, 6, 2), Entry(PathHelper::Type::直线, 6, 4),
                    Entry(PathHelper::Type::直线, 6, 7)};
  ASSERT_TRUE(tool->Create());
  EXPECT_EQ(tool->transform()->childCount(), 4);
  auto* path = tool->gameObject()->GetComponent<Engine::BezierPath>();
  EXPECT_EQ(path->segmentDensities, (std::vector<float>{2, 4, 7, 5}));
  ExpectNear(tool->transform()->GetChild(2)->position(), {5, 0, 5}, "B stays");
}

TEST_F(AuthoringToolsTest, AnEmptyListGetsOneDefaultEntry) {
  PathHelper* tool = Tool({{"S", {0, 0, 0}}, {"E", {10, 0, 10}}});
  ASSERT_TRUE(tool->Create());
  ASSERT_EQ(tool->拐点数据.size(), 1u);
  EXPECT_EQ(tool->拐点数据[0].拐弯类型, PathHelper::Type::垂直);
  // The default entry is a vertical turn, so its two turn points join the two given ones.
  EXPECT_EQ(tool->transform()->childCount(), 4);
}

TEST_F(AuthoringToolsTest, ACurvePointTakesHandlesAlongItsNeighbours) {
  PathHelper* tool = Tool({{"S", {0, 0, 0}}, {"Mid", {10, 0, 3}}, {"E", {20, 0, 0}}});
  // A curve adds no point of its own. Mid's neighbours lie along x, so its handles move along x
  // only: 4 to each side of x = 10 gives 6 and 14, while z stays at Mid's own 3.
  tool->拐点数据 = {Entry(PathHelper::Type::曲线, 4, 8), Entry(PathHelper::Type::直线, 6, 2)};
  ASSERT_TRUE(tool->Create());
  Transform* mid = tool->transform()->GetChild(1);
  ExpectNear(mid->Find("Left")->position(), {6, 0, 3}, "Left");
  ExpectNear(mid->Find("Right")->position(), {14, 0, 3}, "Right");
  EXPECT_EQ(tool->gameObject()->GetComponent<Engine::BezierPath>()->segmentDensities,
            (std::vector<float>{8, 2, 5}));
}

TEST_F(AuthoringToolsTest, AnEndCopiedFromAnotherToolIsReboundByName) {
  PathHelper* other = Tool({{"S", {0, 0, 0}}, {"Corner", {50, 0, 50}}}, "Other");
  PathHelper* tool = Tool({{"S", {0, 0, 0}}, {"Corner", {10, 0, 10}}, {"Last", {20, 0, 20}}});
  tool->拐点数据 = {Entry(PathHelper::Type::直线), Entry(PathHelper::Type::直线)};
  // Imitates an entry copied from another tool, whose end still refers to the other tool's child.
  // Both corners share a name but not a position, so the check for (10, 0, 10) tells the right one
  // from the wrong one.
  tool->拐点数据[0].end = Engine::Ref<Transform>(other->transform()->GetChild(1));
  ASSERT_TRUE(tool->Create());
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Warning, PathHelper::kCopiedEndWarning));
  EXPECT_EQ(tool->拐点数据[0].end.Get(), tool->transform()->GetChild(1));
  ExpectNear(tool->拐点数据[0].end.Get()->position(), {10, 0, 10}, "own corner");
  // The other tool must keep both its children: rebinding may touch nothing outside the tool's own
  // object.
  EXPECT_EQ(other->transform()->childCount(), 2);
}

// Create has to find every reason for refusal before it changes anything. Each row builds a tool
// with one defect; the test then compares children, entries and ends with their state before the
// call and looks for a telling piece of text in the error log.
TEST_F(AuthoringToolsTest, RefusedCreateChangesNothing) {
  struct Case {
    const char* name;
    // A function rather than a finished tool, so the objects of a row come into being only when
    // its turn comes, after the log was cleared.
    std::function<PathHelper*()> make;
    const char* logged;
    // A turn point of an earlier run stands after the start point.
    bool stray = true;
  };
  // Three points with two straight entries make a valid tool that the rows then spoil in one
  // place. Passing a curve as the last type spoils it by itself.
  auto two = [this](PathHelper::Type last) {
    PathHelper* t = Tool({{"S", {0, 0, 0}}, {"A", {5, 0, 5}}, {"B", {9, 0, 9}}});
    t->拐点数据 = {Entry(PathHelper::Type::直线), Entry(last)};
    return t;
  };
  const Case cases[] = {
      {"no start point",
       [this] {
         // A stray child would become the first child and so the start point this row must lack,
         // hence stray is false.
         auto* t = GameObject::Create("Path");
         t->AddComponent<Engine::BezierPath>();
         return t->AddComponent<PathHelper>();
       },
       "start point", false},
      {"no BezierPath",
       [this] {
         auto* g = GameObject::Create("Path");
         auto* t = g->AddComponent<PathHelper>();
         Point(g->transform(), "S", {0, 0, 0});
         Point(g->transform(), "E", {1, 0, 1});
         return t;
       },
       "Engine.BezierPath"},
      {"a curve last", [two] { return two(PathHelper::Type::曲线); }, "curve"},
      {"more entries than end points",
       [this] {
         PathHelper* t = Tool({{"S", {0, 0, 0}}, {"A", {5, 0, 5}}});
         // One end point cannot serve two entries. Unset ends are filled from the last child
         // backwards, so entry 0 is the one left without a point and named in the log. A stray
         // child would supply the missing point, hence stray is false.
         t->拐点数据 = {Entry(PathHelper::Type::直线), Entry(PathHelper::Type::直线)};
         return t;
       },
       "拐点数据[0]", false},
      {"two entries on one child",
       [two] {
         PathHelper* t = two(PathHelper::Type::直线);
         // Entry 0 takes B, the last child, which is also the child that entry 1 gets by default.
         // The clash is reported for entry 1.
         t->拐点数据[0].end = Engine::Ref<Transform>(t->transform()->GetChild(2));
         return t;
       },
       "拐点数据[1]"},
      {"an end at the start point",
       [two] {
         PathHelper* t = two(PathHelper::Type::直线);
         t->拐点数据[0].end = Engine::Ref<Transform>(t->transform()->GetChild(0));
         return t;
       },
       "start point"},
      {"a copied end without a namesake",
       [this, two] {
         GameObject* stray = GameObject::Create("Elsewhere");
         PathHelper* t = two(PathHelper::Type::直线);
         // The end lies outside the tool and no child is called Elsewhere, so rebinding by name
         // has nothing to find.
         t->拐点数据[1].end = Engine::Ref<Transform>(stray->transform());
         return t;
       },
       "Elsewhere"},
      {"a point without handles",
       [this] {
         PathHelper* t = Tool({{"S", {0, 0, 0}}});
         // The list of entries is empty here, so this row also shows that a refused Create does
         // not leave the default entry behind.
         Point(t->transform(), "Bare", {4, 0, 4}, false);
         return t;
       },
       "Bare"},
  };
  for (const auto& c : cases) {
    tw.log().Clear();
    PathHelper* tool = c.make();
    // Index 1 is where a successful Create would clear leftovers away, so a stray child still
    // there proves that clearing did not begin.
    if (c.stray) Point(tool->transform(), "Stray", {1, 0, 1})->SetSiblingIndex(1);
    std::vector<std::string> before = ChildNames(tool->transform());
    // Ends are compared as pointers, so an end that was filled in or rebound before the refusal
    // shows up.
    std::vector<Transform*> endsBefore;
    for (const auto& e : tool->拐点数据) endsBefore.push_back(e.end.Get());
    const size_t entries = tool->拐点数据.size();
    EXPECT_FALSE(tool->Create()) << c.name;
    EXPECT_EQ(tool->拐点数据.size(), entries) << c.name;
    EXPECT_EQ(ChildNames(tool->transform()), before) << c.name;
    for (size_t i = 0; i < endsBefore.size(); ++i)
      EXPECT_EQ(tool->拐点数据[i].end.Get(), endsBefore[i]) << c.name;
    EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, c.logged)) << c.name;
    Engine::DestroyImmediate(tool->gameObject());
  }
}

TEST_F(AuthoringToolsTest, CleanUpRemovesEveryChildItDoesNotKeepAndCreateRepeats) {
  PathHelper* tool = Tool({{"S", {0, 0, 0}},
                           {"Old1", {1, 0, 1}},
                           {"Old2", {2, 0, 2}},
                           {"Old3", {3, 0, 3}},
                           {"Mid", {10, 0, 0}},
                           {"E", {20, 0, 12}}});
  // Two entries with unset ends take the last two children, Mid and E. The three Old points belong
  // to no entry and go, and the vertical turn between Mid and E adds two: 6 - 3 + 2 = 5.
  tool->拐点数据 = {Entry(PathHelper::Type::直线), Entry(PathHelper::Type::垂直)};
  ASSERT_TRUE(tool->Create());
  EXPECT_EQ(tool->transform()->childCount(), 5);  // S, Mid, A, B, E
  const std::string once = SceneText(tool->gameObject());
  // The turn points of the previous run are now leftovers themselves. They must be replaced, not
  // added to, so that repeated runs give the same text.
  ASSERT_TRUE(tool->Create());
  EXPECT_EQ(SceneText(tool->gameObject()), once);
  ASSERT_TRUE(tool->Create());
  EXPECT_EQ(SceneText(tool->gameObject()), once);
}

TEST_F(AuthoringToolsTest, EntriesLoadFromRecordsWithTheirEndsAndFollowCopies) {
  // Covers the forms an entry can take in a record: a type given by name or by number, left-out
  // members, a value of the wrong kind and a null end. The end of entry 0 names a child that is
  // listed after the component referring to it.
  auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Path", "components": [
      {"type": "PathHelper", "fields": {"拐点数据": [
        {"拐弯类型": "水平", "拐点间距": 4, "end": {"ref": "Path/E"}},
        {"拐弯类型": 2, "拐点平滑度": "soft"},
        {"拐弯类型": "直线", "end": null}]}},
      {"type": "Engine.BezierPath"}],
     "children": [{"name": "S"}, {"name": "E"}]}]})");
  Engine::SceneManager::LoadSceneFromJson(scene, "Paths");
  GameObject* g = GameObject::Find("Path");
  ASSERT_NE(g, nullptr);
  auto* tool = g->GetComponent<PathHelper>();
  ASSERT_EQ(tool->拐点数据.size(), 3u);
  EXPECT_EQ(tool->拐点数据[0].拐弯类型, PathHelper::Type::水平);
  EXPECT_EQ(tool->拐点数据[0].拐点间距, 4.0f);
  EXPECT_EQ(tool->拐点数据[0].拐点平滑度, 3.0f);
  EXPECT_EQ(tool->拐点数据[0].end.Get(), g->transform()->Find("E"));
  EXPECT_EQ(tool->拐点数据[1].拐弯类型, PathHelper::Type::直线);
  EXPECT_EQ(tool->拐点数据[1].拐点平滑度, 3.0f);  // the malformed member keeps its default
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "拐点平滑度"));
  EXPECT_EQ(tool->拐点数据[2].end.Get(), nullptr);

  GameObject* copy = Engine::Instantiate(g);
  auto* copied = copy->GetComponent<PathHelper>();
  ASSERT_EQ(copied->拐点数据.size(), 3u);
  // The copy's end must lead to the copy's own E. Keeping the original's would tie the new path to
  // the old object.
  EXPECT_EQ(copied->拐点数据[0].end.Get(), copy->transform()->Find("E"));
  EXPECT_EQ(copied->拐点数据[0].拐点间距, 4.0f);
}

TEST_F(AuthoringToolsTest, UnlockAddToolClonesAndSpacesItsFirstChild) {
  GameObject* g = GameObject::Create("Add");
  auto* tool = g->AddComponent<UnlockAddTool>();
  GameObject* first = GameObject::Create("Lot");
  first->transform()->SetParent(g->transform(), false);
  first->transform()->SetLocalPosition({1, 0, 5});

  tool->Set个数(3);
  // The count includes the original child, so 3 means two clones, named by their place from 2
  // upwards.
  EXPECT_EQ(ChildNames(g->transform()), (std::vector<std::string>{"Lot", "2", "3"}));
  for (int i = 0; i < 3; ++i)
    ExpectNear(g->transform()->GetChild(i)->localPosition(), {1, 0, 5}, "clones start at Lot");
  // Each clone moves back along z by its index times the spacing: from z = 5 the second stands at
  // 5 - 2 = 3 and the third at 5 - 4 = 1.
  tool->Set间距(2);
  ExpectNear(g->transform()->GetChild(1)->localPosition(), {1, 0, 3}, "2");
  ExpectNear(g->transform()->GetChild(2)->localPosition(), {1, 0, 1}, "3");

  // A fraction rounds up to a whole child: 2.5 still gives three.
  tool->Set个数(2.5f);
  EXPECT_EQ(ChildNames(g->transform()), (std::vector<std::string>{"Lot", "2", "3"}));
  tool->Set个数(1);
  EXPECT_EQ(ChildNames(g->transform()), (std::vector<std::string>{"Lot"}));
  EXPECT_EQ(tool->个数(), 1.0f);
  EXPECT_EQ(tool->间距(), 2.0f);

  // Through the property table, as the author command sets it.
  const auto* property = tool->type().FindProperty("个数");
  ASSERT_NE(property, nullptr);
  // Setting through the table must run the same setter as a direct call, so the clones appear at
  // once.
  property->set(*tool, 4);
  EXPECT_EQ(g->transform()->childCount(), 4);
}

TEST_F(AuthoringToolsTest, UnlockAddToolWithoutAFirstChildDoesNothing) {
  GameObject* g = GameObject::Create("Add");
  auto* tool = g->AddComponent<UnlockAddTool>();
  // With no child to clone the setters must not fail, yet the count is still stored and can be
  // read back.
  tool->Set个数(3);
  tool->Set间距(2);
  EXPECT_EQ(g->transform()->childCount(), 0);
  EXPECT_EQ(tool->个数(), 3.0f);
}

TEST_F(AuthoringToolsTest, UpgradeTemplateLevelMakesMarkersAndLevels) {
  GameObject* g = GameObject::Create("Upgrade");
  auto* tool = g->AddComponent<UpgradeTemplateLevel>();
  GameObject::Create("Points")->transform()->SetParent(g->transform(), false);
  // Turning a marker on adds a named child and turning it off removes that child again, leaving
  // the other markers in place. The child names differ from the property names.
  tool->SetunlockPersonPoint(true);
  tool->SetchildUpgradeUnlockPoint(true);
  EXPECT_EQ(ChildNames(g->transform()), (std::vector<std::string>{"Points", "personPoint", "childUnlock"}));
  tool->SetunlockPersonPoint(false);
  EXPECT_EQ(ChildNames(g->transform()), (std::vector<std::string>{"Points", "childUnlock"}));
  EXPECT_FALSE(tool->unlockPersonPoint());

  struct Case {
    float level;
    std::vector<std::string> children;
  };
  // Children are numbered from 0 up to and including the level: 2.5 gives 0, 1 and 2, level 0
  // gives one child and a negative level none. The rows run on the same object, so the list first
  // grows and then shrinks.
  const Case cases[] = {
      {1.0f, {"Points", "0", "1"}},
      {2.5f, {"Points", "0", "1", "2"}},
      {0.0f, {"Points", "0"}},
      {-1.0f, {"Points"}},
  };
  for (const auto& c : cases) {
    // The first expected list no longer holds childUnlock from the steps above: setting a level
    // clears the marker too, while Points stays.
    tool->SetLevel(c.level);
    EXPECT_EQ(ChildNames(g->transform()), c.children) << c.level;
  }
  for (const char* name : {"upgradeEffectPoint", "unlockEffectPoint", "areaUnlockPoint"}) {
    ASSERT_NE(tool->type().FindProperty(name), nullptr) << name;
  }
  tool->type().FindProperty("areaUnlockPoint")->set(*tool, true);
  EXPECT_EQ(ChildNames(g->transform()).back(), "areaunlock");
}

TEST_F(AuthoringToolsTest, LoadingSetsTheFieldsAndRunsNoSetter) {
  auto scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Add", "components": [{"type": "UnlockAddTool", "fields": {"_间距": 3, "_个数": 4}}],
       "children": [{"name": "Lot"}]},
      {"name": "Upgrade", "components": [{"type": "UpgradeTemplateLevel", "fields": {"_Level": 2, "_unlockPersonPoint": false}}]}]})");
  Engine::SceneManager::LoadSceneFromJson(scene, "Tools");
  // The step gives the components a chance to act on their loaded values; the child counts below
  // show that they do not.
  tw.Step();
  GameObject* add = GameObject::Find("Add");
  EXPECT_EQ(add->GetComponent<UnlockAddTool>()->个数(), 4.0f);
  // The stored count is 4 but Lot stays alone, because loading writes the field and makes no
  // clones.
  EXPECT_EQ(add->transform()->childCount(), 1);
  GameObject* upgrade = GameObject::Find("Upgrade");
  EXPECT_EQ(upgrade->GetComponent<UpgradeTemplateLevel>()->Level(), 2.0f);
  EXPECT_FALSE(upgrade->GetComponent<UpgradeTemplateLevel>()->unlockPersonPoint());
  EXPECT_EQ(upgrade->transform()->childCount(), 0);
  // The properties are no scene fields: a scene naming one is told so.
  EXPECT_EQ(add->GetComponent<UnlockAddTool>()->type().FindField("个数"), nullptr);
}

}  // namespace
