#include "platform/backend/sdl_backend.h"

#include "platform/backend/x11_window_size.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/render/notice_overlay.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_overlay.h"
#include "platform/system/heap_count.h"

#include <SDL.h>
#include <SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <ctime>
#include <system_error>

namespace upshot {
namespace {

constexpr float kMaxFrameDelta = 0.1f;
#ifndef __EMSCRIPTEN__
constexpr double kSleepFrameSeconds = 1.0 / 60.0;
/// A present that returns this fast is not waiting for the display.
constexpr double kUnpacedFrameSeconds = 0.002;
constexpr int kUnpacedFramesBeforeSleeping = 30;
#endif
/// How long a window manager gets to make the window fullscreen before the game looks (ms).
constexpr uint64_t kFullscreenSettleMs = 500;

/// Whether a window's corner at (x, y) would show on one of the displays.
bool OnSomeDisplay(int x, int y) {
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && x >= bounds.x && y >= bounds.y && x < bounds.x + bounds.w &&
        y < bounds.y + bounds.h)
      return true;
  }
  return false;
}

/// The refresh period of the display the window is on; 60 Hz when the display does not say.
double RefreshMs(SDL_Window* window) {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
    return 1000.0 / mode.refresh_rate;
  return 1000.0 / 60.0;
}

double Seconds(Uint64 ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlBackend::SdlBackend() = default;
SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::StartVideo(std::string* error) {
  if (startedVideo_) return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Close();
    return false;
  };
  // Touch and mouse each arrive once: a tap must not come back as a synthetic click, nor a
  // click as a synthetic touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(fmt::format("cannot start SDL video: {}", SDL_GetError()));
  startedVideo_ = true;
  if (TTF_Init() != 0) return fail(fmt::format("cannot start SDL_ttf: {}", TTF_GetError()));
  startedTtf_ = true;
  controls_.Open();  // without gamepads the keyboard and the mouse still play
  return true;
}

bool SdlBackend::Open(const WindowOptions& options, std::string* error) {
  // What StartVideo started stays: only a window already open goes.
  if (window_) Close();
  options_ = options;
  quit_ = false;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Close();
    return false;
  };
  if (!StartVideo(error)) return false;

  // Hidden until its first frame is drawn (Show): the GL driver takes a tenth of a second to
  // start, and a window shown at once would stand empty, or show garbage, all that time.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifndef __EMSCRIPTEN__  // the page's canvas is there from the start, drawn or not
  flags |= SDL_WINDOW_HIDDEN;
#endif
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int w = options.width > 0 ? options.width : WindowOptions{}.width;
  const int h = options.height > 0 ? options.height : WindowOptions{}.height;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (options.x && options.y && OnSomeDisplay(*options.x, *options.y)) {
    x = *options.x;
    y = *options.y;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (!window_) return fail(fmt::format("cannot open a {} x {} window: {}", w, h, SDL_GetError()));
  SDL_SetWindowMinimumSize(window_, 90, 160);
  renderer_ = Renderer::ForWindow(window_, error);
  if (!renderer_) {
    std::string why = error ? *error : std::string("cannot create a renderer");
    return fail(why);
  }
  paceBySleep_ = !renderer_->HasVsync();
  windowed_ = options;
  windowed_.width = w;
  windowed_.height = h;
  NoteWindowedPlace();
  fastFrames_ = 0;
  shown_ = false;
  return true;
}

void SdlBackend::Show() {
  if (!window_ || shown_) return;
  shown_ = true;
  SDL_ShowWindow(window_);
  // The window manager's fullscreen is asked of a window it sees, so it is looked at from now.
  if (options_.fullscreen) fullscreenCheckAt_ = SDL_GetTicks64() + kFullscreenSettleMs;
}

double SdlBackend::DrawStill(Engine& engine) {
  if (!window_ || !renderer_) return 0;
  const Uint64 start = SDL_GetPerformanceCounter();
  engine.SetScreenSize(DrawableSize());
  renderer_->Draw(engine);
  if (renderer_->Native()) SDL_RenderFlush(renderer_->Native());
  return Seconds(SDL_GetPerformanceCounter() - start) * 1000.0;
}

