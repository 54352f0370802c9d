// One direction of an AES cipher with its key (and vector), set up once and reused: the
// encryptors and decryptors that OrvoCrypto caches and that callers pass to its typed
// operations. Each TransformFinalBlock starts afresh, so calls never chain into one another.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Orvo {

using Bytes = std::vector<uint8_t>;

class CryptoTransform {
 public:
  enum class Direction { Encrypt, Decrypt };
  enum class Mode { ECB, CBC };
  // PKCS7: standard padding, checked on decrypt. Zeros: the encryptor pads with zero bytes up
  // to the block size (nothing when already aligned) and the decryptor removes nothing.
  enum class Padding { PKCS7, Zeros };

  static constexpr size_t kBlockSize = 16;

  // key: 16, 24 or 32 bytes (AES-128/192/256); iv: 16 bytes for CBC, ignored for ECB.
  // Raises Engine::ArgumentError for other sizes, Engine::CipherError when OpenSSL fails.
  CryptoTransform(Direction direction, Mode mode, Padding padding, std::span<const uint8_t> key,
                  std::span<const uint8_t> iv = {});
  ~CryptoTransform();
  CryptoTransform(const CryptoTransform&) = delete;
  CryptoTransform& operator=(const CryptoTransform&) = delete;

  // The whole input through the cipher. Decrypting input that is not a whole number of blocks,
  // or whose PKCS7 padding is wrong, raises Engine::CipherError.
  Bytes TransformFinalBlock(std::span<const uint8_t> input);
  // The same into `output` (resized; its capacity is reused). `output` must not alias `input`.
  void TransformFinalBlock(std::span<const uint8_t> input, Bytes& output);

  Direction direction() const { return direction_; }
  Mode mode() const { return mode_; }
  Padding padding() const { return padding_; }

 private:
  struct Impl;
  Direction direction_;
  Mode mode_;
  Padding padding_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Orvo
