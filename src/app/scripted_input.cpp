#include "app/scripted_input.h"

#include "app/click_events.h"
#include "platform/core/engine.h"
#include "platform/system/clocks.h"
#include "platform/system/plain_file.h"
#include "platform/input/controls.h"
#include "platform/ui/rect_transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

constexpr double kCanvasWidth = 1080, kCanvasHeight = 1920;
// An event is an object holding a point: three levels. The limits keep a hostile file from
// exhausting the stack or the memory; a real script is far below both.
constexpr int kMaxDepth = 8;
// Load tests the file's size against this before reading it, and Parse tests the text again for
// callers that bring their own.
constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;
constexpr std::size_t kExcerptChars = 80;

// How deep the brackets go, strings skipped; stops counting past the limit.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size() && deepest <= kMaxDepth; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// A JSON value quoted in a message: at most a short excerpt of it.
std::string JsonExcerpt(const nlohmann::json& value) {
  return upshot::Excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kExcerptChars);
}

// A separate marker is needed because an empty result from ReadControl already means success.
constexpr std::string_view kNotAControl = "-";

/// Reads a key, pad button, pad axis or plug action into `out`: "" when it is one and well
/// formed, kNotAControl when `key` names no such action, else what is wrong with it.
std::string ReadControl(const std::string& key, const nlohmann::json& value, InputEvent& out) {
  using Kind = InputEvent::Kind;
  const std::string name = value.is_string() ? value.get<std::string>() : std::string();
  if (key == "keyDown" || key == "keyUp") {
    const std::optional<Key> k = KeyFromName(name);
    if (!k) return "\"" + key + "\" needs a key name such as \"Space\", \"Left\", \"Tab\" or \"Escape\"";
    out = {key == "keyDown" ? Kind::KeyDown : Kind::KeyUp, {}, static_cast<int>(*k)};
    return "";
  }
  if (key == "padDown" || key == "padUp") {
    const std::optional<PadButton> b = PadButtonFromName(name);
    if (!b) return "\"" + key + "\" needs a pad button name such as \"South\", \"East\" or \"DpadDown\"";
    out = {key == "padDown" ? Kind::PadDown : Kind::PadUp, {}, static_cast<int>(*b)};
    return "";
  }
  if (key == "padAxis") {
    std::optional<PadAxis> axis;
    if (value.is_array() && value.size() == 2 && value[0].is_string())
      axis = PadAxisFromName(value[0].get<std::string>());
    if (!axis || !value[1].is_number() || !(std::fabs(value[1].get<double>()) <= 1))
      return "\"padAxis\" needs [axis name, value from -1 to 1], such as [\"LeftX\", 0.5]";
    out = {Kind::PadAxis, {}, static_cast<int>(*axis), value[1].get<float>()};
    return "";
  }
  if (key == "pad") {
    if (name != "attached" && name != "detached") return "\"pad\" needs \"attached\" or \"detached\"";
    out = {name == "attached" ? Kind::PadAttached : Kind::PadDetached};
    return "";
  }
  return std::string(kNotAControl);
}

/// The actions that take one non-empty name: what it names, for the message when it is missing.
struct NamedAction {
  std::string_view key;
  ScriptedInput::Action action;
  const char* needs;
};

const NamedAction* FindNamedAction(std::string_view key) {
  using A = ScriptedInput::Action;
  static constexpr NamedAction kNamed[] = {{"tap", A::Tap, "a UI object's name path"},
                                           {"hold", A::Hold, "a UI object's name path"},
                                           {"screenshot", A::Screenshot, "a PNG file name"},
                                           {"waitFor", A::WaitFor, "an object's name path"}};
  for (const NamedAction& named : kNamed)
    if (named.key == key) return &named;
  return nullptr;
}

bool ReadPoint(const nlohmann::json& value, ScriptedInput::CanvasPoint& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  out = {value[0].get<double>(), value[1].get<double>()};
  return std::isfinite(out[0]) && std::isfinite(out[1]);
}

/// Active, and for a UI object not scaled to nothing: a panel's window waiting closed at
/// scale zero is there but not yet shown.
bool Shows(const SceneObject* object) {
  // A missing object counts as not shown, so WaitFor can also wait for something that has yet to
  // be created.
  if (!object || !object->ActiveInHierarchy()) return false;
  const auto* rect = object->GetComponent<RectTransform>();
  if (!rect) return true;
  const Vec2 scale = rect->CumulativeScale();
  // Zero on either axis is enough to hide it, and the scale is cumulative, so a parent scaled to
  // zero hides its children too.
  return scale.x != 0 && scale.y != 0;
}

}  // namespace

