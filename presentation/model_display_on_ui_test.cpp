/*
 * Builds small model views from JSON templates in a test world and checks what they leave behind
 * after a frame: camera size, render texture, blit records, material and child models. The fixture
 * lays out a Resources folder, and MakeView turns a template into a live component. Calling Step
 * then runs the frame in which sizing and rendering happen. The render texture is static in
 * ModelDisplayOnUi and outlives its views, so the fixture resets it before and after a test. The
 * last test swaps the temporary folder for the sample game's own assets.
 */
#include "presentation/model_display_on_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "presentation/register_presentation.h"

using Engine::GameObject;
using Engine::Graphics;
using Engine::Material;

namespace {

// A model view on its own camera object with a container and a light, over a Resources folder
// holding a greyscale shader and two model templates.
class ModelDisplayOnUiTest : public ::testing::Test {
 protected:
  // The facts are copied before a test can change them, so the destructor can put the same values
  // back.
  ModelDisplayOnUiTest() : saved_(Engine::Application::Facts()) {
    Engine::RegisterPlatformRender(tw.registry());
    Engine::RegisterPlatformCamera(tw.registry());
    RegisterPresentation(tw.registry());
    auto resources = tw.dataFolder() / "Resources";
    std::filesystem::create_directories(resources / "Shaders");
    std::filesystem::create_directories(resources / "Models");
    std::ofstream(resources / "Shaders/Grayscale.shader") << "// _LuminosityAmount\n";
    std::ofstream(resources / "Models/Truck.prefab") << R"({"name": "Truck"})";
    std::ofstream(resources / "Models/Van.prefab") << R"({"name": "Van"})";
    // The root is the folder that holds Resources. Assets are then named relative to Resources and
    // without extension, so "Models/Truck" finds Resources/Models/Truck.prefab.
    Engine::Resources::SetRoot(tw.dataFolder());
    ModelDisplayOnUi::Reset();
  }
  ~ModelDisplayOnUiTest() override {
    // This body runs before tw is destroyed, so the static texture, the blit records and the
    // resource root are dropped while the world still exists.
    ModelDisplayOnUi::Reset();
    Graphics::ClearRecords();
    Engine::Resources::Reset();
    Engine::Application::SetFacts(saved_);
  }

  // Starts from the saved facts, not the current ones, so a second call replaces the first and
  // facts other than the size keep their values.
  void SetScreen(int width, int height) {
    Engine::ApplicationFacts facts = saved_;
    facts.screenWidth = width;
    facts.screenHeight = height;
    Engine::Application::SetFacts(facts);
  }
  // The view as a template sets it up; extra holds further field values.
  ModelDisplayOnUi* MakeView(const nlohmann::json& extra = nlohmann::json::object()) {
    // References are written as object paths from the template root. The light's also names the
    // component to take from the object found there.
    nlohmann::json fields = {
        {"m_Container", {{"ref", "ModelView/Container"}}},
        {"m_DirectionLight", {{"ref", "ModelView/Light"}, {"component", "Engine.Light"}}}};
    // Keys in extra replace those of the same name and add the others, so a test can override even
    // the container or the light.
    fields.update(extra);
    nlohmann::json root = {
        {"name", "ModelView"},
        {"components",
         {{{"type", "Engine.Camera"}, {"fields", {{"orthographic", true}, {"orthographicSize", 5}}}},
          {{"type", "ModelDisplayOnUi"}, {"fields", fields}}}},
        {"children",
         {{{"name", "Container"}},
          {{"name", "Light"},
           {"components", {{{"type", "Engine.Light"}, {"fields", {{"type", "Directional"}}}}}}}}}};
    Engine::ObjectTemplate tmpl("Guide/ModelView", root);
    // The pointer stays usable until the test destroys the view's object. No frame has run yet, so
    // callers can look at the state before the first render.
    return Engine::Instantiate(tmpl)->GetComponent<ModelDisplayOnUi>();
  }

