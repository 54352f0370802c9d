// Writing scenes back (scene_writer.h) and opening them for editing (scene_edit.h).
#include "platform/engine/scene_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/errors.h"
#include "platform/engine/event_field.h"
#include "platform/engine/file_commit.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_edit.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

enum class Mood { Calm, Busy };

// Has fields of many kinds: plain values, an enum, references to an object, a transform and
// components, lists, an asset and an event. The awakes counter is not registered as a field, so it
// never reaches a scene file; it lets a test see whether Awake ran.
class Everything final : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0.0f;
  double wide = 0.0;
  std::string label;
  Vector3 offset;
  Quaternion turn{0.0f, 0.0f, 0.0f, 1.0f};
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  Mood mood = Mood::Calm;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  std::vector<Ref<Everything>> peers;
  std::vector<float> steps;
  std::shared_ptr<TextAsset> note;
  Event<> onDone;
  int awakes = 0;
  void Awake() override { ++awakes; }
  // Does nothing when called; it gives onDone a method to bind by name.
  void Ping() {}
};

// Gives each test a fresh world with Test.Everything registered, one text asset and two named
// layers.
class SceneWriterTest : public ::testing::Test {
 protected:
  SceneWriterTest() {
    // The order of these calls is the order in which the fields appear in written text, so moving
    // one changes the output.
    tw.registry()
        .Register<Everything>("Test.Everything")
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("ratio", &Everything::ratio)
        .Field("wide", &Everything::wide)
        .Field("label", &Everything::label)
        .Field("offset", &Everything::offset)
        .Field("turn", &Everything::turn)
        .Field("tint", &Everything::tint)
        .EnumField("mood", &Everything::mood, {{"Calm", Mood::Calm}, {"Busy", Mood::Busy}})
        .Field("target", &Everything::target)
        .Field("anchor", &Everything::anchor)
        .Field("peers", &Everything::peers)
        .Field("steps", &Everything::steps)
        .Field("note", &Everything::note)
        .Field("onDone", &Everything::onDone)
        .Method("Ping", &Everything::Ping);
    // The resource path "Notes/a" used in kRich leaves out both the Resources folder and the
    // ".txt" ending of this file.
    std::filesystem::create_directories(tw.dataFolder() / "Resources" / "Notes");
    std::ofstream(tw.dataFolder() / "Resources" / "Notes" / "a.txt") << "a";
    Resources::SetRoot(tw.dataFolder());
    // The position in the list is the layer number, so "UI" is layer 5 and layers 1 to 4 have no
    // name.
    LayerMask::SetLayerNames({"Default", "", "", "", "", "UI"});
  }

  // Binary mode keeps line breaks as given, which byte comparisons need on Windows. The temporary
  // stream closes at the end of its statement, so the text is on disk before the path is returned;
  // an earlier file of that name is replaced.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    auto file = tw.dataFolder() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  TestWorld tw;
};

// Root sets nearly everything to a value other than the default, while Other and Leaf stay bare.
// The target and the peers point to a root that comes later in the file, so they can be resolved
// only once that root exists. The references in target, anchor and peers name no component, which
// the writer adds.
constexpr const char* kRich = R"({"objects": [
  {"name": "Root", "layer": "UI", "tag": "Player", "active": false,
   "transform": {"position": [1, 2.5, -3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Test.Everything", "enabled": false, "fields": {
     "flag": true, "count": 7, "ratio": 0.1, "wide": 0.1, "label": "路口", "offset": [0.3, 0, 1e-7],
     "tint": [1, 0.5, 0.25], "mood": "Busy", "steps": [1, 1.5, 2],
     "target": {"ref": "Other/Leaf"}, "anchor": {"ref": "Root"},
     "peers": [{"ref": "Other"}, null], "note": {"asset": "Notes/a"},
     "onDone": [{"ref": "Other", "component": "Test.Everything", "method": "Ping"}]}}],
   "children": [{"name": "Child"}]},
  {"name": "Other", "components": [{"type": "Test.Everything"}], "children": [{"name": "Leaf"}]}
]})";

