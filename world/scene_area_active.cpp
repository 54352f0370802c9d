/*
 * Switches the component's own game object off when Start runs.
 */
#include "world/scene_area_active.h"

#include "platform/engine/game_object.h"

void SceneAreaActive::Start() {
  gameObject()->SetActive(false);
}
