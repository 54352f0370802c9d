/*
 * Checks how behaviour trees written as JSON become assets, which faults are reported and under
 * which path, and what the trees built from an asset then hold. JSON goes in either as resource
 * files read by LoadAll, which logs a faulty asset and carries on, or directly through FromText
 * and Parse, which throw TreeAssetError. A TreeInstance built on the asset exposes the tasks and
 * variables whose bound values are compared. The fixture fills the shared task registry and sets
 * the resources root first, because parsing looks task names up there. The last test works on a
 * registry of its own.
 */
#include "platform/bt/tree_asset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bt/task_registry.h"
#include "platform/bt/tree_instance.h"
#include "platform/bt/tree_test_support.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

using bt_test::AllFields;
using bt_test::Mode;

class TreeAssetTest : public ::testing::Test {
 protected:
  // The registry is a shared instance, so it is emptied before the test tasks go in; leftovers
  // from another test could otherwise clash with these names. The root is set to the parent of
  // "Resources", so the file Resources/BTData/a.json is addressed as "BTData/a".
  TreeAssetTest() {
    TaskRegistry::Instance().Reset();
    bt_test::RegisterTestTasks(TaskRegistry::Instance());
    game_ = world_.dataFolder() / "game";
    std::filesystem::create_directories(game_ / "Resources" / "BTData");
    Resources::SetRoot(game_);
  }
  // Empties the shared registry again so the test tasks do not stay visible to tests that run
  // later in the same process.
  ~TreeAssetTest() override { TaskRegistry::Instance().Reset(); }

  // The relative path starts below Resources and includes the extension. Missing parent folders
  // are created first, since opening an ofstream does not create them. The stream is a temporary,
  // so it is flushed and closed at the end of its statement and the file is complete before a
  // loader reads it.
  void WriteResource(const std::string& relative, const std::string& text) {
    auto path = game_ / "Resources" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  // One AllFields task under a Sequence, with the given fields and variables.
  static std::string OneTask(const std::string& fields, const std::string& variables = "{}") {
    // Both arguments are spliced in as raw JSON text, so they have to be objects already, braces
    // included. The task is the first child of the root, so a fault in its fields is reported
    // under "root.children[0].fields".
    return R"({"name": "T", "variables": )" + variables +
           R"(, "root": {"task": "Sequence", "children": [{"task": "Test.AllFields", "fields": )" + fields +
           "}]}}";
  }

  // Nodes are stored depth first, so in a OneTask tree the Sequence is node 0 and its only child
  // is node 1. The cast is unchecked: call this only for trees whose node 1 is a Test.AllFields
  // task.
  static AllFields& FirstTask(TreeInstance& tree) { return *static_cast<AllFields*>(tree.task(1)); }

  TestWorld world_;
  std::filesystem::path game_;
};

// The files are written in the order c, a, b, so a sorted result cannot come from creation order.
TEST_F(TreeAssetTest, LoadAllReadsTheFolderInFileNameOrder) {
  const std::string tree = R"({"name": "%", "root": {"task": "Test.Probe"}})";
  for (std::string file : {"c", "a", "b"}) {
    std::string text = tree;
    // Swaps the single % for the name: file "c" gets the tree name "Tree_c", which differs from
    // its file name and so shows that a given name wins over the path.
    text.replace(text.find('%'), 1, "Tree_" + file);
    WriteResource("BTData/" + file + ".json", text);
  }
  // A valid tree outside the requested folder; the count of 3 below fails if LoadAll looks beyond
  // BTData.
  WriteResource("Other/x.json", R"({"name": "Elsewhere", "root": {"task": "Test.Probe"}})");
  auto assets = TreeAsset::LoadAll("BTData");
  ASSERT_EQ(assets.size(), 3u);
  EXPECT_EQ(assets[0]->name(), "Tree_a");
  EXPECT_EQ(assets[1]->name(), "Tree_b");
  EXPECT_EQ(assets[2]->name(), "Tree_c");
  EXPECT_EQ(assets[0]->path(), "BTData/a");
  EXPECT_EQ(world_.log().Count(LogType::Error), 0u);
}

TEST_F(TreeAssetTest, MissingNameTakesTheFileName) {
  WriteResource("BTData/Truck.json", R"({"root": {"task": "Test.Probe"}})");
  auto assets = TreeAsset::LoadAll("BTData");
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0]->name(), "Truck");
}

