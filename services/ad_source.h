// Orvo::AdSource: one advertising source as the facade Orvo::OrvoAds drives it. Sources are
// shared objects (scripts can hold and replace them); the callbacks are parameterless.
#pragma once

#include <functional>
#include <string>

namespace Orvo {

class AdSource {
 public:
  using Callback = std::function<void()>;

  virtual ~AdSource() = default;
  virtual std::string name() const = 0;
  virtual void Initialize() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual bool ShowInterstitial(Callback onClose) = 0;
  virtual bool IsRewardedVideoReady() = 0;
  virtual bool ShowRewardedVideo(Callback onRewarded, Callback onCanceled) = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
};

}  // namespace Orvo
