// Engine::PlayableAsset: a timeline asset as the headless engine keeps it, the list of its outputs
// (the stream each one feeds and the track it comes from). Nothing plays. Resources loads
// "*.playable" files as timeline assets (RegisterPlatformEngine registers the loader):
//
//   {"outputs": [{"streamName": "Truck", "sourceObject": "Truck Track", "outputTargetType": "Animator"}]}
//
// "sourceObject" and "outputTargetType" may be left out (empty).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/resources.h"

namespace Engine {

// One output of a timeline asset.
struct PlayableBinding {
  std::string streamName;
  // The track the output comes from.
  std::string sourceObject;
  // The kind of scene object the output drives ("Animator", "AudioSource"); empty for none.
  std::string outputTargetType;
};

class PlayableAsset final : public Asset {
 public:
  PlayableAsset(std::string path, std::vector<PlayableBinding> outputs)
      : Asset(std::move(path)), outputs_(std::move(outputs)) {}
  // In the file's order; stream names may repeat.
  const std::vector<PlayableBinding>& outputs() const { return outputs_; }

  // Reads the layout above; FormatError naming the path and what is wrong.
  static std::shared_ptr<PlayableAsset> FromJson(std::string path, const nlohmann::json& json);
  // Makes Resources load ".playable" files as timeline assets.
  static void RegisterLoader();

 private:
  std::vector<PlayableBinding> outputs_;
};

}  // namespace Engine
