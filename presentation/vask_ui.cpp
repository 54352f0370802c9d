/*
 * Lets the player put building models on plots: a click on a plot slides a panel in, a choice is
 * previewed on the plot, and Confirm or Cancel closes the panel. A building kind is the child
 * index under buildTemplateRoot, and names, sprites and list items are indexed by it. dict maps
 * each plot to the kind it holds, -1 for empty, and is the committed state. OnSelectUI moves
 * models as a preview without touching dict; Confirm writes the choice there, and UpdateModel
 * rebuilds the models from it, which is also how Cancel drops a preview.
 */
#include "presentation/vask_ui.h"

#include <functional>
#include <string>

#include "core/string_extension.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace {

// Shared by the panel and camera slides, so a mask removed at the end of the camera's move goes
// when the panel is down too.
constexpr float kSlideSeconds = 0.5f;
constexpr float kRayLength = 10000.0f;
// Update compares this with the name of the struck object's topmost parent, so the plots have to
// hang under a root of exactly this name.
const char* const kPlotRootName = "空地";

// The object the main camera hangs from (its rig), or nullptr without a main camera.
Engine::Transform* CameraRoot() {
  Engine::Camera* camera = Engine::Camera::main();
  return camera ? camera->transform()->root() : nullptr;
}

// A missing parent, child or component gives nullptr, and callers then skip that part of the
// display.
template <class T>
T* ChildComponent(Engine::Transform* parent, const char* name) {
  if (!parent) return nullptr;
  Engine::Transform* child = parent->Find(name);
  return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

void SetText(Engine::Transform* parent, const char* name, const std::string& text) {
  if (auto* t = ChildComponent<Engine::TextComponent>(parent, name)) t->text = text;
}

}  // namespace

int VaskUI::KindCount() const {
  Engine::GameObject* root = buildTemplateRoot.Get();
  return root ? root->transform()->childCount() : 0;
}

// Kind -1, an empty plot or no choice, gives nullptr; callers pass it in and test the result
// instead of the index.
Engine::Transform* VaskUI::Model(int kind) const {
  Engine::GameObject* root = buildTemplateRoot.Get();
  if (!root || kind < 0 || kind >= root->transform()->childCount()) return nullptr;
  return root->transform()->GetChild(kind);
}

Engine::Transform* VaskUI::Plot(int plot) const {
  Engine::GameObject* root = buildRoot.Get();
  if (!root || plot < 0 || plot >= root->transform()->childCount()) return nullptr;
  return root->transform()->GetChild(plot);
}

Engine::Transform* VaskUI::Item(int kind) const {
  if (kind < 0 || kind >= static_cast<int>(items_.size())) return nullptr;
  Engine::GameObject* item = items_[kind].Get();
  return item ? item->transform() : nullptr;
}

bool VaskUI::IsPlaced(int kind) const {
  for (const auto& [plot, held] : dict) {
    if (held == kind) return true;
  }
  return false;
}

void VaskUI::SetFrame(int kind, bool shown) const {
  Engine::Transform* item = Item(kind);
  Engine::Transform* frame = item ? item->Find("边框") : nullptr;
  if (frame) frame->gameObject()->SetActive(shown);
}