  Engine::TestWorld tw;

 private:
  Engine::ApplicationFacts saved_;
};

// The view sets its camera size from the screen's width divided by its height. 1080 / 1920 is
// 0.5625 and gives 1.8; the taller 1080 / 2340 is 0.4615 and gives 1.8 * 0.4615 / 0.5625 = 1.477.
TEST_F(ModelDisplayOnUiTest, OrthographicSizeFollowsTheScreenShape) {
  // Must equal the orthographicSize in MakeView's template: it stands for a camera the view has
  // left alone.
  constexpr float kKeep = 5.0f;
  struct Case {
    int width;
    int height;
    float baseW;
    float baseH;
    float size;
  };
  // The last four cases each set one of the four lengths to zero, and the template's size has to
  // survive instead of turning into zero, infinity or NaN.
  for (const Case& c : {Case{1080, 1920, 1080, 1920, 1.7999998f}, Case{1080, 2340, 1080, 1920, 1.4769231f},
                        Case{1440, 1920, 1080, 1920, 2.4f}, Case{0, 1920, 1080, 1920, kKeep},
                        Case{1080, 0, 1080, 1920, kKeep}, Case{1080, 1920, 0, 1920, kKeep},
                        Case{1080, 1920, 1080, 0, kKeep}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " on " +
                 std::to_string(c.baseW) + " x " + std::to_string(c.baseH));
    SetScreen(c.width, c.height);
    ModelDisplayOnUi* view = MakeView({{"baseScreenW", c.baseW}, {"baseScreenH", c.baseH}});
    ASSERT_NE(view->m_Camera.Get(), nullptr);
    EXPECT_EQ(view->m_Camera->orthographicSize, kKeep) << "set on the first frame";
    tw.Step();
    EXPECT_NEAR(view->m_Camera->orthographicSize, c.size, 1e-6);
    // The view goes before the next case, so two cameras don't share a frame.
    Engine::Destroy(view->gameObject());
    tw.Step();
  }
}

// The texture is made during instantiation, before a frame runs. The second view has its own
// default size but takes over the 256 x 128 texture it finds.
TEST_F(ModelDisplayOnUiTest, EveryViewRendersIntoTheTextureOfTheFirst) {
  EXPECT_EQ(ModelDisplayOnUi::TEX, nullptr);
  ModelDisplayOnUi* first = MakeView({{"texWidth", 256}, {"texHeight", 128}});
  ModelDisplayOnUi* second = MakeView();
  auto texture = ModelDisplayOnUi::TEX;
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 256);
  EXPECT_EQ(texture->height(), 128);
  EXPECT_EQ(texture->depth(), 24);
  EXPECT_EQ(texture->format(), Engine::RenderTextureFormat::ARGB32);
  EXPECT_TRUE(texture->IsCreated());
  EXPECT_EQ(first->RenderTex(), texture);
  EXPECT_EQ(second->RenderTex(), texture);
  EXPECT_EQ(first->m_Camera->targetTexture, texture);
  EXPECT_EQ(second->m_Camera->targetTexture, texture);
  Engine::Destroy(first->gameObject());
  Engine::Destroy(second->gameObject());
  tw.Step();
  EXPECT_EQ(ModelDisplayOnUi::TEX, texture) << "kept once made";
}

// A refused size must not leave a half-made texture in the static, or later views would adopt it.
// The next view therefore still makes one, at the default width of 512.
TEST_F(ModelDisplayOnUiTest, TemplateWithNoTextureSizeIsRefusedWithAnError) {
  Engine::LogCapture log;
  ModelDisplayOnUi* broken = MakeView({{"texWidth", 0}});
  EXPECT_EQ(ModelDisplayOnUi::TEX, nullptr);
  EXPECT_EQ(broken->m_Camera->targetTexture, nullptr);
  // Either kind of log entry will do: the test asks for a report, not for a certain way of raising
  // it.
  EXPECT_GE(log.Count(Engine::LogType::Exception) + log.Count(Engine::LogType::Error), 1u);
  ModelDisplayOnUi* view = MakeView();
  ASSERT_NE(ModelDisplayOnUi::TEX, nullptr);
  EXPECT_EQ(view->RenderTex()->width(), 512);
}

