#include "app/window_start.h"

#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/render/font_library.h"
#include "platform/render/renderer.h"
#include "scenes/loading_scene.h"

#ifndef __EMSCRIPTEN__
#endif

namespace upshot {
namespace {

/// fontconfig reads its configuration and its caches at the first lookup (several ms): done
/// beside SDL's start, the first labels drawn find their fonts at once.
void LookUpFonts() {
  for (const FontFamily family : {FontFamily::Latin, FontFamily::Chinese, FontFamily::Arabic})
    FontLibrary::FindWithFontconfig(family);
}

}  // namespace

bool WindowStart::StartVideo(SdlBackend& backend, const std::function<bool()>& alongside,
                             std::string* error) {
  times_ = {};
  times_.began = StartTimes::Clock::now();
  // The services first, then SDL's video, one after the other: the video's start (Xlib, the
  // GL driver's libraries) beside the services' start on a second thread left a windowed start
  // now and then exiting or waiting with no window under a loaded X server.
  LookUpFonts();
  if (alongside && !alongside()) {
    if (error) error->clear();  // the services said why
    times_.videoStarted = StartTimes::Clock::now();
    return false;
  }
  const bool videoWent = backend.StartVideo(error);
  times_.videoStarted = StartTimes::Clock::now();
  return videoWent;
}

bool WindowStart::OpenWindow(SdlBackend& backend, Engine& engine, const WindowOptions& window,
                             std::string_view firstScene, std::string* error) {
  times_.opening = StartTimes::Clock::now();
  if (!backend.Open(window, error)) return false;
  times_.rendererMade = StartTimes::Clock::now();
  engine.SetScreenSize(backend.DrawableSize());  // the first frame lays out for the real window
#ifdef __EMSCRIPTEN__
  // The page shows nothing before its frames run, and has a loading screen of its own.
  (void)firstScene;
#else
  if (OpensWithLoadingScreen(firstScene) && engine.HasScene(kLoadingScene)) {
    engine.LoadScene(kLoadingScene);
    times_.firstFrameWorkMs = backend.DrawStill(engine);
    times_.showing = StartTimes::Clock::now();
    backend.Show();
    if (Renderer* renderer = backend.GetRenderer()) renderer->Present();
    times_.shown = StartTimes::Clock::now();
  }
#endif
  return true;
}

void WindowStart::LoadFirstScene(SdlBackend& backend, Engine& engine, std::string_view scene) {
  const auto start = StartTimes::Clock::now();
  engine.SetScreenSize(backend.DrawableSize());
  engine.LoadScene(scene);
  if (Renderer* renderer = backend.GetRenderer()) renderer->PrepareScene(engine);
  const auto ms = [](StartTimes::Clock::time_point from, StartTimes::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  times_.sceneLoadMs = ms(start, StartTimes::Clock::now());
  if (times_.shown != StartTimes::Clock::time_point{})
    Log::Info(
        "start: the loading screen shown {:.0f} ms after the video began (the renderer took {:.0f} ms, "
        "the frame's drawing {:.1f} ms); \"{}\" loaded and prepared in {:.1f} ms",
        ms(times_.began, times_.shown), ms(times_.opening, times_.rendererMade), times_.firstFrameWorkMs,
        scene, times_.sceneLoadMs);
}

}  // namespace upshot
