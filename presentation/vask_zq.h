// VaskZQ: the income bubble of the building-placement mock-up. It floats over the model of one
// building kind while that kind stands on a plot, gathers a coin every `time` game seconds up to
// `count` coins, counts the shown amount up, and is collected by a click (its button's binding).
#pragma once

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_component.h"

class VaskUI;

class VaskZQ : public Engine::Component {
 public:
  Engine::Ref<VaskUI> ui;
  // The kind whose model the bubble floats over; -1 for none.
  int follow = -1;
  // The fill ring (timer / time).
  Engine::Ref<Engine::Image> img;
  // The gathered amount.
  Engine::Ref<Engine::TextComponent> txt;
  // The coin icon: states "Show" and "Add", trigger "Full".
  Engine::Ref<Engine::Animator> icon;
  // Seconds per coin.
  float time = 1.0f;
  // Game time since the last coin.
  float timer = 0.0f;
  // Coins at which the bubble is full.
  int count = 10;
  int counter = 0;
  // The value of one coin.
  int money = 10;
  int totalMoney = 0;
  // The kind stands on some plot.
  bool active = false;

  void Update() override;
  // Collects the gathered coins, when there are any.
  void Click();

 private:
  void ShowAmount(int amount);
  Engine::TweenHandle countUp_;
};