// One file collects faults from the top level, a variable and several nodes, to show that checking
// goes on after a fault instead of stopping at the first.
TEST_F(TreeAssetTest, EveryFaultOfAnAssetIsLoggedInDocumentOrder) {
  WriteResource("BTData/Faults.json", R"({"nam": "Typo", "variables": {"V": {"kind": "vector4"}},
      "root": {"task": "Sequence", "children": [
        {"task": "Test.AllFields", "fields": {"Speeed": 1, "Count": 1.5}},
        {"task": "Test.Nope", "fields": {"Anything": 1}},
        {"comment": 5},
        {"task": "Test.AllFields", "fields": {"Speed": {"var": "V"}}}]}})");
  WriteResource("BTData/Good.json", R"({"root": {"task": "Test.Probe"}})");
  auto assets = TreeAsset::LoadAll("BTData");
  ASSERT_EQ(assets.size(), 1u) << "the faulty asset is left out whole, the good one loads";
  const std::string prefix = "Tree asset skipped, file BTData/Faults, field ";
  // Count comes before Speeed although the text has them the other way round, because
  // nlohmann::json keeps object members sorted by key. The unknown task Test.Nope gives one fault
  // and its fields none, as there is no type to check them against. V is reported as undeclared in
  // the last child because its declaration failed on the kind, so a bad variable also yields a
  // fault at each use.
  const std::vector<std::string> expected = {
      prefix + "nam: unknown member",
      prefix +
          "variables.V.kind: unknown kind \"vector4\" (object, text, int, float, bool, vector3, color, "
          "rotation, intArray)",
      prefix + "root.children[0].fields.Count: expected an integer, got 1.5",
      prefix + "root.children[0].fields.Speeed: unknown field",
      prefix + "root.children[1].task: unknown task \"Test.Nope\"",
      prefix + "root.children[2].task: missing",
      prefix + "root.children[2].comment: expected a text, got 5",
      prefix + "root.children[3].fields.Speed: undeclared variable \"V\"",
  };
  EXPECT_EQ(world_.log().Texts(LogType::Error), expected);
}

