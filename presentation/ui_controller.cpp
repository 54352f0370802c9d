/*
 * Moves a panel between shown and hidden along two paths that meet in OnShow and OnHide. With an
 * animator controller, SetShown just sets a bool and a trigger; UIControllerStateMachine then
 * watches the state play and sends the end back to the panel as a message. Without a controller,
 * SetShown calls OnShow or OnHide itself, so the end comes inside the Show or Hide call. One-shot
 * listeners and PlayAsync waits hang on these ends, which is why they are added before the show or
 * hide starts.
 */
#include "presentation/ui_controller.h"

#include "platform/engine/errors.h"
#include "platform/engine/event_field.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace {

constexpr const char* kIsShow = "Is Show";
constexpr const char* kPlay = "Play";
constexpr const char* kCanTransitionToSelf = "Can Transition To Self";

// Takes the one-shot listeners out before raising them, so one added meanwhile (a listener
// that shows again) waits for the next end instead of being cleared; an end reached inside
// the raise (a panel without controller shows at once) leaves them for the end after it.
void RaiseOnce(Engine::Event<>& once, bool& raising) {
  // Showing and hiding have separate flags, so a show that ends inside a hide listener still
  // raises its own one-shots.
  if (raising) return;
  Engine::Event<> taken = std::move(once);
  once = Engine::Event<>();
  raising = true;
  taken.Invoke();
  raising = false;
}

}  // namespace

// --- Wait -----------------------------------------------------------------------------------

UIController::PlayAsync::PlayAsync(UIController* panel, bool show)
    : m_Obj(panel), m_ObjName(panel ? panel->TextForm() : "null"), m_IsDone(std::make_shared<bool>(false)) {
  if (!panel) throw Engine::ArgumentError("UIController.PlayAsync: no panel");
  // The listener may stay in the panel's list after the wait is dropped; the weak handle then
  // finds no flag and does nothing.
  std::weak_ptr<bool> done = m_IsDone;
  auto markDone = [done] {
    if (auto d = done.lock()) *d = true;
  };
  if (show) {
    panel->Show(markDone);
  } else {
    panel->Hide(markDone);
  }
}

bool UIController::PlayAsync::keepWaiting() {
  // The flag first: a hide that destroys its panel has ended, it is no error.
  if (*m_IsDone) return false;
  // The name was stored at construction because a destroyed panel can no longer be asked for it.
  if (!m_Obj.Live())
    throw Engine::InvalidOperationError(m_ObjName + " is be destroy, you can't keep waiting.");
  return true;
}

// --- Panel ----------------------------------------------------------------------------------

std::string UIController::TextForm() const {
  return name() + " (UIController)";
}

Engine::Animator* UIController::animator() {
  if (!m_Animator.IsSet() || !m_Animator) m_Animator = GetComponent<Engine::Animator>();
  return m_Animator.Get();
}

bool UIController::HasController() {
  Engine::Animator* a = animator();
  return a && a->runtimeAnimatorController();
}

bool UIController::canTransitionToSelf() {
  // True when the parameter cannot be read, so Show and Hide skip their early return: without a
  // controller, a second Show raises the events again.
  if (!HasController() || !animator()->isInitialized()) return true;
  return animator()->GetBool(kCanTransitionToSelf);
}

bool UIController::isShow() {
  if (!HasController()) return isShowWhenNoController;
  if (animator()->isInitialized()) return animator()->GetBool(kIsShow);
  return false;
}

bool UIController::isPlaying() {
  if (!HasController() || !animator()->isInitialized()) return false;
  Engine::AnimatorStateInfo info = animator()->GetCurrentAnimatorStateInfo(0);
  return (info.IsName("Show") || info.IsName("Hide")) && info.normalizedTime < 1.0f;
}

void UIController::SetShown(bool shown) {
  if (HasController()) {
    // The trigger asks for a transition and the bool picks its target, so a show can replay
    // although the bool does not change.
    animator()->SetBool(kIsShow, shown);
    animator()->SetTrigger(kPlay);
    return;
  }
  // Set before the call so that listeners asking isShow get the new state.
  isShowWhenNoController = shown;
  if (shown) {
    OnShow();
  } else {
    OnHide();
  }
}

void UIController::Show() {
  if (!canTransitionToSelf() && isShow()) {
    // While the show still plays, its end calls OnShow.
    if (!isPlaying()) OnShow();
    return;
  }
  if (!gameObject()->activeSelf()) {
    // SetActive runs OnEnable inside the call. The frame noted here stops it from showing the
    // panel a second time.
    lastShowAtFrame = Engine::Time::frameCount();
    gameObject()->SetActive(true);
  }
  SetShown(true);
}

