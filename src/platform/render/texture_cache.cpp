#include "platform/render/texture_cache.h"

#include "platform/common/log.h"
#include "platform/render/svg_raster.h"
#include "platform/system/heap_tuning.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace upshot {
namespace {

// Frames between two sweeps for unused textures, so that EndFrame does not walk the whole map each
// time.
constexpr uint64_t kSweepEvery = 60;

/// Whether every pixel of a 32-bit surface is fully opaque (one without alpha always is).
bool Opaque(const SDL_Surface& surface) {
  const Uint32 alpha = surface.format->Amask;
  if (alpha == 0) return true;
  if (surface.format->BytesPerPixel != 4) return false;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x)
      if ((row[x] & alpha) != alpha) return false;
  }
  return true;
}

/// From this side up, sizes step by an eighth of their octave.
constexpr int kFineSizesFrom = 256;

/// The size step after `size`: 8, 12, 16, 24 ... 192, 256, then 288, 320 ... 512, 576 ...
/// Below kFineSizesFrom two steps an octave cost little; above it, a picture rounded up by half
/// again (a 520 px window at 768) would hold more than twice the pixels it shows, and the
/// large panels a scene prepares are most of its texture memory.
int NextSize(int size) {
  // The largest power of two not above size. For 12 it is 8, so the step is 12 * 4 / 3 = 16; for
  // 16 it is 16 itself, so the step is 16 * 3 / 2 = 24; for 320 it is 256, so the step is 320 + 32
  // = 352.
  const int octave = static_cast<int>(std::bit_floor(static_cast<unsigned>(size)));
  if (octave >= kFineSizesFrom) return size + octave / 8;
  return octave == size ? size * 3 / 2 : size * 4 / 3;
}

// Budget accounting assumes four bytes per pixel. Keep adds this amount and Free subtracts it, so
// the dimensions of a cached texture must not change in between.
size_t TextureBytes(const SpriteTexture& tex) {
  return static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height) * 4;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path spriteDir)
    : renderer_(renderer), spriteDir_(std::move(spriteDir)) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    // A renderer that reports no limit (0) counts as allowing kMaxSize; the tighter of the two
    // dimensions wins because a sprite may be long either way.
    int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : kMaxSize,
                         info.max_texture_height > 0 ? info.max_texture_height : kMaxSize);
    maxSize_ = std::clamp(limit, 8, kMaxSize);
  }
}

// Destroys textures that belong to the renderer, so the renderer must still exist at this point.
TextureCache::~TextureCache() { Clear(); }

// Rounds up to the next size step: 100 becomes 128 and 200 becomes 256. Anything up to 8, zero and
// negatives included, gives 8, and large values stop at kMaxSize.
int TextureCache::RoundSize(int px) {
  int size = 8;
  while (size < px && size < kMaxSize) size = NextSize(size);
  return std::min(size, kMaxSize);
}

// Width divided by height, known once the sprite has been rasterized; until then it answers 1, as
// for a square.
float TextureCache::Aspect(Sprite sprite) const {
  auto it = aspects_.find(sprite.Id());
  return it == aspects_.end() ? 1.0f : it->second;
}

const SpriteTexture* TextureCache::Get(Sprite sprite, int width, int height) {
  if (!sprite || !renderer_) return nullptr;
  // A sprite that failed once goes straight to the placeholder without touching the disk again. If
  // the placeholder itself is missing, the built-in checker ends the recursion.
  if (missing_.count(sprite.Id()) != 0) {
    static const Sprite placeholder = Sprite::Named("placeholder");
    if (sprite == placeholder) return Checker();
    return Get(placeholder, width, height);
  }
  return GetLoaded(sprite, width, height);
}

// Before the shape is known, the longer edge of the drawn box is the best available guess;
// GetLoaded corrects it after the first rasterization.
int TextureCache::SideFor(uint32_t id, int width, int height) const {
  auto known = aspects_.find(id);
  return known != aspects_.end() ? SideFor(id, width, height, known->second)
                                 : std::min(maxSize_, RoundSize(std::max(width, height)));
}

