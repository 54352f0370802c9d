/*
 * Checks images from file to component: loading a PNG as a sprite, sizing an element by it,
 * clamping the fill amount and naming sprites in templates. The fixture writes small resource
 * files into the test world's data folder and points Resources at it, so each test loads through
 * the same path lookup that a template uses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/ui/ui_test_support.h"

namespace Engine {
namespace {

class ImageTest : public ::testing::Test {
 protected:
  // One file with a PNG header of 256 by 300 and one with plain text give the tests a loadable and
  // an unloadable image; a missing one needs no file.
  ImageTest() {
    Write("Resources/Guide/Portrait.png", PngHeader(256, 300));
    Write("Resources/Guide/Broken.png", "not an image");
    Resources::SetRoot(ui.tw.dataFolder());
    canvas = ui.MakeCanvas("Canvas");
  }
  void Write(const std::string& relative, const std::string& bytes) {
    auto file = ui.tw.dataFolder() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  UiWorld ui;
  Canvas* canvas = nullptr;
};

TEST_F(ImageTest, ResourcesLoadPngFilesAsSpritesOfTheirPixelSize) {
  auto sprite = Resources::Load<Sprite>("Guide/Portrait");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture()->width(), 256);
  EXPECT_EQ(sprite->texture()->height(), 300);
  EXPECT_EQ(sprite->name(), "Portrait");
  // Compares pointers, so it passes only if the second load returns the same object.
  EXPECT_EQ(Resources::Load<Sprite>("Guide/Portrait"), sprite) << "cached";
  // A file that exists but can't be read as an image throws, while the missing path below gives
  // nullptr.
  EXPECT_THROW(Resources::Load("Guide/Broken"), FormatError);
  EXPECT_EQ(Resources::Load<Sprite>("Guide/Missing"), nullptr);
}

TEST_F(ImageTest, NativeSizeAndMainTextureFollowTheSprite) {
  Image* image = ui.MakeElement("Portrait", canvas, {0, 0}, {10, 20});
  EXPECT_EQ(image->mainTexture(), nullptr);
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(10, 20)) << "no sprite: unchanged";
  image->sprite = Resources::Load<Sprite>("Guide/Portrait");
  // The same call that left 10 by 20 alone above now takes both dimensions from the texture.
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(256, 300));
  ASSERT_NE(image->mainTexture(), nullptr);
  EXPECT_EQ(image->mainTexture()->width(), 256);

  auto* raw = ui.MakeElement<RawImage>("People", canvas, {0, 0}, {10, 10});
  EXPECT_EQ(raw->mainTexture(), nullptr);
  // A raw image holds the texture directly, with no sprite between, and here shares the one the
  // sprite uses.
  raw->texture = image->sprite->texture();
  EXPECT_EQ(raw->mainTexture()->height(), 300);
}

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOne) {
  Image* image = ui.MakeElement("Bar", canvas, {0, 0}, {10, 10});
  EXPECT_EQ(image->fillAmount(), 1.0f);
  // Values outside the range go to the nearer bound, infinity included; NaN has no nearer bound
  // and is expected as 0.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                           {-1.0f, 0.0f},
                                           {3.0f, 1.0f},
                                           {std::numeric_limits<float>::infinity(), 1.0f},
                                           {std::nanf(""), 0.0f}};
  for (auto [in, out] : cases) {
    image->SetFillAmount(in);
    EXPECT_EQ(image->fillAmount(), out) << in;
  }
}

TEST_F(ImageTest, TemplatesNameSpritesByResourcePath) {
  // Written after the fixture set the root, so this also relies on Resources finding files added
  // later.
  Write("Resources/Guide/Hint.prefab",
        R"({"name": "Hint", "components": [{"type": "Engine.RectTransform"},
             {"type": "Engine.Image", "fields": {"sprite": {"asset": "Guide/Portrait"}, "fillAmount": 0.5}}]})");
  Write(
      "Resources/Guide/Bad.prefab",
      R"({"name": "Bad", "components": [{"type": "Engine.Image", "fields": {"sprite": {"asset": "Guide/None"}}}]})");
  auto hint = Resources::Load<ObjectTemplate>("Guide/Hint");
  ASSERT_NE(hint, nullptr);
  GameObject* made = Instantiate(*hint, canvas->transform());
  auto* image = made->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->path(), "Guide/Portrait");
  EXPECT_EQ(image->fillAmount(), 0.5f);
  GameObject* copy = Instantiate(made);
  // Cloning shares the sprite: the copy must hold the same pointer, not an equal sprite.
  EXPECT_EQ(copy->GetComponent<Image>()->sprite, image->sprite);

  // A sprite that can't be found must not stop the object from being made: the field stays null
  // and the logged error names the path.
  GameObject* bad = Instantiate(*Resources::Load<ObjectTemplate>("Guide/Bad"));
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->GetComponent<Image>()->sprite, nullptr);
  EXPECT_TRUE(ui.tw.log().Contains(LogType::Error, "Guide/None"));
}

}  // namespace
}  // namespace Engine