void UIController::Hide() {
  if (!canTransitionToSelf() && !isShow()) {
    if (!isPlaying()) OnHide();
    return;
  }
  // An animator that is not running (its object inactive) would never play the hide: the
  // panel counts as hidden at once.
  if (HasController() && !animator()->isInitialized()) {
    OnHide();
    return;
  }
  SetShown(false);
}

void UIController::Show(std::function<void()> onShow) {
  if (onShow) m_OnShowDisposable.AddListener(std::move(onShow));
  Show();
}

void UIController::Hide(std::function<void()> onHide) {
  if (onHide) m_OnHideDisposable.AddListener(std::move(onHide));
  Hide();
}

std::shared_ptr<UIController::PlayAsync> UIController::ShowAsync() {
  return std::make_shared<PlayAsync>(this, true);
}

std::shared_ptr<UIController::PlayAsync> UIController::HideAsync() {
  return std::make_shared<PlayAsync>(this, false);
}

void UIController::OnEnable() {
  if (showOnAwake && Engine::Time::frameCount() != lastShowAtFrame) Show();
  // The mark serves one enabling; a later one shows the panel again, even in the same frame.
  lastShowAtFrame = -1;
}

void UIController::OnShow() {
  m_OnShow.Invoke();
  RaiseOnce(m_OnShowDisposable, raisingShowOnce_);
}

void UIController::OnHide() {
  // The action comes before the events, so a listener that shows a disabled panel again is not
  // undone by it.
  switch (onHideAction) {
    case OnHideAction::Destroy:
      Engine::Destroy(gameObject());
      break;
    case OnHideAction::Disable:
      gameObject()->SetActive(false);
      // Back to the parameter defaults, so the next enabling does not start from the old state.
      if (Engine::Animator* a = animator()) a->Rebind();
      break;
    case OnHideAction::None:
      break;
  }
  m_OnHide.Invoke();
  RaiseOnce(m_OnHideDisposable, raisingHideOnce_);
}

// --- State behaviour ------------------------------------------------------------------------

void UIControllerStateMachine::OnStateEnter(Engine::Animator&, const Engine::AnimatorStateInfo& stateInfo,
                                            int) {
  normalizedTimes[stateInfo.fullPathHash] = 0.0f;
}

void UIControllerStateMachine::OnStateUpdate(Engine::Animator& animator,
                                             const Engine::AnimatorStateInfo& stateInfo, int) {
  float& seen = normalizedTimes[stateInfo.fullPathHash];
  // Reports the crossing of 1.0 once per entry: updates at 0.9, 1.05 and 1.2 report at 1.05.
  // OnStateEnter resets the mark, so a replay reports again. A finished hide counts only while "Is
  // Show" is still false, or its action would close a panel asked to show meanwhile.
  if (seen < 1.0f && stateInfo.normalizedTime >= 1.0f) {
    seen = stateInfo.normalizedTime;
    if (stateInfo.IsName("Show")) {
      animator.gameObject()->SendMessage("OnShow");
    } else if (stateInfo.IsName("Hide") && !animator.GetBool(kIsShow)) {
      animator.gameObject()->SendMessage("OnHide");
    }
    return;
  }
  seen = stateInfo.normalizedTime;
}

void RegisterUIController(Engine::ComponentRegistry& registry) {
  // OnShow and OnHide carry the names the state behaviour sends, so a rename has to change both
  // places.
  registry.Register<UIController>("UIController")
      .Field("showOnAwake", &UIController::showOnAwake)
      .Field("m_OnShow", &UIController::m_OnShow)
      .Field("m_OnHide", &UIController::m_OnHide)
      .EnumField("onHideAction", &UIController::onHideAction,
                 {{"None", UIController::OnHideAction::None},
                  {"Disable", UIController::OnHideAction::Disable},
                  {"Destroy", UIController::OnHideAction::Destroy}})
      .Method("Show", static_cast<void (UIController::*)()>(&UIController::Show))
      .Method("Hide", static_cast<void (UIController::*)()>(&UIController::Hide))
      .Method("OnShow", &UIController::OnShow)
      .Method("OnHide", &UIController::OnHide);
  Engine::RegisterStateMachineBehaviour<UIControllerStateMachine>("UIControllerStateMachine");
}
