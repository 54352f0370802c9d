/*
 * Exercises the reflection registry through ObjectExtension and TypeExtension, which look members
 * up by name. SetUp registers the members of Shop, the tests read, write and call them on an
 * instance or on a type object, and TearDown clears the registry again. Two kinds of failure are
 * kept apart: a name that is not found gives a default value and, except when reading a field, an
 * error line in the log, while a wrong type, an ambiguous name or a missing instance raises. The
 * last test covers the method table that a component shares with its messages.
 */
#include "core/reflection.h"

#include <gtest/gtest.h>

#include "core/object_extension.h"
#include "core/type_extension.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"

namespace {

using Engine::LogType;

// Fixture classes that opt in.
class Shop {
 public:
  // Feeds several expected numbers: price() gives 3 * 100 = 300 and the int Add(1, 2) gives 1 + 2
  // + 3 = 6.
  int level = 3;
  std::string title = "Garage";
  // Starts without a value. Making a std::any from another copies it and does not nest it, so the
  // field's getter returns an empty std::any.
  std::any note;
  static inline int opened = 0;
  static inline float rate = 1.5f;

  int price() const { return level * 100; }
  void SetSecret(const int& v) { secret_ = v; }
  int secret() const { return secret_; }

  // This overload adds `level` and the float one does not, so the result also shows which of them
  // ran.
  int Add(int a, int b) { return a + b + level; }
  float Add(float a, float b) { return a + b; }
  std::string Name() const { return title; }
  void Open() { ++opened; }
  static int Count(int more) { return opened + more; }
  static std::string Label() { return "shop"; }

 private:
  int secret_ = 0;
};

// One method serves as an engine message and the other as a reflected method, so each registry has
// an entry of its own in the shared table.
class Lamp : public Engine::Component {
 public:
  int switched = 0;
  void Toggle() { ++switched; }
  int Brightness(int level) { return level * 2; }
};

class ReflectionTest : public ::testing::Test {
 protected:
  // `opened` is static and keeps its value from test to test, so it is set back before each one.
  void SetUp() override {
    Shop::opened = 0;
    // "price" has no setter and "secret" no getter, for the tests of unreadable and unwritable
    // properties. The value type is spelled out because it can't be deduced from a lambda, and the
    // casts on Add choose one overload each.
    Reflection::Register<Shop>("Shop")
        .Field("level", &Shop::level)
        .Field("title", &Shop::title)
        .Field("note", &Shop::note)
        .StaticField("opened", &Shop::opened)
        .Property<int>(
            "price", [](const Shop& s) { return s.price(); }, nullptr)
        .Property<int>("secret", nullptr, [](Shop& s, const int& v) { s.SetSecret(v); })
        .StaticProperty<float>(
            "rate", [] { return Shop::rate; }, [](const float& v) { Shop::rate = v; })
        .Method("Add", static_cast<int (Shop::*)(int, int)>(&Shop::Add))
        .Method("Add", static_cast<float (Shop::*)(float, float)>(&Shop::Add))
        .Method("Name", &Shop::Name)
        .Method("Open", &Shop::Open)
        .StaticMethod("Count", &Shop::Count)
        .StaticMethod("Label", &Shop::Label);
  }
  // The registry and `rate` outlive the fixture, so both are put back for the next test.
  void TearDown() override {
    Reflection::Reset();
    Shop::rate = 1.5f;
  }

