/*
 * Compares OrvoCrypto's digests, derived keys, Base64 and cipher texts with fixed expected texts,
 * and decrypts what it encrypts to get the input back. Two cipher paths run through it: the
 * default one, PKCS7 padded, which the typed values use, and the password one, padded with zeros
 * that stay in the decrypted text. Composite values such as colours travel as comma-separated text
 * inside the default cipher, so number formatting is tested along with encryption. The default
 * password is cached for the process and built from the application facts, so a test that changes
 * those facts must reset the caches to see the effect.
 */
#include "persistence/orvo_crypto.h"

#include <clocale>
#include <fstream>

#include "persistence/persistence_fixture.h"
#include "platform/engine/errors.h"

namespace Orvo {
namespace {

using Testing::PersistenceTest;

// Copies by the view's length, so zero bytes inside a std::string argument are kept. A plain char
// pointer is measured up to its first zero instead.
Bytes B(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Writes two lowercase digits per byte, high half first, so 0x0C becomes "0c" and not "c". The
// PBKDF2 table below is compared with this form.
std::string HexOf(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

using OrvoCryptoTest = PersistenceTest;

// The last two vectors cross MD5's 64-byte block. 62 characters plus the 0x80 mark and the 8-byte
// length make 71 bytes, so the padding spills into a second block; 80 characters already fill more
// than one block.
TEST_F(OrvoCryptoTest, Md5MatchesRfc1321Vectors) {
  struct Case {
    const char* input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    // The explicit string_view and span types pick the overload. Both must give the same digest
    // for the same bytes.
    EXPECT_EQ(OrvoCrypto::MD5(std::string_view(c.input)), c.digest) << c.input;
    // The temporary from B lives until the end of the full expression, so the span stays valid
    // during the call.
    EXPECT_EQ(OrvoCrypto::MD5(std::span<const uint8_t>(B(c.input))), c.digest) << c.input;
  }
  // UTF-8 bytes of the text are digested.
  EXPECT_EQ(OrvoCrypto::MD5("数据"),
            OrvoCrypto::MD5(std::span<const uint8_t>(B("\xE6\x95\xB0\xE6\x8D\xAE"))));
}

// A path that can't be read as a file gives an empty string and no exception, so callers must test
// for "" before they use the digest.
TEST_F(OrvoCryptoTest, Md5FromFilePathDigestsTheFileOrGivesEmptyWhenMissing) {
  std::filesystem::path path = folder() / "bundle.js";
  {
    // Binary mode keeps the bytes as written on every platform. The inner scope closes the stream,
    // and so flushes it, before the digest reads the file.
    std::ofstream out(path, std::ios::binary);
    // The same text as a vector of the MD5 test above, so the expected digest is known
    // independently of the file code.
    out << "message digest";
  }
  EXPECT_EQ(OrvoCrypto::MD5FromFilePath(path.string()), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(OrvoCrypto::MD5FromFilePath((folder() / "missing.js").string()), "");
  EXPECT_EQ(OrvoCrypto::MD5FromFilePath(folder().string()), "");  // a folder is no file
  // The file is closed again: it can be removed at once.
  EXPECT_TRUE(std::filesystem::remove(path));
}

// The 20-byte keys are shorter than SHA-256's 64-byte block and the 131-byte key is longer, which
// makes HMAC hash the key first. The result is uppercase hex, unlike MD5's lowercase, so a
// comparison between stored texts has to respect the case.
TEST_F(OrvoCryptoTest, HmacSha256MatchesRfc4231Vectors) {
  struct Case {
    std::string key;
    std::string data;
    const char* mac;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "B0344C61D8DB38535CA8AFCEAF0BF12B881DC200C9833DA726E9376C2E32CFF7"},
      {"Jefe", "what do ya want for nothing?",
       "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773EA91E36800E46854DB8EBD09181A72959098B3EF8C122D9635514CED565FE"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60E431591EE0B67F0D8A26AACBF5B77F8E0BC6213728C5140546040F0EE37F54"},
  };
  // The data comes first and the key second. Both are strings, so swapped arguments would compile
  // and give another MAC.
  for (const Case& c : cases) EXPECT_EQ(OrvoCrypto::SHA256(c.data, c.key), c.mac) << c.data;
}

// Leaving out the key still gives a keyed MAC, not a plain SHA-256 digest.
TEST_F(OrvoCryptoTest, Sha256WithoutKeyUsesTheDefaultPassword) {
  EXPECT_EQ(OrvoCrypto::defaultPassword(), kDefaultPassword);
  EXPECT_EQ(OrvoCrypto::SHA256("input"), OrvoCrypto::SHA256("input", kDefaultPassword));
  EXPECT_NE(OrvoCrypto::SHA256("input", "one key"), OrvoCrypto::SHA256("input", "other key"));
}

TEST_F(OrvoCryptoTest, DefaultPasswordFollowsTheFactsAfterReset) {
  EXPECT_EQ(OrvoCrypto::defaultPassword(), kDefaultPassword);
  // Facts are copied, changed and set back as a whole, so the fields not touched here keep the
  // fixture's values.
  Engine::ApplicationFacts facts = Engine::Application::Facts();
  facts.companyName = "Other";
  Engine::Application::SetFacts(facts);
  EXPECT_EQ(OrvoCrypto::defaultPassword(), kDefaultPassword);  // cached for the process
  OrvoCrypto::ResetCaches();
  // The password is the MD5 of company name, product name and bundle id joined without separators.
  // Changing one of these facts changes the default key, and texts encrypted under the old one no
  // longer decrypt.
  EXPECT_EQ(OrvoCrypto::defaultPassword(), OrvoCrypto::MD5("OtherTestProductcom.test.crypto"));
}

// SHA-1 yields 20 bytes a round of output. The length of 25 therefore needs a second output block,
// cut after 5 bytes, and the length of 16 cuts the first block short.
TEST_F(OrvoCryptoTest, Pbkdf2MatchesRfc6070Vectors) {
  struct Case {
    // Held as std::string with explicit lengths, because the last row has a zero byte inside. As a
    // char pointer "pass\0word" would end after 4 of its 9 bytes.
    std::string password;
    std::string salt;
    int iterations;
    size_t length;
    const char* key;
  } cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexOf(OrvoCrypto::PBKDF2SHA1(B(c.password), B(c.salt), c.iterations, c.length)), c.key)
        << c.password << " " << c.iterations;
  }
}

// The inputs grow from 0 to 6 bytes, so each remainder of the length divided by 3 occurs: one byte
// left over gives two padding signs, two bytes give one, none gives no padding.
TEST_F(OrvoCryptoTest, Base64MatchesRfc4648Vectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(OrvoCrypto::EncodeByBase64(c.plain), c.encoded);
    EXPECT_EQ(OrvoCrypto::DecodeByBase64(c.encoded), c.plain);
  }
  // Covers the byte values that text can't. 256 is 3 * 85 + 1, so this input also ends in a padded
  // group.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(OrvoCrypto::FromBase64(OrvoCrypto::ToBase64(all)), all);
}

// The rejected texts have a length that is no multiple of 4, padding too early or too long, data
// after the padding, or characters outside the standard alphabet. The last kind includes '-' and
// '_' of the URL-safe alphabet, a control character that is not white space, and bytes above
// ASCII.
TEST_F(OrvoCryptoTest, Base64DecoderRejectsBadCharactersAndPadding) {
  const char* bad[] = {"Zm9",  "Zm9v=", "Zg=",  "Z===", "Zm9v!A==", "Zg==Zg==",   "Zm=v",
                       "====", "Zg==A", "Zm9-", "Zm9_", "Zg=\x01=", "\xC3\xA4Zm9"};
  for (const char* text : bad) {
    EXPECT_THROW(OrvoCrypto::FromBase64(text), Engine::FormatError) << text;
  }
  // White space between groups is skipped, as the engine's decoder does.
  EXPECT_EQ(OrvoCrypto::DecodeByBase64("Zm9v\r\nYmFy\n"), "foobar");
  // White space may even split a group, here between its two padding signs.
  EXPECT_EQ(OrvoCrypto::DecodeByBase64("Zg= =\n"), "f");
}

// These texts pin the stored format. A change of key, mode or padding would make data that is
// already saved unreadable, and a round trip alone would not notice it. The default password has
// 32 hex characters, which as ASCII are the 32 key bytes of AES-256.
TEST_F(OrvoCryptoTest, DefaultCipherGivesTheStoredForms) {
  // Reference texts: AES-256-ECB with PKCS7 under the ASCII of the default password.
  EXPECT_EQ(OrvoCrypto::EncryptString(""), "718pSFSvnxSdOPErR5Ckug==");
  // One byte of text and 15 bytes of padding fill a single block of 16, which is 24 characters in
  // Base64.
  EXPECT_EQ(OrvoCrypto::EncryptString("k"), "9rVZu6yBdX4Aq0+zI5xdpA==");
  // PKCS7 adds a whole block when the text already fills one: 16 bytes become 32, which is 44
  // characters in Base64.
  EXPECT_EQ(OrvoCrypto::EncryptString("0123456789abcdef"), "8GiFkFVqcZmRXWhGawLYF+9fKUhUr58UnTjxK0eQpLo=");
  EXPECT_EQ(OrvoCrypto::EncryptInt(5), "UMREloxMmyQmZnnS9NtvKg==");
  EXPECT_EQ(OrvoCrypto::DecryptInt("UMREloxMmyQmZnnS9NtvKg=="), 5);
  // Deterministic: the same input always gives the same text.
  EXPECT_EQ(OrvoCrypto::EncryptString("key"), OrvoCrypto::EncryptString("key"));
}

// German number formatting writes a decimal comma, and the comma is also the separator between
// parts. Locale-dependent formatting would turn "0.1,0.25" into "0,1,0,25", four parts in place of
// two.
TEST_F(OrvoCryptoTest, TypedValuesRoundTripAlsoUnderACommaDecimalLocale) {
  // Runs the whole list under the locale that is current at the call. The argument names that
  // locale in failure messages and does not set it.
  auto roundTrips = [](const char* locale) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(OrvoCrypto::DecryptString(OrvoCrypto::EncryptString("数据问题 text")), "数据问题 text");
    EXPECT_EQ(OrvoCrypto::DecryptString(OrvoCrypto::EncryptString("")), "");
    EXPECT_TRUE(OrvoCrypto::DecryptBool(OrvoCrypto::EncryptBool(true)));
    EXPECT_FALSE(OrvoCrypto::DecryptBool(OrvoCrypto::EncryptBool(false)));
    EXPECT_EQ(OrvoCrypto::DecryptChar(OrvoCrypto::EncryptChar(u'数')), u'数');
    EXPECT_EQ(OrvoCrypto::DecryptShort(OrvoCrypto::EncryptShort(-12345)), -12345);
    // The limits of the integer types show that neither the sign nor the high bytes are lost.
    EXPECT_EQ(OrvoCrypto::DecryptInt(OrvoCrypto::EncryptInt(INT32_MIN)), INT32_MIN);
    EXPECT_EQ(OrvoCrypto::DecryptLong(OrvoCrypto::EncryptLong(INT64_MIN + 7)), INT64_MIN + 7);
    // Compared exactly, so scalar floats must come back bit for bit and not merely close.
    EXPECT_EQ(OrvoCrypto::DecryptFloat(OrvoCrypto::EncryptFloat(-1.25e-20f)), -1.25e-20f);
    EXPECT_EQ(OrvoCrypto::DecryptDouble(OrvoCrypto::EncryptDouble(0.1)), 0.1);
    Engine::Color color(0.1f, 0.25f, -3.5f, 1);
    // Decrypting a colour as a string shows its stored text: shortest decimals, a dot as decimal
    // sign, and no ".0" on whole numbers.
    EXPECT_EQ(OrvoCrypto::DecryptString(OrvoCrypto::EncryptColor(color)), "0.1,0.25,-3.5,1");
    Engine::Color colorBack = OrvoCrypto::DecryptColor(OrvoCrypto::EncryptColor(color));
    // Parts of a composite go through decimal text. 0.1 has no exact binary form, so a few units
    // of rounding are allowed, while 0.25 and -3.5 are exact and compared as such.
    EXPECT_FLOAT_EQ(colorBack.r, 0.1f);
    EXPECT_EQ(colorBack.g, 0.25f);
    EXPECT_EQ(colorBack.b, -3.5f);
    EXPECT_EQ(colorBack.a, 1.0f);
    Engine::Vector2 v2 = OrvoCrypto::DecryptVector2(OrvoCrypto::EncryptVector2({1.5f, -2}));
    EXPECT_EQ(v2.x, 1.5f);
    EXPECT_EQ(v2.y, -2.0f);
    // Mixes a large whole number with a very small one, so the text form must keep seven digits
    // and cope with a negative exponent.
    Engine::Vector3 v3 = OrvoCrypto::DecryptVector3(OrvoCrypto::EncryptVector3({1234567, 0.5f, 1e-7f}));
    EXPECT_EQ(v3.x, 1234567.0f);
    EXPECT_EQ(v3.y, 0.5f);
    EXPECT_FLOAT_EQ(v3.z, 1e-7f);
    Engine::Rect rect = OrvoCrypto::DecryptRect(OrvoCrypto::EncryptRect({1, 2, 30.5f, 40}));
    EXPECT_EQ(rect.x, 1.0f);
    EXPECT_EQ(rect.width, 30.5f);
    EXPECT_EQ(rect.height, 40.0f);
    Engine::Bounds bounds({1, 2, 3}, {1, 1, 1});
    // The second half of the text is the full size, not the half size. Size 1 is stored as 1 and
    // read back as an extent of 0.5; storing the extents would halve the bounds on each round
    // trip.
    EXPECT_EQ(OrvoCrypto::DecryptString(OrvoCrypto::EncryptBounds(bounds)), "1,2,3;1,1,1");
    Engine::Bounds boundsBack = OrvoCrypto::DecryptBounds(OrvoCrypto::EncryptBounds(bounds));
    EXPECT_EQ(boundsBack.center.z, 3.0f);
    EXPECT_EQ(boundsBack.extents.x, 0.5f);
  };
  roundTrips("C");
  // setlocale returns null when the locale is not installed. The test must stop there, as the
  // second pass would otherwise run under "C" again and prove nothing.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale must be generated";
  roundTrips("de_DE.UTF-8");
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

// A wrong number of parts is a soft failure: the value comes back zeroed with a warning. A part
// that is no number throws, as the next test shows.
TEST_F(OrvoCryptoTest, CompositeDecryptWithWrongPartCountWarnsAndGivesZero) {
  struct Case {
    std::string text;
    // Lets each row decrypt to a different type while the loop below stays the same. It receives
    // the cipher text and tells whether the result was zero.
    std::function<bool(const std::string&)> isZero;
    const char* warning;
  } cases[] = {
      {"1,2,3",
       [](const std::string& t) {
         Engine::Color c = OrvoCrypto::DecryptColor(t);
         return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
       },
       "Invalid color string: 1,2,3"},
      {"1,2,3",
       [](const std::string& t) {
         Engine::Vector2 v = OrvoCrypto::DecryptVector2(t);
         return v.x == 0 && v.y == 0;
       },
       "Invalid vector2 string: 1,2,3"},
      {"",
       [](const std::string& t) {
         Engine::Vector3 v = OrvoCrypto::DecryptVector3(t);
         return v.x == 0 && v.y == 0 && v.z == 0;
       },
       "Invalid vector3 string: "},
      {"1,2,3,4,5",
       [](const std::string& t) {
         Engine::Rect r = OrvoCrypto::DecryptRect(t);
         return r.x == 0 && r.width == 0;
       },
       "Invalid rect string: 1,2,3,4,5"},
      {"1,2,3;4,5",
       [](const std::string& t) {
         // The split at the semicolon succeeds here, but the second half has two numbers where
         // three are needed. The next row has no semicolon at all.
         Engine::Bounds b = OrvoCrypto::DecryptBounds(t);
         return b.center.x == 0 && b.extents.x == 0;
       },
       "Invalid bounds string: 1,2,3;4,5"},
      {"1,2,3",
       [](const std::string& t) {
         Engine::Bounds b = OrvoCrypto::DecryptBounds(t);
         return b.center.x == 0 && b.extents.x == 0;
       },
       "Invalid bounds string: 1,2,3"},
  };
  for (const Case& c : cases) {
    // Drops the warnings of earlier rows, because the check below compares the complete list.
    log_.Clear();
    EXPECT_TRUE(c.isZero(OrvoCrypto::EncryptString(c.text))) << c.warning;
    // Requires exactly one warning. It quotes the decrypted text, not the cipher text that was
    // passed in.
    EXPECT_EQ(log_.Texts(Engine::LogType::Warning), std::vector<std::string>{c.warning});
  }
}

TEST_F(OrvoCryptoTest, DecryptFailuresRaiseTheirErrors) {
  // A composite part that is not a number.
  EXPECT_THROW(OrvoCrypto::DecryptColor(OrvoCrypto::EncryptString("1,a,3,4")), Engine::FormatError);
  // The trailing comma makes a third, empty part. The count is then right, so this fails as a
  // number and not as a wrong part count.
  EXPECT_THROW(OrvoCrypto::DecryptBounds(OrvoCrypto::EncryptString("1,2,3;4,5,")), Engine::FormatError);
  // Too few deciphered bytes for the type.
  EXPECT_THROW(OrvoCrypto::DecryptInt(OrvoCrypto::EncryptString("ab")), Engine::ArgumentError);
  // An int gives 4 bytes and a long needs 8. The rows below repeat this with float and double, no
  // bytes and bool, and one byte and the two-byte types.
  EXPECT_THROW(OrvoCrypto::DecryptLong(OrvoCrypto::EncryptInt(5)), Engine::ArgumentError);
  EXPECT_THROW(OrvoCrypto::DecryptDouble(OrvoCrypto::EncryptFloat(5)), Engine::ArgumentError);
  EXPECT_THROW(OrvoCrypto::DecryptBool(OrvoCrypto::EncryptString("")), Engine::ArgumentError);
  EXPECT_THROW(OrvoCrypto::DecryptChar(OrvoCrypto::EncryptBool(true)), Engine::ArgumentError);
  EXPECT_THROW(OrvoCrypto::DecryptShort(OrvoCrypto::EncryptString("a")), Engine::ArgumentError);
  // Not Base64, or not cipher text of the key.
  EXPECT_THROW(OrvoCrypto::DecryptInt("not base64!"), Engine::FormatError);
  // Valid Base64, but it decodes to 3 bytes, which is no whole cipher block.
  EXPECT_THROW(OrvoCrypto::DecryptInt("AAAA"), Engine::CipherError);
  // PKCS7 cipher text has at least one block, so an empty text is an error here, while the
  // password cipher maps an empty text to an empty text.
  EXPECT_THROW(OrvoCrypto::DecryptString(""), Engine::CipherError);
  std::string valid = OrvoCrypto::EncryptString("0123456789abcdef");
  // 22 characters and two padding signs decode to 16 bytes, the first of the two blocks. It
  // deciphers to "0123456789abcdef", whose last byte 0x66 would mean 102 bytes of padding, so the
  // padding check fails.
  EXPECT_THROW(OrvoCrypto::DecryptString(valid.substr(0, 24 - 2) + "=="), Engine::CipherError);
  // Bool is true for any non-zero first byte.
  EXPECT_TRUE(OrvoCrypto::DecryptBool(OrvoCrypto::EncryptString("\x02")));
}

TEST_F(OrvoCryptoTest, TypedOperationsUseTheCallersTransform) {
  Bytes key = B("0123456789abcdef");
  // A transform works in one direction, so a round trip takes a pair made from the same key, mode
  // and padding.
  CryptoTransform encryptor(CryptoTransform::Direction::Encrypt, CryptoTransform::Mode::ECB,
                            CryptoTransform::Padding::PKCS7, key);
  CryptoTransform decryptor(CryptoTransform::Direction::Decrypt, CryptoTransform::Mode::ECB,
                            CryptoTransform::Padding::PKCS7, key);
  std::string text = OrvoCrypto::EncryptLong(42, encryptor);
  // The 16-byte key selects AES-128 under another key than the default, so equal texts would mean
  // that the passed transform was ignored.
  EXPECT_NE(text, OrvoCrypto::EncryptLong(42));
  EXPECT_EQ(OrvoCrypto::DecryptLong(text, decryptor), 42);
}

// Zero padding can't be told apart from zeros in the data, so decryption leaves it in place.
// "hello" comes back as 5 characters and 11 zeros, and the caller has to know the real length.
TEST_F(OrvoCryptoTest, PasswordCipherPadsWithZerosAndKeepsThem) {
  // Reference: PBKDF2-HMAC-SHA1 (1000 iterations) key, AES-128-CBC over "hello" and 11 zeros.
  EXPECT_EQ(OrvoCrypto::EncryptByAES(std::string_view("hello")), "NXh7ZGtbNtq7bVi/PERHnA==");
  EXPECT_EQ(OrvoCrypto::DecryptByAES(std::string_view("NXh7ZGtbNtq7bVi/PERHnA==")),
            std::string("hello") + std::string(11, '\0'));
  // Calls do not chain: the same input gives the same text each time.
  EXPECT_EQ(OrvoCrypto::EncryptByAES(std::string_view("hello")), "NXh7ZGtbNtq7bVi/PERHnA==");

  // A text of exactly one block gets no padding, in contrast to PKCS7, and comes back unchanged.
  // By the same rule an empty text has no block and stays empty.
  std::string sixteen = "0123456789abcdef";
  EXPECT_EQ(OrvoCrypto::DecryptByAES(std::string_view(OrvoCrypto::EncryptByAES(std::string_view(sixteen)))),
            sixteen);
  EXPECT_EQ(OrvoCrypto::EncryptByAES(std::string_view("")), "");
  // The byte forms without password use the cached transforms: same texts.
  Bytes hello = B("hello");
  EXPECT_EQ(OrvoCrypto::EncryptByAES(std::span<const uint8_t>(hello)), "NXh7ZGtbNtq7bVi/PERHnA==");
  EXPECT_EQ(OrvoCrypto::EncryptByAES(std::span<const uint8_t>(hello), kDefaultPassword),
            "NXh7ZGtbNtq7bVi/PERHnA==");
  // Zero padding holds nothing to check, so a wrong password gives wrong text and no exception.
  // The first five characters are enough to show it.
  EXPECT_NE(
      OrvoCrypto::DecryptByAES(std::string_view("NXh7ZGtbNtq7bVi/PERHnA=="), "other password").substr(0, 5),
      "hello");
  // Cipher text that is not whole blocks.
  EXPECT_THROW(OrvoCrypto::DecryptByAES(std::string_view("AAAA")), Engine::CipherError);
}

// Sizes are in bytes: the key must have 16, 24 or 32, the salt at least 8 and the initialisation
// vector exactly 16. Each row breaks one of these rules and keeps the other two.
TEST_F(OrvoCryptoTest, CreateAesRejectsBadSizes) {
  struct Case {
    int keySize;
    std::string salt;
    std::string iv;
  } bad[] = {{15, kSaltKey, kIvKey},  {0, kSaltKey, kIvKey},      {64, kSaltKey, kIvKey},
             {16, "1234567", kIvKey}, {16, kSaltKey, "short iv"}, {16, kSaltKey, std::string(17, 'v')}};
  for (const Case& c : bad) {
    EXPECT_THROW(OrvoCrypto::CreateAESEncryptor("pw", c.keySize, c.salt, c.iv), Engine::ArgumentError)
        << c.keySize;
    EXPECT_THROW(OrvoCrypto::CreateAESDecryptor("pw", c.keySize, c.salt, c.iv), Engine::ArgumentError)
        << c.keySize;
  }
  // Uses the shortest salt allowed with each key size. The three letters come back with 13 zeros,
  // so these transforms pad with zeros even when a typed operation uses them.
  for (int keySize : {16, 24, 32}) {
    auto encryptor = OrvoCrypto::CreateAESEncryptor("pw", keySize, "12345678", kIvKey);
    auto decryptor = OrvoCrypto::CreateAESDecryptor("pw", keySize, "12345678", kIvKey);
    EXPECT_EQ(OrvoCrypto::DecryptString(OrvoCrypto::EncryptString("abc", *encryptor), *decryptor),
              std::string("abc") + std::string(13, '\0'));
  }
}

TEST_F(OrvoCryptoTest, PasswordCipherNeedsItsSettings) {
  Engine::ApplicationFacts facts = Engine::Application::Facts();
  facts.keys.erase("AES_SALT_KEY");
  Engine::Application::SetFacts(facts);
  // A password of one's own is not enough: the salt still comes from the application's settings,
  // and its absence raises an error before any text is made.
  EXPECT_THROW(OrvoCrypto::EncryptByAES(std::string_view("x"), "pw"), Engine::InvalidOperationError);
  EXPECT_THROW(OrvoCrypto::AES_SALT_KEY(), Engine::InvalidOperationError);
  // Each setting is looked up on its own, so the missing salt does not block the initialisation
  // vector.
  EXPECT_EQ(OrvoCrypto::AES_RGBIV_KEY(), kIvKey);
}

// Swaps the characters at positions 0 and 1, 2 and 3 and so on, and leaves an odd last one in
// place. Swapping twice restores the text. It works on characters and not on UTF-8 bytes,
// otherwise the Chinese row would turn into invalid text.
TEST_F(OrvoCryptoTest, PairSwapIsItsOwnInverse) {
  struct Case {
    const char* input;
    const char* swapped;
  } cases[] = {{"abcde", "badce"}, {"abcd", "badc"}, {"", ""}, {"a", "a"}, {"数据问题", "据数题问"}};
  for (const Case& c : cases) {
    EXPECT_EQ(OrvoCrypto::ReverseString(c.input), c.swapped);
    EXPECT_EQ(OrvoCrypto::ReverseString(OrvoCrypto::ReverseString(c.input)), c.input);
  }
  std::u16string chars = u"abc";
  OrvoCrypto::ReverseChars(chars);
  EXPECT_EQ(chars, u"bac");
  // "foobar" is "Zm9vYmFy" in Base64. Its pairs Zm, 9v, Ym, Fy become mZ, v9, mY, yF.
  EXPECT_EQ(OrvoCrypto::EncryptByB64Reverse("foobar"), "mZv9mYyF");
  EXPECT_EQ(OrvoCrypto::DecryptByB64Reverse("mZv9mYyF"), "foobar");
}

TEST_F(OrvoCryptoTest, XorScramblesInPlaceAndRoundTrips) {
  Bytes bytes = {0x01, 0x02, 0x03};
  Bytes key = {0xFF, 0x0F};
  // The result is a reference to the argument, so the caller's buffer is overwritten and no copy
  // is made.
  Bytes& same = OrvoCrypto::XOR(bytes, key);
  EXPECT_EQ(&same, &bytes);
  // The key repeats: 01^FF = FE, 02^0F = 0D, then the first key byte again, 03^FF = FC.
  EXPECT_EQ(bytes, (Bytes{0xFE, 0x0D, 0xFC}));

  Bytes empty;
  // Without data no key byte is needed, so an empty key passes. With data it is an error, as the
  // next check shows.
  EXPECT_NO_THROW(OrvoCrypto::XOR(empty, {}));
  EXPECT_THROW(OrvoCrypto::XOR(bytes, {}), Engine::ArgumentError);

  // Covers a key that repeats, one longer than the 16 bytes of text, and one whose characters take
  // several bytes.
  for (const char* k : {"k", "a key longer than the text", "数据"}) {
    EXPECT_EQ(OrvoCrypto::DecryptByB64XOR(OrvoCrypto::EncryptByB64XOR("some text 数据", k), k),
              "some text 数据");
  }
  EXPECT_EQ(OrvoCrypto::EncryptByB64XOR("text"), OrvoCrypto::EncryptByB64XOR("text", kDefaultPassword));
  EXPECT_EQ(OrvoCrypto::DecryptByB64XOR(OrvoCrypto::EncryptByB64XOR("text")), "text");
  EXPECT_THROW(OrvoCrypto::EncryptByB64XOR("text", ""), Engine::ArgumentError);
  // The string form follows the same rule: an empty key is refused for "text" but accepted for an
  // empty text.
  EXPECT_EQ(OrvoCrypto::EncryptByB64XOR("", ""), "");
}

}  // namespace
}  // namespace Orvo
