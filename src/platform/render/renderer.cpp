#include "platform/render/renderer.h"

#include "platform/common/assets.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/font_library.h"
#include "platform/render/light_2d.h"
#include "platform/render/overlay_painter.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/render/texture_cache.h"
#include "platform/system/plain_file.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

namespace upshot {
namespace {

enum Kind { kSprite, kParticles, kLight };

constexpr float kDisabledButtonDim = 0.6f;
/// A tiled sprite with more cells than this is drawn stretched instead (a broken tile size).
constexpr int kMaxTiles = 4096;
/// Label textures not drawn for this many frames are freed.
constexpr uint64_t kLabelUnusedFrames = 120;
constexpr size_t kMaxBatchVertices = 16384;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

/// Maps local coordinates (a, b) to screen pixels (origin bottom-left, y up): an affine frame.
struct Basis {
  Vec2 origin, ex, ey;
  Vec2 At(float a, float b) const { return origin + ex * a + ey * b; }
};

/// Texture coordinates of a quad's left/right columns and bottom/top rows (SDL's v grows down).
struct Uv {
  float left = 0, right = 1, bottom = 1, top = 0;
  float U(float fa) const { return left + (right - left) * fa; }
  float V(float fb) const { return bottom + (top - bottom) * fb; }
};

TextStyle::Align ToStyleAlign(UiLabel::Align align) {
  switch (align) {
    case UiLabel::Align::Left:
      return TextStyle::Align::Left;
    case UiLabel::Align::Right:
      return TextStyle::Align::Right;
    case UiLabel::Align::Center:
      break;
  }
  return TextStyle::Align::Center;
}

FontFamily FamilyOf(TextScript script) {
  switch (script) {
    case TextScript::Chinese:
      return FontFamily::Chinese;
    case TextScript::Arabic:
      return FontFamily::Arabic;
    case TextScript::Latin:
      break;
  }
  return FontFamily::Latin;
}

/// The area of triangle (a, b, c) inside [0, w] x [0, h]: the triangle clipped against each
/// side of the box in turn (at most 7 corners remain), then the shoelace formula.
float ClippedTriangleArea(Vec2 a, Vec2 b, Vec2 c, float w, float h) {
  std::array<Vec2, 8> in{a, b, c}, out{};
  int n = 3;
  const auto clip = [&](auto inside, auto cross) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Vec2 p = in[i], q = in[(i + 1) % n];
      const bool pin = inside(p), qin = inside(q);
      if (pin && m < 8) out[m++] = p;
      if (pin != qin && m < 8) out[m++] = cross(p, q);
    }
    n = m;
    in = out;
  };
  const auto atX = [](float x) {
    return [x](Vec2 p, Vec2 q) { return Vec2{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
  };
  const auto atY = [](float y) {
    return [y](Vec2 p, Vec2 q) { return Vec2{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
  };
  clip([](Vec2 p) { return p.x >= 0; }, atX(0));
  clip([w](Vec2 p) { return p.x <= w; }, atX(w));
  clip([](Vec2 p) { return p.y >= 0; }, atY(0));
  clip([h](Vec2 p) { return p.y <= h; }, atY(h));
  float twice = 0;
  for (int i = 0; i < n; ++i) twice += in[i].x * in[(i + 1) % n].y - in[(i + 1) % n].x * in[i].y;
  return std::fabs(twice) * 0.5f;
}

}  // namespace

/// Triangles waiting for one SDL_RenderGeometry call: consecutive draws that share a texture
/// and a blend mode go out together.
struct Renderer::Batch {
  static constexpr float kSoftwareTile = 256;

  SDL_Renderer* sdl = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  float screenWidth = 0, screenHeight = 0;
  Vec2 scale{1, 1};
  bool software = false;
  /// Output pixels covered by the triangles sent since the frame began, overlaps counted as
  /// often as they are drawn: the fill a GPU (or the software renderer) does for them.
  double pixels = 0;

  void Use(SDL_Texture* t, SDL_BlendMode b) {
    if (t != texture || b != blend || vertices.size() >= kMaxBatchVertices) Flush();
    texture = t;
    blend = b;
  }

  void Flush() {
    if (!indices.empty()) {
      if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
      } else {
        SDL_SetRenderDrawBlendMode(sdl, blend);
      }
      SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
      CountPixels();
    }
    vertices.clear();
    indices.clear();
  }

  void CountPixels() {
    const float w = screenWidth * scale.x, h = screenHeight * scale.y;
    const auto at = [&](int i) {
      const SDL_FPoint p = vertices[static_cast<size_t>(i)].position;
      return Vec2{p.x, p.y};
    };
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
      pixels += ClippedTriangleArea(at(indices[i]), at(indices[i + 1]), at(indices[i + 2]), w, h);
  }

  int Vertex(Vec2 screen, float u, float v, SDL_Color c) {
    vertices.push_back({{screen.x * scale.x, (screenHeight - screen.y) * scale.y}, c, {u, v}});
    return static_cast<int>(vertices.size()) - 1;
  }

  /// SDL 2.26's software renderer maps a texture wrongly onto a triangle some 800 px across
  /// (the picture wraps part of the way along), so there a large quad goes out as tiles of at
  /// most kSoftwareTile px a side, each with its share of the texture. False when it is small.
  bool SplitForSoftware(const Basis& basis, float a0, float b0, float a1, float b1, const Uv& uv, SDL_Color c,
                        float widthPx, float heightPx) {
    const int nx = static_cast<int>(std::ceil(widthPx / kSoftwareTile));
    const int ny = static_cast<int>(std::ceil(heightPx / kSoftwareTile));
    if (nx <= 1 && ny <= 1) return false;
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) {
        const float fa0 = static_cast<float>(i) / nx, fa1 = static_cast<float>(i + 1) / nx;
        const float fb0 = static_cast<float>(j) / ny, fb1 = static_cast<float>(j + 1) / ny;
        const Uv part{uv.U(fa0), uv.U(fa1), uv.V(fb0), uv.V(fb1)};
        Quad(basis, a0 + (a1 - a0) * fa0, b0 + (b1 - b0) * fb0, a0 + (a1 - a0) * fa1, b0 + (b1 - b0) * fb1,
             part, c);
      }
    return true;
  }

  /// Whether a box around these screen points reaches the screen.
  bool Visible(Vec2 a, Vec2 b, Vec2 c, Vec2 d) const {
    float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
    float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
    return maxX >= 0 && minX <= screenWidth && maxY >= 0 && minY <= screenHeight;
  }

  /// The quad [a0, a1] × [b0, b1] of `basis`, with the texture's sub-rectangle `uv` stretched
  /// over it. Off-screen quads are dropped.
  void Quad(const Basis& basis, float a0, float b0, float a1, float b1, const Uv& uv, SDL_Color c) {
    Vec2 p0 = basis.At(a0, b0), p1 = basis.At(a1, b0), p2 = basis.At(a1, b1), p3 = basis.At(a0, b1);
    if (!Visible(p0, p1, p2, p3)) return;
    if (software && SplitForSoftware(basis, a0, b0, a1, b1, uv, c, (p1 - p0).Length(), (p3 - p0).Length()))
      return;
    int i0 = Vertex(p0, uv.left, uv.bottom, c);
    int i1 = Vertex(p1, uv.right, uv.bottom, c);
    int i2 = Vertex(p2, uv.right, uv.top, c);
    int i3 = Vertex(p3, uv.left, uv.top, c);
    if (software && std::fabs(p1.x - p0.x) < 0.01f && std::fabs(p3.y - p0.y) < 0.01f) {
      // SDL's software renderer turns two triangles that form an upright rectangle into a
      // plain copy and loses a quarter turn on the way. Four triangles around the centre
      // form no such pair.
      int centre = Vertex((p0 + p2) * 0.5f, (uv.left + uv.right) * 0.5f, (uv.bottom + uv.top) * 0.5f, c);
      indices.insert(indices.end(), {centre, i0, i1, centre, i1, i2, centre, i2, i3, centre, i3, i0});
      return;
    }
    indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
  }
};

// --- construction -------------------------------------------------------------------------

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* target, bool vsync, bool software)
    : sdl_(sdl),
      target_(target),
      vsync_(vsync),
      software_(software),
      textures_(std::make_unique<TextureCache>(sdl, AssetDir() / "sprites")),
      batch_(std::make_unique<Batch>()),
      overlayPainter_(std::make_unique<OverlayPainter>()) {
  batch_->sdl = sdl_;
  batch_->software = software_;
  items_.reserve(1024);
  canvases_.reserve(16);
}

