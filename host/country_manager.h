// CountryManager: once per run, when it is created, asks the geo-IP service for the device's
// country and starts the attribution SDK only for a country on its list. Any failure leaves
// the SDK unstarted for the run, quietly. Scripts cannot reach it.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "persistence/json_record.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

// The geo-IP service's reply, read by member name.
struct CountryInfo {
  std::string geoplugin_request;
  int geoplugin_status = 0;
  std::string geoplugin_delay;
  std::string geoplugin_credit;
  std::string geoplugin_city;
  std::string geoplugin_region;
  std::string geoplugin_regionCode;
  std::string geoplugin_regionName;
  std::string geoplugin_areaCode;
  std::string geoplugin_dmaCode;
  std::string geoplugin_countryCode;
  std::string geoplugin_countryName;
  int geoplugin_inEU = 0;
  std::string geoplugin_euVATrate;
  std::string geoplugin_continentCode;
  std::string geoplugin_continentName;
  std::string geoplugin_latitude;
  std::string geoplugin_longitude;
  std::string geoplugin_locationAccuracyRadius;
  std::string geoplugin_timezone;
  std::string geoplugin_currencyCode;
  std::string geoplugin_currencySymbol;
  std::string geoplugin_currencySymbol_UTF8;
  double geoplugin_currencyConverter = 0.0;

  static constexpr auto JsonFields() {
    using Orvo::Json::Field;
    using C = CountryInfo;
    return std::make_tuple(
        Field("geoplugin_request", &C::geoplugin_request), Field("geoplugin_status", &C::geoplugin_status),
        Field("geoplugin_delay", &C::geoplugin_delay), Field("geoplugin_credit", &C::geoplugin_credit),
        Field("geoplugin_city", &C::geoplugin_city), Field("geoplugin_region", &C::geoplugin_region),
        Field("geoplugin_regionCode", &C::geoplugin_regionCode),
        Field("geoplugin_regionName", &C::geoplugin_regionName),
        Field("geoplugin_areaCode", &C::geoplugin_areaCode),
        Field("geoplugin_dmaCode", &C::geoplugin_dmaCode),
        Field("geoplugin_countryCode", &C::geoplugin_countryCode),
        Field("geoplugin_countryName", &C::geoplugin_countryName),
        Field("geoplugin_inEU", &C::geoplugin_inEU), Field("geoplugin_euVATrate", &C::geoplugin_euVATrate),
        Field("geoplugin_continentCode", &C::geoplugin_continentCode),
        Field("geoplugin_continentName", &C::geoplugin_continentName),
        Field("geoplugin_latitude", &C::geoplugin_latitude),
        Field("geoplugin_longitude", &C::geoplugin_longitude),
        Field("geoplugin_locationAccuracyRadius", &C::geoplugin_locationAccuracyRadius),
        Field("geoplugin_timezone", &C::geoplugin_timezone),
        Field("geoplugin_currencyCode", &C::geoplugin_currencyCode),
        Field("geoplugin_currencySymbol", &C::geoplugin_currencySymbol),
        Field("geoplugin_currencySymbol_UTF8", &C::geoplugin_currencySymbol_UTF8),
        Field("geoplugin_currencyConverter", &C::geoplugin_currencyConverter));
  }
};

class CountryManager : public Engine::Component {
 public:
  // Scene setting: the country codes that start the attribution SDK (exact, case-sensitive).
  std::vector<std::string> FlagCountrys = {"US", "CA", "AU", "JP", "TW", "KR", "HK", "SG", "GB", "DE", "FR"};

  void Awake() override;

  // The reply's record, or none for a text that is no JSON object of that shape.
  static std::optional<CountryInfo> ParseReply(const std::string& text);

 private:
  Engine::Routine LookUp();
};
