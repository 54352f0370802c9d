// Layer names and masks: 32 layers, named from the application's "layers" list or a table
// set by tests. Pointer tests and ray casts take masks built here.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class LayerMask {
 public:
  LayerMask() = default;
  constexpr LayerMask(int value) : value_(value) {}
  constexpr int value() const { return value_; }
  constexpr operator int() const { return value_; }

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // Empty text for an unnamed layer or one outside 0 to 31.
  static std::string LayerToName(int layer);
  // Mask with the bits of the named layers; unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);

  // Names layers in order from 0 (an empty entry leaves a layer unnamed); at most 32.
  static void SetLayerNames(const std::vector<std::string>& names);
  // Back to the engine's built-in names: Default, TransparentFX, Ignore Raycast, (3), Water, UI.
  static void Reset();

 private:
  int value_ = 0;
};

}  // namespace Engine