// Flat sprites use side 8 whatever box is asked. Others get the covering size, limited by the
// sprite's own cap if one was recorded.
int TextureCache::SideFor(uint32_t id, int width, int height, float aspect) const {
  return flat_.count(id) != 0 ? 8 : CoveringSide(width, height, aspect, MaxSideOf(id));
}

int TextureCache::MaxSideOf(uint32_t id) const {
  auto capped = capped_.find(id);
  return capped != capped_.end() ? capped->second : maxSize_;
}

// Some simple pictures get a lower ceiling than the renderer's limit. The gradient test comes
// first, so a picture passing both tests takes the gradient cap.
int TextureCache::MaxSideFor(const std::string& svg) const {
  if (IsOneGradientCover(svg)) return std::min(maxSize_, kGradientCoverMaxSize);
  if (IsOnePlainShape(svg)) return std::min(maxSize_, kPlainShapeMaxSize);
  return maxSize_;
}

// For a 100 x 100 box and aspect 2, w is max(100, 200) = 200 and h is max(100, 50) = 100, so the
// side is 200 rounded up to 256. The picture then comes out about 256 x 128 and covers the box
// both ways. The aspect must be above zero.
int TextureCache::CoveringSide(int width, int height, float aspect, int maxSize) {
  // Rasterizing keeps the picture's shape and fits it inside the asked box, so the longer side
  // is chosen for a picture of its shape that covers the drawn box: a stretched sprite stays
  // sharp.
  const float w = std::max(static_cast<float>(width), static_cast<float>(height) * aspect);
  const float h = std::max(static_cast<float>(height), static_cast<float>(width) / aspect);
  return std::min(maxSize, RoundSize(static_cast<int>(std::ceil(std::max(w, h)))));
}

// Walks the steps upward from side and returns the smallest cached texture, giving up beyond
// kMaxShrink times the side so that a draw is not scaled down too far.
TextureCache::Entry* TextureCache::FindAtLeast(uint32_t id, int side) {
  for (int s = side; s <= side * kMaxShrink && s <= kMaxSize; s = NextSize(s))
    if (auto it = textures_.find(Key(id, s)); it != textures_.end()) return &it->second;
  return nullptr;
}

// Looks only at the step directly below side. It is accepted when enlarging it by at most
// kMaxStretch reaches need, the unrounded size, which saves a rasterization when a box has just
// crossed a step.
TextureCache::Entry* TextureCache::FindStretchable(uint32_t id, int side, float need) {
  int below = 0;
  for (int s = 8; s < side; s = NextSize(s)) below = s;
  if (below == 0 || static_cast<float>(below) * kMaxStretch < need) return nullptr;
  auto it = textures_.find(Key(id, below));
  return it != textures_.end() ? &it->second : nullptr;
}

// Unlike FindAtLeast, this accepts any larger size however much it must shrink; GetLoaded allows
// that only for small sides.
TextureCache::Entry* TextureCache::FindSmallestFrom(uint32_t id, int side) {
  for (int s = side; s <= kMaxSize; s = NextSize(s)) {
    if (auto it = textures_.find(Key(id, s)); it != textures_.end()) return &it->second;
    if (s == kMaxSize) break;
  }
  return nullptr;
}

