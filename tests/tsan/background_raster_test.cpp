// Pictures rasterized on the background worker while this thread takes them a few at a time,
// as frames do while a scene's hidden panels are prepared.

#include "platform/render/background_raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace upshot {
namespace {

// Sides cycle through nine sizes from 16 to 312, so neighbouring pictures differ greatly in cost.
// The last value is side * side * 4: 1,024 for the smallest and 389,376 for the largest.
std::vector<BackgroundRaster::Picture> Pictures(int count) {
  std::vector<BackgroundRaster::Picture> pictures;
  for (int i = 0; i < count; ++i) {
    const int side = 16 + 37 * (i % 9);
    pictures.push_back({R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                        R"(<circle cx="10" cy="10" r=")" +
                            std::to_string(3 + i % 7) + R"(" fill="#3060c0"/></svg>)",
                        side, static_cast<size_t>(side) * static_cast<size_t>(side) * 4});
  }
  return pictures;
}

TEST(BackgroundRasterThreadTest, EveryPictureIsHandedOnceInOrderWhileTheWorkerGoesOn) {
  const auto pictures = Pictures(60);
  BackgroundRaster raster(pictures, 4, 64 * 1024);
  std::vector<size_t> handed;
  while (!raster.Done()) {
    raster.TakeSome(32 * 1024, [&](size_t index, SDL_Surface* surface) {
      handed.push_back(index);
      // Inside a lambda this returns from the callback only; the outer loop would carry on.
      ASSERT_NE(surface, nullptr) << index;
      EXPECT_EQ(std::max(surface->w, surface->h), pictures[index].side);
      // The callback owns the surface it is handed and has to free it.
      SDL_FreeSurface(surface);
    });
  }
  ASSERT_EQ(handed.size(), pictures.size());
  for (size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i], i);
  // Once Done is true, a further call must return 0 and leave the callback alone.
  EXPECT_EQ(raster.TakeSome(1, [](size_t, SDL_Surface*) { ADD_FAILURE() << "nothing is left"; }), 0u);
}

// Round 0 destroys the raster right after construction and round 19 after nineteen takes, so
// teardown meets the worker at different points.
TEST(BackgroundRasterThreadTest, ADroppedWorkerStopsAndFreesWhatWasNotTaken) {
  for (int round = 0; round < 20; ++round) {
    BackgroundRaster raster(Pictures(30), 3, 16 * 1024);
    for (int frame = 0; frame < round; ++frame)
      raster.TakeSome(8 * 1024, [](size_t, SDL_Surface* surface) { SDL_FreeSurface(surface); });
  }
}

}  // namespace
}  // namespace upshot