// Each case holds one fault and must give exactly one log line, with the good assets around it
// still loaded.
TEST_F(TreeAssetTest, BadAssetsAreLoggedWithFileAndFieldAndLeftOutWhole) {
  struct Case {
    std::string text;
    std::string field;   // the JSON path the log line names
    std::string reason;  // part of the reason
  };
  // Faults found while reading the text, or in the document as a whole, carry the field "(file)"
  // because no JSON path applies. For example 1e400 is beyond the range of a double, so the parse
  // itself fails. In contrast 18446744073709551615 is 2^64 - 1, which fits JSON's unsigned 64-bit
  // number, so it parses and is refused only when the int field Count is checked, under that
  // field's path.
  const std::vector<Case> cases = {
      {R"({"root": {"task": "Sequence", "children": [{"task": "Test.Probe"}, {"task": "Test.Nope"}]}})",
       "root.children[1].task", "unknown task"},
      {OneTask(R"({"Speeed": 1})"), "root.children[0].fields.Speeed", "unknown field"},
      {OneTask(R"({"Speed": "fast"})"), "root.children[0].fields.Speed", "expected a number"},
      {OneTask(R"({"Count": 1.5})"), "root.children[0].fields.Count", "expected an integer"},
      {OneTask(R"({"Flag": 1})"), "root.children[0].fields.Flag", "expected true or false"},
      {OneTask(R"({"Text": 3})"), "root.children[0].fields.Text", "expected a text"},
      {OneTask(R"({"Object": "Root/Car"})"), "root.children[0].fields.Object", "expected null"},
      {OneTask(R"({"Dest": [1, 2]})"), "root.children[0].fields.Dest", "Vector3"},
      {OneTask(R"({"Speed": {"var": "Missing"}})"), "root.children[0].fields.Speed", "undeclared variable"},
      {OneTask(R"({"Speed": {"var": "Dest"}})", R"({"Dest": {"kind": "vector3"}})"),
       "root.children[0].fields.Speed", "variable \"Dest\" is vector3, the field takes float"},
      {OneTask(R"({"Plain": {"var": "F"}})", R"({"F": {"kind": "float"}})"), "root.children[0].fields.Plain",
       "plain field"},
      {OneTask(R"({"Speed": {"var": "F", "x": 1}})", R"({"F": {"kind": "float"}})"),
       "root.children[0].fields.Speed", "only \"var\""},
      {OneTask(R"({"Kind": "Cube"})"), "root.children[0].fields.Kind", "unknown member \"Cube\""},
      {OneTask(R"({"Keys": [1, {"var": "Nope"}]})"), "root.children[0].fields.Keys", "item 1: undeclared"},
      {OneTask(R"({"Where": {"Type": "Box", "Parm": "x"}})"), "root.children[0].fields.Where.Parm",
       "unknown field"},
      {OneTask(R"({"Where": {"Param": {"var": "I"}}})", R"({"I": {"kind": "int"}})"),
       "root.children[0].fields.Where.Param", "the field takes text"},
      {OneTask(R"({"Template": "Prefab/None"})"), "root.children[0].fields.Template", "no object template"},
      {OneTask(R"({"State": "Done"})"), "root.children[0].fields.State", "unknown member"},
      {OneTask("{}", R"({"V": {"kind": "vector4"}})"), "variables.V.kind", "unknown kind"},
      {OneTask("{}", R"({"V": {"kind": "int", "value": "one"}})"), "variables.V.value",
       "expected an integer"},
      {OneTask("{}", R"({"V": {"kind": "int", "initial": 1}})"), "variables.V.initial", "unknown member"},
      {OneTask("{}", R"({"V": {"kind": "intArray", "value": [1, 2.5]}})"), "variables.V.value",
       "array of integers"},
      {R"({"root": {"task": "Test.Probe", "children": []}})", "root.children", "no children"},
      {R"({"root": {"task": "Sequence", "fields": {"Abort": 1}}})", "root.fields.Abort",
       "composites have none"},
      {R"({"root": {"task": "Sequence", "children": {}}})", "root.children", "expected an array"},
      {R"({"root": {"task": "Sequence", "comment": 5}})", "root.comment", "expected a text"},
      {R"({"root": {"task": "Sequence", "weight": 5}})", "root.weight", "unknown member"},
      {R"({"root": {"comment": "no task"}})", "root.task", "missing"},
      {R"({"name": "NoRoot"})", "root", "missing"},
      {R"({"name": "", "root": {"task": "Test.Probe"}})", "name", "non-empty text"},
      {R"({"nam": "Typo", "root": {"task": "Test.Probe"}})", "nam", "unknown member"},
      {R"([1, 2])", "(file)", "expected an object"},
      {R"({"root": )", "(file)", "not JSON"},
      {OneTask(R"({"Keys": )" + std::string(70'000, '[') + std::string(70'000, ']') + "}"), "(file)",
       "nested deeper than 512 arrays and objects"},
      {OneTask(R"({"Speed": 1e400})"), "(file)", "number overflow"},
      {OneTask(R"({"Count": 18446744073709551615})"), "root.children[0].fields.Count", "integer"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    // The log lives as long as the fixture, so lines of earlier cases would break the count of one
    // error below.
    world_.log().Clear();
    std::filesystem::remove_all(game_ / "Resources" / "BTData");
    // The names sort on either side of bad.json, so one good asset loads before the faulty one and
    // one after it.
    WriteResource("BTData/a_good.json", R"({"name": "Good", "root": {"task": "Test.Probe"}})");
    WriteResource("BTData/bad.json", cases[i].text);
    WriteResource("BTData/z_good.json", R"({"name": "Also", "root": {"task": "Test.Probe"}})");
    // The same file names come back with new text on each pass, so what Resources still holds
    // unused from the previous pass is released before loading.
    Resources::UnloadUnusedAssets();
    auto assets = TreeAsset::LoadAll("BTData");
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0]->name(), "Good");
    EXPECT_EQ(assets[1]->name(), "Also");
    auto errors = world_.log().Texts(LogType::Error);
    // Has to be an ASSERT, since errors[0] is read next and would be out of range on an empty
    // list.
    ASSERT_EQ(errors.size(), 1u);
    // The ": " after the field pins the end of the path: a line about "fields.Where.Parm" would
    // not match a case that expects "fields.Where".
    EXPECT_NE(errors[0].find("file BTData/bad, field " + cases[i].field + ": "), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(cases[i].reason), std::string::npos) << errors[0];
  }
}

