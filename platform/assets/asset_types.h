// The asset kinds that the addressable asset system hands out besides object templates and
// text assets (platform/engine/resources.h): sprites (platform/engine/sprite.h, shared with the
// built-in resources) and audio clips. Headless, an audio clip only keeps the bytes of its file;
// nothing is played.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"

namespace Engine {

class AudioClip final : public Asset {
 public:
  AudioClip(std::string path, std::vector<uint8_t> bytes)
      : Asset(std::move(path)), bytes_(std::move(bytes)) {}
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace Engine
