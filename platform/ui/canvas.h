// Engine::Canvas: the root of an interface tree. Its render mode decides where the tree lies:
// mode 0 (ScreenSpaceOverlay) makes the root rectangle the screen, so world x and y are pixels;
// mode 1 (ScreenSpaceCamera) places it planeDistance in front of its camera, filling the view
// (without a camera it behaves as mode 0); mode 2 (WorldSpace) leaves it where the scene put it.
// The interface's frame step places root canvases before the event system looks at them.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/render/camera.h"

namespace Engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Component {
 public:
  Canvas();
  ~Canvas() override;
  // Every existing canvas in creation order (live or not).
  static const std::vector<Canvas*>& All();

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float planeDistance = 100.0f;
  Ref<Camera> worldCamera;
  // Higher orders lie on top.
  int sortingOrder = 0;
  // Interface units per pixel in modes 0 and 1: the root rectangle is the screen divided by it.
  float scaleFactor = 1.0f;

  // True when no ancestor has a canvas.
  bool isRootCanvas() const;
  // The canvas that decides this one's placement (the outermost one above, or itself).
  Canvas* rootCanvas() const;
  // The camera pointer positions are seen through: none in mode 0 (and in mode 1 without a
  // camera), the world camera in mode 1, the world camera or else the main camera in mode 2.
  Camera* eventCamera() const;
  // Places a root canvas's rectangle for its mode (nothing in mode 2 or for nested canvases).
  // The interface's frame step does this each frame; call it to see the placement at once.
  void Place();

  // The nearest canvas at or above the object, enabled or not; nullptr when there is none.
  static Canvas* Of(const GameObject* object);

  void OnEnable() override;
};

}  // namespace Engine
