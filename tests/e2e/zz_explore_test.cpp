// TEMPORARY exploration (pilot helper); removed before the report.
#include <gtest/gtest.h>
#include <cstdio>
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/audio_device.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/rigidbody_2d.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "run/player_projectile.h"
#include "screens/ui_main_panel.h"
#include "scenes/scene_registry.h"
#include "platform/rect_transform.h"
namespace upshot {
// Plays the Main scene inside the test process, with an in-memory store and silent audio, and
// prints how one downward shot changes the player's motion and where the bullets go. The only
// assertion is that each tapped object exists; the rest is printed output. The play button must be
// tapped before the first-jump hint, with frames stepped in between.
TEST(Explore, ShotDirection) {
  MemoryStore store; SilentAudioDevice audio;
  Services s; s.store=&store; s.audio=&audio;
  Engine engine(s);
  engine.GetRandom().Seed(1);
  RegisterScenes(engine);
  engine.LoadScene("Main");
  // Step runs before BeginFrame, so input set between two calls is still there for the next Step.
  auto frame=[&]{ engine.Step(1.0f/60); engine.GetInput().BeginFrame(); };
  auto tap=[&](const char* path){ auto* o=engine.ActiveScene()->Find(path); ASSERT_TRUE(o); auto c=o->GetComponent<RectTransform>()->ScreenRect().Center(); engine.GetInput().PointerDown(c); engine.GetInput().PointerUp(c); };
  for(int i=0;i<5;i++) frame();
  tap("Canvas/BeginPanel/PlayButton"); frame();
  for(int i=0;i<5;i++) frame();
  tap("Canvas/MainPanel/FirstJump"); frame();
  Player* p = GameManager::Instance()->player.Get();
  // 60 steps of 1/60 s let one second of game time pass before the shot.
  for(int i=0;i<60;i++){ frame(); }
  Vec3 pp=p->GetTransform().Position();
  std::printf("player %f %f vel %f %f\n", pp.x, pp.y, p->rig->Velocity().x, p->rig->Velocity().y);
  Camera* cam=engine.MainCamera();
  // Four world units below the player, turned into the screen coordinates that the pointer calls
  // take.
  Vec2 aim=cam->WorldToScreenPoint(pp+Vec3{0,-4,0}).xy();
  engine.GetInput().PointerDown(aim); frame();
  engine.GetInput().PointerMove(aim); frame();
  engine.GetInput().PointerUp(aim); frame();
  pp=p->GetTransform().Position();
  std::printf("after shot player %f %f vel %f %f\n", pp.x, pp.y, p->rig->Velocity().x, p->rig->Velocity().y);
  for(int i=0;i<10;i++){ frame();
    for (auto* b : engine.FindComponents<PlayerProjectile>()) { Vec3 bp=b->GetTransform().Position(); std::printf("  bullet %f %f move %d\n", bp.x,bp.y,b->isMove); }
  }
}
}
