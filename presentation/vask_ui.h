// VaskUI: the panel of the building-placement mock-up. It lists the building kinds (each with a
// random level), lets the player pick an empty plot in the 3D scene with the mouse, previews the
// chosen kind on it and opens, replaces or upgrades; every kind gets an income bubble (VaskZQ).
// The data are made up at start and nothing is stored. Scene buttons bind Confirm and Cancel.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/sprite.h"
#include "platform/math/vector3.h"
#include "platform/render/render_records.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_component.h"
#include "presentation/vask_zq.h"

class VaskUI : public Engine::Component {
 public:
  // Settings.
  Engine::Ref<Engine::Transform> zqParent;
  Engine::Ref<VaskZQ> zqUITemplate;
  // The sliding panel: open at anchored y 0, closed at -750.
  Engine::Ref<Engine::RectTransform> uiRoot;
  // One model per kind, in kind order, named by the kind.
  Engine::Ref<Engine::GameObject> buildTemplateRoot;
  // One child per plot, in plot order.
  Engine::Ref<Engine::GameObject> buildRoot;
  Engine::Ref<Engine::HorizontalLayoutGroup> buildUIParent;
  // One kind button, with the children "名字", "等级", "边框" and "图片".
  Engine::Ref<Engine::RectTransform> buildUITemplate;
  std::vector<std::shared_ptr<Engine::Sprite>> sprites;
  std::shared_ptr<Engine::Material> shadow;
  std::shared_ptr<Engine::Material> normal;
  Engine::Ref<Engine::GameObject> mask;
  // The detail area with "名字", "图片" and "等级".
  Engine::Ref<Engine::Transform> buildInfo;
  Engine::Ref<Engine::TextComponent> comfirmText;

  // State.
  std::vector<Engine::Ref<Engine::Button>> buildUIList;
  std::vector<std::string> buildingNames;
  // Plot index -> kind index; -1 for an empty plot.
  std::map<int, int> dict;
  Engine::Vector3 originPos;
  int buildIndex = -1;
  int uiId = -1;
  int lastUIId = -1;

  static constexpr float kShownY = 0.0f;
  static constexpr float kHiddenY = -750.0f;
  static inline const Engine::Vector3 kParked{999.0f, 999.0f, 999.0f};

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdateModel();
  void OnClickModel(int index);
  void SortUI();
  void OnSelectUI(int index);
  void Confirm();
  void Cancel();

  // The model of a kind, or nullptr when the index names none.
  Engine::Transform* Model(int kind) const;
  // The plot object of a plot index, or nullptr.
  Engine::Transform* Plot(int plot) const;
  // Whether some plot holds the kind.
  bool IsPlaced(int kind) const;

 private:
  int KindCount() const;
  // The kind button of a kind (the copy of buildUITemplate), or nullptr.
  Engine::Transform* Item(int kind) const;
  void SetFrame(int kind, bool shown) const;
  void SetMaterial(Engine::Transform* model, const std::shared_ptr<Engine::Material>& material) const;
  void TweenPanelY(float y, Engine::Ease ease, std::function<void()> done);
  void ShowMask(bool shown) const;
  std::vector<Engine::Ref<Engine::GameObject>> items_;
};

// Registers "VaskUI" and "VaskZQ" with their button methods (part of RegisterPresentation).
void RegisterPlacementMockUp(Engine::ComponentRegistry& registry);
