/*
 * Translates between layer names and bit positions through one table of 32 names shared by the
 * whole process. The table is filled with the built-in names on first use, and SetLayerNames and
 * Reset rewrite it in place. Masks are built by looking up each name and setting its bit, so they
 * reflect the table at the time of the call.
 */
#include "platform/engine/layer_mask.h"

#include <array>

#include "platform/engine/errors.h"

namespace Engine {

namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty text, so without this check an empty name would match the first of
  // them, layer 3 in the built-in table.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return std::string();
  return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    // Water (4) and UI (5) give 16 | 32 = 48. A repeated name sets the same bit again and changes
    // nothing.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (const auto& name : names) {
    int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

void LayerMask::SetLayerNames(const std::vector<std::string>& names) {
  // Checked before the table is touched, so a refused list leaves the old names in place.
  if (names.size() > 32) throw ArgumentError("At most 32 layers: " + std::to_string(names.size()) + " given");
  auto& table = Names();
  // Layers past the end of the list are cleared, so no name from an earlier table survives.
  for (int i = 0; i < 32; ++i) table[i] = i < static_cast<int>(names.size()) ? names[i] : std::string();
}

void LayerMask::Reset() {
  auto& table = Names();
  table.fill(std::string());
  table[0] = "Default";
  table[1] = "TransparentFX";
  table[2] = "Ignore Raycast";
  table[4] = "Water";
  table[5] = "UI";
}

}  // namespace Engine
