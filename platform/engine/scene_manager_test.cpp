/*
 * Exercises scene loading end to end, from JSON text or files to live objects, handlers and log
 * lines. GoogleTest builds a new SceneTest for each test, whose TestWorld gives it a registry, a
 * log and a data folder. The constructor registers Spot, the component that the scene data fills
 * in, and Write puts scene and resource files on disk. Loads made outside a frame finish before
 * the call returns, so checks can follow directly; a load asked for inside a frame needs tw.Step()
 * to finish.
 */
#include "platform/engine/scene_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

class Spot : public Component {
 public:
  // Records whether the reference was already resolved when Awake ran; a check made after the load
  // couldn't tell.
  void Awake() override { awakeSawTarget = target.Get() != nullptr; }
  int level = 0;
  Color tint;
  Ref<GameObject> target;
  Ref<Spot> next;
  std::vector<Ref<Transform>> points;
  bool awakeSawTarget = false;
};

class SceneTest : public ::testing::Test {
 protected:
  // The strings are the names that the JSON uses. awakeSawTarget is left out, so scene data can't
  // set it.
  SceneTest() {
    tw.registry()
        .Register<Spot>("Test.Spot")
        .Field("level", &Spot::level)
        .Field("tint", &Spot::tint)
        .Field("target", &Spot::target)
        .Field("next", &Spot::next)
        .Field("points", &Spot::points);
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    auto path = tw.dataFolder() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
  }
  TestWorld tw;
};

// Road points at objects that are hard to reach: Deep lies below the inactive Hidden, and Other
// comes later in the list, so its Spot doesn't exist yet if objects are built in order. The null
// in points tests an empty reference.
const char* kScene = R"({
  "objects": [
    {"name": "Road", "layer": "UI", "tag": "Finish",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Test.Spot", "fields": {
        "level": 4, "tint": [1, 0, 0],
        "target": {"ref": "Road/Hidden/Deep"},
        "next": {"ref": "Other", "component": "Test.Spot"},
        "points": [{"ref": "Road/Hidden"}, null]}}],
     "children": [{"name": "Hidden", "active": false, "children": [{"name": "Deep"}]}]},
    {"name": "Other", "components": [{"type": "Test.Spot", "enabled": false}]}
  ]})";

TEST_F(SceneTest, LoadBuildsObjectsAndResolvesReferencesBeforeAwake) {
  int loaded = 0;
  SceneManager::AddSceneLoaded([&](Scene scene, LoadSceneMode mode) {
    ++loaded;
    EXPECT_EQ(scene.name(), "Main");
    EXPECT_EQ(mode, LoadSceneMode::Single);
  });
  SceneManager::LoadSceneFromJson(nlohmann::json::parse(kScene), "Main");
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  GameObject* road = GameObject::Find("Road");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->layer(), 5);
  EXPECT_EQ(road->tag(), "Finish");
  EXPECT_TRUE(road->transform()->position() == Vector3(1, 2, 3));
  EXPECT_TRUE(road->transform()->eulerAngles() == Vector3(0, 90, 0));
  auto* spot = road->GetComponent<Spot>();
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->level, 4);
  EXPECT_TRUE(spot->tint == Color(1, 0, 0, 1));
  ASSERT_TRUE(spot->target);
  EXPECT_EQ(spot->target->name(), "Deep");
  EXPECT_TRUE(spot->awakeSawTarget);
  ASSERT_TRUE(spot->next);
  EXPECT_FALSE(spot->next->enabled());
  ASSERT_EQ(spot->points.size(), 2u);
  EXPECT_EQ(spot->points[0]->name(), "Hidden");
  // The null keeps its place as an unset entry, which is why the size above is 2.
  EXPECT_FALSE(spot->points[1].IsSet());
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);
}

