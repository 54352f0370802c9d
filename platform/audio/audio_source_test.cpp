/*
 * Checks volume limits, play on awake, and that deactivating the object stops the sound.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

TEST(AudioSourceTest, VolumeIsClampedAndPlayFollowsTheObject) {
  TestWorld world;
  RegisterPlatformAudio(world.registry());
  AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetVolume(1.5f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->SetVolume(-2.0f);
  EXPECT_EQ(source->volume(), 0.0f);
  // The volume keeps its earlier 0, as a NaN is ignored.
  source->SetVolume(std::nanf(""));
  EXPECT_EQ(source->volume(), 0.0f);
  world.Step();
  EXPECT_TRUE(source->isPlaying());  // play on awake
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Play returns before counting on an inactive object, so the count stays at 1.
  source->Play();
  EXPECT_EQ(source->playCount(), 1);
}

}  // namespace
}  // namespace Engine
