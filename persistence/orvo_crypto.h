// Digests, ciphers and text encodings of the host. Owns the default cipher with which the
// preference store enciphers keys and values, typed encrypt/decrypt over any transform, the
// password-based AES cipher, Base64 and the light scramblers. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "persistence/crypto_transform.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Orvo {

class OrvoCrypto {
 public:
  // Bytes of derived key of the password-based cipher (AES-128).
  static constexpr int AES_KEY_SIZE = 16;

  // The salt and vector texts of the password-based cipher, read from the application's
  // "AES_SALT_KEY" and "AES_RGBIV_KEY" settings. Raise Engine::InvalidOperationError when unset.
  static std::string AES_SALT_KEY();
  static std::string AES_RGBIV_KEY();

  // Lowercase hex MD5 of company + product + identifier; computed once and cached.
  static const std::string& defaultPassword();

  // The default cipher: AES-256-ECB, PKCS7, key = ASCII of defaultPassword. Created once.
  static CryptoTransform& defaultEncryptor();
  static CryptoTransform& defaultDecryptor();

  // Drops the cached password and transforms, so they follow changed application facts or
  // settings (tests, a second game folder).
  static void ResetCaches();

  // Digests.
  static std::string MD5(std::string_view text);
  static std::string MD5(std::span<const uint8_t> bytes);
  // Empty text when no file exists at the path; a read failure raises Engine::IOError.
  static std::string MD5FromFilePath(const std::string& filePath);
  // 64 uppercase hex characters of HMAC-SHA256(key, input).
  static std::string SHA256(std::string_view input, std::string_view key);
  static std::string SHA256(std::string_view input);
  // PBKDF2 (RFC 2898) with HMAC-SHA1: `length` bytes of key from a password and a salt.
  static Bytes PBKDF2SHA1(std::span<const uint8_t> password, std::span<const uint8_t> salt, int iterations,
                          size_t length);

  // Typed encrypt: Base64 of the transform's output over the value's bytes.
  static std::string EncryptString(std::string_view value, CryptoTransform& encryptor);
  static std::string EncryptBool(bool value, CryptoTransform& encryptor);
  static std::string EncryptChar(char16_t value, CryptoTransform& encryptor);
  static std::string EncryptShort(int16_t value, CryptoTransform& encryptor);
  static std::string EncryptInt(int32_t value, CryptoTransform& encryptor);
  static std::string EncryptLong(int64_t value, CryptoTransform& encryptor);
  static std::string EncryptFloat(float value, CryptoTransform& encryptor);
  static std::string EncryptDouble(double value, CryptoTransform& encryptor);
  static std::string EncryptColor(const Engine::Color& value, CryptoTransform& encryptor);
  static std::string EncryptVector2(const Engine::Vector2& value, CryptoTransform& encryptor);
  static std::string EncryptVector3(const Engine::Vector3& value, CryptoTransform& encryptor);
  static std::string EncryptRect(const Engine::Rect& value, CryptoTransform& encryptor);
  static std::string EncryptBounds(const Engine::Bounds& value, CryptoTransform& encryptor);

  static std::string EncryptString(std::string_view value);
  static std::string EncryptBool(bool value);
  static std::string EncryptChar(char16_t value);
  static std::string EncryptShort(int16_t value);
  static std::string EncryptInt(int32_t value);
  static std::string EncryptLong(int64_t value);
  static std::string EncryptFloat(float value);
  static std::string EncryptDouble(double value);
  static std::string EncryptColor(const Engine::Color& value);
  static std::string EncryptVector2(const Engine::Vector2& value);
  static std::string EncryptVector3(const Engine::Vector3& value);
  static std::string EncryptRect(const Engine::Rect& value);
  static std::string EncryptBounds(const Engine::Bounds& value);