void SdlBackend::DrawNotice() {
  if (!notice_) return;
  const std::string text = notice_();
  if (text.empty()) return;
  if (!overlay_) overlay_ = std::make_unique<NoticeOverlay>();
  overlay_->Draw(*renderer_, text);
}

void SdlBackend::Close() {
  overlay_.reset();   // its texture belongs to the renderer
  renderer_.reset();  // textures and fonts go before the window and SDL_ttf
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  controls_.Close();
  if (startedTtf_) TTF_Quit();
  startedTtf_ = false;
  // Only what Open started: the audio device keeps its own subsystem.
  if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  startedVideo_ = false;
  engine_ = nullptr;
  fingerDown_ = false;
  shown_ = false;
}

Vec2 SdlBackend::DrawableSize() const {
  if (renderer_) return renderer_->OutputSize();
  return {0, 0};
}

Vec2 SdlBackend::FromWindow(float x, float y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 drawable = DrawableSize();
  const float sx = ww > 0 ? drawable.x / static_cast<float>(ww) : 1;
  const float sy = wh > 0 ? drawable.y / static_cast<float>(wh) : 1;
  return {x * sx, drawable.y - y * sy};
}

SdlBackend* SdlBackend::running_ = nullptr;

void SdlBackend::Run(Engine& engine, uint64_t maxFrames, const std::function<void(Engine&)>& beforeFrame) {
  if (!window_ || !renderer_) {
    Log::Error("the window is not open; nothing to run");
    return;
  }
  engine_ = &engine;
  renderer_->PrepareScene(engine);  // the scene loaded before the window ran shows no loading
  loop_ = Loop{};
  loop_.maxFrames = maxFrames;
  loop_.beforeFrame = beforeFrame;
  loop_.last = SDL_GetPerformanceCounter();
  times_.refreshMs = RefreshMs(window_);
  running_ = this;
#ifdef __EMSCRIPTEN__
  // The page's refresh calls the frames: a loop here would freeze the page. Leaving through
  // the simulated infinite loop keeps the caller's stack frame (see app/main.cpp).
  emscripten_set_main_loop_arg(
      [](void* self) {
        if (!static_cast<SdlBackend*>(self)->Frame()) emscripten_cancel_main_loop();
      },
      this, 0, 1);
#else
  while (Frame()) {
  }
#endif
  running_ = nullptr;
}

void SdlBackend::FrameNow() {
  if (running_ == this && !quit_) Frame();
}

bool SdlBackend::Frame() {
  if (quit_ || (loop_.maxFrames != 0 && loop_.n >= loop_.maxFrames)) return false;
  ++loop_.n;
  Engine& engine = *engine_;
  const Uint64 frameStart = SDL_GetPerformanceCounter();
  const long long allocsAtStart = heap_count::All(), mainAllocsAtStart = heap_count::MainThread();
  engine.GetInput().BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, engine);
  if (backPending_) engine.GetInput().KeyDown(InputKey::Back);
  backPending_ = false;
  if (quit_) return false;
  if (loop_.beforeFrame) loop_.beforeFrame(engine);
  const Uint64 workStart = SDL_GetPerformanceCounter();
  const float delta = loop_.delta;
  controls_.Frame(engine.GetInput().GetControls());
  CheckFullscreenTook();
  engine.SetScreenSize(DrawableSize());
  if (ScreenOverlay* overlay = engine.GetServices().overlay)
    overlay->Frame(engine.GetInput(), delta, DrawableSize());
  engine.Step(delta);
  renderer_->Draw(engine);
  const double overdraw = renderer_->Overdraw();
  times_.totalOverdraw += overdraw;
  times_.maxOverdraw = std::max(times_.maxOverdraw, overdraw);
  const bool playing = inPlay_ && inPlay_();
  if (playing) {
    ++times_.playFrames;
    times_.totalPlayOverdraw += overdraw;
    times_.maxPlayOverdraw = std::max(times_.maxPlayOverdraw, overdraw);
  }
  DrawNotice();
  // The draw calls only queue their drawing; flushed here, it is done (or handed to the GPU)
  // before the clock stops, and the present that follows only shows it.
  if (renderer_->Native()) SDL_RenderFlush(renderer_->Native());
  const Uint64 workEnd = SDL_GetPerformanceCounter();
  if (screenshotPending_) SaveTimestampedScreenshot();
  Show();  // the first frame comes with the window
  const long long mainAllocsBeforePresent = heap_count::MainThread();
  renderer_->Present();
  ++frames_;
  if (playing && allocsAtStart >= 0) {
    const long long mainAllocs = heap_count::MainThread();
    times_.allocationsCounted = true;
    times_.playAllocations += heap_count::All() - allocsAtStart;
    times_.playAllocationsMain += mainAllocs - mainAllocsAtStart;
    times_.playPresentAllocationsMain += mainAllocs - mainAllocsBeforePresent;
  }

  Uint64 now = SDL_GetPerformanceCounter();
  const double frameSeconds = Seconds(now - frameStart);
  NoteFrame(Seconds(workEnd - workStart) * 1000.0, Seconds(now - workStart) * 1000.0,
            loop_.lastPresented ? Seconds(now - loop_.lastPresented) * 1000.0 : 0.0);
  loop_.lastPresented = now;
