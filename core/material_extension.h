// MaterialExtension: switches a material between the four blend setups of the standard shader
// (opaque, cut-out, fade, premultiplied transparent) through its render-type tag, the blend and
// depth-write properties, the three blend keywords and its render queue. Host-internal.
#pragma once

#include "platform/render/render_records.h"

class MaterialExtension {
 public:
  enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

  // Writes the mode's settings in the order tag, "_SrcBlend", "_DstBlend", "_ZWrite", the three
  // keywords, render queue. A value outside the enumeration changes nothing.
  static void SetRenderingMode(Engine::Material& material, RenderingMode mode);
};
