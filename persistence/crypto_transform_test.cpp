/*
 * Checks CryptoTransform against known AES vectors, then for independence between calls and for
 * the lengths and errors of each padding. Keys and inputs come from FromHex and Sequence, so
 * results are the same on every run. Encryptors are paired with decryptors on the same key, which
 * lets most results be checked by a round trip as well.
 */
#include "persistence/crypto_transform.h"

#include <gtest/gtest.h>

#include "platform/engine/errors.h"

namespace Orvo {
namespace {

using Direction = CryptoTransform::Direction;
using Mode = CryptoTransform::Mode;
using Padding = CryptoTransform::Padding;

// Reads two digits per byte; an odd last digit is ignored, so "abc" gives the single byte 0xab.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// Counts up from 0 and wraps after 255, so a shorter sequence is a prefix of a longer one.
Bytes Sequence(size_t size) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i);
  return out;
}

TEST(CryptoTransformTest, AesBlockMatchesFips197Vectors) {
  struct Case {
    size_t keySize;
    const char* cipher;
  } cases[] = {{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
               {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
               {32, "8ea2b7ca516745bfeafc49904b496089"}};
  // One block of plain text serves all three key sizes; the keys are the counting bytes that these
  // vectors are defined with.
  Bytes plain = FromHex("00112233445566778899aabbccddeeff");
  for (const Case& c : cases) {
    // Zero padding adds nothing to a whole block, so this is the bare cipher.
    CryptoTransform encryptor(Direction::Encrypt, Mode::ECB, Padding::Zeros, Sequence(c.keySize));
    CryptoTransform decryptor(Direction::Decrypt, Mode::ECB, Padding::Zeros, Sequence(c.keySize));
    EXPECT_EQ(encryptor.TransformFinalBlock(plain), FromHex(c.cipher)) << c.keySize;
    EXPECT_EQ(decryptor.TransformFinalBlock(FromHex(c.cipher)), plain) << c.keySize;
  }
}

TEST(CryptoTransformTest, EachCallStartsFromTheVector) {
  Bytes key = Sequence(16);
  Bytes iv = Sequence(16);
  CryptoTransform encryptor(Direction::Encrypt, Mode::CBC, Padding::Zeros, key, iv);
  CryptoTransform decryptor(Direction::Decrypt, Mode::CBC, Padding::Zeros, key, iv);
  // 40 bytes fill two blocks and half of a third, so both the chaining within a call and the zero
  // padding take part.
  Bytes plain = Sequence(40);
  Bytes first = encryptor.TransformFinalBlock(plain);
  EXPECT_EQ(first.size(), 48u);
  // Had the second call chained on from the last block of the first, its output would differ.
  EXPECT_EQ(encryptor.TransformFinalBlock(plain), first);
  Bytes back = decryptor.TransformFinalBlock(first);
  EXPECT_EQ(decryptor.TransformFinalBlock(first), back);
  Bytes expected = plain;
  expected.resize(48, 0);  // the zero padding stays
  EXPECT_EQ(back, expected);
  // Zeros adds nothing to empty input, whereas PKCS7 would give a full block.
  EXPECT_TRUE(encryptor.TransformFinalBlock({}).empty());
}

TEST(CryptoTransformTest, PaddingSizesAndErrors) {
  Bytes key = Sequence(32);
  CryptoTransform encryptor(Direction::Encrypt, Mode::ECB, Padding::PKCS7, key);
  CryptoTransform decryptor(Direction::Decrypt, Mode::ECB, Padding::PKCS7, key);
  for (size_t size : {0, 1, 15, 16, 17, 100}) {
    Bytes cipher = encryptor.TransformFinalBlock(Sequence(size));
    // An aligned size gains a whole block: 15 gives 16, but 16 gives 32.
    EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16) << size;
    EXPECT_EQ(decryptor.TransformFinalBlock(cipher), Sequence(size)) << size;
  }
  EXPECT_THROW(decryptor.TransformFinalBlock(Sequence(15)), Engine::CipherError);
  EXPECT_THROW(decryptor.TransformFinalBlock({}), Engine::CipherError);
  // A whole block whose last byte is no valid padding.
  CryptoTransform raw(Direction::Encrypt, Mode::ECB, Padding::Zeros, key);
  // The decrypted block ends in 15, which would require its last 15 bytes all to be 15, but they
  // run from 1 to 15.
  EXPECT_THROW(decryptor.TransformFinalBlock(raw.TransformFinalBlock(Sequence(16))), Engine::CipherError);
  // The context is usable again after a failure.
  EXPECT_EQ(decryptor.TransformFinalBlock(encryptor.TransformFinalBlock(Sequence(3))), Sequence(3));

  CryptoTransform zeros(Direction::Decrypt, Mode::ECB, Padding::Zeros, key);
  EXPECT_THROW(zeros.TransformFinalBlock(Sequence(17)), Engine::CipherError);

  // 31 and 33 matter because the integer division in FetchCipher would take them for the 24 and 32
  // byte ciphers if the constructor did not test exact sizes.
  for (size_t size : {0, 8, 15, 31, 33}) {
    EXPECT_THROW(CryptoTransform(Direction::Encrypt, Mode::ECB, Padding::PKCS7, Sequence(size)),
                 Engine::ArgumentError)
        << size;
  }
  // The key is valid here, so the error can only come from the 8-byte vector.
  EXPECT_THROW(CryptoTransform(Direction::Encrypt, Mode::CBC, Padding::Zeros, key, Sequence(8)),
               Engine::ArgumentError);
}

}  // namespace
}  // namespace Orvo
