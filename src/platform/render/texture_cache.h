#pragma once
// Sprite pixels on the GPU: each SVG is rasterized at the size it is drawn, rounded up to two
// steps per octave (eight from 256 px up), and a sprite drawn smaller than a size already loaded is drawn
// scaled down from it, so that a sprite tweened in scale loads a handful of sizes, not one per frame. A
// sprite that is one plain rectangle of one colour is a tiny texture stretched, whatever its
// size. The cache keeps to a memory budget, freeing the longest unused textures first. Missing
// or broken sprites draw the placeholder and are reported once.

#include "platform/render/alpha_shape.h"
#include "platform/render/background_raster.h"
#include "platform/render/sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace upshot {

/// A sprite rasterized at one size. Owned by the TextureCache that handed it out.
struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;   ///< px
  int height = 0;  ///< px
  /// Every pixel fully opaque: drawn over the whole screen, it hides everything under it.
  bool opaque = false;
  /// Where its pixels show, so that a large draw of it fills only those.
  AlphaShape shape;
};

class TextureCache {
 public:
  /// Textures are made for `renderer`, which must outlive the cache. Sprites are read from
  /// `<spriteDir>/<name>.svg`.
  TextureCache(SDL_Renderer* renderer, std::filesystem::path spriteDir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The sprite rasterized so that it covers at least width × height px (its own shape kept,
  /// so one side may come out larger). A missing sprite gives the placeholder. Valid until
  /// the next EndFrame() or Clear(); nullptr for no sprite or when the renderer fails.
  const SpriteTexture* Get(Sprite sprite, int width, int height);

  /// When a prepared sprite is first drawn: in the scene's first frame (it is in view or about
  /// to be), or later (a pooled copy, a pose swapped in), or later in a hidden panel, whose
  /// large pictures wait for its first show (kFirstShowFromBytes).
  enum class Shown { AtOnce, Later, OnFirstShow };

  /// Preparing a scene: BeginPreparing() (what the last scene kept may go again), a Prepare()
  /// for each sprite and size the scene may draw, then FinishPreparing(), which first frees
  /// what the last scene left and this one does not ask for. What is shown at once is
  /// rasterized there and then on a few threads; the rest on a worker thread while the first
  /// frames are drawn, each frame uploading a few finished pictures, but for hidden panels'
  /// large pictures, which wait for their first show (kFirstShowFromBytes). Everything else
  /// prepared is kept while the scene lasts: the sweep of unused textures passes it by, and the
  /// budget frees it only after every unkept one. A frame that draws a sprite still queued for
  /// the worker or waiting for its show rasterizes it there at the sizes planned, so a scene
  /// draws the same pixels however fast the worker is.
  void BeginPreparing();
  void Prepare(Sprite sprite, int width, int height, Shown shown = Shown::AtOnce);
  /// As Prepare, for a sprite drawn at every size from width × height down to a few pixels (a
  /// panel popping in by scale): a size every kMaxShrink-th of the way.
  void PrepareScaled(Sprite sprite, int width, int height, Shown shown = Shown::AtOnce);
  void FinishPreparing();
  /// Whether pictures of the scene's preparation are still being rasterized or uploaded.
  bool PreparingInBackground() const { return background_ != nullptr; }

  /// Making a window's pictures ahead of its show: between BeginAhead() and FinishAhead(), a
  /// Prepare() names a sprite about to show instead of asking a size. FinishAhead() has a
  /// worker rasterize the sizes of those sprites put off to their first show, the very sizes
  /// the show would make, and each frame uploads one of them. A draw that needs one the
  /// worker has not delivered takes what it has finished and makes the rest itself, as it
  /// would without the worker; draws of the pop-in's first frames, which smaller sizes serve
  /// exactly as before, leave the worker at it.
  void BeginAhead() { aheading_ = true; }
  void FinishAhead();
  /// Whether pictures made ahead of a show are still being rasterized or uploaded.
  bool MakingAhead() const { return !ahead_.empty(); }

  /// The sprite's width over its height (1 until it has been loaded once).
  float Aspect(Sprite sprite) const;

  /// Ends a frame: textures unused for a while are freed so that sizes seen once (a tween's
  /// middle) do not pile up, and a few pictures prepared in the background are uploaded.
  void EndFrame();
  /// Frees every texture (also forgets which sprites were missing).
  void Clear();
  /// Reads sprites from another directory from now on (tests, mods); frees every texture.
  void SetSpriteDir(std::filesystem::path spriteDir);
  const std::filesystem::path& SpriteDir() const { return spriteDir_; }

  /// The longer side a request of `px` pixels is rasterized at, within 8..kMaxSize: 8 x 2^n or
  /// 12 x 2^n up to 256 (at most half again as large as asked), then steps of an eighth of an
  /// octave (at most an eighth larger). Larger sprites are drawn scaled up.
  static int RoundSize(int px);
  static constexpr int kMaxSize = 2048;
  /// A picture of one plain shape (a screen cover's disc) is rasterized at most this large and
  /// drawn scaled up beyond it: its edge is its only detail, and a cover is dark and moving, so
  /// an edge softened over a few pixels does not show, where a full-size disc would cost
  /// MiBs of texture.
  static constexpr int kPlainShapeMaxSize = 512;
  /// A picture of one gradient over its whole box (a screen vignette) is rasterized at most
  /// this large: stretched, a gradient stays as smooth as it was.
  static constexpr int kGradientCoverMaxSize = 256;
  /// A loaded size at most this many times the asked one is drawn scaled down.
  static constexpr int kMaxShrink = 4;
  /// A loaded size this much smaller than asked, the size step just below, is drawn scaled up
  /// rather than rasterized again: a panel popping in overshoots its size by a few percent for
  /// a few frames, and a picture stretched by an eighth stays sharp enough in motion.
  static constexpr float kMaxStretch = 1.125f;
  /// A sprite drawn at most this many pixels across with no size of its own loaded is drawn
  /// from the smallest size loaded, however much larger: at that size it is passing through a
  /// pop-in or pop-out for a frame or two, where a picture shrunk far does not show.
  static constexpr int kPassingSide = 96;
  /// Bytes of textures kept before the longest unused ones are freed.
  static constexpr size_t kBudgetBytes = size_t{64} << 20;
  /// Threads that rasterize a scene's sprites (the calling one included). The browser build
  /// runs without threads (a plain static server cannot grant them), so there it is one.
#ifdef __EMSCRIPTEN__
  static constexpr size_t kPrepareThreads = 1;
#else
  static constexpr size_t kPrepareThreads = 4;
#endif
  /// Threads that make a window's pictures ahead of its show, while the frames go on beside.
  static constexpr size_t kAheadThreads = kPrepareThreads > 1 ? 2 : 1;
  /// Pixel bytes of pictures a scene's preparation has in progress at once (one at least):
  /// each is uploaded as soon as it is done, but a batch ends before the next starts.
  static constexpr size_t kPrepareBatchBytes = size_t{8} << 20;
  /// Pixel bytes of background-prepared pictures a frame uploads (one picture at least): a
  /// few milliseconds of copying at most, so that the frames go on at their rate.
  static constexpr size_t kUploadBytesPerFrame = size_t{4} << 20;
  /// Frames a texture may go unused before EndFrame frees it.
  static constexpr uint64_t kUnusedFrames = 600;
  /// A size of a hidden panel's picture (Shown::OnFirstShow) of at least this many bytes of
  /// pixels is planned at the load but rasterized by the first frame that draws the sprite,
  /// and freed again once unused for kUnusedFrames: a scene's hidden panels would otherwise
  /// hold most of its texture memory for the whole scene, many of them never shown in a run,
  /// where a window costs the frame that shows it a few milliseconds. The world's pictures
  /// (pooled copies, poses) are all made at the load: they show in play.
  static constexpr size_t kFirstShowFromBytes = size_t{64} << 10;

  size_t TextureCount() const { return textures_.size(); }
  /// Bytes of pixels of the sizes put off to their first show (kFirstShowFromBytes), made or not.
  size_t FirstShowBytes() const;
  /// Bytes of pixels held by the cached textures.
  size_t Bytes() const { return bytes_; }
  /// SVG files rasterized so far (the placeholder and the checker included).
  uint64_t LoadCount() const { return loads_; }
  /// Of those, the ones a draw rasterized because no loaded size served it: what preparing a
  /// scene is there to spare its frames.
  uint64_t DrawLoadCount() const { return drawLoads_; }

 private:
  struct Entry {
    SpriteTexture tex;
    int side = 0;  ///< its longer side as asked (its key's)
    uint64_t lastUsed = 0;
    bool kept = false;  ///< prepared for the scene
  };

  struct Request {
    Sprite sprite;
    int width = 0, height = 0;
    bool exact = false;      ///< one of a scaled sprite's sizes: rasterized even if a larger serves it
    bool later = false;      ///< Shown::Later or OnFirstShow
    bool firstShow = false;  ///< Shown::OnFirstShow
  };
  struct Ask {
    int width = 0, height = 0;
    bool exact = false;
  };
  /// One sprite of a scene being prepared: its picture, the sizes asked of it and the sides
  /// to rasterize for them.
  struct Job {
    uint32_t id = 0;
    std::string name;
    std::string text;
    float aspect = 0;  ///< 0 when unknown
    bool flat = false;
    bool firstShow = false;  ///< every ask of it is Shown::OnFirstShow
    int maxSide = 0;         ///< the largest side its picture is rasterized at (MaxSideOf)
    std::vector<Ask> asks;
    std::vector<int> sides;
  };
  /// The sizes of a sprite put off to its first show, and whether they are made.
  struct FirstShow {
    Job job;           ///< its sides are the ones put off
    size_t bytes = 0;  ///< of their pixels
    bool made = false;
  };
  /// One side of one job to rasterize, with the pixel bytes it will take.
  struct Queued {
    Job* job;
    int side;
    size_t bytes;
  };
  /// Windows' put-off sizes being made ahead of their show: the jobs (their sides the ones to
  /// make), their queue and its worker.
  struct Ahead {
    std::vector<Job> jobs;
    std::vector<Queued> queue;
    std::unique_ptr<BackgroundRaster> raster;
  };

  const SpriteTexture* GetLoaded(Sprite sprite, int width, int height);
  /// The longer side a sprite drawn width × height px is rasterized at, for its known shape
  /// (or, before its shape is known, for the asked box).
  int SideFor(uint32_t id, int width, int height) const;
  int SideFor(uint32_t id, int width, int height, float aspect) const;
  static int CoveringSide(int width, int height, float aspect, int maxSize);
  /// The largest side the sprite is rasterized at.
  int MaxSideOf(uint32_t id) const;
  /// The largest side a picture needs (kMaxSize but for the simplest pictures), within maxSize_.
  int MaxSideFor(const std::string& svg) const;
  /// The sides that serve a job's asks, largest first, leaving out those `loaded` has.
  static void PlanSides(Job& job, int maxSize, const std::function<bool(int)>& loaded);
  /// The jobs for the requests, their pictures read and their sides planned.
  std::vector<Job> PlanJobs(const std::vector<Request>& requests);
  /// Every side of every job, the largest first.
  static std::vector<Queued> QueueOf(std::vector<Job>& jobs);
  /// Rasterizes the jobs here and now, in batches of a bounded size, each picture uploaded as
  /// soon as it is done.
  void RasterizeNow(std::vector<Job>& jobs);
  /// Marks kept the loaded textures that serve the requests; with `loadMissing`, a request no
  /// texture serves (its picture failed in the batch) is loaded as a frame would.
  void KeepAsked(const std::vector<Request>& requests, bool loadMissing);
  /// Hands the jobs to a worker thread.
  void StartBackground(std::vector<Request> requests);
  /// Rasterizes here and now the sides of a sprite still queued for the worker.
  void PrepareNow(uint32_t id);
  /// Takes the large sides of hidden panels' pictures out of the background queue into
  /// firstShow_.
  void PutOffLargeSides();
  /// The key of a sprite's size in textures_.
  static uint64_t Key(uint32_t id, int side) { return (uint64_t{id} << 32) | static_cast<uint64_t>(side); }
  /// The sprite's sizes put off to its first show; nullptr when it has none.
  FirstShow* FirstShowOf(uint32_t id);
  /// Rasterizes the sides of `put` that are not loaded.
  void MakeFirstShow(FirstShow& put);
  /// Whether a draw at `side`, which the loaded sizes serve with `found` (or nothing), would
  /// draw from one of `put`'s sides if they were all loaded.
  bool WouldDrawPutOff(const FirstShow& put, int side, const Entry* found) const;
  /// Uploads pictures made ahead, up to `bytes` of pixels from each worker (one at least),
  /// and drops the workers that are done.
  void UploadAhead(size_t bytes);
  /// Whether a texture's sprite and side are one put off to its first show.
  bool IsFirstShowSide(uint64_t key);
  /// Frees the textures `drop` picks.
  void FreeIf(const std::function<bool(uint64_t key, const Entry& entry)>& drop);
  /// Uploads finished background pictures, up to `bytes` of pixels (one at least), and ends
  /// the background preparation once everything is in.
  void UploadBackground(size_t bytes);
  /// Drops the background preparation, finished or not.
  void StopBackground();
  /// Makes a texture of one rasterized side of a job (its bands, see RasterBatch::Ready) and
  /// keeps it for the scene.
  void UploadPrepared(const Job& job, int side, std::span<SDL_Surface* const> bands, bool tall, int across);
  /// Makes a texture of a picture's bands (or its one surface), which stay the caller's;
  /// nullptr on failure.
  /// Fills `out`'s size and opacity too.
  SDL_Texture* Upload(std::span<SDL_Surface* const> bands, bool tall, int across, SpriteTexture* out);
  /// Makes a texture of several bands, each written into its part of it, without joining
  /// them in memory first; nullptr when the renderer cannot.
  SDL_Texture* UploadBands(std::span<SDL_Surface* const> bands, bool tall, int across);
  /// A loaded texture of the sprite with a longer side of `side` up to kMaxShrink times that.
  Entry* FindAtLeast(uint32_t id, int side);
  /// The loaded texture of the size step below `side` when it covers `need` px stretched by
  /// at most kMaxStretch; nullptr otherwise.
  Entry* FindStretchable(uint32_t id, int side, float need);
  /// The smallest loaded texture of the sprite with a longer side of at least `side`.
  Entry* FindSmallestFrom(uint32_t id, int side);
  const SpriteTexture* Keep(uint64_t key, const Entry& entry);
  /// Frees the longest unused textures (none used this frame) until the cache fits its budget.
  void FitBudget();
  void Free(std::unordered_map<uint64_t, Entry>::iterator it);
  /// Rasterizes one file with its longer side `side` px; nullptr on failure. Marks sprites that
  /// are one plain rectangle in `flat_`.
  SDL_Texture* Rasterize(uint32_t id, const std::filesystem::path& file, int side, SpriteTexture* out);
  const SpriteTexture* Checker();

  SDL_Renderer* renderer_;
  std::filesystem::path spriteDir_;
  std::unordered_map<uint64_t, Entry> textures_;
  std::unordered_map<uint32_t, float> aspects_;
  std::unordered_set<uint32_t> missing_;
  std::unordered_set<uint32_t> flat_;  ///< one plain rectangle: rasterized at the smallest size
  /// Sprites whose picture needs no large texture (one plain shape, one gradient): the largest
  /// side each is rasterized at.
  std::unordered_map<uint32_t, int> capped_;
  std::vector<Request> requests_;  ///< the scene being prepared
  /// The background preparation: its requests, their jobs, the sides queued and the worker.
  std::vector<Request> laterRequests_;
  std::vector<Job> laterJobs_;
  std::vector<Queued> laterQueue_;
  std::unordered_map<uint32_t, int> laterSides_;  ///< sprite id → sides not yet uploaded
  std::vector<FirstShow> firstShow_;
  /// Sprite id → its place in firstShow_ plus one (0: none): every draw looks here.
  std::vector<uint32_t> firstShowIndex_;
  std::unique_ptr<BackgroundRaster> background_;
  std::vector<std::unique_ptr<Ahead>> ahead_;
  std::vector<uint32_t> aheadIds_;  ///< the sprites named since BeginAhead
  bool aheading_ = false;
  SpriteTexture checker_;
  int maxSize_ = kMaxSize;
  uint64_t frame_ = 0;
  uint64_t loads_ = 0;
  uint64_t drawLoads_ = 0;
  size_t bytes_ = 0;
};

}  // namespace upshot
