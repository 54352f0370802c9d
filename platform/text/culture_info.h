// Cultures: the number and date conventions of a language and region. The invariant culture
// governs stored texts; the current culture (settable, for tests too) governs what the player sees
// and the text conversions of the extension helpers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct NumberFormatInfo {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string negativeSign = "-";
  std::string positiveSign = "+";
  std::string nanSymbol = "NaN";
  std::string positiveInfinitySymbol = "Infinity";
  std::string negativeInfinitySymbol = "-Infinity";
};

// Patterns use the tokens yyyy, MM, M, dd, d, HH, H, hh, h, mm, ss, tt; other characters are
// literal.
struct DateTimeFormatInfo {
  std::string shortDatePattern = "MM/dd/yyyy";
  std::string longTimePattern = "HH:mm:ss";
  std::string amDesignator = "AM";
  std::string pmDesignator = "PM";
  char dateSeparator = '/';
  // Order of day, month and year in a short date: "MDY", "DMY" or "YMD".
  std::string dateOrder = "MDY";
};

class CultureInfo {
 public:
  CultureInfo(std::string name, NumberFormatInfo numberFormat, DateTimeFormatInfo dateTimeFormat);

  // The culture's name: "" for the invariant culture, otherwise like "de-DE".
  const std::string& Name() const { return name_; }
  const NumberFormatInfo& NumberFormat() const { return numberFormat_; }
  const DateTimeFormatInfo& DateTimeFormat() const { return dateTimeFormat_; }

  static const CultureInfo& InvariantCulture();
  // Built-in cultures by name ("", "en-US", "de-DE", "fr-FR", "zh-CN"), letter case ignored;
  // nullptr for a name not built in.
  static const CultureInfo* Find(std::string_view name);
  // The culture for a language name of the application facts ("German", "Chinese", ...), or the
  // invariant culture for a language without a built-in culture.
  static const CultureInfo& ForLanguage(std::string_view language);

  // The current culture: the invariant culture until set. The culture must outlive its use
  // (built-in cultures live for the whole run). Main thread only.
  static const CultureInfo& CurrentCulture();
  static void SetCurrentCulture(const CultureInfo& culture);
  static void ResetCurrentCulture();

 private:
  std::string name_;
  NumberFormatInfo numberFormat_;
  DateTimeFormatInfo dateTimeFormat_;
};

// Sets the current culture for the lifetime of the object and restores the previous one after.
class ScopedCulture {
 public:
  explicit ScopedCulture(const CultureInfo& culture);
  ~ScopedCulture();
  ScopedCulture(const ScopedCulture&) = delete;
  ScopedCulture& operator=(const ScopedCulture&) = delete;

 private:
  const CultureInfo* previous_;
};

}  // namespace Engine
