/*
 * Turns values into Base64 text of enciphered bytes and back, and offers digests, Base64 and
 * simple scramblers. A typed encrypt lays a value out as little-endian bytes, or as CompositeText
 * text for composites, runs it through a transform and encodes the result; decrypting takes the
 * opposite path. Calls without a transform or password use objects built on first need from the
 * application's names and kept in one static cache until ResetCaches. Password-based AES derives
 * its key with PBKDF2. Typed operations share static scratch buffers, so their content must be
 * used up before the next one starts.
 */
#include "persistence/orvo_crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "persistence/composite_text.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/text/utf.h"

namespace Orvo {

// Strict Base64 into `out` (resized); see OrvoCrypto::FromBase64.
static void DecodeBase64Into(std::string_view text, Bytes& out);

namespace {

// An empty member has not been built yet. The transforms are keyed from the default password, so
// password and transforms are dropped together; a transform kept after the password changed would
// go on using the old key.
struct Caches {
  std::optional<std::string> defaultPassword;
  std::unique_ptr<CryptoTransform> defaultEncryptor;
  std::unique_ptr<CryptoTransform> defaultDecryptor;
  std::shared_ptr<CryptoTransform> aesEncryptor;
  std::shared_ptr<CryptoTransform> aesDecryptor;
};

Caches& GetCaches() {
  static Caches caches;
  return caches;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Deciphered bytes as text: invalid UTF-8 becomes U+FFFD as the engine's decoder does.
std::string Utf8Text(const Bytes& bytes) {
  return Engine::Text::SanitizeUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Hex(const uint8_t* data, size_t size, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = digits[data[i] >> 4];
    out[2 * i + 1] = digits[data[i] & 0xF];
  }
  return out;
}

const EVP_MD* Md5() {
  struct Fetched {
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    ~Fetched() { EVP_MD_free(md); }
  };
  // Fetched a single time and freed at exit. EVP_MD_fetch returns null when no loaded provider
  // offers MD5; that result is kept as well, so later calls throw too.
  static Fetched fetched;
  if (fetched.md == nullptr) throw Engine::CipherError("MD5 is not available");
  return fetched.md;
}

template <typename T>
std::array<uint8_t, sizeof(T)> LittleEndian(T value) {
  using U = std::make_unsigned_t<T>;
  // The unsigned type makes the right shift fill with zeros, and shifting fixes the byte order
  // whatever the machine's own: 258 as int32_t gives 02 01 00 00.
  U bits = static_cast<U>(value);
  std::array<uint8_t, sizeof(T)> out;
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
  return out;
}

template <typename T>
T FromLittleEndian(const Bytes& bytes, const char* typeName) {
  // Fewer bytes than the type needs is an error, while extra bytes are ignored, since the loop
  // reads the first sizeof(T).
  if (bytes.size() < sizeof(T)) {
    throw Engine::ArgumentError(std::string("deciphered value has ") + std::to_string(bytes.size()) +
                                " bytes, a " + typeName + " needs " + std::to_string(sizeof(T)));
  }
  using U = std::make_unsigned_t<T>;
  U bits = 0;
  // Each byte is widened to U before the shift, as shifts reach 56 bits for a 64-bit type and
  // would not fit an int. The outer cast narrows 16-bit results that were promoted to int.
  for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
  return static_cast<T>(bits);
}

// Scratch buffers of the typed operations, reused so an entry costs no allocation beyond its
// text (main thread only, as the cached transforms are).
Bytes& CipherScratch() {
  static Bytes scratch;
  return scratch;
}
// Kept apart from CipherScratch because Decrypt reads this buffer while the transform writes the
// other one.
Bytes& Base64Scratch() {
  static Bytes scratch;
  return scratch;
}

// ToBase64 returns its own string, so nothing handed out refers to the scratch buffer.
std::string Encrypt(std::span<const uint8_t> bytes, CryptoTransform& encryptor) {
  Bytes& out = CipherScratch();
  encryptor.TransformFinalBlock(bytes, out);
  return OrvoCrypto::ToBase64(out);
}

// The deciphered bytes, in a scratch buffer that the next typed operation reuses.
const Bytes& Decrypt(std::string_view text, CryptoTransform& decryptor) {
  Bytes& cipher = Base64Scratch();
  DecodeBase64Into(text, cipher);
  Bytes& out = CipherScratch();
  decryptor.TransformFinalBlock(cipher, out);
  return out;
}

std::string RequiredKey(const char* name) {
  std::optional<std::string> value = Engine::Application::Key(name);
  // An empty setting counts as missing, so a forgotten salt or vector is reported by its name
  // rather than as a wrong length later.
  if (!value || value->empty()) {
    throw Engine::InvalidOperationError(std::string("the application setting ") + name + " is not set");
  }
  return *value;
}

std::shared_ptr<CryptoTransform> CreateAES(CryptoTransform::Direction direction, std::string_view password,
                                           int keySize, std::string_view salt, std::string_view rgbIV) {
  if (keySize != 16 && keySize != 24 && keySize != 32) {
    throw Engine::ArgumentError("AES key size must be 16, 24 or 32 bytes, got " + std::to_string(keySize));
  }
  if (salt.size() < 8) {
    throw Engine::ArgumentError("salt must be at least 8 bytes, got " + std::to_string(salt.size()));
  }
  if (rgbIV.size() != CryptoTransform::kBlockSize) {
    throw Engine::ArgumentError("initialisation vector must be 16 bytes, got " +
                                std::to_string(rgbIV.size()));
  }
  // The 1000 rounds, the hash, the salt and the key size all shape the key, so changing one of
  // them makes earlier texts unreadable. The rounds are also what makes building a transform
  // expensive compared with reusing a cached one.
  Bytes key = OrvoCrypto::PBKDF2SHA1(AsBytes(password), AsBytes(salt), 1000, static_cast<size_t>(keySize));
  return std::make_shared<CryptoTransform>(direction, CryptoTransform::Mode::CBC,
                                           CryptoTransform::Padding::Zeros, key, AsBytes(rgbIV));
}

CryptoTransform& CachedAesEncryptor() {
  Caches& c = GetCaches();
  if (!c.aesEncryptor) {
    // If a setting is missing, the creation throws before the assignment, so the cache stays empty
    // and the next call tries again.
    c.aesEncryptor = OrvoCrypto::CreateAESEncryptor(OrvoCrypto::defaultPassword());
  }
  return *c.aesEncryptor;
}

CryptoTransform& CachedAesDecryptor() {
  Caches& c = GetCaches();
  if (!c.aesDecryptor) {
    c.aesDecryptor = OrvoCrypto::CreateAESDecryptor(OrvoCrypto::defaultPassword());
  }
  return *c.aesDecryptor;
}

// A character's index is its six-bit value; DecodeTable inverts this string.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1: not in the alphabet, -2: white space (skipped, as the engine's decoder does), -3: "=".
struct DecodeTable {
  // One entry per byte value, so a char converted to uint8_t is a valid index. Entries that are
  // not data are negative, which lets the fast decoder test four characters with one comparison.
  int8_t values[256];
  constexpr DecodeTable() : values() {
    for (int i = 0; i < 256; ++i) values[i] = -1;
    for (int i = 0; i < 64; ++i) values[static_cast<uint8_t>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
    values[static_cast<uint8_t>(' ')] = -2;
    values[static_cast<uint8_t>('\t')] = -2;
    values[static_cast<uint8_t>('\r')] = -2;
    values[static_cast<uint8_t>('\n')] = -2;
    values[static_cast<uint8_t>('=')] = -3;
  }
};
constexpr DecodeTable kDecode;

std::string Excerpt(std::string_view text) {
  return text.size() <= 40 ? std::string(text) : std::string(text.substr(0, 40)) + "...";
}

}  // namespace

// Read from the application at each call, whereas a cached AES transform keeps the values it was
// built with until ResetCaches.
std::string OrvoCrypto::AES_SALT_KEY() {
  return RequiredKey("AES_SALT_KEY");
}
std::string OrvoCrypto::AES_RGBIV_KEY() {
  return RequiredKey("AES_RGBIV_KEY");
}

// The MD5 digest as 32 lowercase hex digits. It depends on company name, product name and
// identifier, so changing one of them changes the password and whatever is keyed from it. The
// reference stays valid until ResetCaches.
const std::string& OrvoCrypto::defaultPassword() {
  Caches& c = GetCaches();
  if (!c.defaultPassword) {
    c.defaultPassword = MD5(Engine::Application::companyName() + Engine::Application::productName() +
                            Engine::Application::identifier());
  }
  return *c.defaultPassword;
}

CryptoTransform& OrvoCrypto::defaultEncryptor() {
  Caches& c = GetCaches();
  if (!c.defaultEncryptor) {
    // The key is the 32 characters of the password, not the 16 bytes they spell, which gives a
    // 32-byte key. ECB takes no initialisation vector, so this path needs neither AES_SALT_KEY nor
    // AES_RGBIV_KEY.
    c.defaultEncryptor =
        std::make_unique<CryptoTransform>(CryptoTransform::Direction::Encrypt, CryptoTransform::Mode::ECB,
                                          CryptoTransform::Padding::PKCS7, AsBytes(defaultPassword()));
  }
  return *c.defaultEncryptor;
}

// Must mirror defaultEncryptor in mode, padding and key, or the typed decrypts could not read what
// the typed encrypts wrote.
CryptoTransform& OrvoCrypto::defaultDecryptor() {
  Caches& c = GetCaches();
  if (!c.defaultDecryptor) {
    c.defaultDecryptor =
        std::make_unique<CryptoTransform>(CryptoTransform::Direction::Decrypt, CryptoTransform::Mode::ECB,
                                          CryptoTransform::Padding::PKCS7, AsBytes(defaultPassword()));
  }
  return *c.defaultDecryptor;
}

// Needed after the application's names or AES settings change, because the cached values are built
// once and then reused. References obtained from defaultPassword, defaultEncryptor or
// defaultDecryptor dangle afterwards.
void OrvoCrypto::ResetCaches() {
  GetCaches() = Caches{};
}

// --- Digests ---------------------------------------------------------------------------------

std::string OrvoCrypto::MD5(std::string_view text) {
  return MD5(AsBytes(text));
}

std::string OrvoCrypto::MD5(std::span<const uint8_t> bytes) {
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, Md5(), nullptr) != 1) {
    throw Engine::CipherError("MD5 digest failed");
  }
  return Hex(digest, size, false);
}

std::string OrvoCrypto::MD5FromFilePath(const std::string& filePath) {
  std::error_code ec;
  // A missing path, a directory or a failed status query yields an empty string; the error_code
  // overload reports a failed query without throwing. A regular file that cannot be opened raises
  // an error instead.
  if (!std::filesystem::is_regular_file(filePath, ec)) return {};
  std::ifstream file(filePath, std::ios::binary);  // closed by its destructor on every path
  if (!file) throw Engine::IOError("cannot open " + filePath);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> owner(ctx, EVP_MD_CTX_free);
  if (ctx == nullptr || EVP_DigestInit_ex2(ctx, Md5(), nullptr) != 1)
    throw Engine::CipherError("MD5 digest failed");
  char buffer[64 * 1024];
  while (file) {
    // A read that meets the end of the file sets the fail bit, yet gcount still reports the bytes
    // it delivered; they must be hashed before the loop condition ends the loop. Blocks of 64 KiB
    // keep memory use independent of the file size.
    file.read(buffer, sizeof buffer);
    std::streamsize got = file.gcount();
    if (got > 0) EVP_DigestUpdate(ctx, buffer, static_cast<size_t>(got));
  }
  // Reaching the end sets eof and fail but not bad, so this singles out a real read error and no
  // digest of a partial file is returned.
  if (file.bad()) throw Engine::IOError("cannot read " + filePath);
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx, digest, &size);
  return Hex(digest, size, false);
}

