#include "platform/render/renderer.h"

#include "platform/common/assets.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_batch.h"
#include "platform/render/draw_context.h"
#include "platform/render/drawable.h"
#include "platform/render/overlay_painter.h"
#include "platform/render/screen_covers.h"
#include "platform/render/text_textures.h"
#include "platform/render/texture_cache.h"
#include "platform/system/plain_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <system_error>

namespace upshot {
namespace {

/// Names to the cache (in its ahead mode) every picture `object` and its subtree may draw.
void NameSubtree(const SceneObject& object, DrawPreparation& prep) {
  for (const auto& c : object.Components())
    if (const Drawable* drawable = Drawable::Of(*c)) drawable->Prepare(prep);
  for (const SceneObject* child : object.Children()) NameSubtree(*child, prep);
}

}  // namespace

// --- construction -------------------------------------------------------------------------

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* target, bool vsync, bool software)
    : sdl_(sdl),
      target_(target),
      vsync_(vsync),
      software_(software),
      textures_(std::make_unique<TextureCache>(sdl, AssetDir() / "sprites")),
      texts_(std::make_unique<TextTextures>(sdl)),
      batch_(std::make_unique<DrawBatch>()),
      overlayPainter_(std::make_unique<OverlayPainter>()),
      covers_(std::make_unique<ScreenCovers>()) {
  world_.reserve(1024);
  screen_.reserve(16);
}