// Parse receives a finished JSON value here, so no text parser can stop the nesting first; Parse
// has to check the depth itself before it descends into the value.
TEST_F(TreeAssetTest, AssetNestedPastTheJsonLimitIsRejectedUnwalked) {
  nlohmann::json value = 1;
  for (int i = 0; i < 100'000; ++i) {
    nlohmann::json array = nlohmann::json::array();
    // The value is moved at each step, not copied. Copying a nlohmann::json value recurses through
    // its levels, which at up to 100,000 of them could exhaust the stack, and would make the loop
    // quadratic.
    array.push_back(std::move(value));
    value = std::move(array);
  }
  nlohmann::json asset = nlohmann::json::parse(R"({"root": {"task": "Test.Probe", "fields": {}}})");
  asset["root"]["fields"]["Keys"] = std::move(value);
  try {
    TreeAsset::Parse(asset, "BTData/deep");
    // Reached only if Parse returns without throwing.
    ADD_FAILURE() << "no error";
  } catch (const TreeAssetError& e) {
    EXPECT_EQ(e.field(), "(file)");
    EXPECT_NE(std::string(e.reason()).find("nested deeper than 512"), std::string::npos) << e.reason();
  }
}

// Each Sequence adds an object and an array, so 300 of them with the outer object and the
// innermost task make 602 levels of JSON. That is also past the limit of 512 arrays and objects
// named in the tests above.
TEST_F(TreeAssetTest, TooDeepTreeIsRejected) {
  std::string text = R"({"task": "Test.Probe"})";
  for (int i = 0; i < 300; ++i) text = R"({"task": "Sequence", "children": [)" + text + "]}";
  EXPECT_THROW(TreeAsset::FromText(R"({"root": )" + text + "}", "BTData/deep"), TreeAssetError);
}

TEST_F(TreeAssetTest, LiteralsVariablesAndEnumsBindIntoTypedSlots) {
  // The prefab must exist before the asset is parsed: a Template path that finds nothing is a
  // fault of the asset, as the "Prefab/None" case shows.
  WriteResource("Prefab/Car.prefab", R"({"name": "Car"})");
  auto asset = TreeAsset::FromText(
      OneTask(R"({"Text": "hello", "Count": {"var": "N"}, "Speed": 2.5, "Flag": true, "Dest": {"var": "D"},
                  "Tint": [1, 0, 0], "Turn": [0, 90, 0], "List": {"var": "L"}, "Keys": [3, {"var": "N"}],
                  "Plain": 4, "Number": -3, "Switch": false, "Label": "x", "Kind": "Circl", "State": "Running",
                  "Where": {"Type": 1, "Param": {"var": "Path"}}, "Template": "Prefab/Car"})",
              R"({"N": {"kind": "int", "value": 7}, "D": {"kind": "vector3", "value": [0, 0, 5]},
                  "L": {"kind": "intArray", "value": [4, 5]}, "Path": {"kind": "text", "value": "Root/Spot"}})"),
      "BTData/t");
  TreeInstance tree(asset);
  AllFields& task = FirstTask(tree);
  EXPECT_EQ(task.Text.Value(), "hello");
  EXPECT_FALSE(task.Text.IsBound());
  EXPECT_EQ(task.Count.Value(), 7);
  EXPECT_EQ(task.Count.Name(), "N");
  EXPECT_FLOAT_EQ(task.Speed.Value(), 2.5f);
  EXPECT_TRUE(task.Flag.Value());
  EXPECT_EQ(task.Dest.Value(), Vector3(0, 0, 5));
  EXPECT_EQ(task.Dest.Name(), "D");
  // Three components are enough for a colour; alpha then becomes 1.
  EXPECT_EQ(task.Tint.Value(), Color(1, 0, 0, 1));
  // The JSON gives Euler angles in degrees while the field holds a quaternion, so the angle read
  // back is compared with a tolerance.
  EXPECT_NEAR(task.Turn.Value().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(task.List.Value(), (std::vector<int>{4, 5}));
  // Items of a list bind one by one: the first is the literal 3, the second refers to the variable
  // N.
  ASSERT_EQ(task.Keys.size(), 2u);
  EXPECT_EQ(task.Keys[0].Value(), 3);
  EXPECT_EQ(task.Keys[1].Name(), "N");
  EXPECT_FLOAT_EQ(task.Plain, 4.0f);
  EXPECT_EQ(task.Number, -3);
  EXPECT_FALSE(task.Switch);
  EXPECT_EQ(task.Label, "x");
  EXPECT_EQ(task.Kind, Mode::Circl);
  EXPECT_EQ(task.State, TaskStatus::Running);
  // Enums accept a number as well as a member name; Type was given as 1, while Kind above was
  // given as "Circl".
  EXPECT_EQ(task.Where.Type, Mode::Box);
  EXPECT_EQ(task.Where.Param.Value(), "Root/Spot");
  ASSERT_TRUE(task.Template);
  EXPECT_EQ(task.Template->rootName(), "Car");

  // Bound fields read and write the tree's variable.
  task.Count.SetValue(9);
  // Count and Keys[1] both refer to N, which started at 7. Writing 9 through one shows up in the
  // tree and in the other, so they share one stored value and hold no copies.
  EXPECT_EQ(*tree.FindVariable<int>("N"), 9);
  EXPECT_EQ(task.Keys[1].Value(), 9);
}

