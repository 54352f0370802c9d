// The script-visible members of the preference store, the crypto helpers, the save files and
// the device and identity services. Enumerations come from scripts as their enum objects
// (name → number), byte arrays as arrays of numbers, records of save files as plain objects.
#include "persistence/persistence_bindings.h"

#include <optional>
#include <string>
#include <utility>

#include "persistence/orvo_crypto.h"
#include "persistence/orvo_device.h"
#include "persistence/orvo_ids.h"
#include "persistence/orvo_prefs.h"
#include "persistence/save_helper.h"
#include "persistence/script_value_traits.h"
#include "platform/engine/errors.h"
#include "platform/engine/playable_asset.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_text.h"

using Engine::Defaults;
using Engine::ScriptNames;
using Engine::ScriptValue;
using Orvo::Bytes;
using Orvo::CryptoTransform;
using Text = std::string;

namespace {

// A save-file record on its way to a script: the parsed JSON, copied onto a new object of the
// script's record class when the script named one, so members the file lacks keep the class's
// defaults.
struct LoadedRecord {
  // Empty when the load gave no record, for example because the save file does not exist; the
  // script then receives null.
  std::optional<Orvo::Json::Value> json;
  // Whatever the script passed as its record class. Anything that is not a function, null
  // included, means the parsed JSON is handed over as it is.
  ScriptValue type;
};

// A timeline asset's bindings by stream name, on their way to a script as a plain object whose
// keys keep the output order.
struct PlayableBindingTable {
  // A vector of pairs rather than a map, because script objects keep text keys in the order they
  // were added and a sorted or hashed container would lose that order here.
  std::vector<std::pair<std::string, Engine::PlayableBinding>> entries;
};

}  // namespace

// The specializations for the two structs above stand outside the unnamed namespace because an
// explicit specialization must be declared in a namespace that encloses the template, and an
// unnamed one does not enclose Engine. They also have to come before the first use that would
// instantiate the primary template, so keep them ahead of the Register functions.
template <>
struct Engine::ScriptDetail::HasOwnTraits<PlayableBindingTable> : std::true_type {};

template <>
struct Engine::ScriptTraits<PlayableBindingTable> {
  // Leaves exactly one value, the finished object, on the stack. An empty table becomes an empty
  // object, not null. If a name came twice, the later binding would replace the earlier one while
  // the key kept its first position, so duplicates have to be settled before the entries get here.
  static void Push(duk_context* ctx, const PlayableBindingTable& v) {
    // The index returned is absolute, so it still points at the object while keys and values are
    // pushed above it.
    duk_idx_t table = duk_push_object(ctx);
    for (const auto& [name, binding] : v.entries) {
      Engine::ScriptText::Push(ctx, name);
      ScriptTraits<Engine::PlayableBinding>::Push(ctx, binding);
      // Takes the key and the value off the stack together, in the order they were pushed, which
      // leaves the object on top for the next turn.
      duk_put_prop(ctx, table);
    }
  }
  // Describes the table as an index signature, since the stream names are only known once an asset
  // is loaded.
  static std::string TsName(const ScriptRegistry& r) {
    return "{ [streamName: string]: " + ScriptTraits<Engine::PlayableBinding>::TsName(r) + " }";
  }
};

template <>
struct Engine::ScriptDetail::HasOwnTraits<LoadedRecord> : std::true_type {};

