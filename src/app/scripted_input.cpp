#include "app/scripted_input.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/click_events.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace upshot {
namespace {

constexpr Vec2 kCanvas{1080, 1920};
// An event is an object holding a point: three levels. The limits keep a hostile file from
// exhausting the stack or the memory; a real script is far below both.
constexpr int kMaxDepth = 8;
constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;
constexpr std::size_t kExcerptChars = 80;

// How deep the brackets go, strings skipped; stops counting past the limit.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size() && deepest <= kMaxDepth; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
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

// A text quoted in a message: at most a short excerpt of it.
std::string Excerpt(std::string text) {
  if (text.size() > kExcerptChars) text = text.substr(0, kExcerptChars) + "...";
  return text;
}

std::string Excerpt(const nlohmann::json& value) {
  return Excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool ReadPoint(const nlohmann::json& value, Vec2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  out = {value[0].get<float>(), value[1].get<float>()};
  return true;
}

}  // namespace

Vec2 ScriptedInput::CanvasToScreen(Vec2 canvas, Vec2 screen) {
  return {canvas.x / kCanvas.x * screen.x, (1 - canvas.y / kCanvas.y) * screen.y};
}

bool ScriptedInput::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read the file";
    return false;
  }
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > kMaxScriptBytes && !ec) {
    *error = "longer than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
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
  if (!doc.is_array()) {
    *error = "expected a JSON array of events";
    return false;
  }
  std::vector<Step> steps;
  for (size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    auto fail = [&](const std::string& why) {
      *error = "event " + std::to_string(i) + " (" + Excerpt(e) + "): " + why;
      return false;
    };
    if (!e.is_object()) return fail("expected an object");
    if (!e.contains("frame") || !e["frame"].is_number_unsigned())
      return fail("needs a \"frame\" number (0 or more)");
    Step step;
    step.frame = e["frame"].get<uint64_t>();
    int actions = 0;
    for (auto& [key, value] : e.items()) {
      if (key == "frame") continue;
      ++actions;
      if (key == "down" || key == "move" || key == "up") {
        step.action = key == "down" ? Action::Down : key == "move" ? Action::Move : Action::Up;
        if (!ReadPoint(value, step.canvas)) return fail("\"" + key + "\" needs [x, y] in canvas units");
      } else if (key == "tap") {
        step.action = Action::Tap;
        if (!value.is_string() || value.get<std::string>().empty()) return fail("\"tap\" needs a UI object's name path");
        step.name = value.get<std::string>();
      } else if (key == "event") {
        step.action = Action::Event;
        if (!value.is_string() || !IsClickEventName(value.get<std::string>()))
          return fail("\"event\" needs the name of a click event, such as \"ClickPlayDownEvent\"");
        step.name = value.get<std::string>();
      } else {
        return fail("unknown action \"" + Excerpt(key) + "\" (use down, move, up, tap or event)");
      }
    }
    if (actions != 1) return fail("needs exactly one action besides \"frame\"");
    steps.push_back(std::move(step));
  }
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
  steps_ = std::move(steps);
  next_ = 0;
  failure_.clear();
  return true;
}

void ScriptedInput::Feed(Engine& engine) {
  const uint64_t frame = engine.Clock().FrameCount() + 1;  // the frame about to run
  Input& input = engine.GetInput();
  Vec2 screen = engine.ScreenSize();
  for (; next_ < steps_.size() && steps_[next_].frame <= frame; ++next_) {
    const Step& s = steps_[next_];
    switch (s.action) {
      case Action::Down: input.PointerDown(CanvasToScreen(s.canvas, screen)); break;
      case Action::Move: input.PointerMove(CanvasToScreen(s.canvas, screen)); break;
      case Action::Up: input.PointerUp(CanvasToScreen(s.canvas, screen)); break;
      case Action::Tap: {
        SceneObject* target = engine.ActiveScene() ? engine.ActiveScene()->Find(s.name) : nullptr;
        auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
        if (!rect) {
          // Playing on would test something other than what the script says.
          failure_ = "frame " + std::to_string(s.frame) + ": no UI object at \"" + Excerpt(s.name) + "\" to tap";
          next_ = steps_.size();
          return;
        }
        Vec2 centre = rect->ScreenRect().Center();
        // Pressed and released within one frame: the event system sees a whole tap.
        input.PointerDown(centre);
        input.PointerUp(centre);
        break;
      }
      case Action::Event: RaiseClickEvent(s.name); break;
    }
  }
}

}  // namespace upshot