// The expected values are those an AllFields task is constructed with. Speed 5, Plain -1 and
// Number 7 are not zero, so a binder that cleared absent fields would fail here.
TEST_F(TreeAssetTest, MissingFieldsKeepTheirDefaults) {
  auto asset = TreeAsset::FromText(OneTask("{}"), "BTData/t");
  TreeInstance tree(asset);
  AllFields& task = FirstTask(tree);
  EXPECT_EQ(task.Text.Value(), "default");
  EXPECT_FLOAT_EQ(task.Speed.Value(), 5.0f);
  EXPECT_EQ(task.Tint.Value(), Color(0.09f, 0.87f, 0.43f, 1.0f));
  EXPECT_EQ(task.Turn.Value(), Quaternion::identity);
  EXPECT_FALSE(task.Object.Value().IsSet());
  EXPECT_FLOAT_EQ(task.Plain, -1.0f);
  EXPECT_EQ(task.Number, 7);
  EXPECT_TRUE(task.Switch);
  EXPECT_EQ(task.Kind, Mode::Box);
  EXPECT_TRUE(task.Keys.empty());
  EXPECT_EQ(task.Count.Name(), "");
}

// An unknown member name is a fault, but a number is stored as given without a check against the
// members. Code that switches on such a field must therefore cope with values like 9.
TEST_F(TreeAssetTest, EnumsTakeNumbersOutsideTheirMembers) {
  auto asset = TreeAsset::FromText(OneTask(R"({"Kind": 0, "Where": {"Type": 9}})"), "BTData/t");
  TreeInstance tree(asset);
  EXPECT_EQ(FirstTask(tree).Kind, Mode::Sphere);
  EXPECT_EQ(static_cast<int>(FirstTask(tree).Where.Type), 9);
}

// A variable without a value starts at its kind's neutral value: 0, a zero vector, the identity
// rotation or an empty array. The whole number 1 is accepted for the float f.
TEST_F(TreeAssetTest, VariablesAreDeclaredWithKindsAndDefaults) {
  auto asset = TreeAsset::FromText(R"({"variables": {
      "o": {"kind": "object"}, "t": {"kind": "text", "value": "x"}, "i": {"kind": "int"},
      "f": {"kind": "float", "value": 1}, "b": {"kind": "bool", "value": true}, "v": {"kind": "vector3"},
      "c": {"kind": "color", "value": [0, 0, 1, 0.5]}, "r": {"kind": "rotation"}, "a": {"kind": "intArray"}},
      "root": {"task": "Test.Probe"}})",
                                   "BTData/v");
  TreeInstance tree(asset);
  EXPECT_NE(tree.FindVariable<Ref<GameObject>>("o"), nullptr);
  EXPECT_EQ(*tree.FindVariable<std::string>("t"), "x");
  EXPECT_EQ(*tree.FindVariable<int>("i"), 0);
  EXPECT_FLOAT_EQ(*tree.FindVariable<float>("f"), 1.0f);
  EXPECT_TRUE(*tree.FindVariable<bool>("b"));
  EXPECT_EQ(*tree.FindVariable<Vector3>("v"), Vector3());
  EXPECT_EQ(*tree.FindVariable<Color>("c"), Color(0, 0, 1, 0.5f));
  EXPECT_EQ(*tree.FindVariable<Quaternion>("r"), Quaternion::identity);
  EXPECT_TRUE(tree.FindVariable<std::vector<int>>("a")->empty());
  // The lookup does not convert: i exists as an int, so asking for a float gives nullptr, the same
  // answer as for a missing name. Callers cannot tell the two apart and must check before
  // dereferencing.
  EXPECT_EQ(tree.FindVariable<float>("i"), nullptr);  // wrong kind
  EXPECT_EQ(tree.FindVariable<int>("missing"), nullptr);
}

