// ImageMatch: keeps the image on its object covering its parent's rectangle with the proportions
// of the image's texture (cropped on one axis by whatever masks the parent); recomputed each frame.
#pragma once

#include "platform/engine/component.h"

class ImageMatch : public Engine::Component {
 public:
  void Update() override;
};
