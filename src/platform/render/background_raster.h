#pragma once
// Pictures a scene may show later (hidden panels, pooled copies) rasterized on a worker thread
// while the scene's first frames are drawn, in batches of bounded memory: the thread that made
// it takes the finished pictures a few at a time and uploads them between frames. Where there
// are no threads (the browser build) the taker rasterizes each batch itself, between frames.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace upshot {

class BackgroundRaster {
 public:
  struct Picture {
    std::string svg;
    int side = 0;      ///< px of its longer side
    size_t bytes = 0;  ///< of its pixels, for the batches' bound
  };
  /// A finished picture, by its place among those given; nullptr where rasterizing failed.
  /// The surface is the taker's.
  using Take = std::function<void(size_t index, SDL_Surface* surface)>;

  /// Starts rasterizing `pictures` in the given order on `threads` threads, at most
  /// `batchBytes` of pixels at once (one picture at least) and no new batch while the last
  /// one's pictures wait to be taken.
  BackgroundRaster(std::vector<Picture> pictures, size_t threads, size_t batchBytes);
  /// Stops after the batch in progress and frees what was not taken.
  ~BackgroundRaster();
  BackgroundRaster(const BackgroundRaster&) = delete;
  BackgroundRaster& operator=(const BackgroundRaster&) = delete;

  /// Hands finished pictures to `take`, in order, until `bytes` of pixels have gone (one at
  /// least when any is finished). Returns how many it handed.
  size_t TakeSome(size_t bytes, const Take& take);
  /// Whether every picture has been rasterized and taken.
  bool Done() const;

 private:
  struct Finished {
    size_t index;
    SDL_Surface* surface;
  };

  void Work(size_t threads, size_t batchBytes);
  /// Rasterizes the batch that starts at `start`; returns where the next one starts.
  size_t RasterNextBatch(size_t start, size_t threads, size_t batchBytes);
  size_t Hand(std::unique_lock<std::mutex>& lock, size_t bytes, const Take& take);

  std::vector<Picture> pictures_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Finished> finished_;
  size_t taken_ = 0;
  bool stop_ = false;
  bool inline_ = false;  ///< no worker: TakeSome rasterizes
  size_t nextStart_ = 0, threads_ = 1, batchBytes_ = 0;
  std::thread worker_;
};

}  // namespace upshot