// A keyed HMAC rather than a plain SHA-256 digest, written in upper-case hex where MD5 uses lower
// case.
std::string OrvoCrypto::SHA256(std::string_view input, std::string_view key) {
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), AsBytes(input).data(), input.size(),
           digest, &size) == nullptr) {
    throw Engine::CipherError("HMAC-SHA256 failed");
  }
  return Hex(digest, size, true);
}

std::string OrvoCrypto::SHA256(std::string_view input) {
  // The default password is the key, so the same input gives different results in applications
  // whose default passwords differ.
  return SHA256(input, defaultPassword());
}

Bytes OrvoCrypto::PBKDF2SHA1(std::span<const uint8_t> password, std::span<const uint8_t> salt, int iterations,
                             size_t length) {
  Bytes key(length);
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                        salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(),
                        static_cast<int>(length), key.data()) != 1) {
    throw Engine::CipherError("PBKDF2 key derivation failed");
  }
  return key;
}

// --- Typed encrypt ---------------------------------------------------------------------------

std::string OrvoCrypto::EncryptString(std::string_view value, CryptoTransform& encryptor) {
  return Encrypt(AsBytes(value), encryptor);
}
std::string OrvoCrypto::EncryptBool(bool value, CryptoTransform& encryptor) {
  uint8_t byte = value ? 1 : 0;
  return Encrypt({&byte, 1}, encryptor);
}
std::string OrvoCrypto::EncryptChar(char16_t value, CryptoTransform& encryptor) {
  return Encrypt(LittleEndian(static_cast<uint16_t>(value)), encryptor);
}
std::string OrvoCrypto::EncryptShort(int16_t value, CryptoTransform& encryptor) {
  return Encrypt(LittleEndian(value), encryptor);
}
std::string OrvoCrypto::EncryptInt(int32_t value, CryptoTransform& encryptor) {
  return Encrypt(LittleEndian(value), encryptor);
}
std::string OrvoCrypto::EncryptLong(int64_t value, CryptoTransform& encryptor) {
  return Encrypt(LittleEndian(value), encryptor);
}
std::string OrvoCrypto::EncryptFloat(float value, CryptoTransform& encryptor) {
  uint32_t bits;
  // Copies the bit pattern instead of converting the number, so the exact value comes back,
  // negative zero included.
  std::memcpy(&bits, &value, sizeof bits);
  return Encrypt(LittleEndian(bits), encryptor);
}
std::string OrvoCrypto::EncryptDouble(double value, CryptoTransform& encryptor) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return Encrypt(LittleEndian(bits), encryptor);
}
std::string OrvoCrypto::EncryptColor(const Engine::Color& value, CryptoTransform& encryptor) {
  // Composite values travel as text, so DecryptColor must parse the form CompositeText writes;
  // vectors, rects and bounds work the same way.
  return EncryptString(CompositeText::FormatColor(value), encryptor);
}
std::string OrvoCrypto::EncryptVector2(const Engine::Vector2& value, CryptoTransform& encryptor) {
  return EncryptString(CompositeText::FormatVector2(value), encryptor);
}
std::string OrvoCrypto::EncryptVector3(const Engine::Vector3& value, CryptoTransform& encryptor) {
  return EncryptString(CompositeText::FormatVector3(value), encryptor);
}
std::string OrvoCrypto::EncryptRect(const Engine::Rect& value, CryptoTransform& encryptor) {
  return EncryptString(CompositeText::FormatRect(value), encryptor);
}
std::string OrvoCrypto::EncryptBounds(const Engine::Bounds& value, CryptoTransform& encryptor) {
  return EncryptString(CompositeText::FormatBounds(value), encryptor);
}