#ifndef __EMSCRIPTEN__  // the page's refresh paces the browser's frames, and a sleep would spin
  // Some drivers accept vsync and then do not wait (a hidden window, a virtual display):
  // after a run of instant frames, fall back to sleeping so as not to spin a core.
  fastFrames_ = frameSeconds < kUnpacedFrameSeconds ? fastFrames_ + 1 : 0;
  if (fastFrames_ >= kUnpacedFramesBeforeSleeping) paceBySleep_ = true;
  if (paceBySleep_ && frameSeconds < kSleepFrameSeconds) {
    SDL_Delay(static_cast<Uint32>((kSleepFrameSeconds - frameSeconds) * 1000.0));
    now = SDL_GetPerformanceCounter();
  }
#else
  (void)frameSeconds;
#endif
  loop_.delta = std::clamp(static_cast<float>(Seconds(now - loop_.last)), 0.0f, kMaxFrameDelta);
  loop_.last = now;
  return true;
}

void SdlBackend::NoteFrame(double workMs, double wholeMs, double intervalMs) {
  ++times_.frames;
  times_.totalWorkMs += workMs;
  times_.slowestWorkMs = std::max(times_.slowestWorkMs, workMs);
  if (workMs > 1000.0 / 60.0) ++times_.workOver16_7ms;
  times_.totalMs += wholeMs;
  times_.slowestMs = std::max(times_.slowestMs, wholeMs);
  if (intervalMs <= 0) return;  // the first frame: no present before it
  ++times_.intervals;
  times_.slowestIntervalMs = std::max(times_.slowestIntervalMs, intervalMs);
  if (intervalMs > 1.5 * times_.refreshMs) ++times_.missedRefreshes;
}

void SdlBackend::HandleEvent(const SDL_Event& event, Engine& engine) {
  Input& input = engine.GetInput();
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window.event, input);
      break;
    case SDL_APP_WILLENTERBACKGROUND:  // the phone's home key: the app leaves the screen
      input.WindowLeft();
      input.SetWindowMinimized(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      input.SetWindowMinimized(false);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) quit_ = true;
      if (event.key.repeat) break;
      if (key == SDLK_F11) ToggleFullscreen();
      if (key == SDLK_F12) screenshotPending_ = true;
      // Escape reaches the game through the controls (recorded with the other keys).
      if (key == SDLK_AC_BACK) input.KeyDown(InputKey::Back);
      controls_.Handle(event, input.GetControls());
      break;
    }
    case SDL_KEYUP:
      controls_.Handle(event, input.GetControls());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.PointerDown(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      } else {
        input.PointerUp(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PointerMove(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window; the first finger down drives the
      // pointer until it lifts, later fingers are ignored.
      const Vec2 drawable = DrawableSize();
      const Vec2 at{event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y};
      if (event.type == SDL_FINGERDOWN) {
        if (fingerDown_) break;
        fingerDown_ = true;
        finger_ = event.tfinger.fingerId;
        input.PointerDown(at);
      } else if (fingerDown_ && event.tfinger.fingerId == finger_) {
        if (event.type == SDL_FINGERMOTION) {
          input.PointerMove(at);
        } else {
          fingerDown_ = false;
          input.PointerUp(at);
        }
      }
      break;
    }
    default:
      controls_.Handle(event, input.GetControls());  // game controllers
      break;
  }
}