// The y axis flips between the two systems. On a 540 x 960 screen, canvas (270, 480) gives x = 270
// / 1080 * 540 = 135 and y = (1 - 480 / 1920) * 960 = 720.
Vec2 ScriptedInput::CanvasToScreen(CanvasPoint canvas, Vec2 screen) {
  // In double, rounded once: every pixel a recording names comes back exactly.
  return {static_cast<float>(canvas[0] / kCanvasWidth * screen.x),
          static_cast<float>((1 - canvas[1] / kCanvasHeight) * screen.y)};
}

ScriptedInput::CanvasPoint ScriptedInput::ScreenToCanvas(Vec2 point, Vec2 screen) {
  // A screen without area would mean dividing by zero, so every point maps to the canvas origin.
  if (screen.x <= 0 || screen.y <= 0) return {0, 0};
  // The casts come before the division so that it runs in double; in float the rounding could move
  // a replayed point. Screen (135, 720) on 540 x 960 gives back canvas (270, 480).
  return {static_cast<double>(point.x) / screen.x * kCanvasWidth,
          (1 - static_cast<double>(point.y) / screen.y) * kCanvasHeight};
}

bool ScriptedInput::Load(const std::filesystem::path& file, std::string* error) {
  // Never blocks on a FIFO nor reads a device: only a regular file of a script's size is read.
  const PlainFile read = ReadPlainFile(file, kMaxScriptBytes);
  switch (read.status) {
    case PlainFile::Status::kRead:
      return Parse(read.bytes, error);
    case PlainFile::Status::kMissing:
      *error = "cannot read the file: it does not exist";
      break;
    case PlainFile::Status::kTooLarge:
      *error = "longer than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB";
      break;
    case PlainFile::Status::kNotAFile:
    case PlainFile::Status::kUnreadable:
      *error = read.problem;
      break;
  }
  return false;
}

bool ScriptedInput::Parse(const std::string& text, std::string* error) {
  if (text.size() > kMaxScriptBytes) {
    *error = "longer than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB";
    return false;
  }
  if (NestingDepth(text) > kMaxDepth) {
    *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    *error = "not valid JSON";
    return false;
  }
  std::optional<uint64_t> seed;
  std::string now;
  if (doc.is_object()) {
    // A recorded run: {"seed": N, "now": "2026-12-23T08:30:00", "events": [...]}.
    for (auto& [key, value] : doc.items()) {
      if (key == "seed") {
        if (!value.is_number_unsigned()) {
          *error = "\"seed\" needs a whole number from 0 to 18446744073709551615";
          return false;
        }
        seed = value.get<uint64_t>();
      } else if (key == "now") {
        if (!value.is_string() || !ParseLocalTime(value.get<std::string>())) {
          *error = "\"now\" needs an ISO 8601 local time such as 2026-12-23T08:30:00";
          return false;
        }
        now = value.get<std::string>();
      } else if (key != "events") {
        *error =
            "expected a JSON array of events, or a recorded run with \"seed\", \"now\" and \"events\" (not "
            "\"" +
            Excerpt(key) + "\")";
        return false;
      }
    }
    if (!doc.contains("events")) {
      *error = "a recorded run needs its \"events\" array";
      return false;
    }
    doc = std::move(doc["events"]);
  }
  if (!doc.is_array()) {
    *error = "expected a JSON array of events";
    return false;
  }
  if (!ParseEvents(doc, error)) return false;
  seed_ = seed;
  now_ = std::move(now);
  return true;
}

