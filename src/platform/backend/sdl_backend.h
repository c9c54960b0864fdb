#pragma once
// The desktop backend: a real SDL window, mouse and touch input, vsync-paced frames.

#include "platform/backend/sdl_controls.h"
#include "platform/common/math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace upshot {

class Engine;
class NoticeOverlay;
class Input;
class Renderer;

struct WindowOptions {
  /// Window size in screen points (the drawable may hold more pixels on a high-DPI screen).
  int width = 540;
  int height = 960;
  /// Desktop fullscreen (F11 toggles it at run time).
  bool fullscreen = false;
  /// Where the window's top-left corner goes on the desktop; centred when unset or when that
  /// place is on no display any more (a monitor unplugged since).
  std::optional<int> x, y;
  /// Where F12 screenshots are written; empty = the working directory.
  std::filesystem::path dataDir;
  std::string title = "Upshot";
};

/// How long the frames of a run took (the script's work before a frame, such as a screenshot,
/// and the pacing sleep not counted). A present under vsync blocks until the display's next
/// refresh, so the time to its return says more about the display than about the game: the
/// work figures run from the frame's controls to the frame handed over to the display (the step,
/// the draw calls and the drawing they queued, flushed), and a refresh the game missed shows as
/// a present-to-present interval over one and a half refresh periods.
struct FrameTimes {
  uint64_t frames = 0;
  uint64_t workOver16_7ms = 0;  ///< frames whose work alone took longer than a 60 Hz refresh
  double slowestWorkMs = 0, totalWorkMs = 0;
  double refreshMs = 1000.0 / 60.0;  ///< the display's refresh period
  uint64_t intervals = 0;            ///< present-to-present intervals measured (frames - 1)
  uint64_t missedRefreshes = 0;      ///< intervals over 1.5 refresh periods
  double slowestIntervalMs = 0;
  double slowestMs = 0, totalMs = 0;          ///< input to the present's return, the wait included
  double totalOverdraw = 0, maxOverdraw = 0;  ///< pixels drawn over screen pixels (Renderer::Overdraw)
  uint64_t playFrames = 0;                    ///< frames drawn while the play watch said so
  double totalPlayOverdraw = 0, maxPlayOverdraw = 0;
  /// Heap allocations in the frames of play (platform/system/heap_count.h): every thread's, the
  /// main thread's, and the main thread's inside the present. Counted only in a build with the
  /// counter (allocationsCounted).
  bool allocationsCounted = false;
  long long playAllocations = 0, playAllocationsMain = 0, playPresentAllocationsMain = 0;
};

class SdlBackend {
 public:
  SdlBackend();
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  /// Starts SDL video, SDL_ttf and the game controllers (Open does it when nobody has). False
  /// with `*error` set when the video cannot start; nothing is left open then.
  bool StartVideo(std::string* error);
  /// Starts the video (when StartVideo has not) and opens the window, hidden, with its
  /// renderer. False with `*error` set on failure (no display, no renderer); nothing is left
  /// open then. The window shows at its first present (Run), or at Show().
  bool Open(const WindowOptions& options, std::string* error);
  /// Shows the open window; call it with its first frame drawn, just before presenting it.
  void Show();
  /// Draws `engine` as it stands (no step, no input) into the back buffer and flushes it: a
  /// picture for the window to open with while the next scene loads (Show, then the renderer's
  /// Present). Returns the drawing's time in ms; 0 without a window.
  double DrawStill(Engine& engine);
  /// Runs frames until the window closes, Ctrl+Q, RequestQuit() or `maxFrames` frames
  /// (0 = no limit). Each frame: input is gathered, `beforeFrame` runs (may be empty), the
  /// engine steps by the real frame time (clamped to 0..0.1 s), the frame is drawn and shown.
  /// In the browser the frames run on the page's display refresh and Run never returns (the
  /// caller's stack stays as it is, for the frames that use it).
  void Run(Engine& engine, uint64_t maxFrames, const std::function<void(Engine&)>& beforeFrame);
  /// The backend whose Run is running, or nullptr; the browser page reaches the game by it.
  static SdlBackend* Running() { return running_; }
  /// Runs a frame now, outside the refresh: the page is being hidden, and its refresh stops
  /// before the game would see that and pause.
  void FrameNow();
  /// The page's back gesture or button: the game's back at the next frame.
  void PressBack() { backPending_ = true; }
  /// Ends Run after the current frame; a quit stays requested.
  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  /// Writes the last frame's picture as a PNG (the engine's state is drawn again, unshown).
  bool SaveScreenshot(const std::filesystem::path& file);
  /// A line to show over every frame while it gives a non-empty text (e.g. progress that
  /// cannot be saved); asked once per frame.
  void SetNotice(std::function<std::string()> notice) { notice_ = std::move(notice); }
  /// Asked after each frame is drawn: whether it was a frame of play (for the frame figures
  /// that count only those).
  void SetPlayWatch(std::function<bool()> inPlay) { inPlay_ = std::move(inPlay); }
  /// Closes the window and what Open started. Safe to call twice.
  void Close();

