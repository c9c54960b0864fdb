// Counts every C heap allocation of the program it is linked into (malloc, calloc, realloc and
// the aligned ones, whoever calls them: the game, SDL, the GL driver), forwarding each to
// glibc's own. Linked into the benchmark programs and the benchmark build's game only: the
// C++ operator new counter misses what the drawing libraries allocate in a frame.
//
// The counts are read through platform/system/heap_count.h. Allocations on the thread that
// ran the program's start-up are counted apart from the others (a GL driver's worker threads).

#include <pthread.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<long long> all{0};
std::atomic<long long> onMain{0};
pthread_t mainThread;
bool mainKnown = false;

// Static initialisation runs on the main thread, before any other thread exists.
[[gnu::constructor]] void NoteMainThread() {
  mainThread = pthread_self();
  mainKnown = true;
}

inline void Count() {
  all.fetch_add(1, std::memory_order_relaxed);
  if (mainKnown && pthread_equal(pthread_self(), mainThread)) onMain.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
  // Shrinking or freeing through realloc is no new allocation.
  if (size != 0) Count();
  return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  Count();
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}

long long upshot_heap_allocations() { return all.load(std::memory_order_relaxed); }
long long upshot_heap_allocations_main_thread() { return onMain.load(std::memory_order_relaxed); }

}  // extern "C"