template <>
struct Engine::ScriptTraits<LoadedRecord> {
  // Each path leaves exactly one value on the stack: null, the parsed JSON, or an instance of the
  // record class. With a class whose constructor sets level 1, name '' and bonus 3, and a file
  // holding level 4 and name 'Diner', the script gets 4, 'Diner' and 3.
  static void Push(duk_context* ctx, const LoadedRecord& v) {
    if (!v.json) {
      duk_push_null(ctx);
      return;
    }
    ScriptTraits<Orvo::Json::Value>::Push(ctx, *v.json);
    // A class can only be filled from named members, so a list, number or text at the top of the
    // JSON is returned as parsed even when a class was given.
    if (!v.json->is_object() || !v.type.IsFunction()) return;
    // Taken as an absolute index, because the constructor, the record and the enumerator are all
    // pushed above the parsed object and would shift a relative one.
    duk_idx_t parsed = duk_get_top_index(ctx);
    v.type.Push(ctx);
    // Runs the script's constructor without arguments and replaces it on the stack with the new
    // instance. The constructor must therefore work with no arguments, and an error it throws goes
    // on to the calling script.
    duk_new(ctx, 0);
    duk_idx_t record = duk_get_top_index(ctx);
    // Copies each own member over the constructor's value. duk_next pushes a key and its value
    // above the enumerator and duk_put_prop takes both away, so the enumerator is at -1 again for
    // each test of the loop. Members the class does not set itself are added as well. The copy is
    // shallow: nested objects stay plain objects.
    duk_enum(ctx, parsed, DUK_ENUM_OWN_PROPERTIES_ONLY);
    while (duk_next(ctx, -1, 1)) duk_put_prop(ctx, record);
    duk_pop(ctx);             // the enumerator
    duk_remove(ctx, parsed);  // leaves the record on top
  }
  // The result depends on the class passed in the call and on the file's content, neither of which
  // is known when the type is named.
  static std::string TsName(const ScriptRegistry&) { return "any"; }
};

