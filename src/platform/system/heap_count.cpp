#include "platform/system/heap_count.h"

// Weak: defined only when the counter is linked in; otherwise their addresses are null.
extern "C" {
[[gnu::weak]] long long upshot_heap_allocations();
[[gnu::weak]] long long upshot_heap_allocations_main_thread();
}

namespace upshot::heap_count {

long long All() { return upshot_heap_allocations ? upshot_heap_allocations() : -1; }

long long MainThread() {
  return upshot_heap_allocations_main_thread ? upshot_heap_allocations_main_thread() : -1;
}

}  // namespace upshot::heap_count