bool ScriptedInput::ParseEvents(const nlohmann::json& doc, std::string* error) {
  std::vector<Step> steps;
  for (size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    auto fail = [&](const std::string& why) {
      *error = "event " + std::to_string(i) + " (" + JsonExcerpt(e) + "): " + why;
      return false;
    };
    if (!e.is_object()) return fail("expected an object");
    if (!e.contains("frame") || !e["frame"].is_number_unsigned() || e["frame"].get<uint64_t>() == 0)
      return fail("needs a \"frame\" number, counted from 1");
    Step step;
    step.frame = e["frame"].get<uint64_t>();
    // Played in the file's order: an event before an earlier one is a mistake in the file,
    // not something to sort out silently.
    if (!steps.empty() && step.frame < steps.back().frame)
      return fail("frame " + std::to_string(step.frame) + " comes before the frame of the event before it (" +
                  std::to_string(steps.back().frame) + ")");
    int actions = 0;
    for (auto& [key, value] : e.items()) {
      if (key == "frame") continue;
      ++actions;
      if (key == "down" || key == "move" || key == "up") {
        step.action = key == "down" ? Action::Down : key == "move" ? Action::Move : Action::Up;
        if (!ReadPoint(value, step.canvas)) return fail("\"" + key + "\" needs [x, y] in canvas units");
      } else if (const NamedAction* named = FindNamedAction(key)) {
        step.action = named->action;
        if (!value.is_string() || value.get<std::string>().empty())
          return fail("\"" + key + "\" needs " + named->needs);
        step.name = value.get<std::string>();
      } else if (key == "quit") {
        step.action = Action::Quit;
        if (value != true) return fail("\"quit\" needs true");
      } else if (key == "event") {
        step.action = Action::Event;
        if (!value.is_string() || !IsClickEventName(value.get<std::string>()))
          return fail("\"event\" needs the name of a click event, such as \"ClickPlayDownEvent\"");
        step.name = value.get<std::string>();
      } else if (std::string why = ReadControl(key, value, step.control); why != kNotAControl) {
        if (!why.empty()) return fail(why);
        step.action = Action::Control;
      } else {
        return fail("unknown action \"" + Excerpt(key) +
                    "\" (use down, move, up, tap, hold, event, keyDown, keyUp, padDown, padUp, padAxis, pad, "
                    "screenshot, waitFor or quit)");
      }
    }
    if (actions != 1) return fail("needs exactly one action besides \"frame\"");
    steps.push_back(std::move(step));
  }
  steps_ = std::move(steps);
  next_ = 0;
  waited_ = 0;
  holdRelease_.reset();
  failure_.clear();
  return true;
}

void ScriptedInput::Feed(Engine& engine) {
  const uint64_t frame = engine.Clock().FrameCount() + 1;  // the frame about to run
  Input& input = engine.GetInput();
  Vec2 screen = engine.ScreenSize();
  if (holdRelease_ && holdRelease_->first <= frame) {
    input.PointerUp(holdRelease_->second);
    holdRelease_.reset();
  }
  for (; next_ < steps_.size() && steps_[next_].frame + waited_ <= frame; ++next_) {
    const Step& s = steps_[next_];
    switch (s.action) {
      case Action::WaitFor: {
        const SceneObject* target = engine.ActiveScene() ? engine.ActiveScene()->Find(s.name) : nullptr;
        if (!Shows(target)) {
          waited_ = frame - s.frame;  // due again next frame
          return;
        }
        break;
      }
      case Action::Down:
        input.PointerDown(CanvasToScreen(s.canvas, screen));
        break;
      case Action::Move:
        input.PointerMove(CanvasToScreen(s.canvas, screen));
        break;
      case Action::Up:
        input.PointerUp(CanvasToScreen(s.canvas, screen));
        break;
      case Action::Tap:
      case Action::Hold: {
        SceneObject* target = engine.ActiveScene() ? engine.ActiveScene()->Find(s.name) : nullptr;
        auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
        if (!rect) {
          // Playing on would test something other than what the script says.
          failure_ =
              "frame " + std::to_string(s.frame) + ": no UI object at \"" + Excerpt(s.name) + "\" to tap";
          next_ = steps_.size();
          return;
        }
        Vec2 centre = rect->ScreenRect().Center();
        if (s.action == Action::Hold) {
          // Down now, up a finger's tap later on the same point, as a person presses.
          if (holdRelease_) input.PointerUp(holdRelease_->second);
          input.PointerDown(centre);
          holdRelease_.emplace(frame + kHoldFrames, centre);
          break;
        }
        // Pressed and released within one frame: the event system sees a whole tap.
        input.PointerDown(centre);
        input.PointerUp(centre);
        break;
      }
      case Action::Event:
        RaiseClickEvent(s.name);
        break;
      case Action::Control:
        input.Feed(s.control);
        break;
      case Action::Screenshot:
        if (onScreenshot) onScreenshot(s.name);
        break;
      case Action::Quit:
        if (onQuit) onQuit();
        break;
    }
  }
}

}  // namespace upshot