const SpriteTexture* TextureCache::GetLoaded(Sprite sprite, int width, int height) {
  const uint32_t id = sprite.Id();
  if (background_)  // every draw passes here: the map is looked at only while the worker is on
    if (auto pending = laterSides_.find(id); pending != laterSides_.end() && pending->second > 0)
      PrepareNow(id);  // shown sooner than the worker got to it
  width = std::clamp(width, 1, maxSize_);
  height = std::clamp(height, 1, maxSize_);
  auto sideFor = [&](float aspect) { return SideFor(id, width, height, aspect); };
  auto known = aspects_.end();
  int side = 0;
  Entry* found = nullptr;
  auto lookUp = [&] {
    known = aspects_.find(id);
    side = known != aspects_.end() ? sideFor(known->second)
                                   : std::min(maxSize_, RoundSize(std::max(width, height)));
    found = FindAtLeast(id, side);
    if (!found && known != aspects_.end()) {
      const float aspect = known->second;
      const float need = std::max({static_cast<float>(width), static_cast<float>(height),
                                   static_cast<float>(height) * aspect, static_cast<float>(width) / aspect});
      found = FindStretchable(id, side, need);
    }
    if (!found && side <= kPassingSide) found = FindSmallestFrom(id, side);
  };
  lookUp();
  // A window's put-off sizes are made once a draw would use one: until then (its pop-in's
  // first frames) smaller sizes serve it just as they would with every size loaded, and a
  // worker making them ahead of the show has those frames to finish.
  if (FirstShow* put = FirstShowOf(id); put && !put->made && WouldDrawPutOff(*put, side, found)) {
    UploadAhead(SIZE_MAX);
    if (!put->made) MakeFirstShow(*put);
    lookUp();
  }
  if (found) {
    found->lastUsed = frame_;
    return &found->tex;
  }

  const std::filesystem::path file = spriteDir_ / (sprite.Name() + ".svg");
  ++drawLoads_;
  Entry entry;
  entry.lastUsed = frame_;
  entry.tex.texture = Rasterize(id, file, side, &entry.tex);
  if (entry.tex.texture && known == aspects_.end()) {
    // First sight of this sprite: now that its shape is known, make the covering size.
    const float aspect = static_cast<float>(entry.tex.width) / static_cast<float>(entry.tex.height);
    aspects_[id] = aspect;
    const int covering = sideFor(aspect);
    if (covering != side) {
      SDL_DestroyTexture(entry.tex.texture);
      entry.tex.texture = nullptr;
      side = covering;
      if (Entry* larger = FindAtLeast(id, side)) {
        larger->lastUsed = frame_;
        return &larger->tex;
      }
      entry.tex.texture = Rasterize(id, file, side, &entry.tex);
    }
  }
  if (!entry.tex.texture) {
    Log::Warn("sprite \"{}\" is missing or unreadable ({}): drawing the placeholder", sprite.Name(),
              file.string());
    missing_.insert(id);
    return Get(sprite, width, height);
  }
  return Keep(Key(id, side), entry);
}

const SpriteTexture* TextureCache::Keep(uint64_t key, const Entry& entry) {
  bytes_ += TextureBytes(entry.tex);
  Entry& added = textures_.emplace(key, entry).first->second;
  added.side = static_cast<int>(key & 0xffffffffu);
  const SpriteTexture* kept = &added.tex;
  FitBudget();
  return kept;
}

// Frees one texture at a time until the total fits. Textures used in the current frame are never
// candidates, since the renderer may still need them and callers may hold their pointers.
void TextureCache::FitBudget() {
  while (bytes_ > kBudgetBytes) {
    // The longest unused of those not kept for the scene, else of those kept.
    auto oldest = textures_.end();
    // Orders by eviction preference: any entry not kept goes before any kept one, and only within
    // the same group does age decide.
    auto before = [](const Entry& a, const Entry& b) {
      return a.kept != b.kept ? !a.kept : a.lastUsed < b.lastUsed;
    };
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
      if (it->second.lastUsed < frame_ && (oldest == textures_.end() || before(it->second, oldest->second)))
        oldest = it;
    if (oldest == textures_.end()) return;  // everything is drawn this frame: over budget until it ends
    Free(oldest);
  }
}

void TextureCache::Free(std::unordered_map<uint64_t, Entry>::iterator it) {
  bytes_ -= TextureBytes(it->second.tex);
  SDL_DestroyTexture(it->second.tex.texture);
  if (FirstShow* put = FirstShowOf(static_cast<uint32_t>(it->first >> 32))) put->made = false;
  textures_.erase(it);
}