TEST_F(ModelDisplayOnUiTest, WithoutAShaderThePictureIsCopiedPlain) {
  ModelDisplayOnUi* view = MakeView();
  tw.Step();
  // One view and one frame give one blit, and its target is the shared texture.
  ASSERT_EQ(Graphics::blits().size(), 1u);
  EXPECT_FALSE(Graphics::blits()[0].withMaterial);
  EXPECT_EQ(Graphics::blits()[0].destination, ModelDisplayOnUi::TEX);
  EXPECT_EQ(view->material(), nullptr);
}

// The material lives from the first render to the next disable, and a new one carries the
// same amount.
TEST_F(ModelDisplayOnUiTest, MaterialIsMadeAgainAfterDisableWithTheSameAmount) {
  // The count covers the whole process, so the test compares against its starting value and not
  // against zero.
  int before = Material::liveCount();
  ModelDisplayOnUi* view =
      MakeView({{"curShader", {{"asset", "Shaders/Grayscale"}}}, {"grayScaleAmount", 0.25}});
  ASSERT_NE(view->curShader, nullptr);
  // Instantiating loads the shader but makes no material; that waits for the first render.
  EXPECT_EQ(view->curMaterial, nullptr);
  tw.Step();
  ASSERT_NE(view->curMaterial, nullptr);
  // A weak pointer, so the test itself doesn't keep the material alive and can see the view let go
  // of it.
  std::weak_ptr<Material> made = view->curMaterial;
  EXPECT_EQ(view->curMaterial->hideFlags, Engine::HideFlags::HideAndDontSave);
  EXPECT_EQ(view->curMaterial->GetFloat(ModelDisplayOnUi::LuminosityAmount()), 0.25f);
  EXPECT_EQ(ModelDisplayOnUi::LuminosityAmount(), Engine::Shader::PropertyToID("_LuminosityAmount"));
  ASSERT_EQ(Graphics::blits().size(), 1u);
  // The record refers to the material weakly too, so a logged blit doesn't delay its destruction.
  EXPECT_EQ(Graphics::blits()[0].material.lock(), view->curMaterial);

  view->SetEnabled(false);
  EXPECT_TRUE(made.expired()) << "destroyed at once";
  EXPECT_EQ(Material::liveCount(), before);
  tw.Step();
  // The blit from the first frame is gone as well: the records cover the latest frame, not the
  // whole run.
  EXPECT_TRUE(Graphics::blits().empty()) << "a disabled view does not post-process";
  view->SetEnabled(true);
  tw.Step();
  ASSERT_NE(view->curMaterial, nullptr);
  EXPECT_EQ(view->curMaterial->GetFloat("_LuminosityAmount"), 0.25f);
  // One more than at the start, not two: the material from before the disable was not left behind.
  EXPECT_EQ(Material::liveCount(), before + 1);
}

TEST_F(ModelDisplayOnUiTest, SetupAddsModelsLockedInGreyUnlockedInColour) {
  ModelDisplayOnUi* view = MakeView({{"curShader", {{"asset", "Shaders/Grayscale"}}}});
  Engine::Transform* container = view->m_Container.Get();
  ASSERT_NE(container, nullptr);
  struct Case {
    const char* path;
    bool isUnlock;
    float amount;
    int models;
  };
  // Truck comes twice on purpose. Setup adds a new instance on each call, so the third case
  // expects three children rather than a reused first truck.
  for (const Case& c : {Case{"Models/Truck", false, 1.0f, 1}, Case{"Models/Van", true, 0.0f, 2},
                        Case{"Models/Truck", false, 1.0f, 3}}) {
    SCOPED_TRACE(c.path);
    view->Setup(c.path, c.isUnlock);
    // Setup changes grayScaleAmount at once, but the material exists and carries the amount only
    // after a render.
    tw.Step();
    EXPECT_EQ(view->grayScaleAmount, c.amount);
    EXPECT_EQ(view->curMaterial->GetFloat(ModelDisplayOnUi::LuminosityAmount()), c.amount);
    EXPECT_EQ(container->childCount(), c.models) << "earlier models stay";
    ASSERT_NE(view->m_ModelObject.Get(), nullptr);
    EXPECT_EQ(view->m_ModelObject->transform()->parent(), container);
    // The newest model is the last child: in the second case models is 2, so it is GetChild(1).
    EXPECT_EQ(view->m_ModelObject.Get(), container->GetChild(c.models - 1)->gameObject());
  }
}

