#pragma once
// A process-wide publish and subscribe bus keyed by the event's type. Button clicks that
// several screens care about are raised here, and a few changes of state that the flow above
// shows (CoinsChanged, TaskTargetReached); whoever is subscribed at that moment handles them.
// Components subscribe when enabled and unsubscribe when disabled. Main thread only; delivery is
// synchronous, in subscription order.
//
//   class GameManager : public Singleton<GameManager>,
//                       public Tool::IEventListener<Tool::ClickPlayDownEvent> {
//     void OnEnabled() override { Tool::EventRegister::EventStartListening<Tool::ClickPlayDownEvent>(this); }
//     void OnDisabled() override { Tool::EventRegister::EventStopListening<Tool::ClickPlayDownEvent>(this); }
//     void OnEvent(const Tool::ClickPlayDownEvent&) override { ... }
//   };

#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace upshot::Tool {

/// The common base under which listeners of every event type are stored. A listener that is
/// destroyed while still subscribed leaves every list by itself.
class IEventListenerBase {
 public:
  IEventListenerBase() = default;
  IEventListenerBase(const IEventListenerBase&) = delete;
  IEventListenerBase& operator=(const IEventListenerBase&) = delete;
  virtual ~IEventListenerBase();
};

/// Implemented once per event type handled; a class may implement it for several types. The base
/// is virtual so that a listener is one identity whichever type it is subscribed under.
template <class T>
class IEventListener : public virtual IEventListenerBase {
 public:
  /// Called for each raised event of type T while subscribed to T.
  virtual void OnEvent(const T& eventType) = 0;
};

class EventManager {
 public:
  EventManager() = delete;

  /// Subscribes `listener` to T at the end of T's list; a second subscription changes nothing.
  /// The bus does not own the listener. nullptr is ignored.
  template <class T>
  static void AddListener(IEventListener<T>* listener) {
    if (listener) Add(typeid(T), listener);
  }
  /// Unsubscribes `listener` from T; T's key goes when its last listener leaves. Unknown
  /// listeners and types are ignored.
  template <class T>
  static void RemoveListener(IEventListener<T>* listener) {
    if (listener) Remove(typeid(T), listener);
  }
  /// Calls OnEvent on every current subscriber of T, in subscription order. A handler may
  /// subscribe or unsubscribe anyone meanwhile: the list is walked by position, re-reading its
  /// length before each step. A handler's exception leaves here and ends the delivery.
  template <class T>
  static void TriggerEvent(const T& newEvent) {
    for (size_t i = 0;; ++i) {
      IEventListenerBase* element = At(typeid(T), i);
      if (!element) return;
      if (auto* listener = dynamic_cast<IEventListener<T>*>(element)) listener->OnEvent(newEvent);
    }
  }

  /// Whether T has a list (at least one subscriber).
  template <class T>
  static bool HasKey() {
    return HasList(typeid(T));
  }
  /// The number of subscribers of T.
  template <class T>
  static size_t ListenerCount() {
    return ListenerCount(typeid(T));
  }

 private:
  friend class IEventListenerBase;
  using SubscriberMap = std::unordered_map<std::type_index, std::vector<IEventListenerBase*>>;

  static void Add(std::type_index type, IEventListenerBase* listener);
  static void Remove(std::type_index type, IEventListenerBase* listener);
  /// The element at `index` of `type`'s list, or nullptr past its end or without a list.
  static IEventListenerBase* At(std::type_index type, size_t index);
  static size_t ListenerCount(std::type_index type);
  static bool HasList(std::type_index type);
  static bool SubscriptionExists(std::type_index type, const IEventListenerBase* receiver);
  /// Takes `listener` out of every list (its destructor calls this).
  static void RemoveEverywhere(const IEventListenerBase* listener);
  /// The map of every event type to its subscribers; lives for the whole process.
  static SubscriberMap& _subscribersList();
};

/// Helpers that a listener calls on itself.
class EventRegister {
 public:
  EventRegister() = delete;

  /// Same as EventManager::AddListener<T>(caller).
  template <class T>
  static void EventStartListening(IEventListener<T>* caller) {
    EventManager::AddListener<T>(caller);
  }
  /// Same as EventManager::RemoveListener<T>(caller).
  template <class T>
  static void EventStopListening(IEventListener<T>* caller) {
    EventManager::RemoveListener<T>(caller);
  }
};

}  // namespace upshot::Tool