  bool IsOpen() const { return window_ != nullptr; }
  /// Whether the window has been shown.
  bool IsShown() const { return shown_; }
  /// The renderer of the open window, or nullptr.
  Renderer* GetRenderer() const { return renderer_.get(); }
  /// Drawable size in pixels.
  Vec2 DrawableSize() const;
  uint64_t FramesRun() const { return frames_; }
  const FrameTimes& Times() const { return times_; }
  /// A game controller is plugged in and played with.
  bool HasController() const { return controls_.HasController(); }
  /// The window as the player has it now: its windowed size and place (kept while fullscreen)
  /// and whether it is fullscreen; to open it the same way next time.
  WindowOptions WindowState() const;

 private:
  /// One frame of Run; false once the run is over.
  bool Frame();
  void HandleEvent(const SDL_Event& event, Engine& engine);
  void DrawNotice();
  /// Adds a frame to the run's times; `intervalMs` since the last present (0 for the first).
  void NoteFrame(double workMs, double wholeMs, double intervalMs);
  /// Closing quits; losing the focus or being minimized tells the game the player left.
  void HandleWindowEvent(uint8_t windowEvent, Input& input);
  /// An event position (window points, y down) in drawable pixels with y up.
  Vec2 FromWindow(float x, float y) const;
  void ToggleFullscreen();
  /// A moment after going fullscreen: when the window did not really change (no window
  /// manager honours the request), it covers the screen by hand instead.
  void CheckFullscreenTook();
  /// Back from a screen covered by hand to the windowed size and place.
  void LeaveFullscreenByHand();
  /// Remembers the windowed size and place, unless the window is fullscreen now.
  void NoteWindowedPlace();
  void SaveTimestampedScreenshot();

  SdlControls controls_;
  WindowOptions options_;
  WindowOptions windowed_;  ///< the last size and place the window had out of fullscreen
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::function<std::string()> notice_;
  std::function<bool()> inPlay_;
  std::unique_ptr<NoticeOverlay> overlay_;
  Engine* engine_ = nullptr;  ///< the engine of the last Run, for SaveScreenshot
  FrameTimes times_;
  bool startedVideo_ = false;
  bool startedTtf_ = false;
  bool shown_ = false;
  bool quit_ = false;
  bool screenshotPending_ = false;
  bool fingerDown_ = false;
  int64_t finger_ = 0;        ///< SDL_FingerID of the finger that drives the pointer
  int fastFrames_ = 0;        ///< consecutive frames that vsync did not hold back
  bool paceBySleep_ = false;  ///< vsync is missing or ineffective: sleep to about 60 fps
  uint64_t frames_ = 0;
  uint64_t fullscreenCheckAt_ = 0;  ///< SDL ticks at which CheckFullscreenTook looks (0: no check due)
  bool fullscreenByHand_ = false;   ///< the window covers the screen without being fullscreen
  bool backPending_ = false;
  /// What Run keeps from frame to frame.
  struct Loop {
    uint64_t maxFrames = 0, n = 0;
    std::function<void(Engine&)> beforeFrame;
    uint64_t last = 0, lastPresented = 0;  ///< performance counter ticks
    float delta = 1.0f / 60.0f;            ///< the first frame has no previous one to measure from
  } loop_;
  static SdlBackend* running_;
};

}  // namespace upshot
