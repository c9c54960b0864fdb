#include "scenes/loading_scene.h"

#include "platform/core/scene_object.h"
#include "scenes/scene_builder.h"
#include "scenes/ui/loading_ui.h"
#include "scenes/ui/ui_theme.h"
#include "services/localization.h"

namespace upshot {

void BuildLoadingScene(Scene& scene) {
  // The caption in the player's language, which "Main" stores again as it loads.
  BuildLocalization(scene).storesLanguage = false;
  SceneObject& cover = BuildLoadingCover(BuildCanvas(scene), GameTheme());
  // "Main"'s loading panel grows the logo from nothing on its first frame.
  if (SceneObject* logo = BuildLoadingLook(cover, GameTheme()).logo) logo->SetActive(false);
}

}  // namespace upshot
