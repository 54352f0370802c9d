/*
 * Tests the headless render records: the blits and material writes left behind by cameras and
 * effects, and shaders, materials, lights and renderers made from files or templates. Effect links
 * cameras to records: a world step calls its OnRenderImage, which notes the sizes and makes a Blit
 * that the test reads back from Graphics::blits(). The fixture registers the component types, sets
 * a 200 by 100 screen and puts the shared state back afterwards. Tests that need resources write
 * their files first, then set the root, and reset Resources as their last step.
 */
#include "platform/render/render_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace Engine {
namespace {

// Copies the camera's picture to its destination through a material, as a post effect does.
class Effect final : public Component, public IRenderImageHandler {
 public:
  // Null selects the Blit overload that takes no material.
  std::shared_ptr<Material> material;
  // Borrowed from the test, which must keep the vector alive while frames are stepped; null turns
  // the notes off.
  std::vector<std::string>* seen = nullptr;
  void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& destination) override {
    if (seen) {
      // A null destination stands for the screen, so a 200 by 100 source without one is noted as
      // "200x100 to screen".
      seen->push_back(std::to_string(source->width()) + "x" + std::to_string(source->height()) + " to " +
                      (destination ? "texture" : "screen"));
    }
    if (material) {
      Graphics::Blit(source, destination, material);
    } else {
      Graphics::Blit(source, destination);
    }
  }
};

class RenderRecordsTest : public ::testing::Test {
 protected:
  RenderRecordsTest() : saved_(Application::Facts()) {
    RegisterPlatformRender(tw.registry());
    RegisterPlatformCamera(tw.registry());
    // Starts from the saved facts, so that only the screen size changes for the test.
    ApplicationFacts facts = saved_;
    facts.screenWidth = 200;
    facts.screenHeight = 100;
    Application::SetFacts(facts);
  }
  ~RenderRecordsTest() override {
    // Records and facts are static and outlive the fixture, so without these two calls they would
    // carry over into the next test.
    Graphics::ClearRecords();
    Application::SetFacts(saved_);
  }

  // Declared before saved_, so the world is built before the facts are read and is still alive
  // while the destructor body puts them back.
  TestWorld tw;

 private:
  ApplicationFacts saved_;
};

TEST_F(RenderRecordsTest, RenderTexturesKeepTheirSettingsAndRefuseBadOnes) {
  RenderTexture texture(512, 512, 24, RenderTextureFormat::ARGB32);
  // Constructing a texture does not create it: Create turns IsCreated on, and Release turns it off
  // again.
  EXPECT_FALSE(texture.IsCreated());
  EXPECT_TRUE(texture.Create());
  EXPECT_TRUE(texture.IsCreated());
  EXPECT_EQ(texture.depth(), 24);
  EXPECT_EQ(texture.format(), RenderTextureFormat::ARGB32);
  texture.Release();
  EXPECT_FALSE(texture.IsCreated());
  // Zero and negative sides are refused alike, and a depth of 8 is refused where 24 is accepted.
  EXPECT_THROW(RenderTexture(0, 10, 24), ArgumentError);
  EXPECT_THROW(RenderTexture(10, -1, 24), ArgumentError);
  EXPECT_THROW(RenderTexture(10, 10, 8), ArgumentError);
}

TEST_F(RenderRecordsTest, EachEnabledCameraRendersAtTheEndOfTheFrameThroughItsPostSteps) {
  std::vector<std::string> seen;
  GameObject* screen = GameObject::Create("ScreenCamera");
  Camera* onScreen = screen->AddComponent<Camera>();
  screen->AddComponent<Effect>()->seen = &seen;
  GameObject* model = GameObject::Create("ModelCamera");
  Camera* toTexture = model->AddComponent<Camera>();
  // Both sides differ from the 200 by 100 screen, so the noted size shows which source the effect
  // received.
  toTexture->targetTexture = std::make_shared<RenderTexture>(512, 256, 24, RenderTextureFormat::ARGB32);
  auto* effect = model->AddComponent<Effect>();
  effect->seen = &seen;
  auto shader = std::make_shared<Shader>("Shaders/Luminosity");
  effect->material = std::make_shared<Material>(shader);
  GameObject* off = GameObject::Create("OffCamera");
  // Switched off before the first step, so its render count must still be zero after it.
  off->AddComponent<Camera>()->SetEnabled(false);

  tw.Step();
  // The camera created first is noted first, and each source has the size of its own camera's
  // target.
  EXPECT_EQ(seen, (std::vector<std::string>{"200x100 to screen", "512x256 to texture"}));
  // An ASSERT rather than an EXPECT, because the lines below index the list.
  ASSERT_EQ(Graphics::blits().size(), 2u);
  EXPECT_FALSE(Graphics::blits()[0].withMaterial);
  EXPECT_TRUE(Graphics::blits()[1].withMaterial);
  // The record holds its material weakly. The holder that lock() returns is gone by the end of the
  // statement, so it does not disturb the live count taken below.
  EXPECT_EQ(Graphics::blits()[1].material.lock(), effect->material);
  EXPECT_EQ(Graphics::blits()[1].destination, toTexture->targetTexture);
  EXPECT_EQ(onScreen->renderCount(), 1);
  EXPECT_EQ(off->GetComponent<Camera>()->renderCount(), 0);

  int live = Material::liveCount();
  // The effect holds the only strong pointer, so this destroys the material and leaves the
  // record's pointer expired.
  effect->material.reset();
  EXPECT_EQ(Material::liveCount(), live - 1) << "a recorded copy does not keep its material";
  EXPECT_TRUE(Graphics::blits()[1].material.expired());
  // With its effect off, the model camera still renders but copies nothing: the one blit left is
  // the screen camera's, while the model camera's count goes from 1 to 2.
  effect->SetEnabled(false);
  tw.Step();
  EXPECT_EQ(Graphics::blits().size(), 1u) << "records start again each frame";
  EXPECT_EQ(toTexture->renderCount(), 2);
}