  // Collects the log for the whole test. Its lines add up, so checks for an empty log come before
  // the calls that are meant to fail.
  Engine::LogCapture log_;
};

TEST_F(ReflectionTest, FieldsReadAndWriteAndAMissingReadIsSilent) {
  Shop shop;
  EXPECT_EQ(ObjectExtension::GetFieldValue<int>(shop, "level"), 3);
  ObjectExtension::SetFieldValue<int>(shop, "level", 7);
  EXPECT_EQ(shop.level, 7);
  EXPECT_EQ(ObjectExtension::GetFieldValue<std::string>(shop, "title"), "Garage");
  EXPECT_EQ(ObjectExtension::GetFieldValue<int>(shop, "opened"), 0);  // a static field on an instance
  // A field holding no value gives T's default.
  EXPECT_EQ(ObjectExtension::GetFieldValue<int>(shop, "note"), 0);

  EXPECT_EQ(ObjectExtension::GetFieldValue<int>(shop, "missing"), 0);
  EXPECT_EQ(ObjectExtension::GetFieldValue<std::string>(shop, "missing"), "");
  // Reads of a missing field are silent, so a caller can't tell them from a field that holds the
  // default. The write below does log.
  EXPECT_EQ(log_.Lines().size(), 0u);

  ObjectExtension::SetFieldValue<int>(shop, "missing", 1);
  EXPECT_EQ(log_.Texts(LogType::Error),
            std::vector<std::string>{"Cannot find field 'missing' in 'Shop' class"});
}

TEST_F(ReflectionTest, PropertiesWithoutGetterOrSetterLogAndChangeNothing) {
  Shop shop;
  EXPECT_EQ(ObjectExtension::GetPropertyValue<int>(shop, "price"), 300);
  ObjectExtension::SetPropertyValue<int>(shop, "price", 5);
  // `price` is worked out from `level`, so an unchanged `level` shows that the refused write had
  // no effect.
  EXPECT_EQ(shop.level, 3);
  ObjectExtension::SetPropertyValue<int>(shop, "secret", 42);
  EXPECT_EQ(shop.secret(), 42);
  EXPECT_EQ(ObjectExtension::GetPropertyValue<int>(shop, "secret"), 0);
  EXPECT_EQ(ObjectExtension::GetPropertyValue<int>(shop, "nothing"), 0);
  ObjectExtension::SetPropertyValue<int>(shop, "nothing", 1);
  // The last line appears twice, once for the read and once for the write: unlike a field, a
  // missing property is logged on reading too.
  EXPECT_EQ(
      log_.Texts(LogType::Error),
      (std::vector<std::string>{"Property 'price' is not writable!", "Property 'secret' is not readable!",
                                "Cannot find property 'nothing' in 'Shop' class",
                                "Cannot find property 'nothing' in 'Shop' class"}));
}

TEST_F(ReflectionTest, AStaticPropertyOnATypeObject) {
  // Stands for the class itself, without an instance, so only static members can be reached
  // through it.
  auto type = ReflectedObject::TypeOf<Shop>();
  EXPECT_FLOAT_EQ(ObjectExtension::GetPropertyValue<float>(type, "rate"), 1.5f);
  ObjectExtension::SetPropertyValue<float>(type, "rate", 2.0f);
  EXPECT_FLOAT_EQ(Shop::rate, 2.0f);
  // Reached from an instance too.
  Shop shop;
  EXPECT_FLOAT_EQ(ObjectExtension::GetPropertyValue<float>(shop, "rate"), 2.0f);
  // An instance property needs an instance.
  EXPECT_THROW(ObjectExtension::GetPropertyValue<int>(type, "price"), Engine::ArgumentError);
  // Fields are looked up in the type object's own class, which has none.
  EXPECT_EQ(ObjectExtension::GetFieldValue<int>(type, "opened"), 0);
  EXPECT_EQ(log_.Lines().size(), 0u);
  // The error names 'Type' and not 'Shop', because the lookup goes to the type object's own class.
  ObjectExtension::SetFieldValue<int>(type, "opened", 1);
  EXPECT_TRUE(log_.Contains(LogType::Error, "Cannot find field 'opened' in 'Type' class"));
  EXPECT_EQ(Shop::opened, 0);
}

// Overloads are chosen by the exact types of the arguments, with no conversion: an int with a
// float fits neither Add and is logged as not found.
TEST_F(ReflectionTest, InvokeByArgumentTypesAndByNameAlone) {
  Shop shop;
  EXPECT_EQ(ObjectExtension::Invoke<int>(shop, "Add", {std::any(1), std::any(2)}), 6);
  EXPECT_FLOAT_EQ(ObjectExtension::Invoke<float>(shop, "Add", {std::any(1.5f), std::any(2.0f)}), 3.5f);
  // Without arguments a method is found by its name alone.
  EXPECT_EQ(ObjectExtension::Invoke<std::string>(shop, "Name"), "Garage");
  // No result gives T's default.
  EXPECT_EQ(ObjectExtension::Invoke<int>(shop, "Open"), 0);
  EXPECT_EQ(Shop::opened, 1);
  // Static methods on a type object, or through an instance.
  auto type = ReflectedObject::TypeOf<Shop>();
  // Open has just raised `opened` to 1, so Count(10) gives 11.
  EXPECT_EQ(ObjectExtension::Invoke<int>(type, "Count", {std::any(10)}), 11);
  EXPECT_EQ(ObjectExtension::Invoke<std::string>(shop, "Label"), "shop");
  EXPECT_EQ(log_.Lines().size(), 0u);

  // Argument types that no overload takes, and an unknown name.
  EXPECT_EQ(ObjectExtension::Invoke<int>(shop, "Add", {std::any(1), std::any(2.0f)}), 0);
  EXPECT_EQ(ObjectExtension::Invoke<int>(shop, "Close"), 0);
  EXPECT_EQ(log_.Texts(LogType::Error),
            (std::vector<std::string>{"Cannot find method 'Add' in 'Shop' class",
                                      "Cannot find method 'Close' in 'Shop' class"}));
}

TEST_F(ReflectionTest, PlatformFailuresRaise) {
  Shop shop;
  // Several overloads and no argument types.
  EXPECT_THROW(ObjectExtension::Invoke<int>(shop, "Add"), AmbiguousMatchError);
  EXPECT_THROW(TypeExtension::GetMethodEx(typeid(Shop), "Add"), AmbiguousMatchError);
  // Naming the parameter types settles which overload is meant.
  EXPECT_NE(TypeExtension::GetMethodEx(typeid(Shop), "Add", {typeid(int), typeid(int)}), nullptr);
  // An instance method on no instance, a wrong number of arguments, an argument with no value.
  EXPECT_THROW(ObjectExtension::Invoke<std::string>(ReflectedObject::TypeOf<Shop>(), "Name"),
               Engine::ArgumentError);
  // Count has a single overload, so its name alone finds it; the call then raises because it takes
  // 1 argument and got 0.
  EXPECT_THROW(ObjectExtension::Invoke<int>(ReflectedObject::TypeOf<Shop>(), "Count"), Engine::ArgumentError);
  // An empty std::any has no type to choose an overload by, so this raises where an unmatched type
  // would only be logged.
  EXPECT_THROW(ObjectExtension::Invoke<int>(shop, "Add", {std::any(), std::any(1)}), Engine::ArgumentError);
}

// A cast needs the very type the std::any holds: an int is not turned into a float, nor an int
// property set from a double.
TEST_F(ReflectionTest, AValueOrResultThatIsNotATRaises) {
  Shop shop;
  EXPECT_THROW(ObjectExtension::GetFieldValue<float>(shop, "level"), InvalidCastError);
  EXPECT_THROW(ObjectExtension::SetFieldValue<float>(shop, "level", 1.0f), InvalidCastError);
  // The cast fails before the assignment, so the field keeps its old value.
  EXPECT_EQ(shop.level, 3);
  EXPECT_THROW(ObjectExtension::GetPropertyValue<std::string>(shop, "price"), InvalidCastError);
  EXPECT_THROW(ObjectExtension::SetPropertyValue<double>(shop, "secret", 1.0), InvalidCastError);
  EXPECT_THROW(ObjectExtension::Invoke<float>(shop, "Name"), InvalidCastError);
  // std::any takes whatever the member holds.
  EXPECT_EQ(std::any_cast<int>(ObjectExtension::GetFieldValue<std::any>(shop, "level")), 3);
}

// A class that was never registered acts like one without members: the field read is silent and
// the call is logged under the class's own name.
TEST_F(ReflectionTest, UnregisteredClassesAndRegistrationsAfresh) {
  struct Plain {
    int x = 1;
  } plain;
  EXPECT_EQ(ObjectExtension::GetFieldValue<int>(plain, "x"), 0);
  EXPECT_EQ(TypeExtension::GetFieldEx(typeid(Plain), "x"), nullptr);
  ObjectExtension::Invoke<int>(plain, "Run");
  EXPECT_TRUE(log_.Contains(LogType::Error, "Cannot find method 'Run' in 'Plain' class"));

  // Registering again starts the members afresh.
  Reflection::Register<Shop>().Field("level", &Shop::level);
  // The second registration lists only "level", so the members that SetUp added are gone.
  EXPECT_EQ(TypeExtension::GetPropertyEx(typeid(Shop), "price"), nullptr);
  EXPECT_EQ(TypeExtension::GetMethodEx(typeid(Shop), "Name"), nullptr);
  ASSERT_NE(TypeExtension::GetFieldEx(typeid(Shop), "level"), nullptr);
}

// A component's reflected methods share its method table with the messages it takes.
TEST_F(ReflectionTest, ComponentMethodsShareTheMessageTable) {
  Engine::TestWorld world;
  // Toggle goes into the table first. Registering Lamp for reflection then removes only entries
  // without `invoke`, so Toggle stays and Brightness joins it, which makes two.
  Engine::ComponentRegistry::Instance().Register<Lamp>("Test.Lamp").Method("Toggle", &Lamp::Toggle);
  Reflection::Register<Lamp>("Lamp").Method("Brightness", &Lamp::Brightness);

  Engine::GameObject* go = Engine::GameObject::Create("lamp");
  Lamp* lamp = go->AddComponent<Lamp>();
  EXPECT_EQ(Engine::TypeOf<Lamp>().methods.size(), 2u);
  // Reflection reaches both; messages reach only the message method.
  EXPECT_EQ(ObjectExtension::Invoke<int>(*lamp, "Brightness", {std::any(4)}), 8);
  ObjectExtension::Invoke<int>(*lamp, "Toggle");
  EXPECT_EQ(go->SendMessage("Toggle"), 1);
  // One call came through Invoke and one through SendMessage.
  EXPECT_EQ(lamp->switched, 2);
  EXPECT_EQ(Engine::TypeOf<Lamp>().FindMethod("Brightness"), nullptr);

  // Each registry drops only its own entries.
  Reflection::Reset();
  // The size is asserted, not just expected, because the next line reads element 0.
  ASSERT_EQ(Engine::TypeOf<Lamp>().methods.size(), 1u);
  EXPECT_EQ(Engine::TypeOf<Lamp>().methods[0].name, "Toggle");
  Reflection::Register<Lamp>("Lamp").Method("Brightness", &Lamp::Brightness);
  // The opposite direction: the component registry takes out Toggle and leaves the reflected
  // Brightness, which TearDown removes later through Reflection::Reset.
  Engine::ComponentRegistry::Instance().Reset();
  ASSERT_EQ(Engine::TypeOf<Lamp>().methods.size(), 1u);
  EXPECT_EQ(Engine::TypeOf<Lamp>().methods[0].name, "Brightness");
}

}  // namespace
