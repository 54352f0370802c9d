// Behaviour-tree assets: the input is a tree asset's text, checked against the host's task
// types. It loads or raises FormatError (naming file and field); an asset that loads builds a
// tree without error.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/bt/task_registry.h"
#include "platform/bt/tree_asset.h"
#include "platform/bt/tree_instance.h"
#include "platform/engine/errors.h"
#include "world/register_world_tasks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::SetFacts();
  RegisterWorldTaskTypes(Engine::TaskRegistry::Instance());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<const Engine::TreeAsset> asset;
  try {
    asset = Engine::TreeAsset::FromText(Fuzz::AsText(data, size), "BTData/Fuzz");
  } catch (const Engine::FormatError&) {
    return 0;
  }
  FUZZ_CHECK(asset != nullptr);
  Engine::TreeInstance tree(asset);
  FUZZ_CHECK(tree.nodeCount() == asset->nodes().size());
  return 0;
}
