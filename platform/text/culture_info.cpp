#include "platform/text/culture_info.h"

namespace Engine {

CultureInfo::CultureInfo(std::string name, NumberFormatInfo numberFormat, DateTimeFormatInfo dateTimeFormat)
    : name_(std::move(name)),
      numberFormat_(std::move(numberFormat)),
      dateTimeFormat_(std::move(dateTimeFormat)) {}

const CultureInfo& CultureInfo::InvariantCulture() {
  static const CultureInfo invariant("", {}, {});
  return invariant;
}
const CultureInfo* CultureInfo::Find(std::string_view name) {
  return name.empty() ? &InvariantCulture() : nullptr;
}
const CultureInfo& CultureInfo::ForLanguage(std::string_view language) {
  return InvariantCulture();
}

namespace {
const CultureInfo* gCurrent = nullptr;
}
const CultureInfo& CultureInfo::CurrentCulture() {
  return gCurrent ? *gCurrent : InvariantCulture();
}
void CultureInfo::SetCurrentCulture(const CultureInfo& culture) {
  gCurrent = &culture;
}
void CultureInfo::ResetCurrentCulture() {
  gCurrent = nullptr;
}

ScopedCulture::ScopedCulture(const CultureInfo& culture) : previous_(&CultureInfo::CurrentCulture()) {
  CultureInfo::SetCurrentCulture(culture);
}
ScopedCulture::~ScopedCulture() {
  CultureInfo::SetCurrentCulture(*previous_);
}

}  // namespace Engine