Renderer::~Renderer() {
  overlayPainter_->Clear();
  texts_.reset();
  textures_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (target_) SDL_FreeSurface(target_);
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, std::string* error) {
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl) {
    Log::Warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
    sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl) {
    if (error) *error = fmt::format("cannot create a renderer: {}", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl, &info);
  Log::Info("renderer: {}{}", info.name ? info.name : "?",
            (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
  return std::unique_ptr<Renderer>(new Renderer(sdl, nullptr, (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0,
                                                (info.flags & SDL_RENDERER_SOFTWARE) != 0));
}

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height, std::string* error) {
  width = std::clamp(width, 1, kMaxOffscreenSide);
  height = std::clamp(height, 1, kMaxOffscreenSide);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!sdl) {
    if (error) *error = fmt::format("cannot create an offscreen renderer: {}", SDL_GetError());
    if (target) SDL_FreeSurface(target);
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(sdl, target, false, true));
}

bool Renderer::MatchTargetSize(Vec2 screen) {
  int w = std::clamp(static_cast<int>(std::lround(screen.x)), 1, kMaxOffscreenSide);
  int h = std::clamp(static_cast<int>(std::lround(screen.y)), 1, kMaxOffscreenSide);
  if (target_->w == w && target_->h == h) return true;
  // Textures belong to the SDL renderer, and the software renderer is bound to its surface:
  // a new size means a new renderer and fresh textures.
  texts_->Reset(nullptr);
  overlayPainter_->Clear();
  const std::filesystem::path spriteDir = textures_->SpriteDir();
  textures_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(target_);
  target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  sdl_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
  if (!sdl_) {
    Log::Error("cannot resize the offscreen renderer to {} x {}: {}", w, h, SDL_GetError());
    if (!target_) target_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
  }
  texts_->Reset(sdl_);
  textures_ = std::make_unique<TextureCache>(sdl_, spriteDir);
  return sdl_ != nullptr && target_->w == w;
}

Vec2 Renderer::OutputSize() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

uint64_t Renderer::TextRenderCount() const { return texts_->RenderCount(); }

// --- the frame ----------------------------------------------------------------------------

void Renderer::Draw(Engine& engine) {
  Vec2 screen = engine.ScreenSize();
  if (!(screen.x >= 1 && screen.y >= 1)) return;  // a minimised window: nothing to draw
  if (target_ && !MatchTargetSize(screen)) return;
  if (!sdl_) return;
  if (engine.SceneLoadCount() != preparedLoads_) {
    drawing_ = true;  // a scene loaded in play is drawn once, without a warm-up
    PrepareScene(engine);
    drawing_ = false;
  }
  MakeAhead(engine);
  Vec2 output = OutputSize();
  DrawBatch& batch = *batch_;
  batch.Begin(sdl_, software_, screen, output);

  Camera* camera = engine.MainCamera();
  DrawContext ctx{batch, *textures_, *texts_, camera};
  Collect(engine);
  FindCovers(ctx, screen);
  // A level's background covers the screen with an opaque picture: clearing under it would
  // fill every pixel twice (a screenful of fill, which a phone's GPU pays for like any other).
  if (!camera || world_.empty() || !world_.front().drawable->HidesScreen(ctx)) {
    SDL_Color bg = ToSdl(camera ? camera->background : Color{0, 0, 0, 1});
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(sdl_);
    batch.CountFill(output.x * output.y);  // the clear fills the screen once
  }

  ctx.covers = covers_.get();
  ctx.step = 0;
  if (camera)
    for (const DrawItem& item : world_) item.drawable->DrawInTurn(ctx);
  else
    ctx.step += static_cast<int>(world_.size());  // numbered as FindCovers numbered them
  for (const DrawItem& item : screen_) item.drawable->DrawInTurn(ctx);
  batch.Flush();
  batch.Clip({0, 0, screen.x, screen.y});
  if (ScreenOverlay* overlay = engine.GetServices().overlay)
    overlayPainter_->Draw(sdl_, texts_->Text(), *overlay, screen, {output.x / screen.x, output.y / screen.y});

  const double screenPixels = static_cast<double>(output.x) * output.y;
  overdraw_ = screenPixels > 0 ? batch.Pixels() / screenPixels : 0;
  textures_->EndFrame();
  texts_->EndFrame();
}

void Renderer::Present() {
  if (!target_ && sdl_) SDL_RenderPresent(sdl_);
}

void Renderer::Collect(Engine& engine) {
  world_.clear();
  screen_.clear();
  uint32_t seq = 0;
  engine.ForEachInRoster(Engine::kDrawableRoster, [&](Component& c) {
    Drawable& drawable = *Drawable::Of(c);
    ++seq;
    if (!drawable.HasPicture()) return;
    switch (drawable.DrawSpace()) {
      case Drawable::Space::World:
        world_.push_back({drawable.DrawOrder(), seq, &drawable});
        break;
      case Drawable::Space::Screen:
        screen_.push_back({drawable.DrawOrder(), seq, &drawable});
        break;
      case Drawable::Space::InLayer:
        break;  // drawn by the screen drawable it belongs to
    }
  });
  const auto before = [](const DrawItem& a, const DrawItem& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  };
  std::sort(world_.begin(), world_.end(), before);
  std::sort(screen_.begin(), screen_.end(), before);
}

void Renderer::FindCovers(DrawContext& ctx, Vec2 screen) {
  ScreenCovers& covers = *covers_;
  covers.Begin(screen);
  ctx.covers = &covers;
  ctx.step = 0;
  if (ctx.camera)
    for (const DrawItem& item : world_) item.drawable->FindCovers(ctx, covers);
  else
    ctx.step += static_cast<int>(world_.size());
  for (const DrawItem& item : screen_) item.drawable->FindCovers(ctx, covers);
  ctx.covers = nullptr;
  ctx.step = 0;
}

void Renderer::MakeAhead(Engine& engine) {
  bool any = false;
  DrawPreparation prep{*textures_, engine.MainCamera(), TextureCache::Shown::Later};
  engine.TakeWillShow([&](SceneObject& object) {
    if (!any) textures_->BeginAhead();
    any = true;
    NameSubtree(object, prep);
  });
  if (any) textures_->FinishAhead();
}

void Renderer::PrepareScene(Engine& engine) {
  if (engine.SceneLoadCount() == preparedLoads_ || !sdl_) return;
  preparedLoads_ = engine.SceneLoadCount();
  // Whatever the scene may show, shown or not yet: pooled copies, hidden panels, the sprites
  // game code swaps in. A UI element tweened in from nothing is asked at its laid-out size too.
  // What is active now is ready for the first frame; the rest is rasterized in the background
  // while the first frames show.
  textures_->BeginPreparing();
  DrawPreparation prep{*textures_, engine.MainCamera()};
  engine.ForEachComponent([&](Component& c) {
    if (const Drawable* drawable = Drawable::Of(c)) {
      prep.shown = c.IsActiveAndEnabled() ? TextureCache::Shown::AtOnce : TextureCache::Shown::Later;
      drawable->Prepare(prep);
    }
  });
  textures_->FinishPreparing();
  // A GPU driver makes the program of each kind of draw the first time it meets it (Mesa's
  // llvmpipe compiles a fragment program for each texture, blend and target it sees, tens of
  // ms on the first frame), and labels render their texts when first drawn. Drawing the scene
  // once now, flushed and never presented, does both during the load instead of in the first
  // frame that shows. That frame covers every pixel again (the clear, or an opaque background
  // over the whole screen), so nothing of this one shows.
  if (!target_ && !software_ && !drawing_) {
    Draw(engine);
    SDL_RenderFlush(sdl_);
  }
}

// --- screenshots --------------------------------------------------------------------------

bool Renderer::SavePng(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = fmt::format("cannot save a screenshot to {}: {}", file.string(), why);
    return false;
  };
  if (!sdl_) return fail("no renderer");
  // Renaming over a FIFO, a device or a directory would replace it (as root, a device node
  // would become a picture): only a regular file, or nothing, is written over.
  for (const std::filesystem::path& target : {file, std::filesystem::path(file) += ".part"})
    if (const std::string kind = SpecialKind(target); !kind.empty())
      return fail(fmt::format("{} is {}, not a file", target.string(), kind));
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return fail(SDL_GetError());
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return fail(SDL_GetError());
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
    SDL_FreeSurface(shot);
    return fail(SDL_GetError());
  }
  // What blending left in the target's alpha means nothing on screen: save it opaque.
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
    for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
  }
  // Written under a temporary name and renamed, so that nobody sees half a file.
  std::filesystem::path partial = file;
  partial += ".part";
  int rc = IMG_SavePNG(shot, partial.c_str());
  SDL_FreeSurface(shot);
  if (rc != 0) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    return fail(IMG_GetError());
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  return ec ? fail(ec.message()) : true;
}

}  // namespace upshot