void TextureCache::FreeIf(const std::function<bool(uint64_t key, const Entry& entry)>& drop) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    auto next = std::next(it);
    if (drop(it->first, it->second)) Free(it);
    it = next;
  }
}

void TextureCache::Prepare(Sprite sprite, int width, int height, Shown shown) {
  if (!sprite || !renderer_ || width <= 0 || height <= 0) return;
  if (aheading_) {
    aheadIds_.push_back(sprite.Id());
    return;
  }
  requests_.push_back({sprite, std::clamp(width, 1, maxSize_), std::clamp(height, 1, maxSize_)});
  requests_.back().later = shown != Shown::AtOnce;
  requests_.back().firstShow = shown == Shown::OnFirstShow;
}

// Queues the size and its successive divisions by kMaxShrink until an edge reaches zero.
// FindAtLeast shrinks a texture by at most that factor, so a sprite drawn at changing scale needs
// this chain of sizes.
void TextureCache::PrepareScaled(Sprite sprite, int width, int height, Shown shown) {
  for (; width > 0 && height > 0; width /= kMaxShrink, height /= kMaxShrink) {
    const size_t before = requests_.size();
    Prepare(sprite, width, height, shown);
    // Prepare may reject the request; without the size check the flag would land on an earlier
    // request or on an empty vector.
    if (requests_.size() > before) requests_.back().exact = true;
  }
}

void TextureCache::BeginPreparing() {
  StopBackground();
  ahead_.clear();
  // A window the last scene made at its first show goes with it: kept on, it would be kept by
  // every later scene that may show it, shown or not.
  FreeIf([this](uint64_t key, const Entry&) { return IsFirstShowSide(key); });
  firstShow_.clear();
  firstShowIndex_.clear();
  for (auto& [key, entry] : textures_) entry.kept = false;
  requests_.clear();
}

void TextureCache::FinishPreparing() {
  std::vector<Request> later;
  for (const Request& r : requests_)
    if (r.later) later.push_back(r);
  std::erase_if(requests_, [](const Request& r) { return r.later; });
  // What the last scene left that this one asks for stays; the rest goes before this one's
  // pictures are made, so that two scenes' textures are never held at once.
  KeepAsked(requests_, /*loadMissing=*/false);
  KeepAsked(later, /*loadMissing=*/false);
  FreeIf([](uint64_t, const Entry& entry) { return !entry.kept; });
  std::vector<Job> jobs = PlanJobs(requests_);
  RasterizeNow(jobs);
  KeepAsked(requests_, /*loadMissing=*/true);
  requests_.clear();
  ReturnFreedMemory();
  StartBackground(std::move(later));
}

std::vector<TextureCache::Queued> TextureCache::QueueOf(std::vector<Job>& jobs) {
  std::vector<Queued> queue;
  for (Job& job : jobs)
    for (int side : job.sides) {
      const float shorter = job.aspect > 1 ? 1 / job.aspect : job.aspect;
      queue.push_back(
          {&job, side,
           static_cast<size_t>(static_cast<float>(side) * static_cast<float>(side) * shorter) * 4});
    }
  std::stable_sort(queue.begin(), queue.end(),
                   [](const Queued& a, const Queued& b) { return a.bytes > b.bytes; });
  return queue;
}

void TextureCache::RasterizeNow(std::vector<Job>& jobs) {
  std::vector<Queued> queue = QueueOf(jobs);
  for (size_t start = 0; start < queue.size();) {
    RasterBatch batch;
    size_t end = start, bytes = 0;
    // The first picture of a batch is taken whatever its size; otherwise one larger than
    // kPrepareBatchBytes would never fit and the outer loop would not advance.
    for (; end < queue.size() && (end == start || bytes + queue[end].bytes <= kPrepareBatchBytes); ++end) {
      bytes += queue[end].bytes;
      batch.Add(queue[end].job->text, queue[end].side);
    }
    // The callback's n counts within this batch, so start is added to find the queue entry.
    batch.Run(kPrepareThreads, [&](size_t n, std::span<SDL_Surface* const> bands, bool tall, int across) {
      UploadPrepared(*queue[start + n].job, queue[start + n].side, bands, tall, across);
    });
    start = end;
  }
}

