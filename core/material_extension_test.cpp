/*
 * Checks both the writes SetRenderingMode makes on a material and the state they leave behind.
 * Lines flattens the recorded writes into text, so one vector comparison covers values and order
 * together. The first test compares a full row per mode, the second passes values outside the
 * enumeration after a valid mode, and the third applies two modes in turn to one material.
 */
#include "core/material_extension.h"

#include <gtest/gtest.h>

namespace {

using Engine::Material;
using Engine::MaterialWrite;
using Mode = MaterialExtension::RenderingMode;

std::shared_ptr<Material> NewMaterial() {
  return std::make_shared<Material>(std::make_shared<Engine::Shader>("Standard"));
}

// The writes as one line each: "tag RenderType=", "float _SrcBlend=1", "keyword _ALPHATEST_ON on",
// "queue -1".
std::vector<std::string> Lines(const Material& m) {
  std::vector<std::string> out;
  for (const MaterialWrite& w : m.writes()) {
    switch (w.kind) {
      case MaterialWrite::Kind::Tag:
        out.push_back("tag " + w.name + "=" + w.text);
        break;
      case MaterialWrite::Kind::Float:
        // The cast to int drops the decimals that std::to_string prints for a float, so 5.0f gives
        // "float _SrcBlend=5" and not "=5.000000".
        out.push_back("float " + w.name + "=" + std::to_string(int(w.value)));
        break;
      case MaterialWrite::Kind::Keyword:
        out.push_back("keyword " + w.name + (w.on ? " on" : " off"));
        break;
      case MaterialWrite::Kind::Queue:
        out.push_back("queue " + std::to_string(int(w.value)));
        break;
    }
  }
  return out;
}

TEST(MaterialExtensionTest, EachModeWritesItsRowInOrder) {
  struct Case {
    Mode mode;
    std::vector<std::string> lines;
    int queue;
  };
  const Case cases[] = {
      {Mode::Opaque,
       {"tag RenderType=", "float _SrcBlend=1", "float _DstBlend=0", "float _ZWrite=1",
        "keyword _ALPHATEST_ON off", "keyword _ALPHABLEND_ON off", "keyword _ALPHAPREMULTIPLY_ON off",
        "queue -1"},
       Material::kShaderRenderQueue},
      {Mode::Cutout,
       {"tag RenderType=TransparentCutout", "float _SrcBlend=1", "float _DstBlend=0", "float _ZWrite=1",
        "keyword _ALPHATEST_ON on", "keyword _ALPHABLEND_ON off", "keyword _ALPHAPREMULTIPLY_ON off",
        "queue 2450"},
       2450},
      {Mode::Fade,
       {"tag RenderType=Transparent", "float _SrcBlend=5", "float _DstBlend=10", "float _ZWrite=0",
        "keyword _ALPHATEST_ON off", "keyword _ALPHABLEND_ON on", "keyword _ALPHAPREMULTIPLY_ON off",
        "queue 3000"},
       3000},
      {Mode::Transparent,
       {"tag RenderType=Transparent", "float _SrcBlend=1", "float _DstBlend=10", "float _ZWrite=0",
        "keyword _ALPHATEST_ON off", "keyword _ALPHABLEND_ON off", "keyword _ALPHAPREMULTIPLY_ON on",
        "queue 3000"},
       3000},
  };
  for (const Case& c : cases) {
    // A fresh material for each case keeps earlier modes' writes out of the comparison, which
    // expects exactly the eight lines of one call.
    auto m = NewMaterial();
    MaterialExtension::SetRenderingMode(*m, c.mode);
    EXPECT_EQ(Lines(*m), c.lines) << static_cast<int>(c.mode);
    EXPECT_EQ(m->renderQueue(), c.queue);
  }
}

TEST(MaterialExtensionTest, ModesOutsideTheEnumerationChangeNothing) {
  auto m = NewMaterial();
  MaterialExtension::SetRenderingMode(*m, Mode::Fade);
  const size_t before = m->writes().size();
  // 4 is the first value past Transparent (3) and -1 lies just below Opaque (0). The casts are
  // well defined because a scoped enumeration has int as its underlying type unless another is
  // given.
  for (int value : {7, 4, -1}) MaterialExtension::SetRenderingMode(*m, static_cast<Mode>(value));
  EXPECT_EQ(m->writes().size(), before);
  EXPECT_EQ(m->GetTag("RenderType", false), "Transparent");
  EXPECT_TRUE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_FLOAT_EQ(m->GetFloat("_SrcBlend"), 5.0f);
}

TEST(MaterialExtensionTest, SwitchingBackClearsTagAndKeywords) {
  auto m = NewMaterial();
  MaterialExtension::SetRenderingMode(*m, Mode::Cutout);
  MaterialExtension::SetRenderingMode(*m, Mode::Opaque);
  // Opaque writes an empty tag, for which the fallback passed here comes back, so "none" shows
  // that Cutout's "TransparentCutout" is gone.
  EXPECT_EQ(m->GetTag("RenderType", false, "none"), "none");
  EXPECT_FALSE(m->IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_EQ(m->renderQueue(), Material::kShaderRenderQueue);
}

}  // namespace