  // Typed decrypt. Bad Base64 raises Engine::FormatError, bad cipher text Engine::CipherError,
  // fewer bytes than the type needs Engine::ArgumentError, a composite part that is not a
  // number Engine::FormatError; a composite with the wrong part count logs a warning and
  // gives the zero value.
  static std::string DecryptString(std::string_view text, CryptoTransform& decryptor);
  static bool DecryptBool(std::string_view text, CryptoTransform& decryptor);
  static char16_t DecryptChar(std::string_view text, CryptoTransform& decryptor);
  static int16_t DecryptShort(std::string_view text, CryptoTransform& decryptor);
  static int32_t DecryptInt(std::string_view text, CryptoTransform& decryptor);
  static int64_t DecryptLong(std::string_view text, CryptoTransform& decryptor);
  static float DecryptFloat(std::string_view text, CryptoTransform& decryptor);
  static double DecryptDouble(std::string_view text, CryptoTransform& decryptor);
  static Engine::Color DecryptColor(std::string_view text, CryptoTransform& decryptor);
  static Engine::Vector2 DecryptVector2(std::string_view text, CryptoTransform& decryptor);
  static Engine::Vector3 DecryptVector3(std::string_view text, CryptoTransform& decryptor);
  static Engine::Rect DecryptRect(std::string_view text, CryptoTransform& decryptor);
  static Engine::Bounds DecryptBounds(std::string_view text, CryptoTransform& decryptor);

  static std::string DecryptString(std::string_view text);
  static bool DecryptBool(std::string_view text);
  static char16_t DecryptChar(std::string_view text);
  static int16_t DecryptShort(std::string_view text);
  static int32_t DecryptInt(std::string_view text);
  static int64_t DecryptLong(std::string_view text);
  static float DecryptFloat(std::string_view text);
  static double DecryptDouble(std::string_view text);
  static Engine::Color DecryptColor(std::string_view text);
  static Engine::Vector2 DecryptVector2(std::string_view text);
  static Engine::Vector3 DecryptVector3(std::string_view text);
  static Engine::Rect DecryptRect(std::string_view text);
  static Engine::Bounds DecryptBounds(std::string_view text);

  // Password-based AES: key = first keySize bytes of PBKDF2-HMAC-SHA1 (1000 iterations) of
  // the password and salt; CBC with the vector rgbIV; zero padding (see CryptoTransform).
  // keySize must be 16, 24 or 32, the salt at least 8 bytes, rgbIV 16 bytes, otherwise
  // Engine::ArgumentError. The two-argument forms take the salt and vector settings.
  static std::shared_ptr<CryptoTransform> CreateAESEncryptor(std::string_view password,
                                                             int keySize = AES_KEY_SIZE);
  static std::shared_ptr<CryptoTransform> CreateAESEncryptor(std::string_view password, int keySize,
                                                             std::string_view salt, std::string_view rgbIV);
  static std::shared_ptr<CryptoTransform> CreateAESDecryptor(std::string_view password,
                                                             int keySize = AES_KEY_SIZE);
  static std::shared_ptr<CryptoTransform> CreateAESDecryptor(std::string_view password, int keySize,
                                                             std::string_view salt, std::string_view rgbIV);

  static std::string EncryptByAES(std::span<const uint8_t> bytes, std::string_view password);
  static std::string EncryptByAES(std::string_view text, std::string_view password);
  static std::string EncryptByAES(std::string_view text);           // default password
  static std::string EncryptByAES(std::span<const uint8_t> bytes);  // cached encryptor
  static std::string DecryptByAES(std::span<const uint8_t> bytes, std::string_view password);
  static std::string DecryptByAES(std::string_view text, std::string_view password);  // Base64 in
  static std::string DecryptByAES(std::string_view text);           // Base64 in, default password
  static std::string DecryptByAES(std::span<const uint8_t> bytes);  // cached decryptor

  // Base64 (standard alphabet, "=" padding). The decoder is strict: characters outside the
  // alphabet, a length that is not a multiple of 4 or misplaced padding raise
  // Engine::FormatError.
  static std::string ToBase64(std::span<const uint8_t> bytes);
  static Bytes FromBase64(std::string_view text);
  static std::string EncodeByBase64(std::string_view text);
  static std::string DecodeByBase64(std::string_view text);

  // Pair swap: positions 0 and 1, 2 and 3, ...; an odd last character stays. Characters are
  // UTF-16 code units, as the scrambled texts were made of them.
  static void ReverseChars(std::u16string& chars);
  static std::string ReverseString(std::string_view text);
  static std::string EncryptByB64Reverse(std::string_view text);
  static std::string DecryptByB64Reverse(std::string_view text);

  // Repeating-key XOR in place; returns the same array. An empty key with a non-empty array
  // raises Engine::ArgumentError.
  static Bytes& XOR(Bytes& bytes, std::span<const uint8_t> key);
  static std::string EncryptByB64XOR(std::string_view text, std::string_view key);
  static std::string EncryptByB64XOR(std::string_view text);
  static std::string DecryptByB64XOR(std::string_view text, std::string_view key);
  static std::string DecryptByB64XOR(std::string_view text);
};

}  // namespace Orvo
