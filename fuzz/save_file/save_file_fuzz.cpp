// The save-file load: the input's first byte picks whether its rest is the save text itself
// (bit 0 set) or the plain JSON, enciphered here under the save key so the parse sees the
// fuzzer's bytes. The text is loaded as JSON, as a typed record and from a file; each gives a
// value or raises FormatError or CipherError, and what loads writes out again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "persistence/json_record.h"
#include "persistence/save_helper.h"
#include "platform/engine/errors.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

using Template::SaveHelper;

namespace {

enum class Stage : int16_t { First, Second };

struct Item {
  std::string id;
  uint8_t count = 0;
  static constexpr auto JsonFields() {
    return std::make_tuple(Orvo::Json::Field("id", &Item::id), Orvo::Json::Field("count", &Item::count));
  }
};

// A save record with a field of every kind the mapping reads.
struct Progress {
  bool tutorial = false;
  int8_t tiny = 0;
  int16_t small = 0;
  int32_t level = 1;
  int64_t coins = 0;
  uint16_t slots = 0;
  uint32_t gems = 0;
  uint64_t played = 0;
  float speed = 1;
  double balance = 0;
  std::string name;
  Stage stage = Stage::First;
  Engine::Vector2 offset;
  Engine::Vector3 position;
  Engine::Color tint;
  std::vector<int32_t> unlocked;
  std::vector<Item> items;
  Item current;
  static constexpr auto JsonFields() {
    using Orvo::Json::Field;
    return std::make_tuple(Field("tutorial", &Progress::tutorial), Field("tiny", &Progress::tiny),
                           Field("small", &Progress::small), Field("level", &Progress::level),
                           Field("coins", &Progress::coins), Field("slots", &Progress::slots),
                           Field("gems", &Progress::gems), Field("played", &Progress::played),
                           Field("speed", &Progress::speed), Field("balance", &Progress::balance),
                           Field("name", &Progress::name), Field("stage", &Progress::stage),
                           Field("offset", &Progress::offset), Field("position", &Progress::position),
                           Field("tint", &Progress::tint), Field("unlocked", &Progress::unlocked),
                           Field("items", &Progress::items), Field("current", &Progress::current));
  }
};

template <typename Load>
void Expect(Load load) {
  try {
    load();
  } catch (const Engine::FormatError&) {
  } catch (const Engine::CipherError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::SetFacts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest = Fuzz::AsText(data + 1, size - 1);
  const std::string text(data[0] & 1 ? std::string(rest)
                                     : SaveHelper::RijndaelEncrypt(rest, SaveHelper::M_KEY()));
  Expect([&] {
    if (auto json = SaveHelper::LoadJson(text, false)) Orvo::Json::Dump(*json);
  });
  Expect([&] {
    if (auto record = SaveHelper::LoadData<Progress>(text, false)) SaveHelper::SerializeObject(*record);
  });
  const std::string file = (Fuzz::TempFolder() / "save.dat").string();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (data[0] & 2) out << "\xEF\xBB\xBF";
    out << text;
  }
  Expect([&] { SaveHelper::LoadData<Progress>(file); });
  return 0;
}
