/*
 * Wraps an OpenSSL cipher context as an AES transform that can be used again and again. The
 * constructor checks the sizes, picks the shared cipher object for key size and mode, and loads
 * the key into the context. TransformFinalBlock restarts that context, applies the length rules of
 * the padding, then runs update and final into one buffer. Every call changes the context, so
 * calls on one object must not overlap.
 */
#include "persistence/crypto_transform.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <string>

#include "platform/engine/errors.h"

namespace Orvo {
namespace {

std::string OpenSslReason() {
  unsigned long code = ERR_get_error();
  // ERR_get_error takes only the oldest entry; the rest are dropped so that a later failure does
  // not report them as its own reason.
  ERR_clear_error();
  if (code == 0) return "unknown OpenSSL error";
  char buffer[256];
  ERR_error_string_n(code, buffer, sizeof buffer);
  return buffer;
}

// An explicit fetch per algorithm, done once: an implicit fetch on every init costs more than
// enciphering a short entry.
const EVP_CIPHER* FetchCipher(size_t keySize, CryptoTransform::Mode mode) {
  struct Fetched {
    std::array<EVP_CIPHER*, 6> ciphers{};
    ~Fetched() {
      for (EVP_CIPHER* c : ciphers) EVP_CIPHER_free(c);
    }
  };
  static Fetched fetched;
  static const char* kNames[6] = {"AES-128-ECB", "AES-192-ECB", "AES-256-ECB",
                                  "AES-128-CBC", "AES-192-CBC", "AES-256-CBC"};
  // Key sizes 16, 24 and 32 map to 0, 1 and 2, and CBC adds 3: a 32-byte key in CBC gives 5,
  // "AES-256-CBC". Other sizes could fall outside the table, so the constructor rejects them
  // first.
  size_t index = (keySize / 8 - 2) + (mode == CryptoTransform::Mode::CBC ? 3 : 0);
  // A failed fetch leaves the slot null, so the next call tries again.
  if (fetched.ciphers[index] == nullptr) {
    fetched.ciphers[index] = EVP_CIPHER_fetch(nullptr, kNames[index], nullptr);
    if (fetched.ciphers[index] == nullptr) {
      throw Engine::CipherError(std::string("cannot fetch cipher ") + kNames[index] + ": " + OpenSslReason());
    }
  }
  return fetched.ciphers[index];
}

}  // namespace

struct CryptoTransform::Impl {
  EVP_CIPHER_CTX* ctx = nullptr;
  // An own copy, because each restart needs the vector again and the caller's span may be gone by
  // then.
  std::array<uint8_t, kBlockSize> iv{};
  // Also runs when the constructor throws, since impl_ is built before its body; a null context is
  // accepted.
  ~Impl() { EVP_CIPHER_CTX_free(ctx); }
};

CryptoTransform::CryptoTransform(Direction direction, Mode mode, Padding padding,
                                 std::span<const uint8_t> key, std::span<const uint8_t> iv)
    : direction_(direction), mode_(mode), padding_(padding), impl_(std::make_unique<Impl>()) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
    throw Engine::ArgumentError("AES key must be 16, 24 or 32 bytes, got " + std::to_string(key.size()));
  }
  if (mode == Mode::CBC) {
    if (iv.size() != kBlockSize) {
      throw Engine::ArgumentError("AES initialisation vector must be 16 bytes, got " +
                                  std::to_string(iv.size()));
    }
    std::copy(iv.begin(), iv.end(), impl_->iv.begin());
  }
  const EVP_CIPHER* cipher = FetchCipher(key.size(), mode);
  impl_->ctx = EVP_CIPHER_CTX_new();
  if (impl_->ctx == nullptr ||
      EVP_CipherInit_ex2(impl_->ctx, cipher, key.data(), mode == Mode::CBC ? impl_->iv.data() : nullptr,
                         direction == Direction::Encrypt ? 1 : 0, nullptr) != 1) {
    throw Engine::CipherError("cannot set up AES transform: " + OpenSslReason());
  }
  // With OpenSSL's padding off, the context takes whole blocks only, so TransformFinalBlock adds
  // the zeros itself. The setting survives the restarts there.
  EVP_CIPHER_CTX_set_padding(impl_->ctx, padding == Padding::PKCS7 ? 1 : 0);
}

// Defined here because the unique_ptr can delete Impl only where its type is complete.
CryptoTransform::~CryptoTransform() = default;

Bytes CryptoTransform::TransformFinalBlock(std::span<const uint8_t> input) {
  Bytes out;
  TransformFinalBlock(input, out);
  return out;
}

void CryptoTransform::TransformFinalBlock(std::span<const uint8_t> input, Bytes& out) {
  EVP_CIPHER_CTX* ctx = impl_->ctx;
  // Same cipher and key; only the state (and the vector) start afresh.
  if (EVP_CipherInit_ex2(ctx, nullptr, nullptr, mode_ == Mode::CBC ? impl_->iv.data() : nullptr, -1,
                         nullptr) != 1) {
    throw Engine::CipherError("cannot restart AES transform: " + OpenSslReason());
  }
  // Declared at this level because input may be pointed at it below and is read until the update
  // is done.
  Bytes padded;
  if (padding_ == Padding::Zeros) {
    if (direction_ == Direction::Encrypt) {
      if (input.size() % kBlockSize != 0) {
        padded.assign(input.begin(), input.end());
        // For 40 bytes this gives (40 / 16 + 1) * 16 = 48. Aligned input must skip it, or 48 would
        // grow to 64.
        padded.resize((input.size() / kBlockSize + 1) * kBlockSize, 0);
        input = padded;
      }
    } else if (input.size() % kBlockSize != 0) {
      throw Engine::CipherError("cipher text length " + std::to_string(input.size()) +
                                " is not a multiple of the block size");
    }
  } else if (direction_ == Direction::Decrypt && (input.empty() || input.size() % kBlockSize != 0)) {
    // PKCS7 adds at least one byte, so its cipher text has at least one block and empty input is
    // refused here, unlike with Zeros.
    throw Engine::CipherError("cipher text length " + std::to_string(input.size()) +
                              " is not a whole number of blocks");
  }
  // Padding can add up to one block: 16 bytes encrypt to 32 with PKCS7. The surplus is trimmed at
  // the end.
  out.resize(input.size() + kBlockSize);
  int written = 0;
  int total = 0;
  // Empty input skips the update, yet the final step still yields one block of padding when
  // encrypting with PKCS7.
  if (!input.empty()) {
    if (EVP_CipherUpdate(ctx, out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
      throw Engine::CipherError("AES transform failed: " + OpenSslReason());
    }
    total = written;
  }
  if (EVP_CipherFinal_ex(ctx, out.data() + total, &written) != 1) {
    // The reason is already known, so OpenSSL's entry is removed before it can surface in a later
    // message. After this error out holds no usable result.
    ERR_clear_error();
    throw Engine::CipherError("cipher text padding is invalid");
  }
  total += written;
  out.resize(static_cast<size_t>(total));
}

}  // namespace Orvo
