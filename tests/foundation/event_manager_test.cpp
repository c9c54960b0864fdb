// The click-event bus: who hears an event, in what order, and what a handler may do meanwhile.

#include "foundation/event_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events.h"
#include "foundation/game_fixture.h"

namespace upshot {
namespace {

using Tool::ClickPauseDownEvent;
using Tool::ClickPlayDownEvent;
using Tool::EventManager;
using Tool::EventRegister;

using Heard = std::vector<std::string>;

// Exercises an event bus whose static lists, one for each event type, are shared by all tests in
// the process. Listeners join and leave through EventManager or EventRegister; TriggerEvent then
// calls OnEvent on those listed for its type, in the order they subscribed. Each Listener writes
// its name and the event to a log that the tests compare, and its onPlay hook lets a test change
// the list in the middle of a delivery. Every test has to leave the lists empty, or the next one
// would start with strangers on the bus.
class Listener : public Tool::IEventListener<ClickPlayDownEvent>,
                 public Tool::IEventListener<ClickPauseDownEvent> {
 public:
  Listener(std::string name, Heard& log) : name_(std::move(name)), log_(log) {}
  /// Runs inside the play handler, after the call is noted.
  std::function<void()> onPlay;

  void OnEvent(const ClickPlayDownEvent&) override {
    log_.push_back(name_ + ":play");
    if (onPlay) onPlay();
  }
  void OnEvent(const ClickPauseDownEvent&) override { log_.push_back(name_ + ":pause"); }

 private:
  std::string name_;
  Heard& log_;
};

void Play() { EventManager::TriggerEvent(ClickPlayDownEvent{}); }

class EventBusTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The bus outlives every test: none may leave a list behind.
    EXPECT_FALSE(EventManager::HasKey<ClickPlayDownEvent>());
    EXPECT_FALSE(EventManager::HasKey<ClickPauseDownEvent>());
  }
  // Listeners keep a reference to this log. As a member of the fixture it outlives them, since
  // they belong to the test bodies.
  Heard log;
};

TEST_F(EventBusTest, SubscribingTwiceDeliversOnceInSubscriptionOrder) {
  Listener a("A", log), b("B", log);
  EventRegister::EventStartListening<ClickPlayDownEvent>(&a);
  EventRegister::EventStartListening<ClickPlayDownEvent>(&b);
  // The repeated subscription neither moves A behind B nor adds a second entry, so one removal
  // below is enough to take A out.
  EventRegister::EventStartListening<ClickPlayDownEvent>(&a);
  Play();
  EXPECT_EQ(log, (Heard{"A:play", "B:play"}));
  EXPECT_EQ(EventManager::ListenerCount<ClickPlayDownEvent>(), 2u);
  EventRegister::EventStopListening<ClickPlayDownEvent>(&a);
  EventRegister::EventStopListening<ClickPlayDownEvent>(&b);
}

TEST_F(EventBusTest, RemovingLeavesTheOthersAndTheLastRemovalDropsTheKey) {
  Listener a("A", log), b("B", log);
  EventManager::AddListener<ClickPlayDownEvent>(&a);
  EventManager::AddListener<ClickPlayDownEvent>(&b);
  EventManager::RemoveListener<ClickPlayDownEvent>(&a);
  Play();
  EXPECT_EQ(log, (Heard{"B:play"}));

  EventManager::RemoveListener<ClickPlayDownEvent>(&b);
  EXPECT_FALSE(EventManager::HasKey<ClickPlayDownEvent>());
  log.clear();
  // With the key gone a trigger reaches nobody. The removals after it name a listener that has
  // already left and one that never subscribed to the pause event; both must do nothing.
  Play();
  EventManager::RemoveListener<ClickPlayDownEvent>(&b);
  EventManager::RemoveListener<ClickPauseDownEvent>(&a);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(EventManager::HasKey<ClickPlayDownEvent>()) << "removing the unknown makes no key";
}

TEST_F(EventBusTest, ListenerOfSeveralTypesHearsOnlyTheTypesItSubscribed) {
  Listener a("A", log);
  // Implementing both interfaces subscribes to neither. Each type has to be added and removed by
  // itself, and leaving one list keeps the place in the other.
  EventManager::AddListener<ClickPlayDownEvent>(&a);
  EventManager::TriggerEvent(ClickPauseDownEvent{});
  EXPECT_TRUE(log.empty());

  EventManager::AddListener<ClickPauseDownEvent>(&a);
  EventManager::TriggerEvent(ClickPauseDownEvent{});
  Play();
  EXPECT_EQ(log, (Heard{"A:pause", "A:play"}));
  EXPECT_EQ(EventManager::ListenerCount<ClickPlayDownEvent>(), 1u);
  EXPECT_EQ(EventManager::ListenerCount<ClickPauseDownEvent>(), 1u);

  EventManager::RemoveListener<ClickPauseDownEvent>(&a);
  log.clear();
  Play();
  EventManager::TriggerEvent(ClickPauseDownEvent{});
  EXPECT_EQ(log, (Heard{"A:play"}));
  EventManager::RemoveListener<ClickPlayDownEvent>(&a);
}

