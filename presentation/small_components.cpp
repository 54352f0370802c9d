// The small presentation components: quality switch, zoom-dependent volume, interface camera
// binder and the tall-screen adapter.
#include <string>

#include "core/rect_transform_extension.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/quality_settings.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/text/number_text.h"
#include "platform/ui/canvas.h"
#include "presentation/audio_3d_source.h"
#include "presentation/game_setting_camera.h"
#include "presentation/image_match.h"
#include "presentation/quality_util.h"
#include "presentation/ui_adapter.h"

// --- QualityUtil ----------------------------------------------------------------------------

float Orvo::QualityUtil::resolutionScalingFixedDPIFactor() {
  // No copy is kept here: reads and writes both go to the engine's setting, so a change made there
  // by other code shows at the next read.
  return Engine::QualitySettings::resolutionScalingFixedDPIFactor();
}

void Orvo::QualityUtil::SetResolutionScalingFixedDPIFactor(float factor) {
  Engine::QualitySettings::SetResolutionScalingFixedDPIFactor(factor);
}

// --- Audio3DSource --------------------------------------------------------------------------

bool Orvo::Audio3DSource::StopAudio = false;

void Orvo::Audio3DSource::Awake() {
  // Replaces a source set through the registered field. With no AudioSource on the object, Apply
  // has nothing to write the volume to.
  source = GetComponent<Engine::AudioSource>();
}

// Turns the main camera's orthographic size into a volume through the curve, which gives percent:
// 50 becomes 0.5. With always set, the volume is written even if nothing changed. The result is
// false only when there is no main camera, and then the remembered size and volume stay as they
// were.
bool Orvo::Audio3DSource::Apply(bool always) {
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) return false;
  float size = camera->orthographicSize;
  // A curve replaced at an unchanged size is not noticed here; it takes effect through
  // SetCurrVolume or at the next zoom.
  if (!always && size == lastCameraSize) return true;
  float volume = 高度关系图.Evaluate(size) / 100.0f;
  // On a flat stretch of the curve the size changes but the volume does not, and a volume set by
  // other code is left alone.
  if (always || volume != lastVolume) {
    if (Engine::AudioSource* s = source.Get()) s->SetVolume(volume);
    lastVolume = volume;
  }
  lastCameraSize = size;
  return true;
}

void Orvo::Audio3DSource::Update() {
  // Freezes the volume, it does not mute. The flag is static, so it holds for every Audio3DSource;
  // once it is cleared, the next Update catches up with the current size.
  if (StopAudio) return;
  Apply(false);
}

void Orvo::Audio3DSource::SetCurrVolume() {
  Apply(true);
}

// --- GameSettingCamera ----------------------------------------------------------------------

void GameSettingCamera::Awake() {
  // Awake runs once, so the object named UICamera has to exist by then. If the canvas, that object
  // or its camera is absent, worldCamera keeps its value.
  Engine::Canvas* canvas = GetComponent<Engine::Canvas>();
  Engine::GameObject* holder = Engine::GameObject::Find("UICamera");
  if (!canvas || !holder) return;
  if (Engine::Camera* camera = holder->GetComponent<Engine::Camera>()) canvas->worldCamera = camera;
}

// --- ImageMatch -----------------------------------------------------------------------------

void ImageMatch::Update() {
  Engine::Graphic* image = GetComponent<Engine::Graphic>();
  Engine::Texture* texture = image ? image->mainTexture() : nullptr;
  Engine::RectTransform* self = Engine::RectTransform::Of(gameObject());
  Engine::RectTransform* parent = self ? self->parentRect() : nullptr;
  // Without a texture of some size there is no proportion to keep: this frame's step is skipped.
  if (!texture || texture->width() <= 0 || texture->height() <= 0 || !parent) return;
  const Engine::Rect area = parent->rect();
  // With both anchors at the parent's centre, sizeDelta is the size itself and does not stretch
  // with the parent.
  self->SetAnchorMin({0.5f, 0.5f});
  self->SetAnchorMax({0.5f, 0.5f});
  // In float: an integer division would make 3:2 equal 1.
  const float aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
  // Covers the parent: a relatively wider texture matches the height and overflows sideways,
  // others match the width. In a 100x100 parent a 300x200 texture has aspect 1.5 and becomes
  // 150x100. A parent of height 0 takes the width branch, which avoids dividing by that height.
  Engine::Vector2 size = area.height > 0.0f && aspect > area.width / area.height
                             ? Engine::Vector2{area.height * aspect, area.height}
                             : Engine::Vector2{area.width, area.width / aspect};
  RectTransformExtension::SetSize(self, size);
}

// --- UIAdapter ------------------------------------------------------------------------------

void UIAdapter::TopChangeSprite(std::shared_ptr<Engine::Sprite> newSprite) {
  if (Engine::Image* band = top.Get()) band->sprite = std::move(newSprite);
}

void UIAdapter::BottomChangeSprite(std::shared_ptr<Engine::Sprite> newSprite) {
  if (Engine::Image* band = bottom.Get()) band->sprite = std::move(newSprite);
}

bool UIAdapter::Applies(float ratio) const {
  // Strict, so a ratio equal to the limit does not adapt.
  if (!(ratio > minEnableHWRate)) return false;
  switch (Engine::Application::platform()) {
    case Engine::RuntimePlatform::IPhonePlayer:
    case Engine::RuntimePlatform::OSXEditor:
      return true;
    case Engine::RuntimePlatform::WindowsEditor:
      return adaptEditor;
    case Engine::RuntimePlatform::Android:
      return adaptInAndroid;
    default:
      return false;
  }
}

