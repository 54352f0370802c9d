// UIController: an interface panel that opens and closes through its animator's state machine
// (a bool "Is Show", a trigger "Play", an optional bool "Can Transition To Self", and "Show" and
// "Hide" states carrying UIControllerStateMachine), or at once without a controller. The panel
// raises its shown and hidden events when the state's first run ends and, after hiding,
// disables or destroys itself. Placed on panels in scenes and templates; no script bindings.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class UIController : public Engine::Component {
 public:
  enum class OnHideAction { None = 0, Disable = 1, Destroy = 2 };

  // A wait for the end of a show or hide, for waiting routines (co_await panel->ShowAsync()).
  class PlayAsync : public Engine::CustomYieldInstruction {
   public:
    PlayAsync(UIController* panel, bool show);
    // False once the show or hide ended. A panel destroyed while the wait is still open raises
    // InvalidOperationError: "<name> (UIController) is be destroy, you can't keep waiting.".
    bool keepWaiting() override;

   private:
    Engine::Ref<UIController> m_Obj;
    std::string m_ObjName;
    std::shared_ptr<bool> m_IsDone;
  };

  bool showOnAwake = true;
  OnHideAction onHideAction = OnHideAction::Disable;
  Engine::Event<> m_OnShow;
  Engine::Event<> m_OnHide;
  // One-shot listeners: raised once when showing or hiding ends.
  Engine::Event<> m_OnShowDisposable;
  Engine::Event<> m_OnHideDisposable;
  bool isShowWhenNoController = false;
  int lastShowAtFrame = -1;

  virtual void Show();
  virtual void Hide();
  void Show(std::function<void()> onShow);
  void Hide(std::function<void()> onHide);
  std::shared_ptr<PlayAsync> ShowAsync();
  std::shared_ptr<PlayAsync> HideAsync();

  bool isShow();
  bool isPlaying();
  bool canTransitionToSelf();
  Engine::Event<>& onShow() { return m_OnShow; }
  Engine::Event<>& onHide() { return m_OnHide; }
  // The animator of this object, taken on first use; nullptr when there is none.
  Engine::Animator* animator();

  void OnEnable() override;
  virtual void OnShow();
  virtual void OnHide();

  // "name (UIController)", the panel's text form in messages.
  std::string TextForm() const;

 private:
  bool HasController();
  void SetShown(bool shown);
  Engine::Ref<Engine::Animator> m_Animator;
  bool raisingShowOnce_ = false;
  bool raisingHideOnce_ = false;
};

// Reports the end of the "Show" and "Hide" states to the panel on the animator's object.
class UIControllerStateMachine : public Engine::StateMachineBehaviour {
 public:
  // The normalized time seen at a state's last update, by full-path hash.
  std::map<int, float> normalizedTimes;

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

void RegisterUIController(Engine::ComponentRegistry& registry);
