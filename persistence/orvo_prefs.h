// The host's typed key-value store: a static facade without state over Engine::PlayerPrefs.
// Each typed operation stores either a plain form under the caller's key (read by the dump
// and the cloud save) or, with `encrypt`, an enciphered key and value as a string entry.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/text/date_time.h"
#include "platform/text/time_span.h"

namespace Orvo {

class OrvoPrefs {
 public:
  static constexpr std::string_view KEY_PREFIX = "KEY-";
  static constexpr std::string_view FLOAT_PREFIX = ":float:";
  static constexpr std::string_view DOUBLE_PREFIX = ":double:";
  static constexpr std::string_view INT_PREFIX = ":int:";
  static constexpr std::string_view LONG_PREFIX = ":long:";
  static constexpr std::string_view STRING_PREFIX = ":string:";
  static constexpr std::string_view BOOL_PREFIX = ":bool:";
  static constexpr std::string_view COLOR_PREFIX = ":Color:";
  static constexpr std::string_view VECTOR2_PREFIX = ":Vector2:";
  static constexpr std::string_view VECTOR3_PREFIX = ":Vector3:";
  static constexpr std::string_view RECT_PREFIX = ":Rect:";
  static constexpr std::string_view BOUNDS_PREFIX = ":Bounds:";

  // An enumeration as the store sees it: its members by name and value. Names are written
  // by SetEnum and parsed case-sensitively by GetEnum; a value without a member is written as
  // its decimal number, which GetEnum also accepts.
  struct EnumType {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> members;

    std::string NameOf(int64_t value) const;
    // Raises Engine::FormatError when the text names no member and is not a number.
    int64_t Parse(std::string_view text) const;
  };

  // "KEY-" + Base64 of the default cipher over the key's UTF-8 bytes.
  static std::string EncryptedKey(std::string_view key);

  static bool HasKey(std::string_view key, bool encrypt = false);
  static void DeleteKey(std::string_view key, bool encrypt = false);
  static void DeleteAll();
  static void Save();

  // Getters on encrypted entries raise Engine::FormatError when the entry was stored under
  // another type or is not valid Base64, Engine::CipherError on bad cipher text and
  // Engine::ArgumentError when the deciphered bytes are too few for the type.
  static void SetFloat(std::string_view key, float value, bool encrypt = false);
  static float GetFloat(std::string_view key, float defaultValue = 0, bool encrypt = false);
  static void SetDouble(std::string_view key, double value, bool encrypt = false);
  static double GetDouble(std::string_view key, double defaultValue = 0, bool encrypt = false);
  static void SetInt(std::string_view key, int32_t value, bool encrypt = false);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0, bool encrypt = false);
  static void SetLong(std::string_view key, int64_t value, bool encrypt = false);
  static int64_t GetLong(std::string_view key, int64_t defaultValue = 0, bool encrypt = false);
  static void SetString(std::string_view key, std::string_view value, bool encrypt = false);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {},
                               bool encrypt = false);
  static void SetBool(std::string_view key, bool value, bool encrypt = false);
  static bool GetBool(std::string_view key, bool defaultValue = false, bool encrypt = false);

  // Composite getters: a wrong part count logs "Invalid ... string: " and gives the zero
  // value (not the default); a part that is not a number raises Engine::FormatError.
  static void SetColor(std::string_view key, const Engine::Color& value, bool encrypt = false);
  static Engine::Color GetColor(std::string_view key, bool encrypt = false);
  static Engine::Color GetColor(std::string_view key, const Engine::Color& defaultValue,
                                bool encrypt = false);
  static void SetVector2(std::string_view key, const Engine::Vector2& value, bool encrypt = false);
  static Engine::Vector2 GetVector2(std::string_view key, bool encrypt = false);
  static Engine::Vector2 GetVector2(std::string_view key, const Engine::Vector2& defaultValue,
                                    bool encrypt = false);
  static void SetVector3(std::string_view key, const Engine::Vector3& value, bool encrypt = false);
  static Engine::Vector3 GetVector3(std::string_view key, bool encrypt = false);
  static Engine::Vector3 GetVector3(std::string_view key, const Engine::Vector3& defaultValue,
                                    bool encrypt = false);
  static void SetRect(std::string_view key, const Engine::Rect& value, bool encrypt = false);
  static Engine::Rect GetRect(std::string_view key, bool encrypt = false);
  static Engine::Rect GetRect(std::string_view key, const Engine::Rect& defaultValue, bool encrypt = false);
  static void SetBounds(std::string_view key, const Engine::Bounds& value, bool encrypt = false);
  static Engine::Bounds GetBounds(std::string_view key, bool encrypt = false);
  static Engine::Bounds GetBounds(std::string_view key, const Engine::Bounds& defaultValue,
                                  bool encrypt = false);

  // Enumerations travel through SetString/GetString by member name.
  static void SetEnum(std::string_view key, const EnumType& enumType, int64_t value, bool encrypt = false);
  static int64_t GetEnum(std::string_view key, const EnumType& enumType, int64_t defaultValue,
                         bool encrypt = false);

  // Dates travel through SetString/GetString in the round-trip "o" form, kind kept; a text that
  // does not parse raises Engine::FormatError. The default of GetDateTime is the zero date.
  static void SetDateTime(std::string_view key, const Engine::DateTime& value, bool encrypt = false);
  static Engine::DateTime GetDateTime(std::string_view key, const Engine::DateTime& defaultValue = {},
                                      bool encrypt = false);
  // Always a plain string entry under the key itself, in the constant form. GetTimeSpan reads
  // through GetString, so with `encrypt` it finds a span stored with SetString(key, text, true).
  static void SetTimeSpan(std::string_view key, const Engine::TimeSpan& value);
  static Engine::TimeSpan GetTimeSpan(std::string_view key, const Engine::TimeSpan& defaultValue = {},
                                      bool encrypt = false);
};

}  // namespace Orvo