void VaskUI::SetMaterial(Engine::Transform* model, const std::shared_ptr<Engine::Material>& material) const {
  // The argument true takes in inactive renderers, so hidden parts of a model change material as
  // well.
  for (Engine::Renderer* r : model->gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
    r->sharedMaterial = material;
}

void VaskUI::Awake() {
  // Taken before any slide moves the rig; Cancel sends it back here.
  if (Engine::Transform* rig = CameraRoot()) originPos = rig->position();
  Engine::GameObject* models = buildTemplateRoot.Get();
  Engine::RectTransform* itemTemplate = buildUITemplate.Get();
  Engine::HorizontalLayoutGroup* list = buildUIParent.Get();
  const int kinds = KindCount();
  for (int i = 0; i < kinds; ++i) {
    const std::string name = models->transform()->GetChild(i)->gameObject()->name();
    buildingNames.push_back(name);
    // The draws of a kind come in this order: level, money, time, count (exclusive tops).
    const int level = Engine::Random::Range(1, 10);
    Engine::GameObject* item = nullptr;
    if (itemTemplate && list) {
      item = Engine::Instantiate(itemTemplate->gameObject(), list->transform());
      item->SetActive(true);
      if (auto* rect = Engine::RectTransform::Of(item)) rect->SetAnchoredPosition({100.0f * i, 0.0f});
      SetText(item->transform(), "名字", name);
      SetText(item->transform(), "等级", "LV." + std::to_string(level));
      if (Engine::Transform* frame = item->transform()->Find("边框")) frame->gameObject()->SetActive(false);
      // The name is the link back to the kind: item 3 is called "3", and the button's listener
      // parses that. Renaming items breaks the choice.
      item->SetName(std::to_string(i));
      if (auto* picture = ChildComponent<Engine::Image>(item->transform(), "图片")) {
        // A kind beyond the sprite list keeps the template's picture and is logged; the item
        // itself stays usable.
        if (i < static_cast<int>(sprites.size())) {
          picture->sprite = sprites[i];
          picture->SetNativeSize();
        } else {
          Engine::Log::Warning("VaskUI: no sprite for building kind " + std::to_string(i) + " (" +
                               std::to_string(sprites.size()) + " sprites)");
        }
      }
    }
    if (VaskZQ* bubbleTemplate = zqUITemplate.Get()) {
      Engine::Transform* parent = zqParent.Get();
      VaskZQ* bubble = Engine::Instantiate(bubbleTemplate, parent);
      bubble->ui = this;
      bubble->follow = i;
      bubble->gameObject()->SetActive(true);
      // With exclusive tops, money is 10 to 29, time 0.5 to 2.0 in steps of 0.5, and count 10 to
      // 45 in fives.
      bubble->money = Engine::Random::Range(10, 30);
      bubble->time = static_cast<float>(Engine::Random::Range(1, 5)) * 0.5f;
      bubble->count = Engine::Random::Range(2, 10) * 5;
    }
    // Pushed even when null, so that the position in items_ stays equal to the kind. The same
    // holds for buildUIList below.
    items_.push_back(item);
    Engine::Button* button = item ? item->GetComponentInChildren<Engine::Button>(true) : nullptr;
    if (button) {
      // The buttons may outlive the panel (they hang under the list): hold both by handle.
      Engine::Ref<Engine::GameObject> named = item;
      Engine::Ref<VaskUI> self = this;
      button->onClick.AddListener([self, named] {
        VaskUI* ui = self.Get();
        Engine::GameObject* g = named.Get();
        if (ui && g) ui->OnSelectUI(StringExtension::ToInt(g->name(), 0));
      });
    }
    buildUIList.push_back(button);
  }
  // Moved after the loop, so it becomes the last child of the list, behind the items.
  if (Engine::RectTransform* panel = uiRoot.Get(); panel && list) {
    if (Engine::Transform* plus = panel->transform()->Find("加号")) plus->SetParent(list->transform(), false);
  }
  if (Engine::GameObject* plots = buildRoot.Get()) {
    // Gives every plot an entry, since OnClickModel refuses an index without one.
    for (int p = 0; p < plots->transform()->childCount(); ++p) dict[p] = -1;
  }
}

void VaskUI::Start() {
  // With every plot still empty, this parks all the models out of the way.
  UpdateModel();
}

void VaskUI::Update() {
  // Refitted each frame because SortUI switches items on and off, which changes the width the list
  // needs.
  if (Engine::HorizontalLayoutGroup* list = buildUIParent.Get()) {
    if (auto* rect = Engine::RectTransform::Of(list->gameObject()))
      rect->SetSizeDelta({list->preferredWidth(), 0.0f});
  }
  if (!Engine::Input::GetMouseButton(0)) return;
  Engine::EventSystem* events = Engine::EventSystem::current();
  // A press on the interface must not reach a plot lying behind it.
  if (events && events->IsPointerOverGameObject()) return;
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) return;
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(camera->ScreenPointToRay(Engine::Input::mousePosition()), hit, kRayLength))
    return;
  if (!hit.collider) return;
  Engine::Transform* struck = hit.collider->transform();
  if (struck->root()->gameObject()->name() != kPlotRootName) return;
  // The plot's name is read as its index in dict and under buildRoot, so plots have to be numbered
  // in child order from 0.
  OnClickModel(StringExtension::ToInt(struck->gameObject()->name(), 0));
}

