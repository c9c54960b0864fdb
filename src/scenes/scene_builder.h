#pragma once
// What every playing scene ("Main" and "Boss") is made of: the managers and
// pools, audio and localization, the character, the camera with the background, the event
// system, the canvas with the HUD and the panel registry, the buffs and coins. A scene's
// configuration names it and adds its own pieces at fixed points of the build, so objects are
// always made in the same order (the frame's update order and the physics follow it).
//
// Builders set data and wire references; what happens when is the components' business.

#include <functional>
#include <string>

namespace upshot {

class BasePanel;
class FollowCamera;
class AdBtnManager;
class GameManager;
class Localization;
class PoolManager;
class Player;
class Scene;
class SceneObject;
class UiLabel;
class UIMainPanel;
class UIMrg;
struct UiTheme;

/// The shared pieces, handed to a scene's own parts as they are built.
struct SceneParts {
  GameManager* game = nullptr;
  /// The scene's pools; a scene's level adds its own templates to them (before activation).
  PoolManager* pools = nullptr;
  Player* player = nullptr;
  FollowCamera* camera = nullptr;
  SceneObject* ground = nullptr;  ///< what the background shows under the character before a run
  SceneObject* canvas = nullptr;
  UIMrg* registry = nullptr;
  UIMainPanel* hud = nullptr;
  UiLabel* coinText = nullptr;       ///< the coin total's label, if one of the scene's panels shows it
  BasePanel* viewAdPanel = nullptr;  ///< the coins-for-advert offer, if the scene has one
  /// The scene's advert buttons: a panel with a button that starts a rewarded advert adds it
  /// here (the button needs a child "FailWait").
  AdBtnManager* adButtons = nullptr;
};

struct SceneConfig {
  /// The registered name: "Main" or "Boss".
  std::string name;
  /// After the pools: the scene's level (obstacle rows, split and finish lines).
  std::function<void(Scene&, SceneParts&)> level;
  /// After the character: the field around it (walls, ground, lava).
  std::function<void(Scene&, SceneParts&)> field;
  /// After the HUD, on the canvas: the scene's own panels, registered in parts.registry.
  std::function<void(SceneParts&, const UiTheme&)> panels;

  /// A boss scene: its run starts from the boss intro and ends with the box (GameManager's
  /// bossScene, which the scene's components ask).
  bool boss = false;
};

/// Builds `config`'s scene into `scene`.
SceneParts BuildScene(Scene& scene, const SceneConfig& config);

/// The scene's language: its texts' package and the Localization that applies the player's.
Localization& BuildLocalization(Scene& scene);
/// The panels' canvas, over the whole window.
SceneObject& BuildCanvas(Scene& scene);

}  // namespace upshot
