/*
 * Logs what changes in the panel by comparing its fields, in each LateUpdate, with copies kept
 * from the last one, and writes a line where they differ. The first pass lists the plots and kinds
 * and copies the plots, so their starting contents are not reported as changes.
 */
#include "runner/placement_reporter.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace Runner {

namespace {

void Report(const std::string& what) {
  Engine::Log::Info("Placement: " + what);
}

}  // namespace

void PlacementReporter::LateUpdate() {
  VaskUI* ui = panel.Get();
  if (!ui) return;
  // An index outside the names, such as the -1 of an empty plot, reads as "nothing".
  auto kindName = [ui](int kind) {
    return kind >= 0 && kind < static_cast<int>(ui->buildingNames.size()) ? ui->buildingNames[kind]
                                                                          : std::string("nothing");
  };
  if (!seen_) {
    seen_ = true;
    plots_ = ui->dict;
    std::string kinds;
    for (const std::string& name : ui->buildingNames) kinds += (kinds.empty() ? "" : ", ") + name;
    Report(std::to_string(ui->dict.size()) + " plots, kinds " + kinds);
  }
  // A return to -1 is remembered without a line, so choosing the same plot again is reported
  // again.
  if (ui->buildIndex != plot_) {
    plot_ = ui->buildIndex;
    if (plot_ != -1) Report("plot " + std::to_string(plot_) + " chosen");
  }
  // The kind is compared too, since two kinds can share a caption.
  if (Engine::TextComponent* caption = ui->comfirmText.Get();
      caption && (caption->text != caption_ || ui->uiId != kind_)) {
    caption_ = caption->text;
    kind_ = ui->uiId;
    Report("caption " + caption_ + " for " + kindName(kind_));
  }
  const bool open = ui->mask.Get() && ui->mask.Get()->activeSelf();
  if (open != open_) {
    open_ = open;
    Report(open ? "panel open" : "panel closed");
  }
  for (const auto& [plot, kind] : ui->dict) {
    if (plots_[plot] == kind) continue;
    plots_[plot] = kind;
    Report("plot " + std::to_string(plot) + " holds " + kindName(kind));
  }
  Engine::Transform* bubbles = ui->zqParent.Get();
  if (!bubbles) return;
  // New entries start at 0, so a bubble's first coins count as a change.
  coins_.resize(static_cast<size_t>(bubbles->childCount()), 0);
  for (int i = 0; i < bubbles->childCount(); ++i) {
    VaskZQ* bubble = bubbles->GetChild(i)->gameObject()->GetComponent<VaskZQ>();
    if (!bubble || bubble->counter == coins_[i]) continue;
    const std::string name = kindName(bubble->follow) + " bubble";
    if (bubble->counter > coins_[i]) {
      Report(name + ": " + std::to_string(bubble->counter) + " of " + std::to_string(bubble->count) +
             " coins, " + std::to_string(bubble->totalMoney));
    } else if (bubble->counter == 0) {
      // A fall to 0 means collected; a fall to another value is just remembered.
      Report(name + " collected");
    }
    coins_[i] = bubble->counter;
  }
}

void RegisterPlacementReporter(Engine::ComponentRegistry& registry) {
  registry.Register<PlacementReporter>("Runner.PlacementReporter").Field("panel", &PlacementReporter::panel);
}

}  // namespace Runner