Renderer::~Renderer() {
  for (auto& [label, entry] : labels_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  labels_.clear();
  overlayPainter_->Clear();
  text_.reset();
  fonts_.reset();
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
  for (auto& [label, entry] : labels_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  labels_.clear();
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
  batch_->sdl = sdl_;
  textures_ = std::make_unique<TextureCache>(sdl_, spriteDir);
  return sdl_ != nullptr && target_->w == w;
}

Vec2 Renderer::OutputSize() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

TextRenderer& Renderer::Text() {
  if (!text_) {
    // SDL_ttf stays initialised for the rest of the process: label measuring keeps fonts of
    // its own open for the whole run, and the last TTF_Quit would pull them from under it.
    if (TTF_Init() != 0) Log::Error("TTF_Init failed ({}); text will not be drawn", TTF_GetError());
    fonts_ = std::make_unique<FontLibrary>();
    text_ = std::make_unique<TextRenderer>(*fonts_);
  }
  return *text_;
}

// --- the frame ----------------------------------------------------------------------------

void Renderer::Draw(Engine& engine) {
  Vec2 screen = engine.ScreenSize();
  if (!(screen.x >= 1 && screen.y >= 1)) return;  // a minimised window: nothing to draw
  if (target_ && !MatchTargetSize(screen)) return;
  if (!sdl_) return;
  PrepareScene(engine);
  Vec2 output = OutputSize();
  Batch& batch = *batch_;
  batch.screenWidth = screen.x;
  batch.screenHeight = screen.y;
  batch.scale = {output.x / screen.x, output.y / screen.y};

  Camera* camera = engine.MainCamera();
  CollectWorld(engine);
  if (camera)
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
      return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
  // A level's background covers the screen with an opaque picture: clearing under it would
  // fill every pixel twice (a screenful of fill, which a phone's GPU pays for like any other).
  batch.pixels = 0;
  if (!camera || items_.empty() || items_.front().kind != kSprite ||
      !HidesScreen(*camera, static_cast<SpriteRenderer&>(*items_.front().component))) {
    SDL_Color bg = ToSdl(camera ? camera->background : Color{0, 0, 0, 1});
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(sdl_);
    batch.pixels = output.x * output.y;  // the clear fills the screen once
  }

  if (camera) {
    for (const DrawItem& item : items_) {
      switch (item.kind) {
        case kSprite:
          DrawSprite(*camera, static_cast<SpriteRenderer&>(*item.component));
          break;
        case kParticles:
          DrawParticles(*camera, static_cast<ParticleSystem&>(*item.component));
          break;
        case kLight:
          DrawLight(*camera, static_cast<Light2D&>(*item.component));
          break;
        default:
          break;
      }
    }
  }
  batch.Flush();
  DrawUi();
  batch.Flush();
  if (ScreenOverlay* overlay = engine.GetServices().overlay)
    overlayPainter_->Draw(sdl_, Text(), *overlay, screen, batch.scale);

  const double screenPixels = static_cast<double>(output.x) * output.y;
  overdraw_ = screenPixels > 0 ? batch.pixels / screenPixels : 0;
  ++frame_;
  textures_->EndFrame();
  SweepLabels();
}

void Renderer::Present() {
  if (!target_ && sdl_) SDL_RenderPresent(sdl_);
}

void Renderer::CollectWorld(Engine& engine) {
  items_.clear();
  canvases_.clear();
  uint32_t seq = 0;
  engine.ForEachActive([&](Component& c) {
    ++seq;
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&c)) {
      if (sprite->sprite) items_.push_back({sprite->sortingOrder, seq, kSprite, sprite});
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(&c)) {
      if (particles->LiveCount() > 0) items_.push_back({particles->sortingOrder, seq, kParticles, particles});
    } else if (auto* light = dynamic_cast<Light2D*>(&c)) {
      items_.push_back({kLightSortingOrder, seq, kLight, light});
    } else if (auto* canvas = dynamic_cast<UiCanvas*>(&c)) {
      canvases_.push_back({canvas->sortingOrder, seq, 0, canvas});
    }
  });
}