namespace {

// The members of a script enumeration object: every own property whose value is a number
// (a compiled enum also maps numbers back to names; those values are texts and are skipped).
Orvo::OrvoPrefs::EnumType EnumTypeOf(const ScriptValue& enumObject) {
  // Collects names and numbers in enumeration order. For { Walk: 0, Drive: 3, 0: 'Walk', 3:
  // 'Drive' } the result holds Walk with 0 and Drive with 3. Two names for one number are both
  // kept, and an object without numeric members gives an empty list, not an error.
  Orvo::OrvoPrefs::EnumType type;
  duk_context* ctx = enumObject.Context();
  // Without a context there is no stack to push the value on, so this has to be tested before
  // anything below touches it.
  if (ctx == nullptr) throw Engine::ArgumentError("an enumeration object is needed");
  enumObject.Push(ctx);
  if (!duk_is_object(ctx, -1)) {
    // The pushed value comes off before the throw, so the stack is as high as it was on entry. An
    // exit added later has to do the same.
    duk_pop(ctx);
    throw Engine::ArgumentError("an enumeration object is needed");
  }
  // Own properties only, so that numbers inherited from a prototype do not turn up as members.
  duk_enum(ctx, -1, DUK_ENUM_OWN_PROPERTIES_ONLY);
  while (duk_next(ctx, -1, 1)) {
    if (duk_is_number(ctx, -1)) {
      // The key lies below its value, hence -2. Script numbers are floating point, so the cast
      // drops a fraction: 2.7 would be kept as 2.
      type.members.emplace_back(Engine::ScriptText::Get(ctx, -2),
                                static_cast<int64_t>(duk_get_number(ctx, -1)));
    }
    // Removes key and value whether or not the pair was taken, since the next duk_next expects the
    // enumerator on top.
    duk_pop_2(ctx);
  }
  // The enumerator and the enumeration object itself.
  duk_pop_2(ctx);
  return type;
}

// Turns the pointer a script argument arrives as into a reference, with null becoming an error the
// script can catch. The name of the argument goes into the message so that the script's author can
// tell which one was missing.
CryptoTransform& Require(CryptoTransform* transform, const char* what) {
  if (transform == nullptr) throw Engine::ArgumentError(std::string("a ") + what + " is needed");
  return *transform;
}

// Each member is a thin lambda around the store's static function, which fixes the parameter types
// a script call is matched against. Values given to Defaults belong to the last parameters:
// Defaults(false) makes only encrypt optional, while Defaults(0, false) makes both defaultValue
// and encrypt optional, so GetInt('coins') reads a plain entry and falls back to 0.
void RegisterPrefs(Engine::ScriptRegistry& registry) {
  using P = Orvo::OrvoPrefs;
  using Engine::Bounds;
  using Engine::Color;
  using Engine::Rect;
  using Engine::Vector2;
  using Engine::Vector3;
  // The three name lists are shared by most members below. A list must have as many names as the
  // lambda has parameters, in the same order.
  const ScriptNames kv{"key", "value", "encrypt"};
  const ScriptNames kd{"key", "defaultValue", "encrypt"};
  // Also serves the composite getters that take no default. Those share their name with a form
  // that does, so GetBounds('box', true) and GetVector2('none', someVector) are told apart by
  // whether the second argument is a boolean or a composite.
  const ScriptNames ke{"key", "encrypt"};
  // Kept in a variable because the registration goes on in several statements, all of which add to
  // this one class.
  auto prefs = registry.Class<P>("Orvo.OrvoPrefs");
  // The prefixes are turned into std::string so that scripts receive them as ordinary texts.
  prefs.StaticProperty("KEY_PREFIX", [] { return Text(P::KEY_PREFIX); })
      .StaticProperty("FLOAT_PREFIX", [] { return Text(P::FLOAT_PREFIX); })
      .StaticProperty("DOUBLE_PREFIX", [] { return Text(P::DOUBLE_PREFIX); })
      .StaticProperty("INT_PREFIX", [] { return Text(P::INT_PREFIX); })
      .StaticProperty("LONG_PREFIX", [] { return Text(P::LONG_PREFIX); })
      .StaticProperty("STRING_PREFIX", [] { return Text(P::STRING_PREFIX); })
      .StaticProperty("BOOL_PREFIX", [] { return Text(P::BOOL_PREFIX); })
      .StaticProperty("COLOR_PREFIX", [] { return Text(P::COLOR_PREFIX); })
      .StaticProperty("VECTOR2_PREFIX", [] { return Text(P::VECTOR2_PREFIX); })
      .StaticProperty("VECTOR3_PREFIX", [] { return Text(P::VECTOR3_PREFIX); })
      .StaticProperty("RECT_PREFIX", [] { return Text(P::RECT_PREFIX); })
      .StaticProperty("BOUNDS_PREFIX", [] { return Text(P::BOUNDS_PREFIX); })
      .StaticMethod(
          "HasKey", [](Text k, bool e) { return P::HasKey(k, e); }, ke, Defaults(false))
      .StaticMethod(
          "DeleteKey", [](Text k, bool e) { P::DeleteKey(k, e); }, ke, Defaults(false))
      .StaticMethod("DeleteAll", [] { P::DeleteAll(); })
      .StaticMethod("Save", [] { P::Save(); })
      .StaticMethod(
          "SetFloat", [](Text k, float v, bool e) { P::SetFloat(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetFloat", [](Text k, float d, bool e) { return P::GetFloat(k, d, e); }, kd, Defaults(0.0f, false))
      .StaticMethod(
          "SetDouble", [](Text k, double v, bool e) { P::SetDouble(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetDouble", [](Text k, double d, bool e) { return P::GetDouble(k, d, e); }, kd,
          Defaults(0.0, false))
      .StaticMethod(
          "SetInt", [](Text k, int32_t v, bool e) { P::SetInt(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetInt", [](Text k, int32_t d, bool e) { return P::GetInt(k, d, e); }, kd, Defaults(0, false))
      .StaticMethod(
          "SetLong", [](Text k, int64_t v, bool e) { P::SetLong(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetLong", [](Text k, int64_t d, bool e) { return P::GetLong(k, d, e); }, kd,
          Defaults(int64_t{0}, false))
      .StaticMethod(
          "SetString", [](Text k, Text v, bool e) { P::SetString(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetString", [](Text k, Text d, bool e) { return P::GetString(k, d, e); }, kd,
          Defaults(Text(), false))
      .StaticMethod(
          "SetBool", [](Text k, bool v, bool e) { P::SetBool(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetBool", [](Text k, bool d, bool e) { return P::GetBool(k, d, e); }, kd, Defaults(false, false));

  // The composites: a getter without a default gives the zero value for a missing key.
  prefs
      .StaticMethod(
          "SetColor", [](Text k, Color v, bool e) { P::SetColor(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetColor", [](Text k, bool e) { return P::GetColor(k, e); }, ke, Defaults(false))
      .StaticMethod(
          "GetColor", [](Text k, Color d, bool e) { return P::GetColor(k, d, e); }, kd, Defaults(false))
      .StaticMethod(
          "SetVector2", [](Text k, Vector2 v, bool e) { P::SetVector2(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetVector2", [](Text k, bool e) { return P::GetVector2(k, e); }, ke, Defaults(false))
      .StaticMethod(
          "GetVector2", [](Text k, Vector2 d, bool e) { return P::GetVector2(k, d, e); }, kd, Defaults(false))
      .StaticMethod(
          "SetVector3", [](Text k, Vector3 v, bool e) { P::SetVector3(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetVector3", [](Text k, bool e) { return P::GetVector3(k, e); }, ke, Defaults(false))
      .StaticMethod(
          "GetVector3", [](Text k, Vector3 d, bool e) { return P::GetVector3(k, d, e); }, kd, Defaults(false))
      .StaticMethod(
          "SetRect", [](Text k, Rect v, bool e) { P::SetRect(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetRect", [](Text k, bool e) { return P::GetRect(k, e); }, ke, Defaults(false))
      .StaticMethod(
          "GetRect", [](Text k, Rect d, bool e) { return P::GetRect(k, d, e); }, kd, Defaults(false))
      .StaticMethod(
          "SetBounds", [](Text k, Bounds v, bool e) { P::SetBounds(k, v, e); }, kv, Defaults(false))
      .StaticMethod(
          "GetBounds", [](Text k, bool e) { return P::GetBounds(k, e); }, ke, Defaults(false))
      .StaticMethod(
          "GetBounds", [](Text k, Bounds d, bool e) { return P::GetBounds(k, d, e); }, kd, Defaults(false));

  // A script value carries no enumeration type, so the script names it with its enum object.
  prefs
      .StaticMethod(
          "SetEnum",
          [](Text k, ScriptValue type, int64_t v, bool e) { P::SetEnum(k, EnumTypeOf(type), v, e); },
          ScriptNames{"key", "enumType", "value", "encrypt"}, Defaults(false))
      .StaticMethod(
          "GetEnum",
          [](Text k, ScriptValue type, int64_t d, bool e) { return P::GetEnum(k, EnumTypeOf(type), d, e); },
          ScriptNames{"key", "enumType", "defaultValue", "encrypt"}, Defaults(false))
      .StaticMethod(
          "SetDateTime", [](Text k, Engine::DateTime v, bool e) { P::SetDateTime(k, v, e); }, kv,
          Defaults(false))
      .StaticMethod(
          "GetDateTime", [](Text k, Engine::DateTime d, bool e) { return P::GetDateTime(k, d, e); }, kd,
          Defaults(Engine::DateTime(), false))
      .StaticMethod(
          "SetTimeSpan", [](Text k, Engine::TimeSpan v) { P::SetTimeSpan(k, v); },
          ScriptNames{"key", "value"})
      .StaticMethod(
          "GetTimeSpan", [](Text k, Engine::TimeSpan d, bool e) { return P::GetTimeSpan(k, d, e); }, kd,
          Defaults(Engine::TimeSpan(), false));
}

// EncryptX(value[, encryptor]) and DecryptX(text[, decryptor]) for one value type.
template <class V, class Builder, class Enc, class EncWith, class Dec, class DecWith>
void TypedPair(Builder& b, const char* type, Enc enc, EncWith encWith, Dec dec, DecWith decWith) {
  // Joined into a name at run time, so type "Int" yields EncryptInt and DecryptInt.
  const std::string name(type);
  // Registers two overloads under each name, which differ in the number of arguments. A script
  // that passes null as the second argument reaches the longer form and gets the error from
  // Require; it does not fall back to the default transform. The callables are captured by copy
  // because the registered lambdas are called long after this function has returned.
  b.StaticMethod(
       "Encrypt" + name, [enc](V v) { return enc(v); }, ScriptNames{"value"})
      .StaticMethod(
          "Encrypt" + name,
          [encWith](V v, CryptoTransform* t) { return encWith(v, Require(t, "encryptor")); },
          ScriptNames{"value", "encryptor"})
      .StaticMethod(
          "Decrypt" + name, [dec](Text text) { return dec(text); }, ScriptNames{"text"})
      .StaticMethod(
          "Decrypt" + name,
          [decWith](Text text, CryptoTransform* t) { return decWith(text, Require(t, "decryptor")); },
          ScriptNames{"text", "decryptor"});
}

// Builds the four callables for one value type from the suffix alone: Int gives C::EncryptInt and
// C::DecryptInt, each with and without a transform. The lambdas are needed because the name of an
// overloaded function cannot be passed to a template that deduces its type. The macro uses the
// names crypto and C of the place where it is expanded, so both must be in scope there.
#define ORVO_TYPED_CRYPTO(V, Name)                                    \
  TypedPair<V>(                                                       \
      crypto, #Name, [](V v) { return C::Encrypt##Name(v); },         \
      [](V v, CryptoTransform& t) { return C::Encrypt##Name(v, t); }, \
      [](const Text& s) { return C::Decrypt##Name(s); },              \
      [](const Text& s, CryptoTransform& t) { return C::Decrypt##Name(s, t); })

// Forms that share a name differ either in the number of arguments or in their type, such as text
// against an array of numbers. A new overload has to stay distinguishable in one of these ways.
void RegisterCrypto(Engine::ScriptRegistry& registry) {
  using C = Orvo::OrvoCrypto;
  // Transforms are opaque to scripts: made by CreateAES..., passed back to the typed operations.
  registry.Class<CryptoTransform>("Orvo.CryptoTransform");
  // The typed registrations further down refer to this variable by name through the macro, so
  // renaming it means changing the macro too.
  auto crypto = registry.Class<C>("Orvo.OrvoCrypto");
  // The default transforms are handed out by address, so a script holds the library's own object
  // and not a copy. It has the same pointer type that the typed operations accept, which lets a
  // script write EncryptDouble(0.1, C.defaultEncryptor).
  crypto.StaticProperty("AES_KEY_SIZE", [] { return C::AES_KEY_SIZE; })
      .StaticProperty("defaultPassword", [] { return C::defaultPassword(); })
      .StaticProperty("defaultEncryptor", [] { return &C::defaultEncryptor(); })
      .StaticProperty("defaultDecryptor", [] { return &C::defaultDecryptor(); })
      .StaticMethod(
          "MD5", [](Text text) { return C::MD5(text); }, ScriptNames{"text"})
      .StaticMethod(
          "MD5", [](Bytes bytes) { return C::MD5(bytes); }, ScriptNames{"bytes"})
      .StaticMethod(
          "MD5FromFilePath", [](Text path) { return C::MD5FromFilePath(path); }, ScriptNames{"filePath"})
      .StaticMethod(
          "SHA256", [](Text input) { return C::SHA256(input); }, ScriptNames{"input"})
      .StaticMethod(
          "SHA256", [](Text input, Text key) { return C::SHA256(input, key); }, ScriptNames{"input", "key"});

  // Each line adds four script methods. The first argument is the C++ type of the value and the
  // second the suffix of the method names; the two need not match, as here, where Text goes with
  // String.
  ORVO_TYPED_CRYPTO(Text, String);
  ORVO_TYPED_CRYPTO(bool, Bool);
  // char16_t is a type of its own in C++, separate from the 16-bit integers, so this form and the
  // Short one below convert their values by different traits. It holds a single UTF-16 unit.
  ORVO_TYPED_CRYPTO(char16_t, Char);
  ORVO_TYPED_CRYPTO(int16_t, Short);
  ORVO_TYPED_CRYPTO(int32_t, Int);
  ORVO_TYPED_CRYPTO(int64_t, Long);
  ORVO_TYPED_CRYPTO(float, Float);
  ORVO_TYPED_CRYPTO(double, Double);
  // From here on the suffix happens to equal the type's own name. It is only pasted onto Encrypt
  // and Decrypt, while the first argument still needs its namespace.
  ORVO_TYPED_CRYPTO(Engine::Color, Color);
  ORVO_TYPED_CRYPTO(Engine::Vector2, Vector2);
  ORVO_TYPED_CRYPTO(Engine::Vector3, Vector3);
  ORVO_TYPED_CRYPTO(Engine::Rect, Rect);
  ORVO_TYPED_CRYPTO(Engine::Bounds, Bounds);

  using Optional = std::optional<Text>;
  // Makes the body for both directions, so that the handling of missing arguments is written once.
  // The flag is fixed at registration; the script's arguments arrive with each call.
  auto create = [](bool encryptor) {
    // The flag is captured by value since create has returned by the time a script calls the
    // result.
    return [encryptor](Text password, int keySize, Optional salt, Optional rgbIV) {
      // Only an absent salt is replaced by the library's own; a text that is given is passed on
      // unchanged. The same holds for the initialization vector. An encryptor and a decryptor
      // match only if all four arguments agree, whether given or filled in here.
      Text s = salt ? *salt : C::AES_SALT_KEY();
      Text iv = rgbIV ? *rgbIV : C::AES_RGBIV_KEY();
      return encryptor ? C::CreateAESEncryptor(password, keySize, s, iv)
                       : C::CreateAESDecryptor(password, keySize, s, iv);
    };
  };
  // Only the password is required. CreateAESEncryptor('pw') is completed with C::AES_KEY_SIZE and
  // two absent values, which the lambda above then replaces.
  const ScriptNames aesNames{"password", "keySize", "salt", "rgbIV"};
  // EncryptByAES and DecryptByAES each have four forms: text or bytes, with or without a password.
  // The byte forms without a password name std::span explicitly to settle which library overload
  // is called; the span views the lambda's own parameter, which lives until the call is over.
  crypto
      .StaticMethod("CreateAESEncryptor", create(true), aesNames,
                    Defaults(C::AES_KEY_SIZE, Optional(), Optional()))
      .StaticMethod("CreateAESDecryptor", create(false), aesNames,
                    Defaults(C::AES_KEY_SIZE, Optional(), Optional()))
      .StaticMethod(
          "EncryptByAES", [](Bytes bytes, Text password) { return C::EncryptByAES(bytes, password); },
          ScriptNames{"bytes", "password"})
      .StaticMethod(
          "EncryptByAES", [](Text text, Text password) { return C::EncryptByAES(text, password); },
          ScriptNames{"text", "password"})
      .StaticMethod(
          "EncryptByAES", [](Text text) { return C::EncryptByAES(text); }, ScriptNames{"text"})
      .StaticMethod(
          "EncryptByAES", [](Bytes bytes) { return C::EncryptByAES(std::span<const uint8_t>(bytes)); },
          ScriptNames{"bytes"})
      .StaticMethod(
          "DecryptByAES", [](Bytes bytes, Text password) { return C::DecryptByAES(bytes, password); },
          ScriptNames{"bytes", "password"})
      .StaticMethod(
          "DecryptByAES", [](Text text, Text password) { return C::DecryptByAES(text, password); },
          ScriptNames{"text", "password"})
      .StaticMethod(
          "DecryptByAES", [](Text text) { return C::DecryptByAES(text); }, ScriptNames{"text"})
      .StaticMethod(
          "DecryptByAES", [](Bytes bytes) { return C::DecryptByAES(std::span<const uint8_t>(bytes)); },
          ScriptNames{"bytes"});

  // The XOR forms without a key leave its choice to the library, so a text made without a key has
  // to be read back without one.
  crypto
      .StaticMethod(
          "EncodeByBase64", [](Text text) { return C::EncodeByBase64(text); }, ScriptNames{"text"})
      .StaticMethod(
          "DecodeByBase64", [](Text text) { return C::DecodeByBase64(text); }, ScriptNames{"text"})
      .StaticMethod(
          "ReverseString", [](Text text) { return C::ReverseString(text); }, ScriptNames{"text"})
      .StaticMethod(
          "EncryptByB64Reverse", [](Text text) { return C::EncryptByB64Reverse(text); }, ScriptNames{"text"})
      .StaticMethod(
          "DecryptByB64Reverse", [](Text text) { return C::DecryptByB64Reverse(text); }, ScriptNames{"text"})
      .StaticMethod(
          "EncryptByB64XOR", [](Text text) { return C::EncryptByB64XOR(text); }, ScriptNames{"text"})
      .StaticMethod(
          "EncryptByB64XOR", [](Text text, Text key) { return C::EncryptByB64XOR(text, key); },
          ScriptNames{"text", "key"})
      .StaticMethod(
          "DecryptByB64XOR", [](Text text) { return C::DecryptByB64XOR(text); }, ScriptNames{"text"})
      .StaticMethod(
          "DecryptByB64XOR", [](Text text, Text key) { return C::DecryptByB64XOR(text, key); },
          ScriptNames{"text", "key"})
      // The scramblers that change a list in place change the script's own array.
      .StaticMethod(
          "ReverseChars",
          [](ScriptValue chars) {
            // Swaps neighbours in pairs directly in the script's array: ['a', 'b', 'c'] becomes
            // ['b', 'a', 'c'], the last element of an odd count staying where it is.
            duk_context* ctx = chars.Context();
            if (ctx == nullptr) return chars;
            chars.Push(ctx);
            // Only real arrays are accepted, because the loop below writes by index. The pop comes
            // first so that the error leaves nothing on the stack.
            if (!duk_is_array(ctx, -1)) {
              duk_pop(ctx);
              throw Engine::ArgumentError("ReverseChars needs an array of characters");
            }
            auto n = static_cast<duk_uarridx_t>(duk_get_length(ctx, -1));
            // Written as i + 1 < n and not i < n - 1, because n is unsigned and an empty array
            // would make n - 1 wrap to a huge number.
            for (duk_uarridx_t i = 0; i + 1 < n; i += 2) {
              // Both elements are read before either is written. The array is at -1 for the first
              // read and at -2 once that element lies above it.
              duk_get_prop_index(ctx, -1, i);
              duk_get_prop_index(ctx, -2, i + 1);
              // The stack is now array, first, second. Writing takes the second from the top and
              // stores it at i; then the first is on top, the array is at -2, and the first goes
              // to i + 1.
              duk_put_prop_index(ctx, -3, i);
              duk_put_prop_index(ctx, -2, i + 1);
            }
            duk_pop(ctx);
            // The value that came in, so the caller can use the result or its own variable; both
            // are the same array.
            return chars;
          },
          ScriptNames{"chars"})
      .StaticMethod(
          "XOR",
          [](ScriptValue bytes, Bytes key) {
            // The conversion gives a separate byte buffer, so changing it does not yet touch the
            // script's array. It also comes before any stack work, so a value that cannot be
            // converted leaves nothing behind.
            Bytes data = bytes.As<Bytes>();
            C::XOR(data, key);
            duk_context* ctx = bytes.Context();
            bytes.Push(ctx);
            // Writes the results back over the old elements. With bytes [1, 2, 3] and key [1] the
            // array ends as [0, 3, 2].
            for (size_t i = 0; i < data.size(); ++i) {
              duk_push_uint(ctx, data[i]);
              // Pops the number it stores, which puts the array back on top for the next turn.
              duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
            }
            duk_pop(ctx);
            return bytes;
          },
          ScriptNames{"bytes", "key"});
}

#undef ORVO_TYPED_CRYPTO

// The records cross over as JSON: SaveData receives the script's object already converted, so an
// object that cannot be converted fails before any file is written. LoadData goes the other way
// and returns a LoadedRecord.
void RegisterSaveHelper(Engine::ScriptRegistry& registry) {
  using S = Template::SaveHelper;
  // LoadData reads its first argument as a path unless isFile is false, in which case that
  // argument is the encrypted save text itself.
  registry.Class<S>("Template.SaveHelper")
      .StaticMethod(
          "IsFileExist", [](Text path) { return S::IsFileExist(path); }, ScriptNames{"filePath"})
      .StaticMethod(
          "IsDirectoryExists", [](Text path) { return S::IsDirectoryExists(path); }, ScriptNames{"filePath"})
      .StaticMethod(
          "CreateFile", [](Text path, Text content) { S::CreateFile(path, content); },
          ScriptNames{"fileName", "content"})
      .StaticMethod(
          "CreateDirectory", [](Text path) { S::CreateDirectory(path); }, ScriptNames{"filePath"})
      .StaticMethod(
          "RijndaelEncrypt", [](Text s, Text key) { return S::RijndaelEncrypt(s, key); },
          ScriptNames{"pString", "pKey"})
      .StaticMethod(
          "RijndaelDecrypt", [](Text s, Text key) { return S::RijndaelDecrypt(s, key); },
          ScriptNames{"pString", "pKey"})
      .StaticMethod(
          "SaveData", [](Text path, Orvo::Json::Value record) { S::SaveJson(path, record); },
          ScriptNames{"fileName", "pObject"})
      // pType: the script's record class (its members missing from the file keep the class's
      // defaults), or null for a plain object.
      .StaticMethod(
          "LoadData",
          [](Text str, ScriptValue type, bool isFile) {
            // The class is only carried along here. It is applied when the result is pushed to the
            // script, because only then is there a script object to copy onto.
            return LoadedRecord{S::LoadJson(str, isFile), type};
          },
          ScriptNames{"str", "pType", "isFile"}, Defaults(true))
      .StaticMethod(
          "GetPlayableAsset",
          [](Engine::PlayableAsset* playableAsset) {
            // Tested here because the call below dereferences the pointer.
            if (!playableAsset)
              throw Engine::ArgumentError("GetPlayableAsset needs a timeline asset, not null");
            return PlayableBindingTable{S::GetPlayableAsset(*playableAsset)};
          },
          ScriptNames{"playableAsset"});
}

// None of these members takes an argument, so the functions are passed directly, without lambdas,
// name lists or defaults.
void RegisterDevice(Engine::ScriptRegistry& registry) {
  using D = Orvo::OrvoDevice;
  registry.Class<D>("Orvo.OrvoDevice")
      .StaticProperty("UNIQUE_ID", [] { return Text(D::UNIQUE_ID); })
      .StaticProperty("platform", &D::platform)
      .StaticProperty("noNetwork", &D::noNetwork)
      .StaticProperty("hasNetwork", &D::hasNetwork)
      .StaticProperty("isWifi", &D::isWifi)
      .StaticProperty("isCarrierData", &D::isCarrierData)
      .StaticProperty("CountryCode", &D::CountryCode)
      .StaticMethod("GetUniqueID", &D::GetUniqueID)
      .StaticMethod("GetUniqueIDInMD5", &D::GetUniqueIDInMD5)
      .StaticMethod("GetBatteryLevel", &D::GetBatteryLevel)
      .StaticMethod("CheckMicrophone", &D::CheckMicrophone)
      .StaticMethod("GetCountryCode", &D::GetCountryCode);

  using I = Orvo::OrvoIds;
  // The getters run on each read and not once at registration, so two reads of newGuid give two
  // different values. A script that needs one identifier repeatedly has to store it.
  registry.Class<I>("Orvo.OrvoIds")
      .StaticProperty("newGuid", &I::newGuid)
      .StaticProperty("bundleID", &I::bundleID)
      .StaticProperty("deviceID", &I::deviceID)
      .StaticProperty("appID", &I::appID)
      .StaticProperty("versionID", &I::versionID)
      .StaticProperty("appIDLocalized", &I::appIDLocalized);
}

}  // namespace

// Only adds to the registry it is given. The signatures use engine types such as Color, Vector3
// and PlayableAsset, which have their own registration: the tests run the engine's bindings first,
// then these, and then create the script engine.
void RegisterPersistenceBindings(Engine::ScriptRegistry& registry) {
  RegisterPrefs(registry);
  RegisterCrypto(registry);
  RegisterSaveHelper(registry);
  RegisterDevice(registry);
}
