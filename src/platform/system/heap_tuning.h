#pragma once
// How the process's heap hands memory back. A scene's preparation rasterizes pictures of up to
// several MiB each into buffers freed as soon as their textures are made; glibc's allocator
// would otherwise raise its thresholds for mapping large blocks and for trimming the heap to
// the largest block freed, so that later buffers of that size come out of the heap and stay
// resident after they are freed.

namespace upshot {

/// Large blocks are always mapped on their own and unmapped when freed, and free memory at the
/// heap's top goes back to the system. Call once, first thing in main, before any thread
/// starts; does nothing where the allocator is not glibc's.
void ReturnLargeBlocksWhenFreed();

}  // namespace upshot