// --- the world ----------------------------------------------------------------------------

namespace {

Vec2 ScreenOf(const Camera& camera, Vec3 world) { return camera.WorldToScreenPoint(world).xy(); }

/// The screen frame of an object's local xy plane.
Basis ObjectBasis(const Camera& camera, const Transform& t) {
  Vec2 o = ScreenOf(camera, t.TransformPoint({0, 0, 0}));
  return {o, ScreenOf(camera, t.TransformPoint({1, 0, 0})) - o,
          ScreenOf(camera, t.TransformPoint({0, 1, 0})) - o};
}

/// The screen frame of world axes around a world point, turned by `degrees`.
Basis WorldBasis(const Camera& camera, Vec2 at, float degrees) {
  Vec3 eye = camera.GetTransform().Position();
  Vec2 o = ScreenOf(camera, eye);
  Vec2 wx = ScreenOf(camera, eye + Vec3{1, 0, 0}) - o;
  Vec2 wy = ScreenOf(camera, eye + Vec3{0, 1, 0}) - o;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {ScreenOf(camera, {at.x, at.y, 0}), wx * c + wy * s, wy * c - wx * s};
}

int Pixels(float v) { return static_cast<int>(std::ceil(std::fabs(v))); }

/// Calls fn(start, end, cell) for each piece of [from, to) cut at whole numbers.
template <class Fn>
void ForEachCell(float from, float to, Fn&& fn) {
  float cell = std::floor(from);
  for (float s = from; s < to;) {
    float e = std::min(to, cell + 1);
    if (!(e > s)) break;  // no progress left in float precision
    fn(s, e, cell);
    s = e;
    cell += 1;
  }
}

/// Whether a sprite renderer is drawn in tiles (a broken tile size draws it stretched).
bool Tiled(const SpriteRenderer& r) {
  return r.drawMode == SpriteRenderer::DrawMode::Tiled && r.tileSize.x > 0 && r.tileSize.y > 0 &&
         (std::fabs(r.size.x / r.tileSize.x) + 1) * (std::fabs(r.size.y / r.tileSize.y) + 1) <= kMaxTiles;
}

/// The pixels a sprite renderer asks of its texture: the whole sprite, or one tile.
Vec2 SpritePixels(const SpriteRenderer& r, const Basis& basis) {
  const Vec2 drawn = Tiled(r) ? r.tileSize : r.size;
  return {static_cast<float>(Pixels(drawn.x * basis.ex.Length())),
          static_cast<float>(Pixels(drawn.y * basis.ey.Length()))};
}

/// The pixels a sprite renderer scaled to nothing asks once it has grown to its object's full
/// size (the object's own scale taken as 1).
Vec2 GrownSpritePixels(const Camera& camera, const SpriteRenderer& r) {
  const Transform& t = r.GetTransform();
  const Basis basis =
      t.Parent() ? ObjectBasis(camera, *t.Parent()) : WorldBasis(camera, t.Position().xy(), 0);
  const Vec2 drawn = Tiled(r) ? r.tileSize : r.size;
  return {static_cast<float>(Pixels(drawn.x * basis.ex.Length())),
          static_cast<float>(Pixels(drawn.y * basis.ey.Length()))};
}

/// The pixels of one particle at its largest: one texture size serves the whole burst.
int ParticlePixels(const Camera& camera, const ParticleSystem& ps) {
  const float largest = std::max(std::fabs(ps.startSize), std::fabs(ps.endSize));
  return Pixels(largest * WorldBasis(camera, {0, 0}, 0).ey.Length());
}

const Sprite& GlowSprite() {
  static const Sprite glow = Sprite::Named("fx_glow");
  return glow;
}

/// The pixels of a light's glow, across.
int LightPixels(const Camera& camera, const Light2D& light) {
  return Pixels(2 * light.radius * WorldBasis(camera, light.GetTransform().Position().xy(), 0).ey.Length());
}

}  // namespace

