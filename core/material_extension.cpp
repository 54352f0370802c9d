/*
 * Switches a material between rendering modes by copying one row of a fixed table into its tag,
 * blend, depth, keyword and queue settings.
 */
#include "core/material_extension.h"

namespace {

// The engine's blend factors.
constexpr int kZero = 0;
constexpr int kOne = 1;
constexpr int kSrcAlpha = 5;
constexpr int kOneMinusSrcAlpha = 10;

struct ModeSettings {
  const char* renderType;
  int srcBlend;
  int dstBlend;
  int zWrite;
  bool alphaTest;
  bool alphaBlend;
  bool alphaPremultiply;
  int renderQueue;
};

// Indexed by the numeric value of RenderingMode, so row order must match the enum. Row 2 blends by
// source alpha: at alpha 0.25 the result is 0.25 source plus 0.75 background.
constexpr ModeSettings kModes[] = {
    {"", kOne, kZero, 1, false, false, false, -1},
    {"TransparentCutout", kOne, kZero, 1, true, false, false, 2450},
    {"Transparent", kSrcAlpha, kOneMinusSrcAlpha, 0, false, true, false, 3000},
    {"Transparent", kOne, kOneMinusSrcAlpha, 0, false, false, true, 3000},
};

void SetKeyword(Engine::Material& material, const char* keyword, bool on) {
  if (on) {
    material.EnableKeyword(keyword);
  } else {
    material.DisableKeyword(keyword);
  }
}

}  // namespace

void MaterialExtension::SetRenderingMode(Engine::Material& material, RenderingMode mode) {
  const int index = static_cast<int>(mode);
  // With four rows, a value of 4 or -1 leaves the material untouched.
  if (index < 0 || index >= static_cast<int>(std::size(kModes))) return;
  const ModeSettings& m = kModes[index];
  // Every setting is written for each mode, so nothing of the previous mode remains.
  material.SetOverrideTag("RenderType", m.renderType);
  material.SetInt("_SrcBlend", m.srcBlend);
  material.SetInt("_DstBlend", m.dstBlend);
  material.SetInt("_ZWrite", m.zWrite);
  SetKeyword(material, "_ALPHATEST_ON", m.alphaTest);
  SetKeyword(material, "_ALPHABLEND_ON", m.alphaBlend);
  SetKeyword(material, "_ALPHAPREMULTIPLY_ON", m.alphaPremultiply);
  material.SetRenderQueue(m.renderQueue);
}