// Faults in one component or field are logged and the rest of the object is still built, but a
// name that isn't a string makes the whole load throw. LoadNow builds before it unloads, so the
// Bad scene and A are still there afterwards.
TEST_F(SceneTest, BadFieldsAndTypesAreLoggedNotFatal) {
  SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": [
      {"name": "A", "components": [
        {"type": "Test.Unknown"},
        {"type": "Test.Spot", "fields": {"level": "high", "nothing": 1, "target": {"ref": "A/None"}}}]}]})"),
                                  "Bad");
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Test.Unknown"));
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "level"));
  EXPECT_TRUE(tw.log().Contains(LogType::Warning, "nothing"));
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "A/None"));
  EXPECT_NE(GameObject::Find("A")->GetComponent<Spot>(), nullptr);
  EXPECT_THROW(
      SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": [{"name": 3}]})"), "Worse"),
      FormatError);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Bad") << "a failed load changes nothing";
  EXPECT_NE(GameObject::Find("A"), nullptr);
}

// Objects nested `levels` deep, each {"name": "n", "children": [...]}, built without recursion.
nlohmann::json NestedObjects(int levels) {
  nlohmann::json object = {{"name", "n"}};
  // Wraps from the inside out, moving the finished part into each new parent. For levels = 3 it
  // wraps twice, giving two parents around one object without children.
  for (int i = 1; i < levels; ++i) {
    nlohmann::json parent = {{"name", "n"}, {"children", nlohmann::json::array()}};
    parent["children"].push_back(std::move(object));
    object = std::move(parent);
  }
  return object;
}

