// Where the host calls into a script. The frame driver and the host's slots name themselves
// while they call a script function ("in JsUpdate", "in an observer of coins"), so that a
// script error logged by the call says which call it broke. Naming a site costs two stores;
// the text is only put together when an error is logged. Each thread has its own sites.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

class ScriptCallSite {
 public:
  // what and name are joined: ("in an observer of ", "coins"). Both must outlive the site.
  explicit ScriptCallSite(std::string_view what, std::string_view name = {}) noexcept : previous_(current_) {
    current_ = {what, name};
  }
  ~ScriptCallSite() { current_ = previous_; }
  ScriptCallSite(const ScriptCallSite&) = delete;
  ScriptCallSite& operator=(const ScriptCallSite&) = delete;

  struct Site {
    std::string_view what;
    std::string_view name;
    bool empty() const { return what.empty() && name.empty(); }
    std::string Text() const { return std::string(what) + std::string(name); }
  };

  // The innermost named site, which a script call takes for itself: calls that the script
  // makes in turn start unnamed until their own caller names them.
  static Site Take() noexcept {
    Site site = current_;
    current_ = {};
    return site;
  }
  static void Restore(Site site) noexcept { current_ = site; }
  static Site Current() noexcept { return current_; }

 private:
  static inline thread_local Site current_{};
  Site previous_;
};

}  // namespace Engine
