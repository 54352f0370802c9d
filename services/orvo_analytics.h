// OrvoAnalytics: the static analytics facade of the host and the scripts. Each call fans out,
// always in this order, to app analytics (once `FAInit` is set), game-analytics design,
// resource or progression events, social-network app events (while that SDK is initialised)
// and the script mirror slot of the call's arity.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

// A static class whose own state is the three mirror slots. The type of the last argument picks
// the overload, and with it the form each receiver gets: an int stays an integer, while a float is
// also turned into text by ValueText. A plain 2.5 is a double and doesn't compile as a LogEvent
// value, because the steps to int and to float rank equal; write 2.5f.
class OrvoAnalytics {
 public:
  // Mirror slots that scripts fill; empty until assigned.
  static inline std::function<void(std::string)> LogEventActionP1;
  static inline std::function<void(std::string, std::string)> LogEventActionP2;
  // The third argument is text whatever the overload: the integer 1 arrives as "1" and 2.5f as
  // "2.5", with the decimal mark of the current culture. ClickButton with a place and PostScore
  // with one argument end up here too.
  static inline std::function<void(std::string, std::string, std::string)> LogEventActionP3;

  static void LogEvent(const std::string& name);
  // For app analytics the key becomes a parameter with the fixed value "trigger", which the mirror
  // slot doesn't get. The design event joins the parts: "Debug" and "GASBehaviorBUG" give
  // "Debug:GASBehaviorBUG".
  static void LogEvent(const std::string& name, const std::string& key);
  // The social-network event is named name_key and uses the value as both parameter key and
  // parameter value: "Ads", "RewardedVideo", "Check" give "Ads_RewardedVideo" with Check=Check.
  // With an empty value the event is just the name, with the key as its parameter, and the design
  // event keeps its last colon: "Ads:Key:".
  static void LogEvent(const std::string& name, const std::string& key, const std::string& value);
  // value must not be null, as a std::string can't be built from a null pointer.
  static void LogEvent(const std::string& name, const std::string& key, const char* value) {
    // The explicit std::string picks the text overload; passing value on as it is would call this
    // same overload without end.
    LogEvent(name, key, std::string(value));
  }
  // For the social network the number goes under the fixed key fb_level: "Down", "fail", 1 give
  // the event "Down_fail" with fb_level=1.
  static void LogEvent(const std::string& name, const std::string& key, int value);
  // Here the social-network parameter key is the number's own text, so 2.5f gives "Speed_avg" with
  // 2.5=2.5, and new values make new keys.
  static void LogEvent(const std::string& name, const std::string& key, float value);

  // Only a design event "Scene : " + name and a social-network app event.
  static void LogScreen(const std::string& name);
  // Uses the same "Scene : " prefix as LogScreen, so a panel and a screen of one name can't be
  // told apart by the receivers.
  static void LogPanel(const std::string& name);
  // These send nothing at all.
  static void LogScene();
  static void ClickButton(const std::string& button);
  static void GALogEvent(const std::string& category, const std::string& action, const std::string& label,
                         int64_t value);

  // The place becomes the event name and the button its key: ClickButton("Play", "Menu") sends
  // what LogEvent("Menu", "Play", "Click") would.
  static void ClickButton(const std::string& button, const std::string& where);
  static void PostScore(int score);
  // Unlike the one-argument form, this sends score and level as two parameters of one
  // app-analytics event and makes no design or social-network event.
  static void PostScore(int score, int level);
  static void UnlockAchievement(const std::string& id);
  static void Share(const std::string& type, const std::string& item);
  // Sends an app-analytics event and a resource event of kind "Source"; the reason is the
  // parameter "Reason" in the first and follows the amount in the second.
  static void Earn(const std::string& name, int count, const std::string& reason);
  // A float argument promotes to double and lands here; an int64_t fits neither overload better
  // and has to be cast first.
  static void Earn(const std::string& name, double count, const std::string& reason);
  // The counterpart of Earn, with kind "Sink". The item goes out as item_name, not as a "Reason".
  static void Spend(const std::string& name, int count, const std::string& item);
  static void Spend(const std::string& name, double count, const std::string& item);

  // A score of 0 is still sent as score=0, so leaving it out and passing 0 look the same.
  static void ProgressionEventStart(const std::string& name1, int score = 0);
  static void ProgressionEventStart(const std::string& name1, const std::string& name2, int score = 0);
  // The type of the third argument decides its meaning: a text is a third name, an int is the
  // score of the two-name form.
  static void ProgressionEventStart(const std::string& name1, const std::string& name2,
                                    const std::string& name3, int score = 0);
  static void ProgressionEventComplete(const std::string& name1, int score = 0);
  static void ProgressionEventComplete(const std::string& name1, const std::string& name2, int score = 0);
  static void ProgressionEventComplete(const std::string& name1, const std::string& name2,
                                       const std::string& name3, int score = 0);

  // Single receivers: app analytics only (when `FAInit`), social network only (when ready).
  static void FALogEvent(const std::string& name, const std::vector<Engine::SdkParameter>& parameters = {});
  static void FALogEvent(const std::string& name, const std::string& key, const std::string& value);
  static void FALogEvent(const std::string& name, const std::string& key, int value);
  static void FALogEvent(const std::string& name, const std::string& key, float value);
  // With only a name, the event still carries one parameter with an empty key and an empty value.
  static void FBLogEvent(const std::string& name, const std::string& key = "", const std::string& value = "");
  static void FBLogEvent(const std::string& name, const std::string& key, int value);
  static void FBLogEvent(const std::string& name, const std::string& key, float value);
  // The map holds each key once and is walked in key order, so the order in which a caller added
  // parameters is lost.
  static void FBLogEvent(const std::string& name, const std::map<std::string, Engine::SdkValue>& parameters);

