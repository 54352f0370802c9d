/*
 * Passes one registry through the registration functions of the presentation components in turn,
 * so that a single call makes all of them known by name. A component that neither this list nor a
 * function called from it registers stays unknown after RegisterPresentation.
 */
#include "presentation/register_presentation.h"

#include "presentation/animation_vertical_layout_group.h"
#include "presentation/guide_dialog_hint.h"
#include "presentation/guide_hint_ui_target.h"
#include "presentation/guide_overlay.h"
#include "presentation/l_press_button.h"
#include "presentation/model_display_on_ui.h"
#include "presentation/slider_button.h"
#include "presentation/ui_controller.h"
#include "presentation/vask_ui.h"

void RegisterPresentation(Engine::ComponentRegistry& registry) {
  RegisterUIController(registry);
  RegisterSmallComponents(registry);
  RegisterAnimationVerticalLayoutGroup(registry);
  RegisterLPressButton(registry);
  RegisterSliderButton(registry);
  RegisterGuideOverlay(registry);
  RegisterGuideHintUiTarget(registry);
  RegisterModelDisplayOnUi(registry);
  RegisterGuideDialogHint(registry);
  RegisterPlacementMockUp(registry);
}
