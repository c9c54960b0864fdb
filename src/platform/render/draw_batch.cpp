#include "platform/render/draw_batch.h"

#include "platform/render/alpha_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace upshot {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SDL_Color Dimmed(Color c, float dim) { return ToSdl({c.r * dim, c.g * dim, c.b * dim, c.a}); }

/// The triangle clipped against each side of the box in turn (at most 7 corners remain), then
/// the shoelace formula.
float ClippedTriangleArea(Vec2 a, Vec2 b, Vec2 c, const ScreenBox& box) {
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
  clip([&](Vec2 p) { return p.x >= box.x0; }, atX(box.x0));
  clip([&](Vec2 p) { return p.x <= box.x1; }, atX(box.x1));
  clip([&](Vec2 p) { return p.y >= box.y0; }, atY(box.y0));
  clip([&](Vec2 p) { return p.y <= box.y1; }, atY(box.y1));
  float twice = 0;
  for (int i = 0; i < n; ++i) twice += in[i].x * in[(i + 1) % n].y - in[(i + 1) % n].x * in[i].y;
  return std::fabs(twice) * 0.5f;
}

void DrawBatch::Begin(SDL_Renderer* sdl, bool software, Vec2 screen, Vec2 output) {
  sdl_ = sdl;
  software_ = software;
  screenWidth_ = screen.x;
  screenHeight_ = screen.y;
  scale_ = {output.x / screen.x, output.y / screen.y};
  pixels_ = 0;
  clip_ = {0, 0, screen.x, screen.y};
  clipPx_ = {0, 0, static_cast<int>(std::lround(output.x)), static_cast<int>(std::lround(output.y))};
  SDL_RenderSetClipRect(sdl_, nullptr);
}

void DrawBatch::Clip(const ScreenBox& box) {
  const ScreenBox whole{0, 0, screenWidth_, screenHeight_};
  const ScreenBox clip = box.Intersect(whole);
  if (clip == clip_) return;
  Flush();
  clip_ = clip;
  const int outW = static_cast<int>(std::lround(screenWidth_ * scale_.x));
  const int outH = static_cast<int>(std::lround(screenHeight_ * scale_.y));
  if (clip.Contains(whole)) {
    clipPx_ = {0, 0, outW, outH};
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  // Widened to whole output pixels and one more on each side: a pixel the cover's edge only
  // grazes is still drawn under it.
  const int left = std::max(0, static_cast<int>(std::floor(clip.x0 * scale_.x)) - 1);
  const int right = std::min(outW, static_cast<int>(std::ceil(clip.x1 * scale_.x)) + 1);
  const int top = std::max(0, static_cast<int>(std::floor((screenHeight_ - clip.y1) * scale_.y)) - 1);
  const int bottom = std::min(outH, static_cast<int>(std::ceil((screenHeight_ - clip.y0) * scale_.y)) + 1);
  clipPx_ = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  SDL_RenderSetClipRect(sdl_, &clipPx_);
}

void DrawBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
  if (texture != texture_ || blend != blend_ || vertices_.size() >= kMaxVertices) Flush();
  texture_ = texture;
  blend_ = blend;
}

