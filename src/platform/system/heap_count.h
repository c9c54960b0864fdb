#pragma once
// Heap allocations counted by the C allocation counter that the benchmark build links into its
// programs (bench/heap/malloc_counter.cpp): every malloc, calloc, realloc and aligned one, the
// drawing libraries' own included. Elsewhere nothing counts them and both read as -1.

namespace upshot::heap_count {

/// Allocations so far by every thread; -1 without the counter.
long long All();
/// Allocations so far by the thread that started the program; -1 without the counter.
long long MainThread();
/// Whether this program has the counter.
inline bool Counted() { return All() >= 0; }

}  // namespace upshot::heap_count
