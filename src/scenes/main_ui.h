#pragma once
// The "Main" scene's screen-space UI: the start screen and the in-run HUD.

namespace upshot {

class Scene;
class SceneObject;
class UiButton;
class UiLabel;
class UIMainPanel;
class UIPropItem;

/// What the rest of the scene wires to the UI.
struct MainUi {
  SceneObject* canvas = nullptr;
  SceneObject* beginPanel = nullptr;
  UiButton* startBtn = nullptr;
  UiButton* settingBtn = nullptr;
  UiButton* pauseBtn = nullptr;
  UiLabel* coinText = nullptr;
  SceneObject* coinCounter = nullptr;
  UIMainPanel* hud = nullptr;
  UIPropItem* magneticBuff = nullptr;
  UIPropItem* jumpBuff = nullptr;
  UIPropItem* shieldBuff = nullptr;
  SceneObject* buffTips[5] = {};
};

/// Builds the canvas with the start screen and the HUD (hidden until play).
MainUi BuildMainUi(Scene& scene);

}  // namespace upshot