// Two trees share one asset, and the first writes through both a bound field and a literal one. N
// stays 0 and Speed stays 1 in the second, so neither write reaches the asset or the other tree.
TEST_F(TreeAssetTest, EachTreeHasItsOwnVariablesAndTasks) {
  auto asset = TreeAsset::FromText(
      OneTask(R"({"Count": {"var": "N"}, "Speed": 1})", R"({"N": {"kind": "int"}})"), "BTData/t");
  TreeInstance first(asset);
  TreeInstance second(asset);
  FirstTask(first).Count.SetValue(4);
  FirstTask(first).Speed.SetValue(8);
  EXPECT_EQ(*second.FindVariable<int>("N"), 0);
  EXPECT_FLOAT_EQ(FirstTask(second).Speed.Value(), 1.0f);
  EXPECT_NE(&FirstTask(first), &FirstTask(second));
}

// The comment contains printf and format placeholders to show that it arrives unchanged and is not
// used as a format string.
TEST_F(TreeAssetTest, CommentsAndTypeNamesReachTheTasks) {
  auto asset = TreeAsset::FromText(
      R"({"root": {"task": "Sequence", "children": [{"task": "Test.Probe", "comment": "walk to %s {0}"}, {"task": "Check"}]}})",
      "BTData/c");
  TreeInstance tree(asset);
  EXPECT_EQ(tree.task(1)->comment(), "walk to %s {0}");
  EXPECT_EQ(tree.task(1)->typeName(), "Test.Probe");
  EXPECT_EQ(tree.task(2)->comment(), "");
  EXPECT_EQ(tree.task(2)->typeName(), "Check");
  // Composites have no task object, yet they keep their place in the numbering, so code that goes
  // through node indices must expect nullptr here.
  EXPECT_EQ(tree.task(0), nullptr);
}

// Uses a local registry, so the deliberate clashes leave the shared instance untouched.
TEST(TaskRegistryTest, NamesAreCheckedWhenRegistering) {
  TaskRegistry registry;
  registry.Register<bt_test::Probe>("Test.Probe").Field("Id", &bt_test::Probe::Id);
  // A name already held by another type, the name of a composite and an empty name are each
  // refused. Accepting "Sequence" would make the task member of a node ambiguous.
  EXPECT_THROW(registry.Register<bt_test::Check>("Test.Probe"), ArgumentError);
  EXPECT_THROW(registry.Register<bt_test::Check>("Sequence"), ArgumentError);
  EXPECT_THROW(registry.Register<bt_test::Check>(""), ArgumentError);
  // The exception comes from the second Field call, after Register has already added the type.
  // Check therefore remains registered, which the lookup of "Check" below relies on.
  EXPECT_THROW(registry.Register<bt_test::Check>("Check")
                   .Field("Value", &bt_test::Check::Value)
                   .Field("Value", &bt_test::Check::Value),
               ArgumentError);
  const TaskType* probe = registry.Find("Test.Probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->isConditional);
  EXPECT_TRUE(registry.Find("Check")->isConditional);
  // Registering the same type again keeps its descriptor and starts its table afresh.
  registry.Register<bt_test::Probe>("Test.Probe");
  // TreeNode keeps a raw pointer to its TaskType, so registering a type again has to reuse the
  // descriptor's address; otherwise assets parsed earlier would point at a stale one.
  EXPECT_EQ(registry.Find("Test.Probe"), probe);
  // Id was not added again after the second Register, so it is gone. Whoever registers a type anew
  // must list its fields anew too.
  EXPECT_EQ(probe->fields.Find("Id"), nullptr);
}

}  // namespace
}  // namespace Engine
