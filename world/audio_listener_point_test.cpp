/*
 * Checks the listener point in a simulated world built from a tagged camera, a box as ground and
 * an object with a listener. Two tests use the fixture's world; the table-driven ones build a
 * fresh world per row, so no object from one row reaches the next. Expected points come from the
 * sine and cosine of the camera's pitch, not from the angle to straight down that the tested code
 * uses.
 */
#include "world/audio_listener_point.h"

#include <cmath>

#include "platform/engine/layer_mask.h"
#include "platform/engine/world.h"
#include "world/ambient_fixture.h"

namespace {

void NameGroundLayer() {
  // Ground sits at index 9, the layer number MakeGround must receive for the ray to count its box.
  Engine::LayerMask::SetLayerNames(
      {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "", "Ground"});
}
Engine::Camera* MakeCamera(Engine::Vector3 position, float pitch) {
  Engine::GameObject* g = Engine::GameObject::Create("Main Camera");
  g->SetTag("MainCamera");
  g->transform()->SetPosition(position);
  g->transform()->SetEulerAngles({pitch, 0, 0});
  return g->AddComponent<Engine::Camera>();
}
void MakeGround(int layer, float top = 0.0f) {
  Engine::GameObject* g = Engine::GameObject::Create("Ground");
  g->SetLayer(layer);
  // The box is 1 high, so its centre lies half a unit below top: for top 2 it is at 1.5.
  g->transform()->SetPosition({0, top - 0.5f, 0});
  g->AddComponent<Engine::BoxCollider>()->size = {400, 1, 400};
}
AudioListenerPoint* MakePoint(Engine::Vector3 at = {5, 5, 5}) {
  Engine::GameObject* g = Engine::GameObject::Create("Listener");
  g->transform()->SetPosition(at);
  // The listener goes on first, because Awake looks it up on the same object.
  g->AddComponent<Engine::AudioListener>();
  return g->AddComponent<AudioListenerPoint>();
}
void ExpectNear(const Engine::Vector3& a, const Engine::Vector3& b, const char* label = "") {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << label;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << label;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << label;
}

class AudioListenerPointTest : public AmbientTest {
 protected:
  AudioListenerPointTest() { NameGroundLayer(); }
};

TEST_F(AudioListenerPointTest, OnlyTheListenersThereAtCreationAreDestroyed) {
  auto* earlier = Engine::GameObject::Create("Old")->AddComponent<Engine::AudioListener>();
  Engine::Ref<Engine::AudioListener> earlierRef(earlier);
  AudioListenerPoint* point = MakePoint();
  // The point's Awake has already run by now, so this listener must survive the step.
  auto* later = Engine::GameObject::Create("New")->AddComponent<Engine::AudioListener>();
  Engine::Ref<Engine::AudioListener> laterRef(later);
  world.Step();
  EXPECT_EQ(earlierRef.Get(), nullptr);
  EXPECT_NE(laterRef.Get(), nullptr);
  EXPECT_NE(point->audioListener.Get(), nullptr);
  EXPECT_EQ(point->audioListener.Get(), point->GetComponent<Engine::AudioListener>());
}

TEST_F(AudioListenerPointTest, TheGroundLayerHitPlacesTheListener) {
  MakeCamera({-10, 70, -35}, 60);
  MakeGround(9, 2.0f);  // a raised ground: the hit, not the plane, decides
  AudioListenerPoint* point = MakePoint();
  world.Step();
  // The ray drops from 70 to 2, which is 68; at 60 degrees it is about 78.52 long and covers 39.26
  // in z, ending near z = 4.26.
  const float along = 68.0f / std::sin(60.0f * Engine::Mathf::Deg2Rad);
  ExpectNear(point->transform()->position(),
             {-10, 2, -35 + along * std::cos(60.0f * Engine::Mathf::Deg2Rad)});
}

TEST(AudioListenerPointCases, WithoutAGroundHitThePlaneYZeroIsUsed) {
  struct Case {
    const char* label;
    int groundLayer;  // -1: none
    float pitch;
  };
  const Case cases[] = {{"no ground", -1, 60}, {"ground on another layer", 0, 60}, {"straight down", -1, 90}};
  for (const Case& c : cases) {
    Engine::TestWorld fresh;
    RegisterAmbientTypes(fresh.registry());
    NameGroundLayer();
    MakeCamera({0, 10, 0}, c.pitch);
    // The raised top makes a wrong hit visible: it would give y = 2 where 0 is expected.
    if (c.groundLayer >= 0) MakeGround(c.groundLayer, 2.0f);
    AudioListenerPoint* point = MakePoint();
    fresh.Step();
    float pitch = c.pitch * Engine::Mathf::Deg2Rad;
    // From height 10 the ray lands at z = 10 / tan(pitch): about 5.77 for 60 degrees and 0 for 90.
    ExpectNear(point->transform()->position(), {0, 0, 10.0f * std::cos(pitch) / std::sin(pitch)}, c.label);
  }
}

TEST(AudioListenerPointCases, ACameraLevelOrUpOrNoneKeepsThePlace) {
  struct Case {
    const char* label;
    bool camera;
    float pitch;
  };
  const Case cases[] = {{"level", true, 0}, {"looking up", true, -30}, {"no main camera", false, 0}};
  for (const Case& c : cases) {
    Engine::TestWorld fresh;
    RegisterAmbientTypes(fresh.registry());
    NameGroundLayer();
    if (c.camera) MakeCamera({0, 10, 0}, c.pitch);
    AudioListenerPoint* point = MakePoint({5, 5, 5});
    fresh.Step(3);
    ExpectNear(point->transform()->position(), {5, 5, 5}, c.label);
    EXPECT_EQ(fresh.log().Count(Engine::LogType::Error), 0u) << c.label;
  }
}

}  // namespace