// The hand-written source is not compared, since its layout is not canonical; the two written
// texts must match. Equal bytes alone would miss a field dropped in both passes, so the values are
// also checked on the second scene.
TEST_F(SceneWriterTest, WrittenSceneLoadsBackAndWritesTheSameBytes) {
  EditedScene first(Write("Rich.json", kRich));
  ASSERT_TRUE(first.clean()) << first.problems().front();
  std::string once = CanonicalJsonText(SceneJson(first.roots()));
  auto copy = Write("Copy.json", once);
  EditedScene second(copy);
  ASSERT_TRUE(second.clean()) << second.problems().front();
  EXPECT_EQ(CanonicalJsonText(SceneJson(second.roots())), once);

  auto* e = second.Find("Root")->GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->enabled());
  EXPECT_EQ(e->label, "路口");
  EXPECT_EQ(e->mood, Mood::Busy);
  // 0.1f and 0.1 are different values but both are written as 0.1. Each must read back in the
  // precision of its own field.
  EXPECT_EQ(e->ratio, 0.1f);
  EXPECT_EQ(e->wide, 0.1);
  EXPECT_EQ(e->target.Get(), second.Find("Other/Leaf"));
  EXPECT_EQ(e->anchor.Get(), second.Find("Root")->transform());
  ASSERT_EQ(e->peers.size(), 2u);
  EXPECT_EQ(e->peers[0].Get(), second.Find("Other")->GetComponent<Everything>());
  // The null entry must survive as an empty reference and not shorten the list.
  EXPECT_EQ(e->peers[1].Get(), nullptr);
  ASSERT_NE(e->note, nullptr);
  EXPECT_EQ(e->note->path(), "Notes/a");
  ASSERT_EQ(e->onDone.boundCalls().size(), 1u);
  EXPECT_EQ(e->onDone.boundCalls()[0].method, "Ping");
  GameObject* root = second.Find("Root");
  EXPECT_FALSE(root->activeSelf());
  // The file says "UI"; position 5 in the fixture's layer names gives the number.
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->transform()->localScale().x, 2.0f);
}

