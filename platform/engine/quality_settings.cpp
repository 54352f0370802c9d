/*
 * Holds one factor for the whole process; the setter stores it as given and Reset restores 1.
 */
#include "platform/engine/quality_settings.h"

namespace Engine {

namespace {
float gDpiFactor = 1.0f;
}  // namespace

float QualitySettings::resolutionScalingFixedDPIFactor() {
  return gDpiFactor;
}

void QualitySettings::SetResolutionScalingFixedDPIFactor(float factor) {
  gDpiFactor = factor;
}

void QualitySettings::Reset() {
  gDpiFactor = 1.0f;
}

}  // namespace Engine
