#pragma once
// How the process's heap hands memory back. A scene's preparation rasterizes pictures of up to
// several MiB each into buffers freed as soon as their textures are made; glibc's allocator
// would otherwise raise its thresholds for mapping large blocks and for trimming the heap to
// the largest block freed, so that later buffers of that size come out of the heap and stay
// resident after they are freed.

namespace upshot {

/// Large blocks are always mapped on their own and unmapped when freed, free memory at the
/// heap's top goes back to the system, and the threads share two arenas. Call once, first
/// thing in main, before any thread starts; does nothing where the allocator is not glibc's.
void ReturnLargeBlocksWhenFreed();

/// Hands the freed pages inside the heap back to the system, not only those at its top: after a
/// scene's preparation its pictures' buffers, freed, leave holes that would stay resident.
/// Takes a fraction of a millisecond (0.1-0.3 ms after a scene's preparation on the
/// development machine): fine once a scene, not in every frame.
void ReturnFreedMemory();

}  // namespace upshot
