/*
 * Turns live input into a JSON list of steps that ScriptedInput can parse again. Attach installs a
 * listener that appends one step per input event, AddScriptEvents then merges in the click events
 * a script raised, and Write prints the list. All three share events_, which has to stay in
 * ascending frame order because ScriptedInput::ParseEvents rejects a frame lower than the one
 * before it.
 */
#include "app/run_recorder.h"

#include <algorithm>
#include <fstream>

#include "app/scripted_input.h"
#include "platform/core/engine.h"
#include "platform/input/controls.h"

namespace upshot {
namespace {

nlohmann::json Point(ScriptedInput::CanvasPoint p) { return nlohmann::json::array({p[0], p[1]}); }

}  // namespace

void RunRecorder::Attach(Engine& engine) {
  // The listener keeps `this`, so the recorder must stay alive and in place while input can still
  // arrive.
  engine.GetInput().SetListener([this, &engine](const InputEvent& e) {
    using Kind = InputEvent::Kind;
    // Fed before a frame runs: it belongs to the frame about to run, as a script's frame does.
    nlohmann::json step = {{"frame", engine.Clock().FrameCount() + 1}};
    const ScriptedInput::CanvasPoint canvas = ScriptedInput::ScreenToCanvas(e.point, engine.ScreenSize());
    switch (e.kind) {
      case Kind::PointerDown: step["down"] = Point(canvas); break;
      case Kind::PointerMove: step["move"] = Point(canvas); break;
      case Kind::PointerUp: step["up"] = Point(canvas); break;
      case Kind::KeyDown: step["keyDown"] = KeyName(static_cast<Key>(e.code)); break;
      case Kind::KeyUp: step["keyUp"] = KeyName(static_cast<Key>(e.code)); break;
      case Kind::PadDown: step["padDown"] = PadButtonName(static_cast<PadButton>(e.code)); break;
      case Kind::PadUp: step["padUp"] = PadButtonName(static_cast<PadButton>(e.code)); break;
      case Kind::PadAxis:
        // Becomes a two-element array, the form ReadControl expects: LeftX at half tilt is
        // ["LeftX", 0.5].
        step["padAxis"] = {PadAxisName(static_cast<PadAxis>(e.code)), e.value};
        break;
      case Kind::PadAttached: step["pad"] = "attached"; break;
      case Kind::PadDetached: step["pad"] = "detached"; break;
    }
    events_.push_back(std::move(step));
  });
}

void RunRecorder::AddScriptEvents(const ScriptedInput& script, uint64_t lastFrame) {
  for (const ScriptedInput::Step& s : script.Steps()) {
    if (s.action != ScriptedInput::Action::Event || s.frame > lastFrame) continue;
    // Before the frame's pointer input, as the script feeds it: steps of one frame keep their order.
    auto at = std::find_if(events_.begin(), events_.end(),
                           [&](const nlohmann::json& e) { return e["frame"].get<uint64_t>() >= s.frame; });
    // With recorded frames 3, 7, 7, an event of frame 7 goes in at index 1; one of frame 9 finds
    // no match and is appended.
    events_.insert(at, nlohmann::json{{"frame", s.frame}, {"event", s.name}});
  }
}

bool RunRecorder::Write(const std::filesystem::path& file, uint64_t seed, const std::string& now,
                        std::string* error) const {
  std::ofstream out(file, std::ios::trunc);
  // One event a line: a recording stays readable and diffs well.
  out << "{\"seed\": " << seed << ", \"now\": " << nlohmann::json(now).dump() << ", \"events\": [\n";
  for (size_t i = 0; i < events_.size(); ++i) out << "  " << events_[i].dump() << (i + 1 < events_.size() ? ",\n" : "\n");
  out << "]}\n";
  // Pushes buffered text out first, so that a late write failure shows in the stream state tested
  // next.
  out.flush();
  if (!out) {
    *error = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace upshot
