#pragma once
// Whole-game runs for the tests: the upshot binary started headless in a fresh data directory
// of its own, with an optional input script and stored progress, and its state dump read back.

#include "platform/system/culture.h"
#include "platform/system/sqlite_store.h"
#include "platform/system/stored_date.h"
#include "scenes/ui/ui_names.h"

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace upshot::e2e {

/// What one launch left behind.
struct GameRun {
  int exitCode = -1;
  std::string errors;   ///< everything the game wrote to stderr
  nlohmann::json dump;  ///< the state dump (null if none was written)
};

/// The taps that start a run: the play button, then the first-jump hint.
inline std::string StartScript(int playFrame = 5, int hintFrame = 10) {
  auto tap = [](int frame, std::string_view path) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "tap": ")" + std::string(path) + R"("})";
  };
  return tap(playFrame, ui_names::kPlayButton) + "," + tap(hintFrame, ui_names::kFirstJump);
}

/// One launch of the game in a temporary directory that goes away with this object.
class GameLaunch {
 public:
  GameLaunch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "upshot-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~GameLaunch() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  GameLaunch(const GameLaunch&) = delete;
  GameLaunch& operator=(const GameLaunch&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path DataDir() const { return dir_ / "data"; }

  /// Stores integers in the game's progress before the launch (e.g. "MapLevel").
  GameLaunch& Store(const std::map<std::string, int>& values) { return Put(values); }
  /// Stores texts in the game's progress before the launch (e.g. "LastTime").
  GameLaunch& StoreTexts(const std::map<std::string, std::string>& values) { return Put(values); }
  /// Frames at 60 a second from the launch until the start screen shows its play button: the
  /// two-second loading bar, then the one-second slide. The frames of a script written with
  /// Script(events) and of Run count from there.
  static constexpr uint64_t kStartScreenFrames = 185;

  /// Leaves the day's sign-in to be taken, so that the loading screen opens it. Otherwise a run
  /// of Run() starts with it taken until far ahead: the sign-in stays shut and the start screen
  /// is free, whatever the date.
  GameLaunch& SignInDue() {
    signInDue_ = true;
    return *this;
  }

  /// Stores a last sign-in far in the future in the store of `dataDir`, in the stored date
  /// form, unless one is stored already.
  static void TakeSignInAhead(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::string message;
    auto store = SqliteStore::Open(dataDir / "progress.sqlite3", &message);
    if (!store || store->HasKey("LastTime")) return;
    using namespace std::chrono;
    store->SetString("LastTime", StoredDate(year{2200} / December / 31).Text());
  }

  /// Sets an environment variable for the launches (the pilot's habits, the store's kill hook).
  GameLaunch& Env(const std::string& name, const std::string& value) {
    env_[name] = value;
    return *this;
  }

  /// Writes `events` (the inside of a JSON array) as the input script, each event's frame moved
  /// on by kStartScreenFrames; with `wrapInArray` false, any text exactly as given.
  GameLaunch& Script(const std::string& events, bool wrapInArray = true) {
    std::string text = events;
    if (wrapInArray) {
      nlohmann::json list = nlohmann::json::parse("[" + events + "]", nullptr, /*allow_exceptions=*/false);
      if (list.is_array()) {
        for (nlohmann::json& event : list)
          if (event.is_object() && event.contains("frame") && event["frame"].is_number_unsigned())
            event["frame"] = event["frame"].get<uint64_t>() + kStartScreenFrames;
        text = list.dump();
      } else {
        text = "[" + events + "]";
      }
    }
    std::ofstream(dir_ / "script.json") << text;
    script_ = true;
    return *this;
  }

  /// Runs `frames` headless frames after the loading screen with `seed` and the extra
  /// arguments, then reads the dump.
  GameRun Run(uint64_t frames, uint64_t seed, const std::vector<std::string>& extra = {}) const {
    frames += kStartScreenFrames;
    if (!signInDue_) TakeSignInAhead(DataDir());
    std::vector<std::string> args = {"--headless",       "--frames",           std::to_string(frames),
                                     "--seed",           std::to_string(seed), "--data-dir",
                                     DataDir().string(), "--dump-state",       (dir_ / "dump.json").string()};
    if (script_) args.insert(args.end(), {"--script", (dir_ / "script.json").string()});
    args.insert(args.end(), extra.begin(), extra.end());
    return RunArgs(args);
  }
  /// Runs under `timeout`: a game that hangs is ended after `seconds` (exit code 124) instead
  /// of holding the test up.
  GameLaunch& TimeLimit(int seconds) {
    timeLimit_ = seconds;
    return *this;
  }
  /// Runs the binary with exactly these arguments.
  GameRun RunArgs(const std::vector<std::string>& args) const {
    return RunCommand(Quote(UPSHOT_BINARY), args);
  }
  /// As RunArgs, as the user nobody when the tests run as root (root reads and writes any
  /// file), the whole temporary directory handed to nobody. `skip` is set, and the run not to
  /// be judged, when nobody cannot be made to start the game here.
  GameRun RunArgsAsNobody(const std::vector<std::string>& args, std::string* skip) const {
    skip->clear();
    if (geteuid() != 0) return RunArgs(args);
    if (std::system("command -v setpriv >/dev/null") != 0) {
      *skip = "no setpriv to drop root";
      return {};
    }
    std::system(("chown -R 65534:65534 " + Quote(dir_.string())).c_str());
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    const GameRun run =
        RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups -- " + Quote(UPSHOT_BINARY), args);
    const bool cannotStart = run.exitCode == 126 || run.exitCode == 127 ||
                             (run.errors.find("ermission denied") != std::string::npos &&
                              run.errors.find(dir_.string()) == std::string::npos);
    if (cannotStart) *skip = "nobody cannot start the game binary here: " + run.errors;
    return run;
  }

 private:
  GameRun RunCommand(std::string command, const std::vector<std::string>& args) const {
    if (timeLimit_ > 0) command = "timeout -k 5 " + std::to_string(timeLimit_) + " " + command;
    std::string environment;
    for (const auto& [name, value] : env_) environment += name + "=" + Quote(value) + " ";
    command = environment + command;
    for (const std::string& a : args) command += " " + Quote(a);
    const std::filesystem::path errors = dir_ / "stderr.txt";
    command += " >/dev/null 2>" + Quote(errors.string());
    GameRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    run.errors = text.str();
    std::ifstream dump(dir_ / "dump.json");
    if (dump) run.dump = nlohmann::json::parse(dump, nullptr, /*allow_exceptions=*/false);
    return run;
  }

  static std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  template <class Value>
  GameLaunch& Put(const std::map<std::string, Value>& values) {
    std::filesystem::create_directories(DataDir());
    std::string message;
    auto store = SqliteStore::Open(DataDir() / "progress.sqlite3", &message);
    for (const auto& [key, value] : values) {
      if (!store) break;
      if constexpr (std::is_same_v<Value, int>)
        store->SetInt(key, value);
      else
        store->SetString(key, value);
    }
    return *this;
  }

  std::filesystem::path dir_;
  std::map<std::string, std::string> env_;
  int timeLimit_ = 0;
  bool script_ = false;
  bool signInDue_ = false;
};

/// Whether the dump shows `level` won: the settlement has stored a later level, or (as the game
/// does while there is no settlement) the run is over with the character alive and the level's
/// objects put away by the finish line.
inline bool WonLevel(const nlohmann::json& dump, int level) {
  if (!dump.is_object()) return false;
  if (dump.contains("store") && dump["store"].value("MapLevel", 1) > level) return true;
  if (!dump["player"].is_object() || !dump["level"].is_object()) return false;
  const bool cleared = dump["level"]["spawned"] == 0 && dump["level"]["waveCount"] == 0;
  return !dump["isStart"].get<bool>() && dump["player"]["active"].get<bool>() && cleared;
}

}  // namespace upshot::e2e
