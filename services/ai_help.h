// Template::AIHelp opens the customer-support SDK's operation screen (the help centre with a
// conversation entry that offers human support). The screen's title is the localised text of
// "Support"; the localisation lives in a later subsystem, which fills the text-lookup slot at
// start. Keeps no state between calls. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Template {

class AIHelp {
 public:
  using TextLookup = std::function<std::string(const std::string& key)>;

  static void showOperation();

  // The multi-line text of a key; without a lookup, "[NoDefine]" + key, as a language table
  // without the key gives.
  static void SetTextLookup(TextLookup lookup);
  static std::string LookUp(const std::string& key);
};

}  // namespace Template