// Parks every model in the normal material, then places those dict names. A replaced kind is in no
// entry and so stays parked. With plot 0 holding kind 2 and plot 1 holding -1, model 2 moves to
// plot 0 and plot 1 gets nothing.
void VaskUI::UpdateModel() {
  for (int kind = 0; kind < KindCount(); ++kind) {
    Engine::Transform* model = Model(kind);
    model->SetPosition(kParked);
    SetMaterial(model, normal);
  }
  for (const auto& [plot, kind] : dict) {
    Engine::Transform* model = Model(kind);
    Engine::Transform* place = Plot(plot);
    if (model && place) model->SetPosition(place->position());
  }
}

// Slides the panel vertically, keeping its x. The tween works through a handle, so a panel
// destroyed on the way is left alone. Without a panel, done is not called.
void VaskUI::TweenPanelY(float y, Engine::Ease ease, std::function<void()> done) {
  Engine::RectTransform* panel = uiRoot.Get();
  if (!panel) return;
  Engine::Ref<Engine::RectTransform> ref = panel;
  auto tween = Engine::TweenFloat(
      [ref] {
        Engine::RectTransform* r = ref.Get();
        return r ? r->anchoredPosition().y : 0.0f;
      },
      [ref](float v) {
        if (Engine::RectTransform* r = ref.Get()) r->SetAnchoredPosition({r->anchoredPosition().x, v});
      },
      y, kSlideSeconds);
  tween->SetEase(ease).SetTarget(panel);
  if (done) tween->OnComplete(std::move(done));
}

void VaskUI::ShowMask(bool shown) const {
  if (Engine::GameObject* m = mask.Get()) m->SetActive(shown);
}

void VaskUI::OnClickModel(int index) {
  auto held = dict.find(index);
  Engine::Transform* plot = Plot(index);
  if (held == dict.end() || !plot) {
    Engine::Log::Warning("VaskUI: no plot " + std::to_string(index) + " (" + std::to_string(dict.size()) +
                         " plots); the click is ignored");
    return;
  }
  buildIndex = index;
  // Both start at the plot's own kind. An occupied plot thus opens on its current building, while
  // -1 in both lets SortUI pick the first free kind.
  uiId = held->second;
  lastUIId = held->second;
  SortUI();
  if (Engine::RectTransform* panel = uiRoot.Get()) {
    // Put at the hidden height first, so the slide starts from there even if the panel is already
    // open.
    panel->SetAnchoredPosition({panel->anchoredPosition().x, kHiddenY});
    TweenPanelY(kShownY, Engine::Ease::OutBack, [self = Engine::Ref<VaskUI>(this)] {
      if (VaskUI* ui = self.Get()) ui->ShowMask(true);
    });
  }
  if (Engine::Transform* rig = CameraRoot()) Engine::TweenPosition(rig, plot->position(), kSlideSeconds);
}

// Lists the kinds that stand on no plot, since each has a single model. With kinds 0 and 1 placed,
// item 2 is the first free one and becomes the choice on an empty plot; with none free, the choice
// stays -1.
void VaskUI::SortUI() {
  int firstFree = -1;
  for (int kind = 0; kind < KindCount(); ++kind) {
    const bool free = !IsPlaced(kind);
    if (Engine::Transform* item = Item(kind)) item->gameObject()->SetActive(free);
    if (free && firstFree == -1) firstFree = kind;
  }
  for (int kind = 0; kind < static_cast<int>(items_.size()); ++kind) SetFrame(kind, false);
  if (uiId == -1 && lastUIId == -1) uiId = firstFree;
  OnSelectUI(uiId);
}

