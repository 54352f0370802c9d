// The asset kinds that the addressable asset system hands out besides object templates and
// text assets (platform/engine/resources.h): sprites and audio clips. Headless, both only keep
// the bytes of their file; nothing is decoded or played.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/resources.h"

namespace Engine {

class Sprite final : public Asset {
 public:
  Sprite(std::string path, std::vector<uint8_t> bytes) : Asset(std::move(path)), bytes_(std::move(bytes)) {}
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

class AudioClip final : public Asset {
 public:
  AudioClip(std::string path, std::vector<uint8_t> bytes)
      : Asset(std::move(path)), bytes_(std::move(bytes)) {}
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace Engine
