/*
 * Keeps, for each event type, a vector of unowned listener pointers in subscription order. Raising
 * an event asks for one position at a time until null comes back, so no iterator is held while a
 * handler changes the lists. A list that becomes empty is removed with its key, which lets the
 * presence of a key stand for having a subscriber.
 */
#include "foundation/event_manager.h"

#include <algorithm>

namespace upshot::Tool {

// The derived parts are already destroyed here, so the pointer serves only as an address to
// compare; no listener method may be called through it.
IEventListenerBase::~IEventListenerBase() { EventManager::RemoveEverywhere(this); }

EventManager::SubscriberMap& EventManager::_subscribersList() {
  // Never destroyed: listeners with static storage may leave it during exit, in any order.
  static auto* map = new SubscriberMap();
  return *map;
}

void EventManager::Add(std::type_index type, IEventListenerBase* listener) {
  // A duplicate entry would deliver each event twice, and Remove, which erases one match, would
  // leave the other behind.
  if (SubscriptionExists(type, listener)) return;
  _subscribersList()[type].push_back(listener);
}

void EventManager::Remove(std::type_index type, IEventListenerBase* listener) {
  SubscriberMap& map = _subscribersList();
  auto it = map.find(type);
  if (it == map.end()) return;
  std::vector<IEventListenerBase*>& list = it->second;
  auto found = std::find(list.begin(), list.end(), listener);
  if (found == list.end()) return;
  list.erase(found);
  if (list.empty()) map.erase(it);
}

IEventListenerBase* EventManager::At(std::type_index type, size_t index) {
  // Looked up afresh on every step: a handler may have emptied the list, and with it the key.
  const SubscriberMap& map = _subscribersList();
  auto it = map.find(type);
  if (it == map.end() || index >= it->second.size()) return nullptr;
  return it->second[index];
}

size_t EventManager::ListenerCount(std::type_index type) {
  const SubscriberMap& map = _subscribersList();
  auto it = map.find(type);
  return it == map.end() ? 0 : it->second.size();
}

bool EventManager::HasList(std::type_index type) { return _subscribersList().contains(type); }

bool EventManager::SubscriptionExists(std::type_index type, const IEventListenerBase* receiver) {
  const SubscriberMap& map = _subscribersList();
  auto it = map.find(type);
  if (it == map.end()) return false;
  return std::find(it->second.begin(), it->second.end(), receiver) != it->second.end();
}

void EventManager::RemoveEverywhere(const IEventListenerBase* listener) {
  SubscriberMap& map = _subscribersList();
  for (auto it = map.begin(); it != map.end();) {
    std::erase(it->second, listener);
    // Erasing a map entry invalidates its iterator, so the walk continues from the one that erase
    // returns.
    it = it->second.empty() ? map.erase(it) : std::next(it);
  }
}

}  // namespace upshot::Tool