// Marks the textures that draws of these sizes would pick, so eviction takes them last and the
// sweep skips them. With loadMissing false it never rasterizes.
void TextureCache::KeepAsked(const std::vector<Request>& requests, bool loadMissing) {
  for (const Request& r : requests) {
    const uint32_t id = r.sprite.Id();
    Entry* entry = missing_.count(id) == 0 ? FindAtLeast(id, SideFor(id, r.width, r.height)) : nullptr;
    if (!entry && loadMissing) {
      Get(r.sprite, r.width, r.height);
      // Looked up again because Get may have found the sprite missing, and may have learned a
      // shape or cap that changes its side.
      if (missing_.count(id) == 0) entry = FindAtLeast(id, SideFor(id, r.width, r.height));
    }
    if (entry) entry->kept = true;
  }
}

void TextureCache::StartBackground(std::vector<Request> requests) {
  // Planned now that what is shown at once is loaded, so that no size is made twice.
  laterRequests_ = std::move(requests);
  laterJobs_ = PlanJobs(laterRequests_);
  KeepAsked(laterRequests_, /*loadMissing=*/false);
  laterQueue_ = QueueOf(laterJobs_);
  PutOffLargeSides();
  if (laterQueue_.empty()) {
    StopBackground();
    return;
  }
  std::vector<BackgroundRaster::Picture> pictures;
  for (const Queued& q : laterQueue_) {
    pictures.push_back({q.job->text, q.side, q.bytes});
    ++laterSides_[q.job->id];
  }
  background_ = std::make_unique<BackgroundRaster>(std::move(pictures), kPrepareThreads, kPrepareBatchBytes);
}

// Called when a draw needs a sprite the worker has not finished. It rasterizes all planned sides
// of that sprite at once; any the worker already delivered are discarded by UploadPrepared.
void TextureCache::PrepareNow(uint32_t id) {
  auto job = std::find_if(laterJobs_.begin(), laterJobs_.end(), [&](const Job& j) { return j.id == id; });
  if (job == laterJobs_.end()) return;
  // The sides the worker would have made, so the frame draws what it would have drawn; the
  // worker's own copies are dropped as they come.
  std::vector<Job> now{*job};
  RasterizeNow(now);
  // Zero makes UploadBackground drop later deliveries and stops GetLoaded from coming here again
  // for this sprite.
  laterSides_[id] = 0;
}

void TextureCache::UploadBackground(size_t bytes) {
  if (!background_) return;
  auto upload = [this](size_t index, SDL_Surface* surface) {
    const Queued& q = laterQueue_[index];
    if (int& left = laterSides_[q.job->id]; left > 0) {
      --left;
      if (surface) UploadPrepared(*q.job, q.side, {&surface, 1}, true, 0);
    }
    SDL_FreeSurface(surface);
  };
  background_->TakeSome(bytes, upload);
  if (!background_->Done()) return;
  // A picture that failed is left to the frame that draws it, which reports it.
  KeepAsked(laterRequests_, /*loadMissing=*/false);
  StopBackground();
  ReturnFreedMemory();
}

void TextureCache::StopBackground() {
  background_.reset();
  // The queue points into laterJobs_, so it is emptied before the jobs are.
  laterQueue_.clear();
  laterJobs_.clear();
  laterRequests_.clear();
  laterSides_.clear();
}

