/*
 * Builds the random GUID text and the identity digests. The three digests go through Cached, which
 * fills a slot of one process-wide Cache on the first read and answers later reads from it; the
 * other getters bypass the cache. ResetCaches empties the slots, so the next reads hash again.
 */
#include "persistence/orvo_ids.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "persistence/orvo_crypto.h"
#include "persistence/orvo_device.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"

namespace Orvo {

namespace {

struct Cache {
  std::optional<std::string> deviceID;
  std::optional<std::string> appID;
  std::optional<std::string> versionID;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Ids must not repeat across installs or follow the seedable game generator.
void FillFromSystem(uint8_t* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    // getrandom may deliver fewer bytes than asked for, so each pass requests only the rest,
    // starting at the first unfilled byte.
    const ssize_t got = ::getrandom(out + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Engine::IOError(std::string("the system random source failed: ") + std::strerror(errno));
    }
    done += static_cast<size_t>(got);
  }
}

const std::string& Cached(std::optional<std::string>& slot, std::string (*make)()) {
  // If make throws, the slot stays empty and the next read tries again.
  if (!slot) slot = make();
  return *slot;
}

}  // namespace

std::string OrvoIds::newGuid() {
  std::array<uint8_t, 16> bytes{};
  FillFromSystem(bytes.data(), bytes.size());
  // Keeps the low four bits and forces the high ones: 0xAB becomes 0x4B, so the third group begins
  // with 4.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 split the 32 digits into 8-4-4-4-12.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

std::string OrvoIds::bundleID() {
  return Engine::Application::identifier();
}

std::string OrvoIds::deviceID() {
  return Cached(TheCache().deviceID, [] { return OrvoDevice::GetUniqueIDInMD5(); });
}

std::string OrvoIds::appID() {
  return Cached(TheCache().appID, [] { return OrvoCrypto::MD5(Engine::Application::identifier()); });
}

std::string OrvoIds::versionID() {
  return Cached(TheCache().versionID, [] {
    return OrvoCrypto::MD5(Engine::Application::identifier() + Engine::Application::version());
  });
}

std::string OrvoIds::appIDLocalized() {
  return OrvoCrypto::defaultPassword();
}

void OrvoIds::ResetCaches() {
  TheCache() = Cache{};
}

}  // namespace Orvo