void SdlBackend::HandleWindowEvent(uint8_t windowEvent, Input& input) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input.WindowLeft();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      input.WindowLeft();
      input.SetWindowMinimized(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      input.SetWindowMinimized(false);
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      NoteWindowedPlace();
      break;
    default:
      break;
  }
}

void SdlBackend::NoteWindowedPlace() {
  if (!window_ || fullscreenByHand_ ||
      (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
    return;
  int x = 0, y = 0;
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  SDL_GetWindowPosition(window_, &x, &y);
  windowed_.x = x;
  windowed_.y = y;
}

WindowOptions SdlBackend::WindowState() const {
  WindowOptions state = windowed_;
  state.fullscreen =
      fullscreenByHand_ || (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
  return state;
}

void SdlBackend::ToggleFullscreen() {
  if (fullscreenByHand_) {
    LeaveFullscreenByHand();
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warn("cannot switch fullscreen: {}", SDL_GetError());
  fullscreenCheckAt_ = full ? 0 : SDL_GetTicks64() + kFullscreenSettleMs;
}

void SdlBackend::CheckFullscreenTook() {
  if (fullscreenCheckAt_ == 0 || SDL_GetTicks64() < fullscreenCheckAt_) return;
  fullscreenCheckAt_ = 0;
  if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
  const std::optional<WindowPixels> real = X11WindowSize(window_);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (!real || (real->width == w && real->height == h)) return;
  // SDL reports the screen's size for a window that kept its own: the game would lay out for
  // the screen inside the smaller window and lose its top. Without a window manager the window
  // can be moved and sized directly, so it covers the screen itself.
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
  SDL_SetWindowFullscreen(window_, 0);
  fullscreenByHand_ = true;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  Log::Info("fullscreen was not granted ({} x {} stayed {} x {}); the window covers the screen instead", w, h,
            real->width, real->height);
}

void SdlBackend::LeaveFullscreenByHand() {
  fullscreenByHand_ = false;
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  if (windowed_.x && windowed_.y) SDL_SetWindowPosition(window_, *windowed_.x, *windowed_.y);
}

void SdlBackend::SaveTimestampedScreenshot() {
  screenshotPending_ = false;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path dir = options_.dataDir.empty() ? std::filesystem::path(".") : options_.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / fmt::format("screenshot-{}.png", stamp);
  std::string error;
  if (renderer_->SavePng(file, &error)) {
    Log::Info("screenshot saved to {}", file.string());
#ifdef __EMSCRIPTEN__
    // The page's files are out of the player's reach: the page hands the picture over as a
    // download (and drops it from the store's folder).
    std::string quoted;
    for (const char c : file.string())
      quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    emscripten_run_script(
        fmt::format("Module.upshotDownload && Module.upshotDownload(\"{}\")", quoted).c_str());
#endif
  } else {
    Log::Warn("{}", error);
  }
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
  if (!renderer_ || !engine_) {
    Log::Warn("cannot save a screenshot to {}: no frame has been drawn", file.string());
    return false;
  }
  // The back buffer's content after a present is undefined, so the frame is drawn again from
  // the engine's unchanged state and read before anything shows it.
  renderer_->Draw(*engine_);
  std::string error;
  if (!renderer_->SavePng(file, &error)) {
    Log::Warn("{}", error);
    return false;
  }
  return true;
}

}  // namespace upshot