  // The float value text of events: general format, at most 7 significant digits, current culture.
  static std::string ValueText(float value);

  // Empties the mirror slots; for tests.
  static void Reset();

  // The app-analytics SDK's standard names (no script binding).
  static constexpr std::string_view EventAddPaymentInfo = "add_payment_info";
  // These are string_view constants, which don't turn into std::string by themselves: write
  // LogEvent(std::string(EventLogin)).
  static constexpr std::string_view EventAddToCart = "add_to_cart";
  static constexpr std::string_view EventAddToWishlist = "add_to_wishlist";
  static constexpr std::string_view EventAppOpen = "app_open";
  static constexpr std::string_view EventBeginCheckout = "begin_checkout";
  static constexpr std::string_view EventCampaignDetails = "campaign_details";
  static constexpr std::string_view EventCheckoutProgress = "checkout_progress";
  static constexpr std::string_view EventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr std::string_view EventEcommercePurchase = "ecommerce_purchase";
  static constexpr std::string_view EventGenerateLead = "generate_lead";
  static constexpr std::string_view EventJoinGroup = "join_group";
  static constexpr std::string_view EventLevelEnd = "level_end";
  static constexpr std::string_view EventLevelStart = "level_start";
  static constexpr std::string_view EventLevelUp = "level_up";
  static constexpr std::string_view EventLogin = "login";
  static constexpr std::string_view EventPostScore = "post_score";
  static constexpr std::string_view EventPresentOffer = "present_offer";
  static constexpr std::string_view EventPurchaseRefund = "purchase_refund";
  static constexpr std::string_view EventRemoveFromCart = "remove_from_cart";
  static constexpr std::string_view EventSearch = "search";
  static constexpr std::string_view EventSelectContent = "select_content";
  static constexpr std::string_view EventSetCheckoutOption = "set_checkout_option";
  static constexpr std::string_view EventShare = "share";
  static constexpr std::string_view EventSignUp = "sign_up";
  static constexpr std::string_view EventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr std::string_view EventTutorialBegin = "tutorial_begin";
  static constexpr std::string_view EventTutorialComplete = "tutorial_complete";
  static constexpr std::string_view EventUnlockAchievement = "unlock_achievement";
  static constexpr std::string_view EventViewItem = "view_item";
  static constexpr std::string_view EventViewItemList = "view_item_list";
  static constexpr std::string_view EventViewSearchResults = "view_search_results";
  static constexpr std::string_view ParameterAchievementId = "achievement_id";
  static constexpr std::string_view ParameterAdNetworkClickID = "ad_network_click_id";
  static constexpr std::string_view ParameterAffiliation = "affiliation";
  static constexpr std::string_view ParameterCP1 = "cp1";
  static constexpr std::string_view ParameterCampaign = "campaign";
  static constexpr std::string_view ParameterCharacter = "character";
  static constexpr std::string_view ParameterCheckoutOption = "checkout_option";
  static constexpr std::string_view ParameterCheckoutStep = "checkout_step";
  static constexpr std::string_view ParameterContent = "content";
  static constexpr std::string_view ParameterContentType = "content_type";
  static constexpr std::string_view ParameterCoupon = "coupon";
  static constexpr std::string_view ParameterCreativeName = "creative_name";
  static constexpr std::string_view ParameterCreativeSlot = "creative_slot";
  static constexpr std::string_view ParameterCurrency = "currency";
  static constexpr std::string_view ParameterDestination = "destination";
  static constexpr std::string_view ParameterEndDate = "end_date";
  static constexpr std::string_view ParameterFlightNumber = "flight_number";
  static constexpr std::string_view ParameterGroupId = "group_id";
  static constexpr std::string_view ParameterIndex = "index";
  static constexpr std::string_view ParameterItemBrand = "item_brand";
  static constexpr std::string_view ParameterItemCategory = "item_category";
  static constexpr std::string_view ParameterItemId = "item_id";
  static constexpr std::string_view ParameterItemList = "item_list";
  static constexpr std::string_view ParameterItemLocationId = "item_location_id";
  static constexpr std::string_view ParameterItemName = "item_name";
  static constexpr std::string_view ParameterItemVariant = "item_variant";
  static constexpr std::string_view ParameterLevel = "level";
  static constexpr std::string_view ParameterLevelName = "level_name";
  static constexpr std::string_view ParameterLocation = "location";
  static constexpr std::string_view ParameterMedium = "medium";
  static constexpr std::string_view ParameterNumberOfNights = "number_of_nights";
  static constexpr std::string_view ParameterNumberOfPassengers = "number_of_passengers";
  static constexpr std::string_view ParameterNumberOfRooms = "number_of_rooms";
  static constexpr std::string_view ParameterOrigin = "origin";
  static constexpr std::string_view ParameterPrice = "price";
  static constexpr std::string_view ParameterQuantity = "quantity";
  static constexpr std::string_view ParameterScore = "score";
  static constexpr std::string_view ParameterSearchTerm = "search_term";
  static constexpr std::string_view ParameterShipping = "shipping";
  static constexpr std::string_view ParameterSignUpMethod = "sign_up_method";
  static constexpr std::string_view ParameterSource = "source";
  static constexpr std::string_view ParameterStartDate = "start_date";
  static constexpr std::string_view ParameterSuccess = "success";
  static constexpr std::string_view ParameterTax = "tax";
  static constexpr std::string_view ParameterTerm = "term";
  static constexpr std::string_view ParameterTransactionId = "transaction_id";
  static constexpr std::string_view ParameterTravelClass = "travel_class";
  static constexpr std::string_view ParameterValue = "value";
  static constexpr std::string_view ParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr std::string_view UserPropertySignUpMethod = "sign_up_method";
};
