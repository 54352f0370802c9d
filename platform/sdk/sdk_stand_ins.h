// Resets every SDK stand-in at once: records, answers, subscriptions and threads. Tests call
// it in their fixtures; the runner at start.
#pragma once

namespace Engine {

void ResetSdkStandIns();

}  // namespace Engine
