// The keyboard and a gamepad through SDL itself, in the real "Main" scene: a virtual game
// controller plugged into SDL's joystick layer and key events pushed on SDL's queue reach the
// game through the desktop backend's own event pump and frames (SDL's dummy video driver, so
// no display is needed).

#include "platform/backend/sdl_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_focus.h"
#include "run/player_projectile.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/main_scene_rig.h"

namespace upshot {
namespace {

/// A game controller that exists only inside SDL: plugged in, moved, unplugged.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!joystick_) return;
    id_ = SDL_JoystickInstanceID(joystick_);
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Plugged() const { return joystick_ != nullptr; }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  /// A stick's axis, -1..1 (y points down, as SDL has it).
  void Stick(SDL_GameControllerAxis axis, float value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(value * 32767)));
  }
  /// A trigger, 0 at rest to 1: a controller's trigger spans the joystick's whole axis range.
  void Trigger(SDL_GameControllerAxis axis, float value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(-32768 + value * 65535)));
  }
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

class SdlInputTest : public MainSceneRig {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // A dummy window never has the keyboard focus, and SDL drops a controller's presses while
    // no window of the game has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::string error;
    ASSERT_TRUE(backend.Open({}, &error)) << error;
    engine.SetScreenSize(backend.DrawableSize());
    // The dummy driver's window hides and shows itself as it opens, which the game would
    // take for the player leaving (and pause the run).
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
  }
  /// `n` frames of the desktop backend: SDL's events pumped and mapped, a step, a drawing.
  void Pump(int n = 1) {
    for (int i = 0; i < n; ++i) backend.Run(engine, 1, nullptr);
  }
  VirtualPad& Plug(std::optional<VirtualPad>& slot) {
    slot.emplace();
    EXPECT_TRUE(slot->Plugged()) << SDL_GetError();
    Pump();
    return *slot;
  }
  void Press(VirtualPad& on, SDL_GameControllerButton button) {
    on.Button(button, true);
    Pump();
    on.Button(button, false);
    Pump();
  }
  static void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void Type(SDL_Keycode key) {
    PushKey(key, true);
    Pump();
    PushKey(key, false);
    Pump();
  }
  static void PushMouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  /// A running attempt with the character hanging still.
  void StartStill() {
    LoadMain();
    StartAttempt();
    Pump(30);
  }
  UiFocus& Focus() { return *engine.FindComponent<UiFocus>(); }
  size_t Bullets() { return engine.FindComponents<PlayerProjectile>().size(); }
  float VelocityCos(Vec2 direction) {
    const Vec2 v = P().rig->Velocity();
    return (v.x * direction.x + v.y * direction.y) / (v.Length() * direction.Length());
  }

  SdlBackend backend;
  std::optional<VirtualPad> pad, second;  ///< after the backend: unplugged before SDL stops
};

TEST_F(SdlInputTest, TriggerHeldThirtyFramesSlowsTimeAndReleasesOneShotOpposedToTheStick) {
  StartStill();
  VirtualPad& p = Plug(pad);
  ASSERT_TRUE(backend.HasController());
  for (const Vec2 stick : {Vec2{-0.8f, 0.6f}, Vec2{0.9f, 0.3f}}) {
    SCOPED_TRACE(testing::Message() << "stick " << stick.x << ", " << stick.y);
    const int bulletsBefore = Hud().BulletCount();
    const size_t flyingBefore = Bullets();
    p.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);  // half-way is not a pull yet
    Pump(3);
    EXPECT_FALSE(P().isRotate);
    p.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    p.Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.2f);  // inside the dead zone: the aim stays down
    Pump();
    ASSERT_TRUE(P().isRotate);
    EXPECT_NEAR(P().aimDirection.y, -1, 1e-3f);
    p.Stick(SDL_CONTROLLER_AXIS_LEFTX, stick.x);
    p.Stick(SDL_CONTROLLER_AXIS_LEFTY, stick.y);
    Pump(29);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0.1f);
    EXPECT_EQ(Hud().BulletCount(), bulletsBefore) << "nothing fires while the trigger is held";
    p.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);  // easing off is not letting go
    Pump();
    EXPECT_TRUE(P().isRotate);

    p.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Pump();
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
    EXPECT_EQ(Hud().BulletCount(), bulletsBefore - 1);
    EXPECT_EQ(Bullets(), flyingBefore + 1) << "one shot";
    EXPECT_LT(VelocityCos({stick.x, -stick.y}), -0.98f) << "the recoil opposes the stick";
    p.Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    p.Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Pump(40);
  }
}