void DrawBatch::Flush() {
  if (!indices_.empty()) {
    if (texture_) {
      SDL_SetTextureBlendMode(texture_, blend_);
    } else {
      SDL_SetRenderDrawBlendMode(sdl_, blend_);
    }
    SDL_RenderGeometry(sdl_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    CountPixels();
  }
  vertices_.clear();
  indices_.clear();
}

void DrawBatch::CountPixels() {
  const ScreenBox box{static_cast<float>(clipPx_.x), static_cast<float>(clipPx_.y),
                      static_cast<float>(clipPx_.x + clipPx_.w), static_cast<float>(clipPx_.y + clipPx_.h)};
  const auto at = [&](int i) {
    const SDL_FPoint p = vertices_[static_cast<size_t>(i)].position;
    return Vec2{p.x, p.y};
  };
  for (size_t i = 0; i + 2 < indices_.size(); i += 3)
    pixels_ += ClippedTriangleArea(at(indices_[i]), at(indices_[i + 1]), at(indices_[i + 2]), box);
}

int DrawBatch::Vertex(Vec2 screen, float u, float v, SDL_Color c) {
  vertices_.push_back({{screen.x * scale_.x, (screenHeight_ - screen.y) * scale_.y}, c, {u, v}});
  return static_cast<int>(vertices_.size()) - 1;
}

/// SDL 2.26's software renderer maps a texture wrongly onto a triangle some 800 px across (the
/// picture wraps part of the way along), so there a large quad goes out as tiles of at most
/// kSoftwareTile px a side, each with its share of the texture. False when it is small.
bool DrawBatch::SplitForSoftware(const Basis& basis, float a0, float b0, float a1, float b1, const Uv& uv,
                                 SDL_Color c, float widthPx, float heightPx) {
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

bool DrawBatch::Visible(Vec2 a, Vec2 b, Vec2 c, Vec2 d) const {
  float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
  float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
  return maxX >= clip_.x0 && minX <= clip_.x1 && maxY >= clip_.y0 && minY <= clip_.y1 && !clip_.Empty();
}

void DrawBatch::Quad(const Basis& basis, float a0, float b0, float a1, float b1, const Uv& uv, SDL_Color c) {
  Vec2 p0 = basis.At(a0, b0), p1 = basis.At(a1, b0), p2 = basis.At(a1, b1), p3 = basis.At(a0, b1);
  if (!Visible(p0, p1, p2, p3)) return;
  if (software_ && SplitForSoftware(basis, a0, b0, a1, b1, uv, c, (p1 - p0).Length(), (p3 - p0).Length()))
    return;
  int i0 = Vertex(p0, uv.left, uv.bottom, c);
  int i1 = Vertex(p1, uv.right, uv.bottom, c);
  int i2 = Vertex(p2, uv.right, uv.top, c);
  int i3 = Vertex(p3, uv.left, uv.top, c);
  if (software_ && std::fabs(p1.x - p0.x) < 0.01f && std::fabs(p3.y - p0.y) < 0.01f) {
    // SDL's software renderer turns two triangles that form an upright rectangle into a plain
    // copy and loses a quarter turn on the way. Four triangles around the centre form no such
    // pair.
    int centre = Vertex((p0 + p2) * 0.5f, (uv.left + uv.right) * 0.5f, (uv.bottom + uv.top) * 0.5f, c);
    indices_.insert(indices_.end(), {centre, i0, i1, centre, i1, i2, centre, i2, i3, centre, i3, i0});
    return;
  }
  indices_.insert(indices_.end(), {i0, i1, i2, i0, i2, i3});
}

}  // namespace upshot

namespace upshot {

void DrawBatch::ShapedQuad(const Basis& basis, float a0, float b0, float a1, float b1, const Uv& uv,
                           SDL_Color c, const AlphaShape& shape) {
  const Vec2 p0 = basis.At(a0, b0), p1 = basis.At(a1, b0), p3 = basis.At(a0, b1);
  const float area =
      std::fabs((p1.x - p0.x) * (p3.y - p0.y) - (p1.y - p0.y) * (p3.x - p0.x)) * scale_.x * scale_.y;
  // A picture trimmed to one box costs no more vertices than the whole one, at any size.
  // SDL's software renderer reads a triangle's texture coordinates in whole texels, so there
  // the parts would sample the picture up to a texel apart from the whole quad: it draws whole.
  const bool oneBox = shape.bands.size() == 1 && shape.bands.front().runs == 1;
  if (software_ || shape.Whole() || (area < kShapedFromPixels && !oneBox) || uv.right == uv.left ||
      uv.top == uv.bottom) {
    Quad(basis, a0, b0, a1, b1, uv, c);
    return;
  }
  if (!Visible(p0, p1, basis.At(a1, b1), p3)) return;
  // Texture coordinates map linearly onto the quad: each part where the picture shows is the
  // same map over a smaller box, so its pixels come out as the whole quad would draw them.
  const float uMin = std::min(uv.left, uv.right), uMax = std::max(uv.left, uv.right);
  const float vMin = std::min(uv.top, uv.bottom), vMax = std::max(uv.top, uv.bottom);
  const auto fa = [&](float u) { return (u - uv.left) / (uv.right - uv.left); };
  const auto fb = [&](float v) { return (v - uv.bottom) / (uv.top - uv.bottom); };
  for (const AlphaBand& band : shape.bands) {
    const float v0 = std::max(band.v0, vMin), v1 = std::min(band.v1, vMax);
    if (!(v1 > v0)) continue;
    const float f0 = std::min(fb(v0), fb(v1)), f1 = std::max(fb(v0), fb(v1));
    for (int k = 0; k < band.runs; ++k) {
      const float u0 = std::max(band.run[k].u0, uMin), u1 = std::min(band.run[k].u1, uMax);
      if (!(u1 > u0)) continue;
      const float e0 = std::min(fa(u0), fa(u1)), e1 = std::max(fa(u0), fa(u1));
      Quad(basis, a0 + (a1 - a0) * e0, b0 + (b1 - b0) * f0, a0 + (a1 - a0) * e1, b0 + (b1 - b0) * f1,
           {uv.U(e0), uv.U(e1), uv.V(f0), uv.V(f1)}, c);
    }
  }
}

}  // namespace upshot
