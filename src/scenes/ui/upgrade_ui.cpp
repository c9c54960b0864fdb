/*
 * Builds the upgrade window from the table in progression_tuning, one row per entry. Each row's
 * Upgrade component takes its key, level limit and prices from the table, plus pointers to the
 * labels, button and badge it works with. BuildUpgrades returns the inactive panel, the components
 * in table order and the close button's object, to which no listener has been added yet.
 */
#include "scenes/ui/upgrade_ui.h"

#include <string>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "progression/upgrade.h"
#include "scenes/progression_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/rtl_flip.h"

namespace upshot {
namespace {

namespace P = progression_tuning;
namespace names = ui_names;

constexpr Vec2 kCentre{0.5f, 0.5f}, kLeft{0, 0.5f};

// The returned component belongs to the new row, so the reference is good only while that row
// exists.
Upgrade& BuildEntry(SceneObject& list, const P::UpgradeEntry& config, Vec2 at, const UiTheme& theme) {
  SceneObject& row = kit::UiNode(list, std::string(config.key.name), {kCentre, at, {580, 150}});
  kit::Picture(row, "upgrade_entry");
  auto& upgrade = row.AddComponent<Upgrade>();
  upgrade.key = config.key;
  upgrade.maxLevel = config.maxLevel;
  upgrade.upgradePrice = config.upgradePrice;
  SceneObject& icon = kit::UiNode(row, "Icon", {kLeft, {62, 0}, {88, 88}});
  kit::Picture(icon, config.icon);
  SceneObject& name = kit::UiNode(row, "Name", {kLeft, {230, 26}, {180, 56}});
  ui_layout::LocalizedStyled(name, std::string(config.textKey), theme.body).align = UiLabel::Align::Left;
  SceneObject& level = kit::UiNode(row, "Level", {kLeft, {230, -28}, {180, 50}});
  upgrade.levelText = &ui_layout::Styled(level, "", theme.gauge);
  upgrade.levelText->align = UiLabel::Align::Left;

  // From the row's left edge, the name and level end at 320 and this button spans 390 to 570 of
  // 580.
  SceneObject& buy = kit::UiNode(row, std::string(names::kUpgradeBuyButton), {{1, 0.5f}, {-100, 0}, {180, 80}});
  // In Arabic the entry reads from the right: icon and name there, the button at the left.
  for (SceneObject* part : {&icon, &name, &level, &buy}) part->AddComponent<RtlFlip>();
  UiButton& button = kit::Button(buy, "upgrade_btn");
  // Spans 62 to 162 of the button's 180, leaving the left end free of digits.
  SceneObject& price = kit::UiNode(buy, "Price", {kLeft, {112, 0}, {100, 60}});
  upgrade.priceText = &ui_layout::Styled(price, "", theme.small);
  upgrade.upgradeBtn = &button;
  upgrade.maxLook = Sprite::Named("upgrade_btn_max");
  // The entry's own hint: a badge on the button's corner.
  SceneObject& hint = kit::UiNode(buy, "Tips", {{1, 1}, {-6, -6}, {44, 44}});
  kit::Picture(hint, "start_badge");
  upgrade.tips = &hint;
  // The click goes through a handle and is ignored if that yields no upgrade.
  Ref<Upgrade> self = &upgrade;
  button.AddClickListener([self] {
    if (Upgrade* u = self.Get()) u->UpgradeLevel();
  });
  return upgrade;
}

}  // namespace

UpgradeParts BuildUpgrades(SceneObject& parent, const UiTheme& theme) {
  // Takes only the last part of the path as its name, so the parent must be the start screen's
  // panel for the full path to match.
  SceneObject& panel = kit::UiNode(parent, names::LeafName(names::kUpgradePanel), {kCentre, {0, 60}, {620, 640}});
  kit::Picture(panel, "upgrade_panel", Color::White(), /*raycast=*/true);
  // A narrow window between the side buttons: a smaller title, clear of the close button.
  TextStyle title = theme.title;
  // Changes a local copy, so the titles of other windows keep the theme's size.
  title.size = 60;
  // The title spans 70 to 470 of the panel's 620 and the close button starts at 485, a gap of 15.
  ui_layout::LocalizedStyled(kit::UiNode(panel, "Title", {{0.5f, 1}, {-40, -56}, {400, 96}}), "upgrade.title", title);
  SceneObject& close = ui_layout::CloseButton(panel, "CloseButton").Owner();

  SceneObject& list = kit::UiNode(panel, names::LeafName(names::kUpgradeList), {kCentre, {0, -55}, {600, 500}});
  // Entries are 150 high and 165 apart, so three take 2 * 165 + 150 = 480 of the list's 500; a
  // fourth would need 645.
  const ui_layout::Row rows{{}, {0, -165}, static_cast<int>(P::kUpgrades.size())};
  std::vector<Upgrade*> entries;
  for (int i = 0; i < rows.count; ++i)
    entries.push_back(&BuildEntry(list, P::kUpgrades[i], rows.At(static_cast<float>(i)), theme));
  panel.SetActive(false);
  return {panel, std::move(entries), close};
}

}  // namespace upshot