void Renderer::PrepareScene(Engine& engine) {
  if (engine.SceneLoadCount() == preparedLoads_ || !sdl_) return;
  preparedLoads_ = engine.SceneLoadCount();
  // Whatever the scene may show, shown or not yet: pooled copies, hidden panels, the sprites
  // game code swaps in. A UI element tweened in from nothing is asked at its laid-out size too.
  // What is active now is ready for the first frame; the rest is rasterized in the background
  // while the first frames show.
  textures_->BeginPreparing();
  const Camera* camera = engine.MainCamera();
  using Shown = TextureCache::Shown;
  engine.ForEachComponent([&](Component& c) {
    const Shown shown = c.IsActiveAndEnabled() ? Shown::AtOnce : Shown::Later;
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&c)) {
      if (!camera || !sprite->sprite) return;
      Vec2 px = SpritePixels(*sprite, ObjectBasis(*camera, sprite->GetTransform()));
      const bool popping = !(px.x > 0 && px.y > 0);  // scaled to nothing, to pop in
      if (popping) px = GrownSpritePixels(*camera, *sprite);
      const int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
      if (popping)
        textures_->PrepareScaled(sprite->sprite, w, h, shown);
      else
        textures_->Prepare(sprite->sprite, w, h, shown);
      for (const Sprite& other : sprite->alternates) textures_->Prepare(other, w, h, Shown::Later);
      // The frames an animator on the object will put on it, at the same size.
      if (const auto* animator = sprite->Owner().GetComponent<Animator>())
        for (const AnimatorState& state : animator->states)
          for (const Sprite& frame : state.frames) textures_->Prepare(frame, w, h, shown);
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(&c)) {
      if (!camera || !particles->sprite) return;
      const int px = ParticlePixels(*camera, *particles);
      textures_->Prepare(particles->sprite, px, px, shown);
    } else if (auto* light = dynamic_cast<Light2D*>(&c)) {
      if (!camera || !(light->radius > 0)) return;
      const int px = LightPixels(*camera, *light);
      textures_->Prepare(GlowSprite(), px, px, shown);
    } else if (auto* image = dynamic_cast<UiImage*>(&c)) {
      const RectTransform* rt = image->Owner().GetComponent<RectTransform>();
      if (!rt || !image->sprite) return;
      const Rect drawn = rt->ScreenRect(), laid = rt->GetRect();
      const UiCanvas* canvas = rt->Canvas();
      const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
      const int w = std::max(Pixels(drawn.width), Pixels(laid.width * scale));
      const int h = std::max(Pixels(drawn.height), Pixels(laid.height * scale));
      // An element scaled away from its layout is in a scale tween (a panel popping in or out,
      // a screen cover): the whole tween draws from loaded textures.
      if (Pixels(drawn.width) != Pixels(laid.width * scale) ||
          Pixels(drawn.height) != Pixels(laid.height * scale))
        textures_->PrepareScaled(image->sprite, w, h, shown);
      else
        textures_->Prepare(image->sprite, w, h, shown);
      for (const Sprite& other : image->alternates) textures_->Prepare(other, w, h, Shown::Later);
    }
  });
  textures_->FinishPreparing();
}