// Marks a kind as chosen and previews it on the open plot. Index -1 is valid and means no choice:
// the old frame is cleared, the previous model is parked and nothing is placed.
void VaskUI::OnSelectUI(int index) {
  if (index < -1 || index >= KindCount()) {
    Engine::Log::Warning("VaskUI: no building kind " + std::to_string(index) + " (" +
                         std::to_string(KindCount()) + " kinds); the choice is ignored");
    return;
  }
  uiId = index;
  // The old frame goes before the new one is set, so choosing the same kind again leaves its frame
  // on.
  if (lastUIId != -1) SetFrame(lastUIId, false);
  if (index != -1) {
    SetFrame(index, true);
    Engine::Transform* info = buildInfo.Get();
    SetText(info, "名字", buildingNames[index]);
    if (auto* picture = ChildComponent<Engine::Image>(info, "图片")) {
      picture->sprite = index < static_cast<int>(sprites.size()) ? sprites[index] : nullptr;
      picture->SetNativeSize();
    }
    // Awake wrote the drawn level into the item's label and nowhere else, so it is copied from
    // there.
    if (auto* level = ChildComponent<Engine::TextComponent>(Item(index), "等级"))
      SetText(info, "等级", level->text);
  }
  auto held = dict.find(buildIndex);
  if (held == dict.end()) {
    // No plot chosen: only the marks change. The kind is remembered so that the next choice
    // clears this one's frame.
    lastUIId = index;
    return;
  }
  Engine::TextComponent* caption = comfirmText.Get();
  auto setCaption = [caption](const char* text) {
    if (caption) caption->text = text;
  };
  // Take a plot holding kind 2: it opens with lastUIId 2, so kind 2 gets the second caption and
  // returns, its model left in place. Choosing kind 4 gets the third caption, parks model 2 and
  // puts model 4 on the plot.
  if (held->second == -1) {
    setCaption("开业");
  } else if (index == lastUIId) {
    setCaption("升级");
    lastUIId = index;
    return;
  } else {
    setCaption("替换");
  }
  // Parking comes before placing: on an empty plot the same kind may be chosen twice, and the
  // other order would take its model away again.
  if (Engine::Transform* previous = Model(lastUIId)) previous->SetPosition(kParked);
  if (Engine::Transform* model = Model(index)) {
    if (Engine::Transform* plot = Plot(buildIndex)) model->SetPosition(plot->position());
    // The shadow material marks a preview; UpdateModel puts the normal one back.
    SetMaterial(model, shadow);
  }
  lastUIId = index;
}

void VaskUI::Confirm() {
  if (buildIndex == -1) {
    Engine::Log::Error("没有选中空地");
  } else {
    // Written before SortUI and UpdateModel, which both read dict. Putting kind 4 over kind 2
    // returns item 2 to the list, hides item 4 and parks model 2.
    dict[buildIndex] = uiId;
  }
  SortUI();
  UpdateModel();
  Cancel();
}

void VaskUI::Cancel() {
  Engine::RectTransform* panel = uiRoot.Get();
  // A panel already below this height counts as closed, so a repeated Cancel starts no new slides.
  if (!panel || panel->anchoredPosition().y < -10.0f) return;
  auto hideMask = [self = Engine::Ref<VaskUI>(this)] {
    if (VaskUI* ui = self.Get()) ui->ShowMask(false);
  };
  // Without a camera rig to wait for, the mask goes when the panel is down.
  Engine::Transform* rig = CameraRoot();
  TweenPanelY(kHiddenY, Engine::Ease::InBack, rig ? std::function<void()>() : hideMask);
  if (rig) Engine::TweenPosition(rig, originPos, kSlideSeconds)->OnComplete(hideMask);
  // The preview was never written to dict, so rebuilding from it restores the plot as it was.
  UpdateModel();
}

void RegisterPlacementMockUp(Engine::ComponentRegistry& registry) {
  // A reference left unset drops its own part: without uiRoot nothing slides and the mask is not
  // shown, without zqUITemplate no bubbles are made.
  registry.Register<VaskUI>("VaskUI")
      .Field("zqParent", &VaskUI::zqParent)
      .Field("zqUITemplate", &VaskUI::zqUITemplate)
      .Field("uiRoot", &VaskUI::uiRoot)
      .Field("buildTemplateRoot", &VaskUI::buildTemplateRoot)
      .Field("buildRoot", &VaskUI::buildRoot)
      .Field("buildUIParent", &VaskUI::buildUIParent)
      .Field("buildUITemplate", &VaskUI::buildUITemplate)
      .Field("sprites", &VaskUI::sprites)
      .Field("shadow", &VaskUI::shadow)
      .Field("normal", &VaskUI::normal)
      .Field("mask", &VaskUI::mask)
      .Field("buildInfo", &VaskUI::buildInfo)
      .Field("comfirmText", &VaskUI::comfirmText)
      .Method("Confirm", &VaskUI::Confirm)
      .Method("Cancel", &VaskUI::Cancel);
  registry.Register<VaskZQ>("VaskZQ")
      .Field("img", &VaskZQ::img)
      .Field("txt", &VaskZQ::txt)
      .Field("icon", &VaskZQ::icon)
      .Method("Click", &VaskZQ::Click);
}