// Places the safe area and the bands from the anchors of self, not from their own previous places,
// so repeated calls do not add up. For that, self must be a different rectangle from the safe
// area; otherwise each run by rate would inset it further.
void UIAdapter::AdaptNow() {
  const int width = Engine::Application::screenWidth();
  const int height = Engine::Application::screenHeight();
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float ratio = portrait ? h / w : w / h;
  // A zero side gives 0, NaN or an infinite ratio: none of them is a screen to adapt to.
  if (width <= 0 || height <= 0 || !(ratio > 0.0f)) {
    Engine::Log::Error("Resulation error: width:" + std::to_string(width) +
                       ", height:" + std::to_string(height) + ", rate:" + Engine::Text::FormatFloat(ratio));
    return;
  }
  Engine::RectTransform* reference = self.Get();
  if (!reference) return;
  const Engine::Vector2 refMin = reference->anchorMin();
  const Engine::Vector2 refMax = reference->anchorMax();
  // Offsets are distances from the anchors, so zero offsets put the edges right on them. A missing
  // rectangle is skipped, which makes each part optional.
  auto place = [](Engine::RectTransform* rect, Engine::Vector2 min, Engine::Vector2 max,
                  Engine::Vector2 offsetMin, Engine::Vector2 offsetMax) {
    if (!rect) return;
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
  };
  auto rectOf = [](const Engine::Ref<Engine::Image>& image) -> Engine::RectTransform* {
    Engine::Image* i = image.Get();
    return i ? i->rectTransform() : nullptr;
  };
  const Engine::Vector2 zero{0.0f, 0.0f};
  if (Applies(ratio)) {
    if (adaptByRate) {
      // With a reference from 0 to 1 and rates of 0.02 at the bottom and 0.04 at the top, the safe
      // area spans 0.02 to 0.96 and the bands fill 0 to 0.02 and 0.96 to 1.
      place(safeArea.Get(), {refMin.x, refMin.y + emptyRateBottom}, {refMax.x, refMax.y - emptyRateTop}, zero,
            zero);
      place(rectOf(top), {refMin.x, 1.0f - emptyRateTop}, refMax, zero, zero);
      place(rectOf(bottom), refMin, {refMax.x, emptyRateBottom}, zero, zero);
    } else {
      // The inset is a length here, not a fraction: the lower edge goes up and the upper edge down
      // by emptyHeight. The bands are not touched.
      place(safeArea.Get(), refMin, refMax, {0.0f, emptyHeight}, {0.0f, -emptyHeight});
    }
    return;
  }
  // Takes back an earlier adaptation, for example after the screen has changed: the safe area
  // fills the reference and the bands shrink to height 0 at its edges.
  place(safeArea.Get(), refMin, refMax, zero, zero);
  place(rectOf(top), {refMin.x, refMax.y}, refMax, zero, zero);
  place(rectOf(bottom), refMin, {refMax.x, refMin.y}, zero, zero);
}

namespace {

Engine::Routine AdaptAfter(UIAdapter* adapter, float delay) {
  // The screen is read after the wait, not when the event came. The adapter pointer is used again
  // then, so it must still be valid.
  co_await Engine::WaitForSeconds(delay);
  adapter->AdaptNow();
}

}  // namespace

void UIAdapter::AdaptLater() {
  // An inactive adapter needs no delayed run, because OnEnable adapts it when it comes back.
  if (!isActiveAndEnabled()) return;
  StartCoroutine(AdaptAfter(this, adaptDelay));
}

void UIAdapter::OnEnable() {
  AdaptNow();
}

void UIAdapter::OnApplicationFocus(bool) {
  AdaptLater();
}

void UIAdapter::OnApplicationPause(bool) {
  AdaptLater();
}

// Scripts look components up by these strings, as in GetComponent('Orvo.Audio3DSource'), so a
// renamed string breaks them. Working state such as lastVolume is not listed.
void RegisterSmallComponents(Engine::ComponentRegistry& registry) {
  registry.Register<Orvo::QualityUtil>("Orvo.QualityUtil");
  registry.Register<Orvo::Audio3DSource>("Orvo.Audio3DSource")
      .Field("高度关系图", &Orvo::Audio3DSource::高度关系图)
      .Field("source", &Orvo::Audio3DSource::source)
      .Method("SetCurrVolume", &Orvo::Audio3DSource::SetCurrVolume);
  registry.Register<GameSettingCamera>("GameSettingCamera");
  registry.Register<ImageMatch>("ImageMatch");
  registry.Register<UIAdapter>("UIAdapter")
      .Field("self", &UIAdapter::self)
      .Field("safeArea", &UIAdapter::safeArea)
      .Field("top", &UIAdapter::top)
      .Field("bottom", &UIAdapter::bottom)
      .Field("minEnableHWRate", &UIAdapter::minEnableHWRate)
      .Field("emptyRateTop", &UIAdapter::emptyRateTop)
      .Field("emptyRateBottom", &UIAdapter::emptyRateBottom)
      .Field("emptyHeight", &UIAdapter::emptyHeight)
      .Field("portrait", &UIAdapter::portrait)
      .Field("adaptByRate", &UIAdapter::adaptByRate)
      .Field("adaptDelay", &UIAdapter::adaptDelay)
      .Field("adaptEditor", &UIAdapter::adaptEditor)
      .Field("adaptInAndroid", &UIAdapter::adaptInAndroid);
}