bool Renderer::HidesScreen(const Camera& camera, SpriteRenderer& r) {
  // Tiled or not, the picture fills the same outline: tiles meet edge to edge.
  if (!r.sprite || r.additive || ToSdl(r.color).a != 255) return false;
  const Basis basis = ObjectBasis(camera, r.GetTransform());
  const float x0 = -r.pivot.x * r.size.x, x1 = x0 + r.size.x;
  const float y0 = -r.pivot.y * r.size.y, y1 = y0 + r.size.y;
  const std::array<Vec2, 4> quad{basis.At(x0, y0), basis.At(x1, y0), basis.At(x1, y1), basis.At(x0, y1)};
  // Every corner of the screen on the inner side of each of the quad's edges (either winding).
  const float w = batch_->screenWidth, h = batch_->screenHeight;
  const std::array<Vec2, 4> corners{Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}};
  int sign = 0;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 a = quad[i], b = quad[(i + 1) % 4];
    for (const Vec2 c : corners) {
      const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
      if (s == 0) continue;  // on the edge: still covered
      if (sign == 0) sign = s;
      if (s != sign) return false;
    }
  }
  if (sign == 0) return false;  // a quad of no area
  const Vec2 px = SpritePixels(r, basis);
  const SpriteTexture* tex = textures_->Get(r.sprite, static_cast<int>(px.x), static_cast<int>(px.y));
  return tex && tex->opaque;
}