TEST_F(EventBusTest, HandlersMayUnsubscribeDuringDelivery) {
  // Each case runs on a fresh bus state; the table says who leaves from inside A's handler.
  struct Case {
    const char* what;
    bool aLeaves, bLeaves;
    Heard heard;
  };
  const Case cases[] = {
      {"the last listener leaves: its key goes mid-delivery", true, false, {"A:play"}},
      {"a later listener is taken out before its turn", false, true, {"A:play"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    Listener a("A", log), b("B", log);
    EventManager::AddListener<ClickPlayDownEvent>(&a);
    // When A is the one to leave, B stays out, so that A's removal empties the list and drops the
    // key while the walk is still under way. In the other row B is listed behind A and must be
    // gone before its turn comes.
    if (!c.aLeaves) EventManager::AddListener<ClickPlayDownEvent>(&b);
    // The captures are references to locals of this round, which is fine because the hook runs
    // only within the Play call below.
    a.onPlay = [&] {
      if (c.aLeaves) EventManager::RemoveListener<ClickPlayDownEvent>(&a);
      if (c.bLeaves) EventManager::RemoveListener<ClickPlayDownEvent>(&b);
    };
    Play();
    EXPECT_EQ(log, c.heard);
    // In the first row A has already left and this does nothing; in the second it takes out the
    // last listener.
    EventManager::RemoveListener<ClickPlayDownEvent>(&a);
  }
}

TEST_F(EventBusTest, ListenerSubscribedDuringDeliveryIsReachedInTheSameWalk) {
  Listener a("A", log), late("Late", log);
  EventManager::AddListener<ClickPlayDownEvent>(&a);
  // The list grows while it is being walked. A walk over a copy, or up to a count taken at the
  // start, would miss Late.
  a.onPlay = [&] { EventManager::AddListener<ClickPlayDownEvent>(&late); };
  Play();
  EXPECT_EQ(log, (Heard{"A:play", "Late:play"}));
  EventManager::RemoveListener<ClickPlayDownEvent>(&a);
  EventManager::RemoveListener<ClickPlayDownEvent>(&late);
}

TEST_F(EventBusTest, DestroyedListenerLeavesEveryList) {
  auto gone = std::make_unique<Listener>("Gone", log);
  Listener stays("Stays", log);
  EventManager::AddListener<ClickPlayDownEvent>(gone.get());
  EventManager::AddListener<ClickPauseDownEvent>(gone.get());
  EventManager::AddListener<ClickPlayDownEvent>(&stays);
  // No removal is called: destroying the listener alone takes it out of both lists. It was the
  // only one on the pause list, so that key goes too, while the play list keeps Stays.
  gone.reset();
  Play();
  EventManager::TriggerEvent(ClickPauseDownEvent{});
  EXPECT_EQ(log, (Heard{"Stays:play"}));
  EXPECT_FALSE(EventManager::HasKey<ClickPauseDownEvent>());
  EventManager::RemoveListener<ClickPlayDownEvent>(&stays);
}

/// Subscribed only while enabled, the way every listener of the game is.
class PlayButtonHandler : public Component, public Tool::IEventListener<ClickPlayDownEvent> {
 public:
  int plays = 0;
  void OnEnabled() override { EventRegister::EventStartListening<ClickPlayDownEvent>(this); }
  void OnDisabled() override { EventRegister::EventStopListening<ClickPlayDownEvent>(this); }
  void OnEvent(const ClickPlayDownEvent&) override { ++plays; }
};

// The handler under test is a component, so it needs an engine with a loaded scene instead of the
// bare bus fixture.
class EventComponentTest : public GameFixture {};

TEST_F(EventComponentTest, DisabledOrUnloadedHandlerHearsNothing) {
  engine.RegisterScene("Boss", [](Scene&) {});
  // The object is active, so adding the component enables it and it is subscribed before the first
  // Play.
  PlayButtonHandler& handler = Make("GameManager").AddComponent<PlayButtonHandler>();
  Play();
  handler.Owner().SetActive(false);
  Play();
  EXPECT_EQ(handler.plays, 1);
  // Enabled again so that the load meets a subscribed handler; with a disabled one the key would
  // already be gone and the check would prove nothing.
  handler.Owner().SetActive(true);
  engine.LoadScene("Boss");
  EXPECT_FALSE(EventManager::HasKey<ClickPlayDownEvent>()) << "the unloaded scene's listener left";
  // The handler went with its scene, so the last trigger is only fired and the reference is not
  // read again.
  Play();
}

}  // namespace
}  // namespace upshot
