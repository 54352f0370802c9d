// Orvo::DummySource: the editor's advertising source "dummy": always ready, grants rewards and
// closes at once without showing anything.
#pragma once

#include <memory>

#include "services/ad_source.h"

namespace Orvo {

class DummySource : public AdSource {
 public:
  // The shared instance, created on first use; scripts may replace it (null restores a new one
  // on the next read).
  static std::shared_ptr<DummySource> instance();
  static void SetInstance(std::shared_ptr<DummySource> source);

  std::string name() const override { return "dummy"; }
  void Initialize() override;
  bool IsInterstitialReady() override { return true; }
  bool ShowInterstitial(Callback onClose) override;
  bool IsRewardedVideoReady() override { return true; }
  bool ShowRewardedVideo(Callback onRewarded, Callback onCanceled) override;
  void OnPause() override {}
  void OnResume() override {}
};

}  // namespace Orvo
