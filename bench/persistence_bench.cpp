// Costs of the preference store's plain and encrypted operations, against the raw cost of one
// AES-256-ECB block plus Base64 through OpenSSL with a reused context (the floor of one
// encrypted entry).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "persistence/orvo_crypto.h"
#include "persistence/orvo_prefs.h"
#include "platform/engine/application.h"
#include "platform/engine/player_prefs.h"

namespace {

// The static flag lets the body run once per process. The benchmark library calls a benchmark
// function several times while it settles on an iteration count, and those later calls leave the
// store as it stands.
void SetUpFacts() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::ApplicationFacts facts;
  facts.companyName = "BenchCo";
  facts.productName = "Bench";
  facts.identifier = "com.bench.persistence";
  facts.keys = {{"AES_SALT_KEY", "BenchSaltBenchSa"}, {"AES_RGBIV_KEY", "BenchIVBenchIVBe"}};
  Engine::Application::SetFacts(facts);
  Engine::PlayerPrefs::DeleteAll();
  // Comes after SetFacts, so nothing cached under earlier facts carries over into the first
  // encrypted operation.
  Orvo::OrvoCrypto::ResetCaches();
}

void BM_RawAes256EcbBlockPlusBase64(benchmark::State& state) {
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  unsigned char key[32] = {1, 2, 3};
  EVP_EncryptInit_ex2(ctx, cipher, key, nullptr, nullptr);
  unsigned char in[5] = {'s', 'c', 'o', 'r', 'e'};
  unsigned char out[32];
  unsigned char text[64];
  for (auto _ : state) {
    int n = 0;
    int m = 0;
    // Null arguments keep the cipher and key set before the loop and only start a new message,
    // which a finalised context needs before it takes more input.
    EVP_EncryptInit_ex2(ctx, nullptr, nullptr, nullptr, nullptr);
    EVP_EncryptUpdate(ctx, out, &n, in, sizeof in);
    EVP_EncryptFinal_ex(ctx, out + n, &m);
    // Five bytes don't fill a block, so the update gives n = 0 and the final call pads to m = 16.
    // Those 16 bytes become 24 Base64 characters plus a terminator, well within text.
    int chars = EVP_EncodeBlock(text, out, n + m);
    benchmark::DoNotOptimize(chars);
    benchmark::DoNotOptimize(text);
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
}
BENCHMARK(BM_RawAes256EcbBlockPlusBase64);

void BM_SetInt(benchmark::State& state) {
  SetUpFacts();
  bool encrypt = state.range(0) != 0;
  int value = 0;
  for (auto _ : state) Orvo::OrvoPrefs::SetInt("score", ++value, encrypt);
}
BENCHMARK(BM_SetInt)->ArgName("encrypt")->Arg(0)->Arg(1);

void BM_GetInt(benchmark::State& state) {
  SetUpFacts();
  bool encrypt = state.range(0) != 0;
  // Written with the same flag that the loop reads with, so the read finds an entry in the form it
  // asks for.
  Orvo::OrvoPrefs::SetInt("score", 12345, encrypt);
  for (auto _ : state) benchmark::DoNotOptimize(Orvo::OrvoPrefs::GetInt("score", 0, encrypt));
}
BENCHMARK(BM_GetInt)->ArgName("encrypt")->Arg(0)->Arg(1);

void BM_SetString(benchmark::State& state) {
  SetUpFacts();
  bool encrypt = state.range(0) != 0;
  std::string value = "player-name-0";
  for (auto _ : state) {
    // Steps the last digit and wraps it, '8' to '9' and '9' to '0', so successive writes differ
    // while the length stays at 13 characters.
    value.back() = static_cast<char>('0' + (value.back() - '0' + 1) % 10);
    Orvo::OrvoPrefs::SetString("name", value, encrypt);
  }
}
BENCHMARK(BM_SetString)->ArgName("encrypt")->Arg(0)->Arg(1);

void BM_GetString(benchmark::State& state) {
  SetUpFacts();
  bool encrypt = state.range(0) != 0;
  Orvo::OrvoPrefs::SetString("name", "player-name-0", encrypt);
  for (auto _ : state) benchmark::DoNotOptimize(Orvo::OrvoPrefs::GetString("name", "", encrypt));
}
BENCHMARK(BM_GetString)->ArgName("encrypt")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