std::string OrvoCrypto::EncryptString(std::string_view value) {
  return EncryptString(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptBool(bool value) {
  return EncryptBool(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptChar(char16_t value) {
  return EncryptChar(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptShort(int16_t value) {
  return EncryptShort(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptInt(int32_t value) {
  // PKCS7 fills the 4 bytes up to one 16-byte block, and 16 bytes make (16 + 2) / 3 * 4 = 24
  // characters, whatever the int.
  return EncryptInt(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptLong(int64_t value) {
  return EncryptLong(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptFloat(float value) {
  return EncryptFloat(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptDouble(double value) {
  return EncryptDouble(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptColor(const Engine::Color& value) {
  return EncryptColor(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptVector2(const Engine::Vector2& value) {
  return EncryptVector2(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptVector3(const Engine::Vector3& value) {
  return EncryptVector3(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptRect(const Engine::Rect& value) {
  return EncryptRect(value, defaultEncryptor());
}
std::string OrvoCrypto::EncryptBounds(const Engine::Bounds& value) {
  return EncryptBounds(value, defaultEncryptor());
}

// --- Typed decrypt ---------------------------------------------------------------------------

std::string OrvoCrypto::DecryptString(std::string_view text, CryptoTransform& decryptor) {
  // Utf8Text builds a new string from the scratch buffer, so the result survives the next typed
  // call.
  return Utf8Text(Decrypt(text, decryptor));
}
bool OrvoCrypto::DecryptBool(std::string_view text, CryptoTransform& decryptor) {
  // Any non-zero first byte reads as true, though EncryptBool writes 1.
  return FromLittleEndian<uint8_t>(Decrypt(text, decryptor), "bool") != 0;
}
char16_t OrvoCrypto::DecryptChar(std::string_view text, CryptoTransform& decryptor) {
  return static_cast<char16_t>(FromLittleEndian<uint16_t>(Decrypt(text, decryptor), "char"));
}
int16_t OrvoCrypto::DecryptShort(std::string_view text, CryptoTransform& decryptor) {
  return FromLittleEndian<int16_t>(Decrypt(text, decryptor), "short");
}
int32_t OrvoCrypto::DecryptInt(std::string_view text, CryptoTransform& decryptor) {
  return FromLittleEndian<int32_t>(Decrypt(text, decryptor), "int");
}
int64_t OrvoCrypto::DecryptLong(std::string_view text, CryptoTransform& decryptor) {
  return FromLittleEndian<int64_t>(Decrypt(text, decryptor), "long");
}
float OrvoCrypto::DecryptFloat(std::string_view text, CryptoTransform& decryptor) {
  // Reading the integer settles the byte order first; memcpy then reinterprets the bits, which a
  // pointer cast could not do under the aliasing rules.
  uint32_t bits = FromLittleEndian<uint32_t>(Decrypt(text, decryptor), "float");
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
double OrvoCrypto::DecryptDouble(std::string_view text, CryptoTransform& decryptor) {
  uint64_t bits = FromLittleEndian<uint64_t>(Decrypt(text, decryptor), "double");
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
Engine::Color OrvoCrypto::DecryptColor(std::string_view text, CryptoTransform& decryptor) {
  return CompositeText::ParseColor(DecryptString(text, decryptor));
}
Engine::Vector2 OrvoCrypto::DecryptVector2(std::string_view text, CryptoTransform& decryptor) {
  return CompositeText::ParseVector2(DecryptString(text, decryptor));
}
Engine::Vector3 OrvoCrypto::DecryptVector3(std::string_view text, CryptoTransform& decryptor) {
  return CompositeText::ParseVector3(DecryptString(text, decryptor));
}
Engine::Rect OrvoCrypto::DecryptRect(std::string_view text, CryptoTransform& decryptor) {
  return CompositeText::ParseRect(DecryptString(text, decryptor));
}
Engine::Bounds OrvoCrypto::DecryptBounds(std::string_view text, CryptoTransform& decryptor) {
  return CompositeText::ParseBounds(DecryptString(text, decryptor));
}

std::string OrvoCrypto::DecryptString(std::string_view text) {
  return DecryptString(text, defaultDecryptor());
}
bool OrvoCrypto::DecryptBool(std::string_view text) {
  return DecryptBool(text, defaultDecryptor());
}
char16_t OrvoCrypto::DecryptChar(std::string_view text) {
  return DecryptChar(text, defaultDecryptor());
}
int16_t OrvoCrypto::DecryptShort(std::string_view text) {
  return DecryptShort(text, defaultDecryptor());
}
int32_t OrvoCrypto::DecryptInt(std::string_view text) {
  return DecryptInt(text, defaultDecryptor());
}
int64_t OrvoCrypto::DecryptLong(std::string_view text) {
  return DecryptLong(text, defaultDecryptor());
}
float OrvoCrypto::DecryptFloat(std::string_view text) {
  return DecryptFloat(text, defaultDecryptor());
}
double OrvoCrypto::DecryptDouble(std::string_view text) {
  return DecryptDouble(text, defaultDecryptor());
}
Engine::Color OrvoCrypto::DecryptColor(std::string_view text) {
  return DecryptColor(text, defaultDecryptor());
}
Engine::Vector2 OrvoCrypto::DecryptVector2(std::string_view text) {
  return DecryptVector2(text, defaultDecryptor());
}
Engine::Vector3 OrvoCrypto::DecryptVector3(std::string_view text) {
  return DecryptVector3(text, defaultDecryptor());
}
Engine::Rect OrvoCrypto::DecryptRect(std::string_view text) {
  return DecryptRect(text, defaultDecryptor());
}
Engine::Bounds OrvoCrypto::DecryptBounds(std::string_view text) {
  return DecryptBounds(text, defaultDecryptor());
}

// --- Password-based AES ----------------------------------------------------------------------

std::shared_ptr<CryptoTransform> OrvoCrypto::CreateAESEncryptor(std::string_view password, int keySize) {
  return CreateAESEncryptor(password, keySize, AES_SALT_KEY(), AES_RGBIV_KEY());
}
std::shared_ptr<CryptoTransform> OrvoCrypto::CreateAESEncryptor(std::string_view password, int keySize,
                                                                std::string_view salt,
                                                                std::string_view rgbIV) {
  return CreateAES(CryptoTransform::Direction::Encrypt, password, keySize, salt, rgbIV);
}
std::shared_ptr<CryptoTransform> OrvoCrypto::CreateAESDecryptor(std::string_view password, int keySize) {
  return CreateAESDecryptor(password, keySize, AES_SALT_KEY(), AES_RGBIV_KEY());
}
std::shared_ptr<CryptoTransform> OrvoCrypto::CreateAESDecryptor(std::string_view password, int keySize,
                                                                std::string_view salt,
                                                                std::string_view rgbIV) {
  return CreateAES(CryptoTransform::Direction::Decrypt, password, keySize, salt, rgbIV);
}

std::string OrvoCrypto::EncryptByAES(std::span<const uint8_t> bytes, std::string_view password) {
  // Derives the key anew on each call, 1000 rounds every time; for the default password the
  // overloads without a password reuse a cached transform.
  return ToBase64(CreateAESEncryptor(password)->TransformFinalBlock(bytes));
}
std::string OrvoCrypto::EncryptByAES(std::string_view text, std::string_view password) {
  return EncryptByAES(AsBytes(text), password);
}
// Every call of a transform starts from the fixed vector, so the cached encryptor gives what
// a fresh one would, without deriving the key again.
std::string OrvoCrypto::EncryptByAES(std::string_view text) {
  return EncryptByAES(AsBytes(text));
}
std::string OrvoCrypto::EncryptByAES(std::span<const uint8_t> bytes) {
  return ToBase64(CachedAesEncryptor().TransformFinalBlock(bytes));
}
std::string OrvoCrypto::DecryptByAES(std::span<const uint8_t> bytes, std::string_view password) {
  // Here `bytes` is raw cipher output; the text overloads take Base64 and decode it first.
  return Utf8Text(CreateAESDecryptor(password)->TransformFinalBlock(bytes));
}
std::string OrvoCrypto::DecryptByAES(std::string_view text, std::string_view password) {
  // The temporary from FromBase64 lives until the full expression ends, so the span over it stays
  // valid during the call.
  return DecryptByAES(FromBase64(text), password);
}
std::string OrvoCrypto::DecryptByAES(std::string_view text) {
  return DecryptByAES(FromBase64(text));
}
std::string OrvoCrypto::DecryptByAES(std::span<const uint8_t> bytes) {
  return Utf8Text(CachedAesDecryptor().TransformFinalBlock(bytes));
}

// --- Base64 ----------------------------------------------------------------------------------

std::string OrvoCrypto::ToBase64(std::span<const uint8_t> bytes) {
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.resize((bytes.size() + 2) / 3 * 4);
  size_t o = 0;
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, read back as four six-bit indexes: 4D 61 6E gives 19, 22, 5 and
    // 46, or "TWFu".
    uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out[o++] = kBase64Alphabet[n >> 18];
    out[o++] = kBase64Alphabet[(n >> 12) & 63];
    out[o++] = kBase64Alphabet[(n >> 6) & 63];
    out[o++] = kBase64Alphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits and "=" marks their places: 4D alone becomes "TQ==", 4D 61
    // becomes "TWE=".
    uint32_t n = uint32_t{bytes[i]} << 16;
    if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
    out[o++] = kBase64Alphabet[n >> 18];
    out[o++] = kBase64Alphabet[(n >> 12) & 63];
    out[o++] = rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
    out[o++] = '=';
  }
  return out;
}

// Whole groups without white space, the form every stored text has; nothing when the text
// needs the general path (white space, padding errors, bad characters: reported there).
static bool FromBase64Fast(std::string_view text, Bytes& out) {
  if (text.size() % 4 != 0) return false;
  size_t padding = 0;
  // The length is a multiple of 4 and not zero here, so at least four characters exist and size -
  // 2 is a valid index.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  out.resize(text.size() / 4 * 3 - padding);
  size_t o = 0;
  // Leaves out the padding, so a padded last group falls short of four characters and is left to
  // the block after the loop.
  const size_t body = text.size() - padding;
  size_t i = 0;
  for (; i + 4 <= body; i += 4) {
    int a = kDecode.values[static_cast<uint8_t>(text[i])];
    int b = kDecode.values[static_cast<uint8_t>(text[i + 1])];
    int c = kDecode.values[static_cast<uint8_t>(text[i + 2])];
    int d = kDecode.values[static_cast<uint8_t>(text[i + 3])];
    // The OR is negative as soon as one value is, so white space, a stray "=" and foreign
    // characters all leave by this one test. By then `out` may be partly written; DecodeBase64Into
    // clears it.
    if ((a | b | c | d) < 0) return false;
    uint32_t n = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
    out[o++] = static_cast<uint8_t>(n >> 16);
    out[o++] = static_cast<uint8_t>(n >> 8);
    out[o++] = static_cast<uint8_t>(n);
  }
  if (padding > 0) {
    int a = kDecode.values[static_cast<uint8_t>(text[i])];
    int b = kDecode.values[static_cast<uint8_t>(text[i + 1])];
    int c = padding == 1 ? kDecode.values[static_cast<uint8_t>(text[i + 2])] : 0;
    if ((a | b | c) < 0) return false;
    uint32_t n = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6);
    out[o++] = static_cast<uint8_t>(n >> 16);
    if (padding == 1) out[o++] = static_cast<uint8_t>(n >> 8);
  }
  return true;
}

Bytes OrvoCrypto::FromBase64(std::string_view text) {
  Bytes out;
  DecodeBase64Into(text, out);
  return out;
}

static void DecodeBase64Into(std::string_view text, Bytes& out) {
  if (FromBase64Fast(text, out)) return;
  out.clear();
  out.reserve(text.size() / 4 * 3);
  // Collects six bits per data character: 24 for a full group, 18 with one "=" and 12 with two.
  uint32_t quad = 0;
  int count = 0;    // characters of the current group, padding included
  int padding = 0;  // "=" seen so far; only more "=" (and white space) may follow
  for (char ch : text) {
    int8_t v = kDecode.values[static_cast<uint8_t>(ch)];
    if (v == -2) continue;
    if (v == -1) throw Engine::FormatError("invalid Base64 character in: " + Excerpt(text));
    if (v == -3) {
      // Padding fills the third and/or fourth place of the last group only.
      if (count < 2) throw Engine::FormatError("misplaced Base64 padding in: " + Excerpt(text));
      ++padding;
      ++count;
    } else {
      if (padding > 0) throw Engine::FormatError("Base64 data after padding in: " + Excerpt(text));
      quad = (quad << 6) | static_cast<uint32_t>(v);
      ++count;
    }
    if (count == 4) {
      if (padding == 0) {
        out.push_back(static_cast<uint8_t>(quad >> 16));
        out.push_back(static_cast<uint8_t>(quad >> 8));
        out.push_back(static_cast<uint8_t>(quad));
      } else if (padding == 1) {
        out.push_back(static_cast<uint8_t>(quad >> 10));
        out.push_back(static_cast<uint8_t>(quad >> 2));
      } else {
        // Of the 12 bits the low 4 are filler: "TQ==" gives 19 * 64 + 16 = 1232, and 1232 >> 4 =
        // 77, the byte 4D.
        out.push_back(static_cast<uint8_t>(quad >> 4));
      }
      quad = 0;
      count = 0;
      // With count back at 0, another "=" fails the count < 2 test and data fails the padding > 0
      // test.
      if (padding > 0) padding = 3;  // the group is closed: nothing but white space may follow
    }
  }
  if (count != 0) throw Engine::FormatError("Base64 length is not a multiple of 4 in: " + Excerpt(text));
}

std::string OrvoCrypto::EncodeByBase64(std::string_view text) {
  return ToBase64(AsBytes(text));
}
std::string OrvoCrypto::DecodeByBase64(std::string_view text) {
  // Meant for text: invalid UTF-8 is altered, so binary data needs FromBase64.
  return Utf8Text(FromBase64(text));
}

// --- Scramblers ------------------------------------------------------------------------------

void OrvoCrypto::ReverseChars(std::u16string& chars) {
  // Swaps neighbours, "abcde" to "badce"; an odd last unit stays put, and a second run restores
  // the order. Writing i + 1 < size avoids the unsigned wrap that size - 1 would give for an empty
  // string.
  for (size_t i = 0; i + 1 < chars.size(); i += 2) std::swap(chars[i], chars[i + 1]);
}

std::string OrvoCrypto::ReverseString(std::string_view text) {
  // Works in UTF-16 units, so a letter of several UTF-8 bytes such as "é" moves as one.
  std::u16string chars = Engine::Text::Utf8ToUtf16(text);
  ReverseChars(chars);
  return Engine::Text::Utf16ToUtf8(chars);
}

std::string OrvoCrypto::EncryptByB64Reverse(std::string_view text) {
  // Base64 comes first, so the swap meets plain ASCII of even length: "Man" to "TWFu" to "WTuF".
  return ReverseString(EncodeByBase64(text));
}
std::string OrvoCrypto::DecryptByB64Reverse(std::string_view text) {
  return DecodeByBase64(ReverseString(text));
}

Bytes& OrvoCrypto::XOR(Bytes& bytes, std::span<const uint8_t> key) {
  // Tested before the key, so empty data passes even with an empty key; otherwise the modulo below
  // needs a key of at least one byte.
  if (bytes.empty()) return bytes;
  if (key.empty()) throw Engine::ArgumentError("XOR key is empty");
  // The key repeats over the data: with 3 key bytes, index 4 uses key[1]. Applying the same key
  // twice restores the input.
  for (size_t j = 0; j < bytes.size(); ++j) bytes[j] ^= key[j % key.size()];
  return bytes;
}

std::string OrvoCrypto::EncryptByB64XOR(std::string_view text, std::string_view key) {
  // XOR changes its argument in place, so it gets a copy. Both iterators point into the same text
  // although they come from two spans.
  Bytes bytes(AsBytes(text).begin(), AsBytes(text).end());
  return ToBase64(XOR(bytes, AsBytes(key)));
}
std::string OrvoCrypto::EncryptByB64XOR(std::string_view text) {
  return EncryptByB64XOR(text, defaultPassword());
}
std::string OrvoCrypto::DecryptByB64XOR(std::string_view text, std::string_view key) {
  Bytes bytes = FromBase64(text);
  return Utf8Text(XOR(bytes, AsBytes(key)));
}
std::string OrvoCrypto::DecryptByB64XOR(std::string_view text) {
  return DecryptByB64XOR(text, defaultPassword());
}

}  // namespace Orvo