TEST_F(SceneTest, ScenesAndTemplatesNestedTooDeepAreLoggedAndSkipped) {
  SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": [{"name": "Keep"}]})"), "First");
  std::string deep;
  // Each round opens one object and one array. With the outer object and array and the innermost
  // {} the file is 2 * 18,100 + 3 = 36,203 deep, far over the limit of 512.
  for (int i = 0; i < 18'100; ++i) deep += R"({"name": "n", "children": [)";
  deep += "{}";
  for (int i = 0; i < 18'100; ++i) deep += "]}";
  auto path = Write("Scenes/Deep.json", R"({"objects": [)" + deep + "]}");
  SceneManager::SetSceneList({path});
  SceneManager::LoadScene("Deep");
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Deep.json is nested deeper than 512 arrays and objects"));
  EXPECT_NE(GameObject::Find("Keep"), nullptr) << "the loaded scene stays";

  nlohmann::json scene = {{"objects", nlohmann::json::array()}};
  // JSON built in code doesn't go through ParseJson, so this reaches the separate depth check in
  // LoadNow: 2 + 1,999 = 2,001 levels.
  scene["objects"].push_back(NestedObjects(1'000));
  SceneManager::LoadSceneFromJson(std::move(scene), "Built");
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Scene 'Built' couldn't be loaded: it is nested deeper"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");

  // A template made in code is built down to the limit; the deeper children are skipped.
  ObjectTemplate tree("Prefab/Tree", NestedObjects(1'000));
  GameObject* copy = Instantiate(tree);
  // Object number n sits at depth 2n - 1, since each step down adds an array and an object. Number
  // 256 is at 511 and fits; number 257 would be at 513.
  int levels = 1;
  for (Transform* t = copy->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
  EXPECT_EQ(levels, 256);
  EXPECT_TRUE(tw.log().Contains(LogType::Error,
                                "its children are nested deeper than 512 arrays and objects; skipped"));
}

TEST_F(SceneTest, ErrorTextsShowTheStartOfALargeValue) {
  nlohmann::json value = 1;
  for (int i = 0; i < 100'000; ++i) {
    nlohmann::json array = nlohmann::json::array();
    array.push_back(std::move(value));
    value = std::move(array);
  }
  auto sceneWith = [](nlohmann::json tint) {
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [{"name": "A", "components": [
        {"type": "Test.Spot", "fields": {"tint": null}}]}]})");
    scene["objects"][0]["components"][0]["fields"]["tint"] = std::move(tint);
    return scene;
  };
  // Deeper than a scene may be: refused before anything prints or copies the value.
  SceneManager::LoadSceneFromJson(sceneWith(std::move(value)), "Deep");
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "nested deeper"));

  // Flat, so it passes the depth check and fails only as a tint. Printed in full it would take
  // 200,001 characters: 100,000 sevens, 99,999 commas and two brackets.
  SceneManager::LoadSceneFromJson(sceneWith(std::vector<int>(100'000, 7)), "Wide");
  auto lines = tw.log().Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().text.find("[7,7,7"), std::string::npos) << lines.back().text;
  EXPECT_LT(lines.back().text.size(), 200u);
}

TEST_F(SceneTest, SurvivorsOutliveASceneLoadAndLoadsInAFrameWaitForItsEnd) {
  auto first = Write("Scenes/First.json", R"({"objects": [{"name": "Boot"}, {"name": "Level"}]})");
  auto second = Write("Scenes/Second.json", R"({"objects": [{"name": "Shop"}]})");
  Write("Scenes/Broken.json", "{ not json");
  // Broken is in the list so that its name is found and the failure comes from parsing; Nowhere,
  // left out, fails at the lookup.
  SceneManager::SetSceneList({first, second, tw.dataFolder() / "Scenes/Broken.json"});
  SceneManager::LoadScene("First");
  // These references test false once their object is destroyed, so they show which objects lived
  // through the load.
  Ref<GameObject> boot(GameObject::Find("Boot"));
  Ref<GameObject> level(GameObject::Find("Level"));
  DontDestroyOnLoad(boot.Get());
  EXPECT_EQ(boot->scene().name(), "DontDestroyOnLoad");

  bool inFrame = false;
  tw.world().AddFrameSystem(FramePhase::Early, [&] {
    if (!inFrame) {
      inFrame = true;
      SceneManager::LoadScene(1);
      EXPECT_TRUE(GameObject::Find("Level")) << "deferred to the end of the frame";
    }
  });
  tw.Step();
  EXPECT_TRUE(boot);
  EXPECT_FALSE(level);
  EXPECT_NE(GameObject::Find("Shop"), nullptr);
  EXPECT_EQ(GameObject::Find("Boot"), boot.Get());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);

  SceneManager::LoadScene("Broken");
  SceneManager::LoadScene("Nowhere");
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "not JSON"));
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Nowhere"));
  EXPECT_NE(GameObject::Find("Shop"), nullptr);
}

TEST_F(SceneTest, ResourcesLoadTextAndTemplatesSortedAndInsideTheFolder) {
  Write(
      "Resources/Prefab/Car.prefab",
      R"({"name": "Car", "components": [{"type": "Test.Spot", "fields": {"level": 2, "target": {"ref": "Car/Wheel"}}}],
            "children": [{"name": "Wheel"}]})");
  Write("Resources/Prefab/Bus.prefab", R"({"name": "Bus"})");
  Write("Resources/Data/b.json", R"({"k": 1})");
  Write("Resources/Data/a.txt", "hello");
  // The file really exists one folder above Resources, so the null for ../secret below comes from
  // a refusal and not from a missing file.
  Write("secret.txt", "outside");
  Resources::SetRoot(tw.dataFolder());

  auto text = Resources::Load<TextAsset>("Data/a");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
  EXPECT_EQ(Resources::Load<TextAsset>("Data/b")->Json()["k"], 1);
  EXPECT_EQ(Resources::Load("Data/missing"), nullptr);
  EXPECT_EQ(Resources::Load("../secret"), nullptr);

  // Car was written before Bus, so this order shows sorting by path and not by creation.
  auto all = Resources::LoadAll("Prefab");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->path(), "Prefab/Bus");
  EXPECT_EQ(all[1]->path(), "Prefab/Car");

  auto car = Resources::Load<ObjectTemplate>("Prefab/Car");
  ASSERT_NE(car, nullptr);
  GameObject* a = Instantiate(*car, Vector3(0, 0, 5), Quaternion::identity);
  GameObject* b = Instantiate(*car);
  EXPECT_EQ(a->name(), "Car(Clone)");
  EXPECT_TRUE(a->transform()->position() == Vector3(0, 0, 5));
  auto* spot = a->GetComponent<Spot>();
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->level, 2);
  EXPECT_EQ(spot->target.Get(), a->transform()->Find("Wheel")->gameObject());
  // A reference inside a template is resolved anew for each copy, so the two cars must not share
  // one Wheel.
  EXPECT_NE(b->GetComponent<Spot>()->target.Get(), spot->target.Get());
}

}  // namespace
}  // namespace Engine
