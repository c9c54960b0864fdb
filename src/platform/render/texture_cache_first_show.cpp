// The texture cache's sizes put off to a window's first show: what waits for the frame that
// first draws a hidden panel, and the worker that makes them ahead once the game says the window
// is coming, so that frame finds them ready.

#include "platform/render/svg_raster.h"
#include "platform/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace upshot {

void TextureCache::PutOffLargeSides() {
  auto putOff = [](const Queued& q) { return q.job->firstShow && q.bytes >= kFirstShowFromBytes; };
  for (const Queued& q : laterQueue_) {
    if (!putOff(q)) continue;
    Job& job = *q.job;
    if (!FirstShowOf(job.id)) {
      if (firstShowIndex_.size() <= job.id) firstShowIndex_.resize(job.id + 1, 0);
      firstShow_.push_back({job});
      firstShow_.back().job.sides.clear();
      firstShowIndex_[job.id] = static_cast<uint32_t>(firstShow_.size());
    }
    FirstShow& put = *FirstShowOf(job.id);
    put.job.sides.push_back(q.side);
    put.bytes += q.bytes;
    std::erase(job.sides, q.side);  // so that PrepareNow leaves it too
  }
  std::erase_if(laterQueue_, putOff);
}

TextureCache::FirstShow* TextureCache::FirstShowOf(uint32_t id) {
  const uint32_t place = id < firstShowIndex_.size() ? firstShowIndex_[id] : 0;
  return place != 0 ? &firstShow_[place - 1] : nullptr;
}

bool TextureCache::IsFirstShowSide(uint64_t key) {
  const FirstShow* put = FirstShowOf(static_cast<uint32_t>(key >> 32));
  return put && std::find(put->job.sides.begin(), put->job.sides.end(),
                          static_cast<int>(key & 0xffffffffu)) != put->job.sides.end();
}

void TextureCache::MakeFirstShow(FirstShow& put) {
  put.made = true;
  std::vector<Job> now{put.job};
  std::erase_if(now.front().sides, [&](int side) { return textures_.count(Key(put.job.id, side)) != 0; });
  if (!now.front().sides.empty()) RasterizeNow(now);
}

bool TextureCache::WouldDrawPutOff(const FirstShow& put, int side, const Entry* found) const {
  if (!found) return true;
  for (int putOff : put.job.sides) {
    if (putOff < side || textures_.count(Key(put.job.id, putOff)) != 0) continue;
    // A draw takes the smallest loaded size from its own up (within kMaxShrink of it), or
    // else the one just below it stretched.
    if (found->side >= side ? putOff < found->side : putOff <= side * kMaxShrink) return true;
  }
  return false;
}

void TextureCache::FinishAhead() {
  aheading_ = false;
  auto ahead = std::make_unique<Ahead>();
  for (uint32_t id : aheadIds_) {
    FirstShow* put = FirstShowOf(id);
    if (!put || put->made) continue;
    auto has = [id](const Job& job) { return job.id == id; };
    if (std::any_of(ahead->jobs.begin(), ahead->jobs.end(), has) ||
        std::any_of(ahead_.begin(), ahead_.end(), [&](const std::unique_ptr<Ahead>& a) {
          return std::any_of(a->jobs.begin(), a->jobs.end(), has);
        }))
      continue;  // named twice, or already on its way
    Job job = put->job;
    std::erase_if(job.sides, [&](int side) { return textures_.count(Key(id, side)) != 0; });
    if (!job.sides.empty()) ahead->jobs.push_back(std::move(job));
  }
  aheadIds_.clear();
  if (ahead->jobs.empty()) return;
  ahead->queue = QueueOf(ahead->jobs);
  std::vector<BackgroundRaster::Picture> pictures;
  for (const Queued& q : ahead->queue) pictures.push_back({q.job->text, q.side, q.bytes});
  ahead->raster = std::make_unique<BackgroundRaster>(std::move(pictures), kAheadThreads, kPrepareBatchBytes);
  ahead_.push_back(std::move(ahead));
}

void TextureCache::UploadAhead(size_t bytes) {
  for (const std::unique_ptr<Ahead>& ahead : ahead_) {
    ahead->raster->TakeSome(bytes, [&](size_t index, SDL_Surface* surface) {
      const Queued& q = ahead->queue[index];
      // A frame that could not wait made it already.
      if (surface && textures_.count(Key(q.job->id, q.side)) == 0)
        UploadPrepared(*q.job, q.side, {&surface, 1}, true, 0);
      SDL_FreeSurface(surface);
    });
    for (const Job& job : ahead->jobs)
      if (FirstShow* put = FirstShowOf(job.id); put && !put->made)
        put->made = std::all_of(put->job.sides.begin(), put->job.sides.end(),
                                [&](int side) { return textures_.count(Key(job.id, side)) != 0; });
  }
  std::erase_if(ahead_, [](const std::unique_ptr<Ahead>& ahead) { return ahead->raster->Done(); });
}

size_t TextureCache::FirstShowBytes() const {
  size_t bytes = 0;
  for (const FirstShow& put : firstShow_) bytes += put.bytes;
  return bytes;
}

}  // namespace upshot
