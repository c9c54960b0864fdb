/*
 * Steps the engine through frames of fixed length and can draw its state to a file afterwards. Run
 * keeps a pointer to the engine without owning it, so the engine must outlive any later
 * SaveScreenshot.
 */
#include "platform/backend/headless_backend.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_overlay.h"

namespace upshot {

void HeadlessBackend::Run(Engine& engine, uint64_t maxFrames,
                          const std::function<void(Engine&)>& beforeFrame) {
  engine_ = &engine;
  // The limit counts this call's frames, while frames_ adds up over calls. Since quit_ is never
  // cleared here, a Run after a quit does no frames.
  for (uint64_t n = 0; !quit_ && (maxFrames == 0 || n < maxFrames); ++n) {
    engine.GetInput().BeginFrame();
    if (beforeFrame) beforeFrame(engine);
    if (quit_) break;  // the script ended the run before this frame
    if (ScreenOverlay* overlay = engine.GetServices().overlay)
      overlay->Frame(engine.GetInput(), kStep, engine.ScreenSize());
    engine.Step(kStep);
    ++frames_;
  }
}

bool HeadlessBackend::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
  if (!engine_) {
    if (error) *error = "no frame has run yet";
    return false;
  }
  const Vec2 size = engine_->ScreenSize();
  std::unique_ptr<Renderer> renderer =
      Renderer::Offscreen(static_cast<int>(size.x), static_cast<int>(size.y), error);
  if (!renderer) return false;
  renderer->Draw(*engine_);
  return renderer->SavePng(file, error);
}

}  // namespace upshot
