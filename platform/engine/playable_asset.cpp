/*
 * Turns the JSON text of a timeline asset into a list of output bindings. The registered loader
 * parses the text and hands the result to FromJson, which checks the layout as it reads and stops
 * at the first mistake. Both steps report failure as a FormatError that names the asset's path.
 */
#include "platform/engine/playable_asset.h"

#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"

namespace Engine {

std::shared_ptr<PlayableAsset> PlayableAsset::FromJson(std::string path, const nlohmann::json& json) {
  // Builds the error and leaves the throw to the caller. It refers to path, so path may be moved
  // away only after the last check.
  auto fail = [&](const std::string& what) { return FormatError("The timeline asset " + path + " " + what); };
  // The order matters: the member is looked up only once the value is known to be an object that
  // contains it.
  if (!json.is_object() || !json.contains("outputs") || !json["outputs"].is_array()) {
    throw fail("needs an \"outputs\" array");
  }
  std::vector<PlayableBinding> outputs;
  for (const auto& item : json["outputs"]) {
    if (!item.is_object() || !item.contains("streamName") || !item["streamName"].is_string()) {
      throw fail("has an output without a \"streamName\" text: " + DescribeJson(item));
    }
    PlayableBinding binding;
    binding.streamName = item["streamName"].get<std::string>();
    // Pairs each optional key with the field it fills. A missing or null member leaves the field
    // empty; any other value that is not text is refused.
    for (auto [key, member] : {std::pair{"sourceObject", &binding.sourceObject},
                               std::pair{"outputTargetType", &binding.outputTargetType}}) {
      if (!item.contains(key) || item[key].is_null()) continue;
      if (!item[key].is_string()) throw fail("has an output whose \"" + std::string(key) + "\" is no text");
      *member = item[key].get<std::string>();
    }
    outputs.push_back(std::move(binding));
  }
  return std::make_shared<PlayableAsset>(std::move(path), std::move(outputs));
}

void PlayableAsset::RegisterLoader() {
  Resources::RegisterLoader(".playable", [](std::string path, std::string text) -> std::shared_ptr<Asset> {
    nlohmann::json json;
    try {
      json = ParseJson(text);
    } catch (const FormatError& e) {
      // The parser's message completes the sentence, as in "is nested deeper than 512 arrays and
      // objects".
      throw FormatError("The timeline asset " + path + " is " + e.what());
    }
    return FromJson(std::move(path), json);
  });
}

}  // namespace Engine
