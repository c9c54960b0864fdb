#include "run/finish_line.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "run/background.h"
#include "run/game_manager.h"

#include <algorithm>

namespace upshot {

void FinishLine::OnTriggerBegin(Collider2D& other) {
  if (other.Owner().CompareTag("Player")) GameSettle();
}

void FinishLine::GameSettle() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->finishCrossed();
  if (Background* bg = Background::Instance()) bg->ShowBottom();
  ShowBlast();
  // A second touch repeats the show; GameEnd ignores it once the run is over.
  if (gm) gm->GameEnd();
}

void FinishLine::ShowBlast() {
  for (const Ref<ParticleSystem>& burst : blastList)
    if (ParticleSystem* b = burst.Get()) b->Play();
}

// Late: after the character and the level have moved for the frame.
void FinishLine::OnLateFrame() { KeepBelowBand(); }

float FinishLine::PictureY() const {
  const SceneObject* drawn = picture.Get();
  return drawn ? drawn->GetTransform().Position().y : GetTransform().Position().y;
}

void FinishLine::KeepBelowBand() {
  SceneObject* drawn = picture.Get();
  if (!drawn) return;
  const Vec3 at = GetTransform().Position();
  float y = at.y;
  Camera* camera = GetEngine().MainCamera();
  const RectTransform* strip = band.Get();
  if (camera && strip && strip->Owner().ActiveInHierarchy()) {
    // The band's lower edge in the world, then the picture's whole height under it.
    const float bandBottom = strip->ScreenRect().y;
    const float underBand = camera->ScreenToWorldPoint({0, bandBottom, 0}).y - tuning.halfThickness;
    // Only while the trigger is behind the band or just above the view: one far above stays put.
    const float viewTop = camera->ScreenToWorldPoint({0, camera->ScreenSize().y, 0}).y;
    if (at.y > underBand && at.y <= viewTop + tuning.halfThickness) y = std::min(at.y, underBand);
  }
  drawn->GetTransform().SetPosition({at.x, y, at.z});
}

}  // namespace upshot
