/*
 * Describes the input, image, camera, rendering and interface classes to the script registry,
 * giving each its script name, base class and members. Plain fields are bound by member pointer,
 * while lambdas choose between overloads, unwrap references or send writes through a setter.
 * RegisterInterfaceBindings runs the four groups in an order that puts Texture ahead of the
 * classes built on it. Nothing is kept here: all the results live in the registry passed in, which
 * has to be filled before a script engine is created from it.
 */
#include "platform/script/interface_bindings.h"

#include <array>
#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/sprite.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/math/ray.h"
#include "platform/render/camera.h"
#include "platform/render/render_records.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/script/script_event.h"
#include "platform/script/script_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

namespace {

// Copies the four corners into a vector, which a script receives as an array with a length of 4.
std::vector<Vector3> Corners(const std::array<Vector3, 4>& corners) {
  return {corners.begin(), corners.end()};
}

// Input has no instances for a script to hold, so everything on it is static. Touch is a record of
// plain fields, and its phase is compared with the TouchPhase values.
void RegisterInput(ScriptRegistry& r) {
  r.Enum<TouchPhase>("Engine.TouchPhase")
      .Value("Began", TouchPhase::Began)
      .Value("Moved", TouchPhase::Moved)
      .Value("Stationary", TouchPhase::Stationary)
      .Value("Ended", TouchPhase::Ended)
      .Value("Canceled", TouchPhase::Canceled);

  r.Record<Touch>("Engine.Touch")
      .Field("fingerId", &Touch::fingerId)
      .Field("position", &Touch::position)
      .Field("deltaPosition", &Touch::deltaPosition)
      .Field("deltaTime", &Touch::deltaTime)
      .Field("phase", &Touch::phase)
      .Constructor<>();

  // GetTouch takes a position in the current touch list, not a fingerId: finger 4 alone on the
  // screen is GetTouch(0). An index past the end reaches the script as an error.
  r.Class<Input>("Engine.Input")
      .StaticProperty("touchCount", &Input::touchCount)
      .StaticProperty("mousePosition", &Input::mousePosition)
      .StaticProperty("touchSupported", &Input::touchSupported)
      .StaticMethod("GetTouch", &Input::GetTouch, ScriptNames{"index"})
      .StaticMethod("GetMouseButton", &Input::GetMouseButton, ScriptNames{"button"})
      .StaticMethod("GetMouseButtonDown", &Input::GetMouseButtonDown, ScriptNames{"button"})
      .StaticMethod("GetMouseButtonUp", &Input::GetMouseButtonUp, ScriptNames{"button"});
}

// Covers the camera with its rays, then render textures, materials, lights and renderers.
// RenderTexture builds on Texture, which RegisterImages has to register beforehand.
void RegisterCamera(ScriptRegistry& r) {
  // The two constructors let a script make an empty ray to fill in, or a complete one from an
  // origin and a direction.
  r.Record<Ray>("Engine.Ray")
      .Field("origin", &Ray::origin)
      .Field("direction", &Ray::direction)
      .Constructor<>()
      .Constructor<Vector3, Vector3>(ScriptNames{"origin", "direction"})
      .Method("GetPoint", &Ray::GetPoint, ScriptNames{"distance"})
      .Method("ToString", &Ray::ToString);

  // The members bound with Field can be written by scripts. The aspect and pixel sizes have a
  // getter alone, since they are worked out rather than stored by the script. The static main
  // gives null when no camera carries the main tag, so scripts have to check it.
  r.Class<Camera>("Engine.Camera")
      .Base<Component>()
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Property("aspect", &Camera::aspect)
      .Property("pixelWidth", &Camera::pixelWidth)
      .Property("pixelHeight", &Camera::pixelHeight)
      .StaticProperty("main", [] { return Camera::main(); })
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint, ScriptNames{"position"})
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint, ScriptNames{"position"})
      .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint, ScriptNames{"position"})
      .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint, ScriptNames{"position"})
      .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint, ScriptNames{"position"})
      .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint, ScriptNames{"position"})
      .Method("ScreenPointToRay", &Camera::ScreenPointToRay, ScriptNames{"pos"})
      .Method("ViewportPointToRay", &Camera::ViewportPointToRay, ScriptNames{"pos"})
      .Field("targetTexture", &Camera::targetTexture);

  // A script can hold a texture whose storage does not exist yet: IsCreated is false until Create
  // has been called.
  r.Class<RenderTexture>("Engine.RenderTexture")
      .Base<Texture>()
      .Property("depth", &RenderTexture::depth)
      .Method("IsCreated", &RenderTexture::IsCreated)
      .Method("Create", &RenderTexture::Create)
      .Method("Release", &RenderTexture::Release);

  // PropertyToID turns a property name into the integer that Material's nameID methods take, so a
  // script can look a name up once and reuse the number.
  r.Class<Shader>("Engine.Shader")
      .Property("name", [](Shader* s) { return s->name(); })
      .StaticMethod(
          "PropertyToID", [](const std::string& name) { return Shader::PropertyToID(name); },
          ScriptNames{"name"});
  // SetFloat and GetFloat are each registered twice under one script name, taking either a string
  // name or an integer ID. The lambda's parameter types pick the C++ overload. HasProperty is
  // offered by ID alone, so a script with a name goes through Shader.PropertyToID first.
  r.Class<Material>("Engine.Material")
      .Property("shader", [](Material* m) { return m->shader(); })
      .Method(
          "SetFloat", [](Material* m, const std::string& name, float value) { m->SetFloat(name, value); },
          ScriptNames{"name", "value"})
      .Method(
          "SetFloat", [](Material* m, int nameID, float value) { m->SetFloat(nameID, value); },
          ScriptNames{"nameID", "value"})
      .Method(
          "GetFloat", [](Material* m, const std::string& name) { return m->GetFloat(name); },
          ScriptNames{"name"})
      .Method(
          "GetFloat", [](Material* m, int nameID) { return m->GetFloat(nameID); }, ScriptNames{"nameID"})
      .Method(
          "HasProperty", [](Material* m, int nameID) { return m->HasProperty(nameID); },
          ScriptNames{"nameID"});

  r.Class<Light>("Engine.Light")
      .Base<Component>()
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);

  // A script may change localBounds, while bounds is derived from it and the object's placement: a
  // local centre of (0, 1, 0) on an object at (5, 0, 0) gives a centre of (5, 1, 0).
  r.Class<Renderer>("Engine.Renderer")
      .Base<Component>()
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("sortingLayerName", &Renderer::sortingLayerName)
      .Field("localBounds", &Renderer::localBounds)
      .Property("bounds", &Renderer::bounds);
  // Adds no members of its own. The entry gives these objects their own script class while keeping
  // all of Renderer's members.
  r.Class<MeshRenderer>("Engine.MeshRenderer").Base<Renderer>();
  r.Class<SpriteRenderer>("Engine.SpriteRenderer")
      .Base<Renderer>()
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
  // Based directly on Component here, so scripts do not find Renderer's sorting or bounds members
  // on it.
  r.Class<TextMesh>("Engine.TextMesh")
      .Base<Component>()
      .Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("color", &TextMesh::color);
}

