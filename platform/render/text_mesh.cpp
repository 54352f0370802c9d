/*
 * Registers the text component and the four fields that scene data can set on it.
 */
#include "platform/render/text_mesh.h"

namespace Engine {

void RegisterPlatformTextMesh(ComponentRegistry& registry) {
  registry.Register<TextMesh>("Engine.TextMesh")
      .Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("color", &TextMesh::color);
}

}  // namespace Engine