TEST_F(ModelDisplayOnUiTest, MissingModelIsLoggedAndAddsNothing) {
  ModelDisplayOnUi* view = MakeView();
  view->Setup("Models/Truck", true);
  // Kept to show that a failed Setup leaves the view pointing at the earlier model.
  Engine::Ref<GameObject> truck = view->m_ModelObject;
  // Capture starts after the good Setup, so the exact list below belongs to the failed one alone.
  Engine::LogCapture log;
  view->Setup("Models/Nothing", false);
  EXPECT_EQ(log.Texts(Engine::LogType::Error),
            (std::vector<std::string>{"Do not find ----------- Models/Nothing"}));
  EXPECT_EQ(view->m_Container->childCount(), 1);
  EXPECT_EQ(view->m_ModelObject.Get(), truck.Get());
  // The amount changes even though no model was found: the first call, unlocked, set 0 and this
  // one, locked, sets 1.
  EXPECT_EQ(view->grayScaleAmount, 1.0f);
}

// The switch acts on the light's whole game object, hence activeSelf and not the component's
// enabled flag.
TEST_F(ModelDisplayOnUiTest, LightEnableSwitchesTheLightObject) {
  ModelDisplayOnUi* view = MakeView();
  ASSERT_NE(view->m_DirectionLight.Get(), nullptr);
  view->LightEnable(false);
  EXPECT_FALSE(view->m_DirectionLight->gameObject()->activeSelf());
  view->LightEnable(true);
  EXPECT_TRUE(view->m_DirectionLight->gameObject()->activeSelf());
}

// The sample game's model view, its greyscale shader and its truck model load and work together.
TEST_F(ModelDisplayOnUiTest, TheGamesModelViewShowsItsTruck) {
  // The variable must name the source tree; without it the test fails here instead of being
  // skipped.
  const char* source = std::getenv("ROADNEST_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  // Replaces the temporary root from the constructor; the destructor's Reset clears this one too.
  Engine::Resources::SetRoot(std::filesystem::path(source) / "game");
  auto tmpl = Engine::Resources::Load<Engine::ObjectTemplate>("Guide/ModelView");
  ASSERT_NE(tmpl, nullptr);
  // Opened before Instantiate so that errors from resolving the template's references count in the
  // final check as well.
  Engine::LogCapture log;
  auto* view = Engine::Instantiate(*tmpl)->GetComponent<ModelDisplayOnUi>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->curShader, nullptr);
  view->Setup("Guide/TruckModel", false);
  tw.Step();
  EXPECT_EQ(view->m_Container->childCount(), 1);
  EXPECT_EQ(view->m_Camera->targetTexture, ModelDisplayOnUi::TEX);
  // Depends on the Reset between tests, since a texture kept from a 256-wide view would be reused
  // here.
  EXPECT_EQ(ModelDisplayOnUi::TEX->width(), 512);
  ASSERT_NE(view->curMaterial, nullptr);
  EXPECT_EQ(view->curMaterial->GetFloat("_LuminosityAmount"), 1.0f);
  view->LightEnable(false);
  EXPECT_FALSE(view->m_DirectionLight->gameObject()->activeSelf());
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

}  // namespace