std::vector<TextureCache::Job> TextureCache::PlanJobs(const std::vector<Request>& requests) {
  // One job per sprite not known to be missing, with every size asked of it.
  std::vector<Job> jobs;
  for (const Request& r : requests) {
    const uint32_t id = r.sprite.Id();
    if (missing_.count(id) != 0) continue;
    auto job = std::find_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.id == id; });
    if (job == jobs.end()) {
      job = jobs.insert(jobs.end(), Job{id, r.sprite.Name()});
      job->firstShow = true;
    }
    job->asks.push_back({r.width, r.height, r.exact});
    job->firstShow = job->firstShow && r.firstShow;
  }
  for (Job& job : jobs) {
    if (!ReadSvg(spriteDir_ / (job.name + ".svg"), &job.text)) continue;  // left to Get, which reports it
    auto known = aspects_.find(job.id);
    job.aspect = known != aspects_.end() ? known->second : SvgAspect(job.text);
    job.flat = flat_.count(job.id) != 0 || IsOnePlainRectangle(job.text);
    job.maxSide = MaxSideFor(job.text);
    if (job.aspect > 0)
      PlanSides(job, job.maxSide, [&](int side) { return FindAtLeast(job.id, side) != nullptr; });
  }
  return jobs;
}

void TextureCache::PlanSides(Job& job, int maxSize, const std::function<bool(int)>& loaded) {
  std::vector<std::pair<int, bool>> wanted;  // side, exact
  for (const Ask& ask : job.asks)
    wanted.push_back(
        {job.flat ? 8 : CoveringSide(ask.width, ask.height, job.aspect, maxSize), ask.exact && !job.flat});
  std::sort(wanted.rbegin(), wanted.rend());
  // A size serves the asks down to a kMaxShrink-th of it; an exact ask only by itself, so that
  // the sizes between a scaled sprite's asks are served too.
  job.sides.clear();
  for (const auto& [side, exact] : wanted) {
    if (loaded && loaded(side)) continue;
    const bool served = std::any_of(job.sides.begin(), job.sides.end(), [&, s = side, e = exact](int p) {
      return e ? p == s : p >= s && p <= s * kMaxShrink;
    });
    if (!served) job.sides.push_back(side);
  }
}

void TextureCache::UploadPrepared(const Job& job, int side, std::span<SDL_Surface* const> bands, bool tall,
                                  int across) {
  if (job.flat) flat_.insert(job.id);
  if (job.maxSide < maxSize_) capped_[job.id] = job.maxSide;
  Entry entry;
  entry.lastUsed = frame_;
  entry.kept = true;
  entry.tex.texture = Upload(bands, tall, across, &entry.tex);
  if (!entry.tex.texture) return;
  if (aspects_.count(job.id) == 0)
    aspects_[job.id] = static_cast<float>(entry.tex.width) / static_cast<float>(entry.tex.height);
  if (textures_.count(Key(job.id, side)) != 0) {
    SDL_DestroyTexture(entry.tex.texture);
    return;
  }
  Keep(Key(job.id, side), entry);
}

