// Orvo::QualityUtil: the script-visible switch of the engine's fixed-DPI resolution scaling.
// A component class kept only for its static property.
#pragma once

#include "platform/engine/component.h"

namespace Orvo {

class QualityUtil : public Engine::Component {
 public:
  static float resolutionScalingFixedDPIFactor();
  static void SetResolutionScalingFixedDPIFactor(float factor);
};

}  // namespace Orvo
