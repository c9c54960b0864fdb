#include "platform/system/heap_count.h"

#ifndef __EMSCRIPTEN__
// Weak: defined only when the counter is linked in; otherwise their addresses are null.
extern "C" {
[[gnu::weak]] long long upshot_heap_allocations();
[[gnu::weak]] long long upshot_heap_allocations_main_thread();
}
#endif

namespace upshot::heap_count {

#ifdef __EMSCRIPTEN__
// The browser's build never has the counter.
long long All() { return -1; }
long long MainThread() { return -1; }
#else
long long All() { return upshot_heap_allocations ? upshot_heap_allocations() : -1; }
long long MainThread() {
  return upshot_heap_allocations_main_thread ? upshot_heap_allocations_main_thread() : -1;
}
#endif

}  // namespace upshot::heap_count