void Renderer::DrawSprite(const Camera& camera, SpriteRenderer& r) {
  SDL_Color color = ToSdl(r.color);
  if (color.a == 0) return;
  const Basis basis = ObjectBasis(camera, r.GetTransform());
  // The pivot is the picture's point that sits on the object (a line grows from its start).
  const float x0 = -r.pivot.x * r.size.x, x1 = x0 + r.size.x;
  const float y0 = -r.pivot.y * r.size.y, y1 = y0 + r.size.y;
  if (!batch_->Visible(basis.At(x0, y0), basis.At(x1, y0), basis.At(x1, y1), basis.At(x0, y1))) return;
  const SDL_BlendMode blend = r.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  // Negative scales already mirror the basis; the flags mirror the picture on top of that.
  Uv uv;
  if (r.flipX) std::swap(uv.left, uv.right);
  if (r.flipY) std::swap(uv.bottom, uv.top);
  const Vec2 px = SpritePixels(r, basis);
  const SpriteTexture* tex = textures_->Get(r.sprite, static_cast<int>(px.x), static_cast<int>(px.y));
  if (!tex) return;
  batch_->Use(tex->texture, blend);
  if (!Tiled(r)) {
    batch_->Quad(basis, x0, y0, x1, y1, uv, color);
    return;
  }

  // Texture coordinates in tile repeats, shifted by the material's offset (only its fraction
  // matters, which keeps a long scroll precise).
  Vec2 offset = r.GetMaterial().mainTextureOffset;
  offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
  const float w = std::fabs(r.size.x), h = std::fabs(r.size.y);
  const float tx = r.tileSize.x, ty = r.tileSize.y;
  ForEachCell(offset.x, offset.x + w / tx, [&](float u0, float u1, float cu) {
    ForEachCell(offset.y, offset.y + h / ty, [&](float v0, float v1, float cv) {
      Uv cell;
      cell.left = u0 - cu;
      cell.right = u1 - cu;
      cell.bottom = 1 - (v0 - cv);  // the picture's top row is v = 0
      cell.top = 1 - (v1 - cv);
      if (r.flipX) cell.left = 1 - cell.left, cell.right = 1 - cell.right;
      if (r.flipY) cell.bottom = 1 - cell.bottom, cell.top = 1 - cell.top;
      batch_->Quad(basis, x0 + (u0 - offset.x) * tx, y0 + (v0 - offset.y) * ty, x0 + (u1 - offset.x) * tx,
                   y0 + (v1 - offset.y) * ty, cell, color);
    });
  });
}

void Renderer::DrawParticles(const Camera& camera, ParticleSystem& ps) {
  // One texture size for the whole burst: sizes that shrink every frame would otherwise load
  // a new size every few frames.
  const int px = ParticlePixels(camera, ps);
  const SpriteTexture* tex = textures_->Get(ps.sprite, px, px);
  if (!tex) return;
  batch_->Use(tex->texture, ps.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  const auto& particles = ps.Particles();
  const size_t live = std::min(ps.LiveCount(), particles.size());
  for (size_t i = 0; i < live; ++i) {
    const ParticleSystem::Particle& p = particles[i];
    float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1;
    float half = std::fabs(Lerp(ps.startSize, ps.endSize, t)) * 0.5f;
    SDL_Color color = ToSdl(Color::Lerp(ps.startColor, ps.endColor, t));
    if (half <= 0 || color.a == 0) continue;
    batch_->Quad(WorldBasis(camera, p.position, p.angle), -half, -half, half, half, Uv{}, color);
  }
}

void Renderer::DrawLight(const Camera& camera, Light2D& light) {
  float alpha = std::min(1.0f, light.intensity * light.intensityScale);
  if (!(alpha > 0) || !(light.radius > 0)) return;
  const Basis basis = WorldBasis(camera, light.GetTransform().Position().xy(), 0);
  const int px = LightPixels(camera, light);
  const SpriteTexture* tex = textures_->Get(GlowSprite(), px, px);
  if (!tex) return;
  Color c = light.color;
  c.a = alpha;
  batch_->Use(tex->texture, SDL_BLENDMODE_ADD);
  batch_->Quad(basis, -light.radius, -light.radius, light.radius, light.radius, Uv{}, ToSdl(c));
}

// --- the UI -------------------------------------------------------------------------------

namespace {

/// The on-screen frame of a UI element: pixels from its rectangle's bottom-left corner,
/// turned about its pivot by the object's rotation. `rect` gets a positive size; `mirrorX`/
/// `mirrorY` tell whether a negative scale turned it over.
Basis UiBasis(const RectTransform& rt, Rect* rect, bool* mirrorX, bool* mirrorY) {
  Rect r = rt.ScreenRect();
  *mirrorX = r.width < 0;
  *mirrorY = r.height < 0;
  if (*mirrorX) r.x += r.width, r.width = -r.width;
  if (*mirrorY) r.y += r.height, r.height = -r.height;
  *rect = r;
  const Vec2 pivot{r.x + rt.pivot.x * r.width, r.y + rt.pivot.y * r.height};
  const float degrees = rt.GetTransform().Rotation().AngleZ();
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  const Vec2 ex{c, s}, ey{-s, c};
  return {pivot - ex * (rt.pivot.x * r.width) - ey * (rt.pivot.y * r.height), ex, ey};
}

SDL_Color Dimmed(Color c, float dim) { return ToSdl({c.r * dim, c.g * dim, c.b * dim, c.a}); }

}  // namespace

void Renderer::DrawUi() {
  std::sort(canvases_.begin(), canvases_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });
  for (const DrawItem& item : canvases_) DrawUiObject(item.component->Owner(), 1.0f, true);
}

