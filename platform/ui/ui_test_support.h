// Shared by the interface tests: a world with the interface types registered, a screen of
// 200 × 100 pixels, and builders for canvases and elements.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"

namespace Engine {

class UiWorld {
 public:
  UiWorld() : saved_(Application::Facts()) {
    RegisterPlatformUi(tw.registry());
    RegisterPlatformCamera(tw.registry());
    ApplicationFacts facts = saved_;
    facts.screenWidth = 200;
    facts.screenHeight = 100;
    Application::SetFacts(facts);
  }
  ~UiWorld() { Application::SetFacts(saved_); }

  Canvas* MakeCanvas(const std::string& name, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<RectTransform>();
    auto* canvas = g->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->Place();
    return canvas;
  }

  // An element of the given size centred at anchoredPosition under parent (centre anchors).
  template <class T = Image>
  T* MakeElement(const std::string& name, Component* parent, Vector2 anchoredPosition, Vector2 size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    auto* rect = g->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchoredPosition);
    return g->AddComponent<T>();
  }

  // Looking along +z from z = -10 (screen centre on the origin).
  Camera* MakeCamera(bool orthographic) {
    GameObject* g = GameObject::Create("cam");
    g->SetTag("MainCamera");
    g->transform()->SetPosition({0, 0, -10});
    auto* camera = g->AddComponent<Camera>();
    camera->orthographic = orthographic;
    return camera;
  }

  TestWorld tw;

 private:
  ApplicationFacts saved_;
};

// The first bytes of a PNG file of that pixel size: what a sprite reads its size from.
inline std::string PngHeader(uint32_t width, uint32_t height) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(v >> shift));
  }
  bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return bytes;
}

}  // namespace Engine