TEST_F(SceneWriterTest, CanonicalFormKeepsDefaultsOutAndNamesEverything) {
  EditedScene scene(Write("Rich.json", kRich));
  std::string text = CanonicalJsonText(SceneJson(scene.roots()));
  // Object keys in their order, defaults left out.
  EXPECT_NE(text.find("\"name\": \"Root\",\n      \"active\": false,\n      \"layer\": \"UI\",\n      "
                      "\"tag\": \"Player\""),
            std::string::npos)
      << text;
  // Leaf has only a name, so its closing brace must follow directly, without keys for a transform,
  // components or children.
  EXPECT_NE(text.find("{\n          \"name\": \"Leaf\"\n        }"), std::string::npos) << text;
  // Numbers: integral without a fraction, single-precision values in their shortest form.
  EXPECT_NE(text.find("\"position\": [1, 2.5, -3]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"ratio\": 0.1,"), std::string::npos) << text;
  // The source has 1e-7; the written form has a two-digit exponent, as std::to_chars gives it.
  EXPECT_NE(text.find("\"offset\": [0.3, 0, 1e-07]"), std::string::npos) << text;
  // References always name their component; assets their resource path.
  EXPECT_NE(text.find("\"ref\": \"Other/Leaf\",\n              \"component\": \"Engine.GameObject\""),
            std::string::npos)
      << text;
  // The source names only "Root" for the anchor; the written reference must say that the transform
  // is meant.
  EXPECT_NE(text.find("\"component\": \"Engine.Transform\""), std::string::npos);
  EXPECT_NE(text.find("\"asset\": \"Notes/a\""), std::string::npos);
  EXPECT_NE(text.find("\"method\": \"Ping\""), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(SceneWriterTest, NumberForms) {
  struct Case {
    nlohmann::ordered_json value;
    const char* text;
  };
  // As a double, 0.1f is about 0.100000001490116, yet it is written as 0.1 because it is exactly a
  // float value. The plain 0.1 is no float value and takes the double-precision branch to the same
  // text. 1e20 is integral but over the limit for plain digits.
  const Case cases[] = {
      {6.0, "6"},
      {-0.0, "0"},
      {static_cast<double>(0.1f), "0.1"},
      {static_cast<double>(-2.75f), "-2.75"},
      {0.1, "0.1"},
      {1e20, "1e+20"},
      {static_cast<int64_t>(-42), "-42"},
      {nlohmann::ordered_json::array({1, 2.5, 3}), "[1, 2.5, 3]"},
      {nlohmann::ordered_json::array(), "[]"},
      {nlohmann::ordered_json::object(), "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicalJsonText(c.value), std::string(c.text) + "\n") << c.text;
  EXPECT_THROW(CanonicalJsonText(std::nan("")), FormatError);
  // The infinity follows a good number, which shows that items inside an array are checked too.
  EXPECT_THROW(CanonicalJsonText(nlohmann::ordered_json::array({1.0, HUGE_VAL})), FormatError);
}

// Changes one reference at a time on the same component and writes again, so each result depends
// on that reference alone.
TEST_F(SceneWriterTest, ReferencesThatWouldNotLoadBackRefuseToWrite) {
  GameObject* root = GameObject::Create("Root");
  GameObject* first = GameObject::Create("Twin");
  GameObject* second = GameObject::Create("Twin");
  first->transform()->SetParent(root->transform(), false);
  second->transform()->SetParent(root->transform(), false);
  GameObject* outside = GameObject::Create("Outside");
  auto* e = root->AddComponent<Everything>();

  e->target = Ref<GameObject>(first);
  EXPECT_NO_THROW(SceneJson({root}));
  e->target = Ref<GameObject>(second);  // its path reaches the first twin
  EXPECT_THROW(SceneJson({root}), FormatError);
  e->target = Ref<GameObject>(outside);
  EXPECT_THROW(SceneJson({root}), FormatError);
  // The reference has not changed; listing Outside as a root is what makes it writable.
  EXPECT_NO_THROW(SceneJson({root, outside}));
  // Cleared so that the reference to Outside cannot cause the exception expected below.
  e->target = Ref<GameObject>();
  auto* other = root->AddComponent<Everything>();
  e->peers = {Ref<Everything>(other)};  // not the first of its type on Root
  EXPECT_THROW(SceneJson({root}), FormatError);
  // A component may refer to itself: e was added before the other one, so its type name finds it.
  // The second component is still written; only a reference to it is refused.
  e->peers = {Ref<Everything>(e)};
  EXPECT_NO_THROW(SceneJson({root}));
}

// The NaN raises while the text is being built, before any writing starts. The old bytes must
// therefore stand and no temporary file may be left; with a finite value the same call then
// replaces the file.
TEST_F(SceneWriterTest, AFailedWriteLeavesTheFileAsItWas) {
  GameObject* root = GameObject::Create("Root");
  auto* e = root->AddComponent<Everything>();
  e->ratio = std::nanf("");
  auto file = Write("Kept.json", "{\"objects\": []}\n");
  EXPECT_THROW(WriteSceneFile(file, {root}), FormatError);
  EXPECT_EQ(Engine::TestWorld::ReadAll(file), "{\"objects\": []}\n");
  EXPECT_FALSE(std::filesystem::exists(TemporaryFileFor(file)));
  e->ratio = 1.0f;
  WriteSceneFile(file, {root});
  EXPECT_NE(Engine::TestWorld::ReadAll(file).find("\"ratio\": 1"), std::string::npos);
}

// Loading for editing must not call Awake, on a root or on a child, and stepping the world
// afterwards must not do so either.
TEST_F(SceneWriterTest, EditingRunsNoCallbacks) {
  auto file = Write("Live.json", R"({"objects": [{"name": "A", "components": [{"type": "Test.Everything"}],
                                     "children": [{"name": "B", "components": [{"type": "Test.Everything"}]}]}]})");
  {
    EditedScene scene(file);
    ASSERT_TRUE(scene.clean());
    EXPECT_EQ(scene.Find("A")->GetComponent<Everything>()->awakes, 0);
    EXPECT_EQ(scene.Find("A/B")->GetComponent<Everything>()->awakes, 0);
    tw.Step(2);
    EXPECT_EQ(scene.Find("A")->GetComponent<Everything>()->awakes, 0);
  }
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

// Each scene in the table still loads without an exception, but clean() is false and a problem
// names the offending text. Exceptions are for files that give no scene: FormatError for broken
// JSON or a missing "objects" key, IOError for a file that is not there.
TEST_F(SceneWriterTest, WhatWritingWouldLoseMakesTheLoadUnclean) {
  struct Case {
    const char* name;
    const char* scene;
    const char* problem;
  };
  const Case cases[] = {
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Test.Nothing"}]}]})",
       "Test.Nothing"},
      {"unknown field",
       R"({"objects": [{"name": "A", "components": [{"type": "Test.Everything", "fields": {"nope": 1}}]}]})",
       "nope"},
      {"bad value",
       R"({"objects": [{"name": "A", "components": [{"type": "Test.Everything", "fields": {"count": "x"}}]}]})",
       "count"},
      {"missing reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Test.Everything", "fields": {"target": {"ref": "Z"}}}]}]})",
       "Z"},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 3}]})", "colour"},
      {"unknown scene key", R"({"objects": [], "version": 2})", "version"},
      {"unknown layer", R"({"objects": [{"name": "A", "layer": "Water"}]})", "Water"},
  };
  for (const auto& c : cases) {
    EditedScene scene(Write("Bad.json", c.scene));
    ASSERT_FALSE(scene.clean()) << c.name;
    bool named = false;
    // One defect may be reported in several problems, so it is enough that one of them holds the
    // text.
    for (const auto& p : scene.problems()) named = named || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(named) << c.name << ": " << scene.problems().front();
  }
  EXPECT_THROW(EditedScene(Write("Broken.json", "{\"objects\": [")), FormatError);
  EXPECT_THROW(EditedScene(Write("NoObjects.json", "{}")), FormatError);
  EXPECT_THROW(EditedScene(tw.dataFolder() / "Missing.json"), IOError);
}

}  // namespace
}  // namespace Engine