void Renderer::DrawUiObject(SceneObject& object, float dim, bool isRoot) {
  if (!object.ActiveInHierarchy()) return;
  // A nested canvas draws in its own turn, by its own order.
  if (!isRoot && object.GetComponent<UiCanvas>()) return;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  for (const auto& c : object.Components())
    if (auto* button = dynamic_cast<UiButton*>(c.get()); button && !button->interactable)
      dim *= kDisabledButtonDim;
  if (rect) {
    for (const auto& c : object.Components()) {
      if (!c->Enabled()) continue;
      if (auto* image = dynamic_cast<UiImage*>(c.get())) {
        DrawImage(*image, *rect, dim);
      } else if (auto* label = dynamic_cast<UiLabel*>(c.get())) {
        DrawLabel(*label, *rect, dim);
      }
    }
  }
  for (SceneObject* child : object.Children()) DrawUiObject(*child, dim, false);
}

void Renderer::DrawImage(UiImage& image, const RectTransform& rt, float dim) {
  SDL_Color color = Dimmed(image.color, dim);
  if (color.a == 0) return;
  Rect r;
  bool mirrorX = false, mirrorY = false;
  Basis basis = UiBasis(rt, &r, &mirrorX, &mirrorY);
  if (!(r.width > 0 && r.height > 0)) return;

  SDL_Texture* texture = nullptr;  // an image without a sprite is a plain coloured rectangle
  float x0 = 0, y0 = 0, w = r.width, h = r.height;
  if (image.sprite) {
    const SpriteTexture* tex = textures_->Get(image.sprite, Pixels(w), Pixels(h));
    if (!tex) return;
    texture = tex->texture;
    if (image.preserveAspect) {
      // Fit the picture's shape inside the rectangle, placed by the pivot like the layout is.
      const float aspect = textures_->Aspect(image.sprite);
      if (w / h > aspect) {
        float fitted = h * aspect;
        x0 = (w - fitted) * rt.pivot.x;
        w = fitted;
      } else {
        float fitted = w / aspect;
        y0 = (h - fitted) * rt.pivot.y;
        h = fitted;
      }
    }
  }
  Uv uv;
  if (mirrorX) std::swap(uv.left, uv.right);
  if (mirrorY) std::swap(uv.bottom, uv.top);
  batch_->Use(texture, SDL_BLENDMODE_BLEND);

  const float fill = Clamp01(image.fillAmount);
  const auto fraction = [&](float fa, float fb) {  // a point of the image, in fractions
    return basis.At(x0 + fa * w, y0 + fb * h);
  };
  switch (image.fillMethod) {
    case UiImage::FillMethod::None:
      batch_->Quad(basis, x0, y0, x0 + w, y0 + h, uv, color);
      break;
    case UiImage::FillMethod::Horizontal:
      if (fill <= 0) return;
      batch_->Quad(basis, x0, y0, x0 + w * fill, y0 + h, {uv.left, uv.U(fill), uv.bottom, uv.top}, color);
      break;
    case UiImage::FillMethod::Vertical:
      if (fill <= 0) return;
      batch_->Quad(basis, x0, y0, x0 + w, y0 + h * fill, {uv.left, uv.right, uv.bottom, uv.V(fill)}, color);
      break;
    case UiImage::FillMethod::Radial360: {
      if (fill <= 0) return;
      // A fan from the centre, clockwise from twelve o'clock. Rays meet the rectangle's edge
      // in the unit square, whose outline bends only at multiples of 45 degrees.
      const float end = fill * 360.0f;
      const auto edge = [](float degrees) {
        float sx = std::sin(degrees * kDegToRad), sy = std::cos(degrees * kDegToRad);
        float t = 0.5f / std::max(std::fabs(sx), std::fabs(sy));
        return Vec2{0.5f + sx * t, 0.5f + sy * t};
      };
      const auto vertex = [&](Vec2 f) {
        return batch_->Vertex(fraction(f.x, f.y), uv.U(f.x), uv.V(f.y), color);
      };
      const int centre = vertex({0.5f, 0.5f});
      int previous = vertex(edge(0));
      for (float a = 45;; a += 45) {
        float at = std::min(a, end);
        int next = vertex(edge(at));
        batch_->indices.insert(batch_->indices.end(), {centre, previous, next});
        previous = next;
        if (at >= end) break;
      }
      break;
    }
  }
}

