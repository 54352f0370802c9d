// Script bindings of the guide's dialog hint: "Orvo.GuideHintDialogAnim" and its marker
// "Orvo.DialogHint".
#pragma once

#include "platform/script/script_registry.h"

void RegisterGuideDialogHintBindings(Engine::ScriptRegistry& r);
