// Engine::QualitySettings: the engine's quality switches that the host reads or writes; only
// the fixed-DPI resolution scaling factor (1 by default) exists headless.
#pragma once

namespace Engine {

class QualitySettings {
 public:
  static float resolutionScalingFixedDPIFactor();
  static void SetResolutionScalingFixedDPIFactor(float factor);
  // Back to the defaults; for tests.
  static void Reset();
};

}  // namespace Engine