void Renderer::DrawLabel(UiLabel& label, const RectTransform& rt, float dim) {
  if (label.Text().empty() || label.color.a <= 0) return;
  const LabelTexture* entry = LabelTextureFor(label, rt);
  if (!entry || !entry->texture) return;
  Rect r;
  bool mirrorX = false, mirrorY = false;
  Basis basis = UiBasis(rt, &r, &mirrorX, &mirrorY);
  // The text is rendered at the unscaled size and stretched by the elements' scale, so a
  // popping panel does not render its texts again every frame.
  const Vec2 scale = rt.CumulativeScale();
  const float w = entry->width * std::fabs(scale.x), h = entry->height * std::fabs(scale.y);
  float x = 0;
  switch (label.align) {
    case UiLabel::Align::Left:
      x = 0;
      break;
    case UiLabel::Align::Center:
      x = (r.width - w) * 0.5f;
      break;
    case UiLabel::Align::Right:
      x = r.width - w;
      break;
  }
  const float y = (r.height - h) * 0.5f;
  Uv uv;
  if (mirrorX) std::swap(uv.left, uv.right);
  if (mirrorY) std::swap(uv.bottom, uv.top);
  batch_->Use(entry->texture, SDL_BLENDMODE_BLEND);
  batch_->Quad(basis, x, y, x + w, y + h, uv, ToSdl({dim, dim, dim, label.color.a}));
}

const Renderer::LabelTexture* Renderer::LabelTextureFor(UiLabel& label, const RectTransform& rt) {
  const UiCanvas* canvas = rt.Canvas();
  const float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
  const Vec2 scale = rt.CumulativeScale();
  if (scale.x == 0 || scale.y == 0) return nullptr;
  const TextScript script = label.scriptOverride.value_or(UiLabel::LanguageScript());

  LabelKey key;
  key.version = label.Version();
  key.languageVersion = UiLabel::LanguageVersion();
  key.pixelSize = static_cast<int>(std::lround(label.fontSize * canvasScale));
  if (key.pixelSize < 1) return nullptr;
  key.pixelSize = std::min(key.pixelSize, FontLibrary::kMaxPixelSize);
  key.wrapWidth =
      label.wrap ? std::max(1, static_cast<int>(std::lround(std::fabs(rt.ScreenRect().width / scale.x)))) : 0;
  key.hasOutline = label.outline;
  key.outline = label.outline ? std::max(1, static_cast<int>(std::lround(key.pixelSize * 0.08f))) : 0;
  key.family = static_cast<int>(FamilyOf(script));
  key.align = static_cast<int>(label.align);
  key.letterSpacing = label.letterSpacing * canvasScale;
  key.color = {label.color.r, label.color.g, label.color.b, 1};
  key.outlineColor = label.outlineColor;

  LabelTexture& entry = labels_[&label];
  entry.lastDrawn = frame_;
  if (entry.owner == label.GetHandle() && entry.key == key) return &entry;

  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry = {};
  entry.owner = label.GetHandle();
  entry.key = key;
  entry.lastDrawn = frame_;
  TextStyle style;
  style.family = FamilyOf(script);
  style.pixelSize = key.pixelSize;
  style.color = key.color;
  style.letterSpacing = key.letterSpacing;
  style.maxWidth = key.wrapWidth;
  style.align = ToStyleAlign(label.align);
  style.rightToLeft = script == TextScript::Arabic;
  style.outline = label.outline;
  style.outlineSize = key.outline;
  style.outlineColor = label.outlineColor;
  ++textRenders_;
  SDL_Surface* surface = Text().Render(label.Text(), style);
  if (!surface) return &entry;
  entry.texture = SDL_CreateTextureFromSurface(sdl_, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  return &entry;
}

void Renderer::SweepLabels() {
  if (frame_ % kLabelUnusedFrames != 0) return;
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame_ - it->second.lastDrawn > kLabelUnusedFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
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
