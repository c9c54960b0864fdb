/*
 * Turns SVG pictures into surfaces batch by batch and passes them to a callback in input order.
 * With threads, a worker fills finished_ and then sleeps until the taker has emptied it; without
 * them, TakeSome runs the same batch step itself. mutex_ guards finished_, taken_ and stop_.
 */
#include "platform/render/background_raster.h"

#include "platform/render/svg_raster.h"

#include <SDL.h>

#include <algorithm>

namespace upshot {
namespace {

size_t PixelBytes(const SDL_Surface* s) {
  return s ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : 0;
}

}  // namespace

BackgroundRaster::BackgroundRaster(std::vector<Picture> pictures, size_t threads, size_t batchBytes)
    : pictures_(std::move(pictures)), threads_(threads), batchBytes_(batchBytes) {
#ifdef __EMSCRIPTEN__
  inline_ = true;
#endif
  if (!pictures_.empty() && !inline_)
    worker_ = std::thread([this, threads, batchBytes] { Work(threads, batchBytes); });
}

BackgroundRaster::~BackgroundRaster() {
  {
    // Set under the lock, or the worker could test stop_, miss the notification and then sleep for
    // good.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  // The join comes before the freeing because a batch in progress still appends to finished_.
  if (worker_.joinable()) worker_.join();
  for (const Finished& f : finished_)
    if (f.surface) SDL_FreeSurface(f.surface);
}

void BackgroundRaster::Work(size_t threads, size_t batchBytes) {
  for (size_t start = 0; start < pictures_.size();) {
    {
      // The last batch waits to be taken before the next one takes its memory.
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || finished_.empty(); });
      if (stop_) return;
    }
    start = RasterNextBatch(start, threads, batchBytes);
    changed_.notify_all();
  }
}

size_t BackgroundRaster::RasterNextBatch(size_t start, size_t threads, size_t batchBytes) {
  RasterBatch batch;
  size_t end = start, bytes = 0;
  for (; end < pictures_.size(); ++end) {
    // The first picture is accepted whatever its size, so each call advances. With a bound of 100
    // and sizes 60, 30 and 20, the batch holds two, since the third would make 110.
    if (end > start && bytes + pictures_[end].bytes > batchBytes) break;
    bytes += pictures_[end].bytes;
    batch.Add(pictures_[end].svg, pictures_[end].side);
  }
  batch.Run(threads);
  const std::lock_guard lock(mutex_);
  for (size_t i = start; i < end; ++i) finished_.push_back({i, batch.Take(i - start)});
  return end;
}

size_t BackgroundRaster::Hand(std::unique_lock<std::mutex>& lock, size_t bytes, const Take& take) {
  size_t handed = 0, sent = 0;
  while (!finished_.empty() && (handed == 0 || sent < bytes)) {
    const Finished f = finished_.front();
    // Popped and counted before the lock is released, so Done can already be true while the last
    // callback is running.
    finished_.pop_front();
    ++taken_;
    ++handed;
    sent += PixelBytes(f.surface);
    // Uploading takes a while: the worker may go on meanwhile.
    lock.unlock();
    take(f.index, f.surface);
    lock.lock();
  }
  // Only an empty queue lets the worker go on, so a partly emptied one needs no wake-up.
  if (finished_.empty()) changed_.notify_all();
  return handed;
}

size_t BackgroundRaster::TakeSome(size_t bytes, const Take& take) {
  // Without a worker a frame rasterizes what it takes, a batch no larger than it uploads.
  if (inline_ && finished_.empty() && nextStart_ < pictures_.size())
    nextStart_ = RasterNextBatch(nextStart_, threads_, std::min(bytes, batchBytes_));
  std::unique_lock lock(mutex_);
  return Hand(lock, bytes, take);
}

bool BackgroundRaster::Done() const {
  const std::lock_guard lock(mutex_);
  return taken_ == pictures_.size();
}

}  // namespace upshot