TEST_F(RenderRecordsTest, MaterialsHoldFloatsByNameOrIdAndDieWithTheirLastHolder) {
  int a = Shader::PropertyToID("_LuminosityAmount");
  EXPECT_EQ(Shader::PropertyToID("_LuminosityAmount"), a);
  EXPECT_NE(Shader::PropertyToID("_Other"), a);
  // Compared as a difference, so materials alive for other reasons do not matter.
  int before = Material::liveCount();
  auto material = std::make_shared<Material>(std::make_shared<Shader>("Shaders/Luminosity"));
  material->hideFlags = HideFlags::HideAndDontSave;
  // A float not yet written reads as zero.
  EXPECT_EQ(material->GetFloat(a), 0.0f);
  // Written by name and read by id, then the other way round, which shows that both reach the same
  // value.
  material->SetFloat("_LuminosityAmount", 1.0f);
  EXPECT_EQ(material->GetFloat(a), 1.0f);
  material->SetFloat(a, 0.0f);
  EXPECT_EQ(material->GetFloat("_LuminosityAmount"), 0.0f);
  EXPECT_TRUE(material->HasProperty(a));
  EXPECT_EQ(Material::liveCount(), before + 1);
  material.reset();
  EXPECT_EQ(Material::liveCount(), before);
  EXPECT_THROW(Material(nullptr), ArgumentError);
}

TEST_F(RenderRecordsTest, MaterialsRecordTheirLatestWritesInOrder) {
  Material material(std::make_shared<Shader>("Standard"));
  material.SetOverrideTag("RenderType", "Transparent");
  material.SetFloat(Shader::PropertyToID("_Mode"), 2.0f);
  material.EnableKeyword("_ALPHABLEND_ON");
  material.DisableKeyword("_ALPHATEST_ON");
  material.SetRenderQueue(3000);
  material.SetOverrideTag("RenderType", "");
  // Each of the six calls adds a record, so the tag written twice takes entries 0 and 5 instead of
  // sharing one.
  ASSERT_EQ(material.writes().size(), 6u);
  EXPECT_EQ(material.writes()[0].kind, MaterialWrite::Kind::Tag);
  EXPECT_EQ(material.writes()[1].name, "_Mode");  // a write by id records the property's name
  EXPECT_TRUE(material.writes()[2].on);
  EXPECT_FALSE(material.writes()[3].on);
  // The queue is an integer, but its record keeps it in the same float field that SetFloat uses.
  EXPECT_EQ(material.writes()[4].value, 3000.0f);
  EXPECT_EQ(material.GetTag("RenderType", false, "none"), "none");
  EXPECT_TRUE(material.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_FALSE(material.IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_EQ(material.renderQueue(), 3000);
  // After -1 the getter reports the constant for the shader's own queue, not the number that was
  // passed in.
  material.SetRenderQueue(-1);
  EXPECT_EQ(material.renderQueue(), Material::kShaderRenderQueue);

  // A material written every frame keeps only the latest writes.
  for (int frame = 0; frame < 10000; ++frame) material.SetFloat("_Amount", static_cast<float>(frame));
  ASSERT_EQ(material.writes().size(), Material::kMaxRecordedWrites);
  EXPECT_EQ(material.writes().back().value, 9999.0f);
  // The oldest writes are dropped first. If the cap were 100, frames 9900 to 9999 would remain and
  // the front would hold 9900.
  EXPECT_EQ(material.writes().front().value, static_cast<float>(10000 - Material::kMaxRecordedWrites));
}

TEST_F(RenderRecordsTest, ShadersLoadFromResourcesAndLightsFromScenes) {
  auto folder = tw.dataFolder() / "Resources/Shaders";
  std::filesystem::create_directories(folder);
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is loaded.
  std::ofstream(folder / "Luminosity.shader") << "// luminosity\n";
  Resources::SetRoot(tw.dataFolder());
  auto shader = Resources::Load<Shader>("Shaders/Luminosity");
  ASSERT_NE(shader, nullptr);
  // The name is only the last part of the path, without folder or extension.
  EXPECT_EQ(shader->name(), "Luminosity");

  // The outer "type" picks the registered component, while the one inside "fields" is the light's
  // own field.
  ObjectTemplate lamp("Prefab/Lamp", nlohmann::json::parse(R"({"name": "Lamp", "components": [
      {"type": "Engine.Light", "fields": {"type": "Point", "intensity": 2, "color": [1, 0.5, 0, 1]}}]})"));
  GameObject* made = Instantiate(lamp);
  auto* light = made->GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->type, LightType::Point);
  EXPECT_EQ(light->intensity, 2.0f);
  EXPECT_EQ(light->color.g, 0.5f);
  // The fixture does not restore the resource root, so the test that set it resets it.
  Resources::Reset();
}