TEST_F(SdlInputTest, TheDpadWalksEverySettingsButtonAndBack) {
  LoadMain();
  VirtualPad& p = Plug(pad);
  Tap(std::string(ui_names::kSettingButton));
  Pump(40);  // the window pops in
  ASSERT_TRUE(Shown(ui_names::kSettingPanel));
  const std::vector<UiButton*> reachable = UiFocus::Reachable(engine);
  ASSERT_GE(reachable.size(), 8u) << "three switches, four languages and the close button";
  std::set<UiButton*> seen;
  // Presses `button` until the focus stops moving; how many moves it made.
  auto AllTheWay = [&](SDL_GameControllerButton button) {
    int moves = 0;
    for (size_t i = 0; i < reachable.size(); ++i, ++moves) {
      UiButton* was = Focus().Focused();
      Press(p, button);
      seen.insert(Focus().Focused());
      if (Focus().Focused() == was) break;
    }
    return moves;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Press(p, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first use shows the focus where it is
    ASSERT_TRUE(Focus().Shown());
    EXPECT_EQ(Focus().Focused(), reachable.front());
    // Column by column: all the way down, a step aside, all the way up, a step aside...
    seen = {Focus().Focused()};
    auto Step = [&](SDL_GameControllerButton button) {
      UiButton* was = Focus().Focused();
      Press(p, button);
      seen.insert(Focus().Focused());
      return Focus().Focused() != was;
    };
    for (const auto aside : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
      for (size_t column = 0; column < reachable.size(); ++column) {
        AllTheWay(column % 2 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        if (!Step(aside)) break;
      }
    EXPECT_EQ(seen, std::set<UiButton*>(reachable.begin(), reachable.end()));
    // And back up to where the walk began: the close button has the top row to itself.
    AllTheWay(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focus().Focused(), reachable.front());
    PushMouseMove(10 + round, 10);  // the mouse moves: the highlight goes
    Pump();
    EXPECT_FALSE(Focus().Shown());
  }
}

TEST_F(SdlInputTest, EscapePausesARunAndResumesIt_AndSoDoStartAndEast) {
  StartStill();
  VirtualPad& p = Plug(pad);
  struct Way {
    const char* name;
    std::function<void()> pause, resume;
  };
  const std::vector<Way> ways = {
      {"Escape twice", [&] { Type(SDLK_ESCAPE); }, [&] { Type(SDLK_ESCAPE); }},
      {"Start, then east", [&] { Press(p, SDL_CONTROLLER_BUTTON_START); },
       [&] { Press(p, SDL_CONTROLLER_BUTTON_B); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.pause();
    Pump(40);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0) << "paused";
    way.resume();
    Pump(40 + 185);  // the window leaves, then the count
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1) << "resumed";
  }
}

TEST_F(SdlInputTest, APadUnpluggedMidAimEndsTheAimWithoutAShotAndTheNextOnePlays) {
  StartStill();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    VirtualPad& p = Plug(pad);
    const int bulletsBefore = Hud().BulletCount();
    const size_t flyingBefore = Bullets();
    p.Button(SDL_CONTROLLER_BUTTON_A, true);
    Pump(10);
    ASSERT_TRUE(P().isRotate);
    p.Unplug();
    Pump();
    EXPECT_FALSE(backend.HasController());
    EXPECT_FALSE(P().isRotate);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
    Pump(20);
    EXPECT_EQ(Hud().BulletCount(), bulletsBefore);
    EXPECT_EQ(Bullets(), flyingBefore);
  }
}

TEST_F(SdlInputTest, ASecondPadWaitsUntilTheFirstIsUnpluggedThenPlays) {
  StartStill();
  VirtualPad& first = Plug(pad);
  VirtualPad& later = Plug(second);
  later.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  Pump(5);
  EXPECT_FALSE(P().isRotate) << "the pad played with is the first one";
  later.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Pump();
  first.Unplug();
  Pump();
  ASSERT_TRUE(backend.HasController()) << "the second pad takes over";
  const int bulletsBefore = Hud().BulletCount();
  later.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  Pump(10);
  EXPECT_TRUE(P().isRotate);
  later.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Pump();
  EXPECT_EQ(Hud().BulletCount(), bulletsBefore - 1);
}

TEST_F(SdlInputTest, OneConfirmPlaysAndOneStartsTheRunWhileArrowsOnlyShowTheFocus) {
  for (const bool onPad : {true, false}) {
    SCOPED_TRACE(onPad ? "south button" : "Enter");
    LoadMain();  // the second round loads the scene again
    if (!pad) Plug(pad);
    auto confirm = [&] { onPad ? Press(*pad, SDL_CONTROLLER_BUTTON_A) : Type(SDLK_RETURN); };
    if (!onPad) {
      Type(SDLK_DOWN);
      EXPECT_TRUE(Focus().Shown());
      EXPECT_TRUE(Shown(ui_names::kPlayButton)) << "a move only shows the focus";
      PushMouseMove(20, 20);
      Pump();
      ASSERT_FALSE(Focus().Shown());
    }
    confirm();
    Pump(10);
    ASSERT_TRUE(Shown(ui_names::kFirstJump)) << "one press played";
    const int bulletsBefore = Hud().BulletCount();
    confirm();
    Pump(10);
    EXPECT_TRUE(GameManager::InRun()) << "one press started the run";
    EXPECT_FALSE(P().isRotate) << "the press that started the run does not aim";
    EXPECT_EQ(Hud().BulletCount(), bulletsBefore);
  }
}

}  // namespace
}  // namespace upshot