// Must run before RegisterCamera and RegisterInterface, which register classes based on Texture or
// members that hand out textures and sprites.
void RegisterImages(ScriptRegistry& r) {
  r.Class<Texture>("Engine.Texture")
      .Property("name", [](Texture* t) { return t->name(); })
      .Property("width", &Texture::width)
      .Property("height", &Texture::height);
  r.Class<Texture2D>("Engine.Texture2D").Base<Texture>();
  // Everything on a sprite is read-only to scripts. To show another picture, a script assigns a
  // different sprite to an Image.
  r.Class<Sprite>("Engine.Sprite")
      .Property("name", [](Sprite* s) { return s->name(); })
      .Property("path", [](Sprite* s) { return s->path(); })
      .Property("rect", &Sprite::rect)
      .Property("texture", [](Sprite* s) { return s->texture(); });
}

void RegisterInterface(ScriptRegistry& r) {
  using R = RectTransform;
  // Writes go through the Set methods, never straight into a field, so the rectangle can update
  // what depends on the value. Reading parent gives the parent's RectTransform, not its Transform,
  // which keeps a script within rectangles as it walks upwards.
  r.Class<RectTransform>("Engine.RectTransform")
      .Base<Component>()
      .Property("anchorMin", &R::anchorMin, [](R* t, Vector2 v) { t->SetAnchorMin(v); })
      .Property("anchorMax", &R::anchorMax, [](R* t, Vector2 v) { t->SetAnchorMax(v); })
      .Property("pivot", &R::pivot, [](R* t, Vector2 v) { t->SetPivot(v); })
      .Property("sizeDelta", &R::sizeDelta, [](R* t, Vector2 v) { t->SetSizeDelta(v); })
      .Property("anchoredPosition", &R::anchoredPosition, [](R* t, Vector2 v) { t->SetAnchoredPosition(v); })
      .Property("offsetMin", &R::offsetMin, [](R* t, Vector2 v) { t->SetOffsetMin(v); })
      .Property("offsetMax", &R::offsetMax, [](R* t, Vector2 v) { t->SetOffsetMax(v); })
      .Property("rect", &R::rect)
      // The companion Transform's placement, so a rectangle can be moved like a transform.
      .Property(
          "position", [](R* t) { return t->transform()->position(); },
          [](R* t, Vector3 v) { t->transform()->SetPosition(v); })
      .Property(
          "localPosition", [](R* t) { return t->transform()->localPosition(); },
          [](R* t, Vector3 v) { t->transform()->SetLocalPosition(v); })
      .Property(
          "localScale", [](R* t) { return t->transform()->localScale(); },
          [](R* t, Vector3 v) { t->transform()->SetLocalScale(v); })
      .Property("lossyScale", [](R* t) { return t->transform()->lossyScale(); })
      .Property("parent", [](R* t) { return t->parentRect(); })
      .Method("GetWorldCorners", [](R* t) { return Corners(t->GetWorldCorners()); })
      .Method("GetLocalCorners", [](R* t) { return Corners(t->GetLocalCorners()); });

  auto modes = r.Enum<RenderMode>("Engine.RenderMode");
  modes.Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
      .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
      .Value("WorldSpace", RenderMode::WorldSpace);

  // worldCamera is stored as a reference, so the getter unwraps it to a Camera pointer and the
  // setter assigns one. Without a camera the script reads null.
  r.Class<Canvas>("Engine.Canvas")
      .Base<Component>()
      .Field("renderMode", &Canvas::renderMode)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Property(
          "worldCamera", [](Canvas* c) { return c->worldCamera.Get(); },
          [](Canvas* c, Camera* camera) { c->worldCamera = camera; })
      .Property("isRootCanvas", &Canvas::isRootCanvas)
      .Property("rootCanvas", &Canvas::rootCanvas);

  r.Class<Graphic>("Engine.Graphic")
      .Base<Component>()
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Property("rectTransform", &Graphic::rectTransform)
      .Property("canvas", &Graphic::canvas);
  // Writing fillAmount uses SetFillAmount, which limits the value: 7 reads back as 1. mainTexture
  // is null when there is no sprite, and the explicit conversion makes the lambda return the base
  // Texture type in either case.
  r.Class<Image>("Engine.Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Property("fillAmount", &Image::fillAmount, [](Image* i, float amount) { i->SetFillAmount(amount); })
      .Property("mainTexture",
                [](Image* i) { return i->sprite ? std::shared_ptr<Texture>(i->sprite->texture()) : nullptr; })
      .Method("SetNativeSize", &Image::SetNativeSize);
  // Holds a texture directly, with no sprite in between, so mainTexture is simply the assigned
  // texture and null until there is one.
  r.Class<RawImage>("Engine.RawImage")
      .Base<Graphic>()
      .Field("texture", &RawImage::texture)
      .Property("mainTexture", [](RawImage* i) { return i->texture; });

  // Button's onClick below hands out a script event, so the event class is registered first.
  RegisterScriptEvent(r);

  // onClick has no setter: scripts add and remove listeners on the event but cannot replace it.
  // The event is tied to its button, and using it after the button is destroyed throws. The
  // interactable flag does not stop a direct onClick.Invoke.
  r.Class<Button>("Engine.Button")
      .Base<Component>()
      .Field("interactable", &Button::interactable)
      .Property(
          "targetGraphic", [](Button* b) { return b->targetGraphic.Get(); },
          [](Button* b, Graphic* g) { b->targetGraphic = g; })
      .Property("onClick", [](Button* b) { return ScriptEventOf<Button, &Button::onClick>(b); })
      .Method("IsInteractable", &Button::IsInteractable)
      .Method("IsPressed", &Button::IsPressed);
}

}  // namespace

// Images come before cameras and interface classes because RenderTexture names Texture as its
// base. Keep that order when adding a group.
void RegisterInterfaceBindings(ScriptRegistry& registry) {
  RegisterInput(registry);
  RegisterImages(registry);
  RegisterCamera(registry);
  RegisterInterface(registry);
}

}  // namespace Engine