TEST_F(RenderRecordsTest, MaterialFilesLoadAsMaterialsThatRenderersShare) {
  auto folder = tw.dataFolder() / "Resources";
  std::filesystem::create_directories(folder / "Shaders");
  std::filesystem::create_directories(folder / "Materials");
  std::ofstream(folder / "Shaders/Ghost.shader") << "// ghost\n";
  std::ofstream(folder / "Materials/Shadow.mat")
      << R"({"shader": "Shaders/Ghost", "floats": {"_Alpha": 0.5}})";
  std::ofstream(folder / "Materials/Plain.mat") << R"({})";
  std::ofstream(folder / "Materials/NoJson.mat") << "shader: x";
  std::ofstream(folder / "Materials/BadFloat.mat") << R"({"floats": {"_Alpha": "half"}})";
  std::ofstream(folder / "Materials/BadShader.mat") << R"({"shader": 3})";
  Resources::SetRoot(tw.dataFolder());
  auto shadow = Resources::Load<Material>("Materials/Shadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->name(), "Shadow");
  // Compares pointers: the material holds the same shader object that a direct load returns.
  EXPECT_EQ(shadow->shader(), Resources::Load<Shader>("Shaders/Ghost"));
  EXPECT_EQ(shadow->GetFloat("_Alpha"), 0.5f);
  auto plain = Resources::Load<Material>("Materials/Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->shader()->path(), "Standard") << "the engine's own shader when no file holds it";
  // Text that is not JSON, a float given as a string and a shader given as a number each throw
  // instead of loading as null.
  for (const char* bad : {"Materials/NoJson", "Materials/BadFloat", "Materials/BadShader"})
    EXPECT_THROW(Resources::Load(bad), FormatError) << bad;

  // Roof names no material, so its renderer must keep the null default and not take over its
  // parent's.
  ObjectTemplate house("Prefab/House", nlohmann::json::parse(R"({"name": "House", "components": [
      {"type": "Engine.MeshRenderer", "fields": {"sharedMaterial": {"asset": "Materials/Shadow"}}}],
      "children": [{"name": "Roof", "components": [{"type": "Engine.MeshRenderer"}]}]})"));
  GameObject* a = Instantiate(house);
  GameObject* b = Instantiate(house);
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->sharedMaterial, shadow);
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial, shadow) << "copies share the material";
  EXPECT_EQ(a->transform()->Find("Roof")->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial,
            nullptr);
  Resources::Reset();
}

TEST_F(RenderRecordsTest, ARendererBoxFollowsItsTransform) {
  // The local box spans x -1 to 1, y 0 to 2 and z -2 to 2. Scaling by 2 makes its size 4 by 4 by
  // 8, the quarter turn about y swaps x and z to give 8 by 4 by 4, and the move puts the centre at
  // (10, 2, 0).
  ObjectTemplate truck("Prefab/Truck", nlohmann::json::parse(R"({"name": "Truck", "components": [
      {"type": "Engine.MeshRenderer", "fields": {"localBounds": {"center": [0, 1, 0], "size": [2, 2, 4]}}}]})"));
  GameObject* made = Instantiate(truck);
  auto* renderer = made->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->localBounds.size(), Vector3(2, 2, 4));
  made->transform()->SetPosition({10, 0, 0});
  made->transform()->SetLocalScale({2, 2, 2});
  made->transform()->SetEulerAngles({0, 90, 0});
  Bounds world = renderer->bounds();
  EXPECT_NEAR(world.center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(world.center.y, 2.0f, 1e-4f);
  EXPECT_NEAR(world.size().x, 8.0f, 1e-4f) << "the long side turned onto x";
  EXPECT_NEAR(world.size().z, 4.0f, 1e-4f);
  // An array is refused even though the parts inside a box are themselves arrays.
  EXPECT_THROW(BoundsFromJson(nlohmann::json::array({1, 2})), FormatError);
}

}  // namespace
}  // namespace Engine