SDL_Texture* TextureCache::Upload(std::span<SDL_Surface* const> bands, bool tall, int across,
                                  SpriteTexture* out) {
  if (bands.empty() || !bands.front()) return nullptr;
  ++loads_;
  const SDL_Surface* first = bands.front();
  if (first->w <= 0 || first->h <= 0) return nullptr;
  SDL_Texture* texture = nullptr;
  if (bands.size() == 1) {
    texture = SDL_CreateTextureFromSurface(renderer_, bands.front());
  } else if (!(texture = UploadBands(bands, tall, across))) {
    SDL_Surface* joined = JoinBands(bands, tall, across);
    if (joined) texture = SDL_CreateTextureFromSurface(renderer_, joined);
    SDL_FreeSurface(joined);
  }
  if (!texture) return nullptr;
  const int n = static_cast<int>(bands.size());
  out->width = n > 1 && !tall ? across * n : first->w;
  out->height = n > 1 && tall ? across * n : first->h;
  out->opaque =
      std::all_of(bands.begin(), bands.end(), [](const SDL_Surface* band) { return band && Opaque(*band); });
  out->shape = out->opaque ? AlphaShape{} : ShapeOf(bands, tall, across);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_Texture* TextureCache::UploadBands(std::span<SDL_Surface* const> bands, bool tall, int across) {
  const SDL_Surface* first = bands.front();
  const int n = static_cast<int>(bands.size());
  SDL_Texture* texture = SDL_CreateTexture(renderer_, first->format->format, SDL_TEXTUREACCESS_STATIC,
                                           tall ? first->w : across * n, tall ? across * n : first->h);
  if (!texture) return nullptr;
  for (int k = 0; k < n; ++k) {
    const SDL_Surface* band = bands[static_cast<size_t>(k)];
    const SDL_Rect part =
        tall ? SDL_Rect{0, k * across, first->w, across} : SDL_Rect{k * across, 0, across, first->h};
    if (SDL_UpdateTexture(texture, &part, band->pixels, band->pitch) != 0) {
      SDL_DestroyTexture(texture);
      return nullptr;
    }
  }
  return texture;
}

SDL_Texture* TextureCache::Rasterize(uint32_t id, const std::filesystem::path& file, int side,
                                     SpriteTexture* out) {
  std::string text;
  if (!ReadSvg(file, &text)) return nullptr;
  if (IsOnePlainRectangle(text)) {
    flat_.insert(id);
    side = 8;
  }
  if (const int maxSide = MaxSideFor(text); maxSide < maxSize_) {
    capped_[id] = maxSide;
    side = std::min(side, maxSide);
  }
  SDL_Surface* surface = RasterizeSvg(text, side);
  SDL_Texture* texture = Upload({&surface, 1}, true, 0, out);
  if (surface) SDL_FreeSurface(surface);
  return texture;
}

// Built on first need and reused until Clear. It lives outside textures_, so neither the budget
// nor the sweep touches it.
const SpriteTexture* TextureCache::Checker() {
  if (checker_.texture) return &checker_;
  // Without even the placeholder file, a magenta and black checker still shows where a sprite
  // is missing.
  constexpr int kSize = 64, kCell = 16;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    // The parity of the cell indices picks the colour: at x = 20, y = 5 the cells are 1 and 0, the
    // sum is odd and the pixel is black.
    for (int x = 0; x < kSize; ++x) row[x] = ((x / kCell + y / kCell) % 2 == 0) ? 0xffff00ffu : 0xff000000u;
  }
  checker_.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!checker_.texture) return nullptr;
  ++loads_;
  checker_.width = checker_.height = kSize;
  SDL_SetTextureBlendMode(checker_.texture, SDL_BLENDMODE_BLEND);
  // Nearest sampling keeps the cell edges hard when the checker is stretched.
  SDL_SetTextureScaleMode(checker_.texture, SDL_ScaleModeNearest);
  return &checker_;
}

void TextureCache::EndFrame() {
  ++frame_;
  UploadBackground(kUploadBytesPerFrame);
  // One picture a frame: a window's pictures come a few at once, and a frame uploading them all
  // (several MiB through the GL driver) was the very hitch they are made ahead to spare.
  if (!ahead_.empty()) UploadAhead(1);
  FitBudget();
  if (frame_ % kSweepEvery != 0) return;
  // A window put off to its first show goes again once hidden a while; it is made again, at
  // the same sizes, when it shows again.
  const size_t before = bytes_;
  FreeIf([this](uint64_t key, const Entry& entry) {
    return frame_ - entry.lastUsed > kUnusedFrames && (!entry.kept || IsFirstShowSide(key));
  });
  if (bytes_ < before) ReturnFreedMemory();
}

void TextureCache::Clear() {
  StopBackground();
  ahead_.clear();
  for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.tex.texture);
  textures_.clear();
  for (FirstShow& put : firstShow_) put.made = false;
  bytes_ = 0;
  missing_.clear();
  if (checker_.texture) SDL_DestroyTexture(checker_.texture);
  checker_ = {};
}

void TextureCache::SetSpriteDir(std::filesystem::path spriteDir) {
  Clear();
  // The same sprite ids may name different pictures in the new directory, so what was learned from
  // the old files has to go too.
  aspects_.clear();
  flat_.clear();
  capped_.clear();
  spriteDir_ = std::move(spriteDir);
}

}  // namespace upshot
