/*
 * Keeps the built-in number and date conventions and the process-wide choice of the current
 * culture. Built-in cultures are function-local statics, built on first use and handed out by
 * reference, so their addresses stay valid for callers that keep pointers. The current culture is
 * a bare pointer, where null stands for the invariant culture.
 */
#include "platform/text/culture_info.h"

#include <atomic>

#include "platform/text/ascii.h"

namespace Engine {

namespace {

// The infinity text is copied, not moved, because both signs need it: "Infinity" also yields
// "-Infinity". The NaN and sign symbols keep the struct's defaults.
NumberFormatInfo Numbers(std::string decimalSeparator, std::string groupSeparator, std::string infinity) {
  NumberFormatInfo info;
  info.decimalSeparator = std::move(decimalSeparator);
  info.groupSeparator = std::move(groupSeparator);
  info.positiveInfinitySymbol = infinity;
  info.negativeInfinitySymbol = "-" + infinity;
  return info;
}

// The separator and the order must agree with the short date pattern: formatting reads the
// pattern, while DateTime::TryParse reads the separator and the order.
DateTimeFormatInfo Dates(std::string shortDate, std::string longTime, char separator, std::string order,
                         std::string am = "AM", std::string pm = "PM") {
  DateTimeFormatInfo info;
  info.shortDatePattern = std::move(shortDate);
  info.longTimePattern = std::move(longTime);
  info.dateSeparator = separator;
  info.dateOrder = std::move(order);
  info.amDesignator = std::move(am);
  info.pmDesignator = std::move(pm);
  return info;
}

const CultureInfo& EnUs() {
  static const CultureInfo culture("en-US", Numbers(".", ",", "Infinity"),
                                   Dates("M/d/yyyy", "h:mm:ss tt", '/', "MDY"));
  return culture;
}
const CultureInfo& DeDe() {
  static const CultureInfo culture("de-DE", Numbers(",", ".", "\u221E"),
                                   Dates("dd.MM.yyyy", "HH:mm:ss", '.', "DMY"));
  return culture;
}
// French groups digits with a narrow no-break space.
const CultureInfo& FrFr() {
  static const CultureInfo culture("fr-FR", Numbers(",", "\u202F", "\u221E"),
                                   Dates("dd/MM/yyyy", "HH:mm:ss", '/', "DMY"));
  return culture;
}
// The long time pattern has no tt, so ToString leaves these designators out, but TryParse still
// accepts them after a time.
const CultureInfo& ZhCn() {
  static const CultureInfo culture("zh-CN", Numbers(".", ",", "\u221E"),
                                   Dates("yyyy/M/d", "H:mm:ss", '/', "YMD", "上午", "下午"));
  return culture;
}

std::atomic<const CultureInfo*> gCurrent{nullptr};

}  // namespace

CultureInfo::CultureInfo(std::string name, NumberFormatInfo numberFormat, DateTimeFormatInfo dateTimeFormat)
    : name_(std::move(name)),
      numberFormat_(std::move(numberFormat)),
      dateTimeFormat_(std::move(dateTimeFormat)) {}

const CultureInfo& CultureInfo::InvariantCulture() {
  static const CultureInfo invariant("", NumberFormatInfo{}, DateTimeFormatInfo{});
  return invariant;
}

const CultureInfo* CultureInfo::Find(std::string_view name) {
  if (name.empty()) return &InvariantCulture();
  for (const CultureInfo* culture : {&EnUs(), &DeDe(), &FrFr(), &ZhCn()})
    if (Text::EqualsIgnoreCase(culture->Name(), name)) return culture;
  return nullptr;
}

const CultureInfo& CultureInfo::ForLanguage(std::string_view language) {
  struct Entry {
    std::string_view language;
    // A function pointer keeps the table constexpr and builds a culture only once its language is
    // asked for.
    const CultureInfo& (*culture)();
  };
  static constexpr Entry kEntries[] = {
      {"English", EnUs}, {"German", DeDe}, {"French", FrFr}, {"Chinese", ZhCn}, {"ChineseSimplified", ZhCn},
  };
  for (const Entry& entry : kEntries)
    if (Text::EqualsIgnoreCase(entry.language, language)) return entry.culture();
  return InvariantCulture();
}

const CultureInfo& CultureInfo::CurrentCulture() {
  const CultureInfo* current = gCurrent.load(std::memory_order_acquire);
  return current ? *current : InvariantCulture();
}
void CultureInfo::SetCurrentCulture(const CultureInfo& culture) {
  gCurrent.store(&culture, std::memory_order_release);
}
void CultureInfo::ResetCurrentCulture() {
  gCurrent.store(nullptr, std::memory_order_release);
}

// The old culture is read in the initialiser, before the body replaces it. Nested scopes must end
// in reverse order of creation to restore correctly.
ScopedCulture::ScopedCulture(const CultureInfo& culture) : previous_(&CultureInfo::CurrentCulture()) {
  CultureInfo::SetCurrentCulture(culture);
}
// When nothing was set before, this stores the invariant culture's address rather than null;
// CurrentCulture returns the same object either way.
ScopedCulture::~ScopedCulture() {
  CultureInfo::SetCurrentCulture(*previous_);
}

}  // namespace Engine
