/*
 * Ties the interface component classes to the names they are registered under and publishes their
 * fields by name. Each Register call returns a builder; the two helper templates put the shared
 * fields on it, and the type's own fields follow. The rectangle and layout types register
 * themselves through their own functions, called first.
 */
#include "platform/ui/register_ui.h"

#include "platform/engine/event_field.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

namespace {

// Reads through enabled() and writes through SetEnabled, so setting the field runs the same setter
// as code does, not a bare member write.
template <class T>
void EnabledField(FieldTableBuilder<T>& builder) {
  builder.template Property<bool>(
      "enabled", [](const T& c) { return c.enabled(); }, [](T& c, const bool& on) { c.SetEnabled(on); });
}

// For a type that inherits these members, &T::color is a pointer to a member of the base class;
// the cast makes it one of T, the type the builder is for.
template <class T>
void GraphicFields(FieldTableBuilder<T>& builder) {
  EnabledField(builder);
  builder.Field("color", static_cast<Color T::*>(&T::color))
      .Field("raycastTarget", static_cast<bool T::*>(&T::raycastTarget));
}

}  // namespace

void RegisterPlatformUi(ComponentRegistry& registry) {
  RectTransform::RegisterFields(registry);
  RegisterPlatformLayout(registry);

  auto canvas = registry.Register<Canvas>("Engine.Canvas");
  EnabledField(canvas);
  canvas
      .EnumField("renderMode", &Canvas::renderMode,
                 {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                  {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                  {"WorldSpace", RenderMode::WorldSpace}})
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleFactor", &Canvas::scaleFactor);

  auto graphic = registry.Register<Graphic>("Engine.Graphic");
  GraphicFields(graphic);
  auto image = registry.Register<Image>("Engine.Image");
  GraphicFields(image);
  // fillAmount is a property because its value is reached only through a getter and SetFillAmount,
  // while sprite is a plain member.
  image.Field("sprite", &Image::sprite)
      .Property<float>(
          "fillAmount", [](const Image& i) { return i.fillAmount(); },
          [](Image& i, const float& amount) { i.SetFillAmount(amount); });
  auto raw = registry.Register<RawImage>("Engine.RawImage");
  GraphicFields(raw);
  Sprite::RegisterLoader();

  auto button = registry.Register<Button>("Engine.Button");
  EnabledField(button);
  button.Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("onClick", &Button::onClick);

  auto events = registry.Register<EventSystem>("Engine.EventSystem");
  EnabledField(events);
  events.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);

  auto trigger = registry.Register<EventTrigger>("Engine.EventTrigger");
  EnabledField(trigger);
}

}  // namespace Engine
