#include "run/finish_line.h"

#include "platform/physics/collider_2d.h"
#include "platform/render/particle_system.h"
#include "run/background.h"
#include "run/game_manager.h"
#include "run/run_level.h"

namespace upshot {

void FinishLine::OnTriggerBegin(Collider2D& other) {
  if (other.Owner().CompareTag("Player")) GameSettle();
}

void FinishLine::GameSettle() {
  RunLevel::Clear();
  if (Background* bg = Background::Instance()) bg->ShowBottom();
  ShowBlast();
  // A second touch repeats the show; GameEnd ignores it once the run is over.
  if (GameManager* gm = GameManager::Instance()) gm->GameEnd();
}

void FinishLine::ShowBlast() {
  for (const Ref<ParticleSystem>& burst : blastList)
    if (ParticleSystem* b = burst.Get()) b->Play();
}

}  // namespace upshot
