/*
 * Checks the shared lamp list: its order, its handling of lamps without a renderer, and what stays
 * in it when a scene is loaded again. The exact sizes expected here require the list to be empty
 * when each test begins.
 */
#include "world/light_object.h"

#include "platform/engine/scene_manager.h"
#include "world/ambient_fixture.h"

namespace {

using GameLogic::LightObject;

TEST_F(AmbientTest, LampsRegisterInOrderAndTheListIsACopy) {
  auto* first = Engine::GameObject::Create("Lamp1");
  // The renderer goes on before the LightObject, because Awake looks it up once and does not
  // search again.
  auto* firstRenderer = first->AddComponent<Engine::MeshRenderer>();
  first->AddComponent<LightObject>();
  auto* bare = Engine::GameObject::Create("Bare");
  bare->AddComponent<LightObject>();  // no renderer: listed as absent
  auto* second = Engine::GameObject::Create("Lamp2");
  auto* secondRenderer = second->AddComponent<Engine::MeshRenderer>();
  EXPECT_EQ(second->AddComponent<LightObject>()->mr.Get(), secondRenderer);

  auto list = LightObject::GetMeshRenderers();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Get(), firstRenderer);
  EXPECT_EQ(list[1].Get(), nullptr);
  EXPECT_EQ(list[2].Get(), secondRenderer);
  list.clear();
  EXPECT_EQ(LightObject::GetMeshRenderers().size(), 3u);
}

TEST_F(AmbientTest, TheLampListKeepsTheOldSceneRenderersAfterAReload) {
  Engine::SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": [
      {"name": "Lamp", "components": [{"type": "Engine.MeshRenderer"}, {"type": "GameLogic.LightObject"}]}]})"),
                                          "Night");
  world.Step(2);
  // This copy is kept across the reload so that the old handle can be compared with the one still
  // listed.
  auto before = LightObject::GetMeshRenderers();
  ASSERT_EQ(before.size(), 1u);
  ASSERT_NE(before[0].Get(), nullptr);

  Engine::SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": [
      {"name": "Lamp", "components": [{"type": "Engine.MeshRenderer"}, {"type": "GameLogic.LightObject"}]}]})"),
                                          "Night");
  world.Step(2);
  auto after = LightObject::GetMeshRenderers();
  // The first load's entry keeps index 0 and the new lamp is appended behind it.
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]);      // the same handle,
  EXPECT_EQ(after[0].Get(), nullptr);  // now absent
  EXPECT_NE(after[1].Get(), nullptr);
}

}  // namespace
