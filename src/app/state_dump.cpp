/*
 * Builds one JSON object from the live engine and, on request, writes it to disk. WriteStateDump
 * calls StateDump, which asks a helper per section and joins the results with values read from the
 * clock, the wallet and the statics of GameManager. A helper that misses the component or service
 * it reads returns JSON null, so its key stays in the dump; the panels and the store give an empty
 * object instead. Label problems come from an audit made during the call, appended to those the
 * caller collected before.
 */
#include "app/state_dump.h"

#include "foundation/game_types.h"
#include "foundation/wallet.h"
#include "level/boss.h"
#include "level/obstacle_manager.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/system/key_value_store.h"
#include "platform/ui/label_audit.h"
#include "run/game_manager.h"
#include "run/ghost_racer.h"
#include "run/ghost_recorder.h"
#include "run/ghost_share.h"
#include "run/player.h"
#include "screens/ui_main_panel.h"
#include "services/localization.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

namespace upshot {
namespace {

// Gives null when the scene has no T, so callers must test the result before reading through it.
template <class T>
T* Live(Engine& engine) {
  // Only what the scene holds: a dump must never create a bare singleton.
  return engine.FindComponent<T>();
}

nlohmann::json PlayerState(Engine& engine) {
  GameManager* game = Live<GameManager>(engine);
  Player* player = game ? game->player.Get() : nullptr;
  // The null pointer turns into JSON null: a reader finds the "player" key with no value, whether
  // the manager or its player is absent.
  if (!player) return nullptr;
  Vec3 p = player->GetTransform().Position();
  return {{"active", player->Owner().ActiveInHierarchy()},
          {"x", p.x},
          {"y", p.y},
          {"actionType", std::string(ToString(player->actionType))},
          {"layer", engine.Physics().LayerToName(player->Owner().Layer())},
          {"isRotate", player->isRotate},
          {"isInvincible", player->isInvincible},
          {"isProtected", player->isProtected},
          {"skinIndex", player->skinIndex},
          {"bullet", player->bulletTemplate ? player->bulletTemplate->name : std::string()},
          {"addJumpForce", player->addJumpForce}};
}

/// The boss of a boss scene, also once beaten (inactive); none elsewhere.
nlohmann::json BossState(Engine& engine);

/// Every component of class T, active or not (the HUD is hidden on the start screen).
template <class T>
T* Any(Engine& engine) {
  // The first match in visiting order wins; later ones are still visited but skipped. The cast
  // also accepts classes derived from T.
  T* found = nullptr;
  engine.ForEachComponent([&](Component& c) {
    if (!found) found = dynamic_cast<T*>(&c);
  });
  return found;
}

nlohmann::json BossState(Engine& engine) {
  const Boss* boss = Any<Boss>(engine);
  if (!boss) return nullptr;
  const Vec3 p = boss->GetTransform().Position();
  return {{"active", boss->Owner().ActiveInHierarchy()},
          {"x", p.x},
          {"y", p.y},
          {"health", boss->health},
          {"isIdle", boss->isIdle},
          {"isAngry", boss->isAngry},
          {"isFollow", boss->isFollow},
          {"isDeath", boss->isDeath}};
}

// Turns the runtime type into a bare class name: "upshot::Boss" has its last "::" at 6, so the
// text from 8 on, "Boss", is returned.
std::string ClassName(const Component& c) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter; on failure it returns
  // null, which unique_ptr never passes on.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
  // Falls back to the raw mangled name when demangling fails, so the result is never built from a
  // null pointer.
  std::string full = status == 0 && name ? name.get() : typeid(c).name();
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

/// Every panel class in the scene ("UI...Panel") and whether its object shows.
nlohmann::json PanelState(Engine& engine) {
  nlohmann::json panels = nlohmann::json::object();
  engine.ForEachComponent([&](Component& c) {
    std::string name = ClassName(c);
    // "UI" and "Panel" take 7 characters together, so a bare "UIPanel" is left out while
    // "UIMainPanel" (11) is kept. Names are the keys: of two panels of one class, the one visited
    // last decides the value.
    if (name.rfind("UI", 0) == 0 && name.size() > 7 && name.ends_with("Panel"))
      panels[name] = c.Owner().ActiveInHierarchy();
  });
  return panels;
}

nlohmann::json HudState(Engine& engine) {
  // The HUD shows the run's counters; the scene's run keeps them.
  const UIMainPanel* hud = Any<UIMainPanel>(engine);
  const GameManager* game = Live<GameManager>(engine);
  if (!hud || !game) return nlohmann::json(nullptr);
  const RunState& run = game->run;
  return nlohmann::json{{"bulletCount", run.Bullets()},
                        {"maxBulletCount", run.MaxBullets()},
                        {"healthCount", run.Health()},
                        {"maxHealthCount", run.MaxHealth()}};
}

nlohmann::json LevelState(Engine& engine) {
  ObstacleManager* level = Live<ObstacleManager>(engine);
  if (!level) return nullptr;
  // Counts entries that still refer to an object and are active in the hierarchy, while "spawned"
  // is the whole list's length. With 12 entries, 3 of them empty and 4 inactive, "spawned" is 12
  // and "active" 5.
  int active = 0;
  for (const Ref<SceneObject>& o : level->tempList)
    if (o && o->ActiveInHierarchy()) ++active;
  return {{"waveCount", level->waveCount},
          {"totalDistance", level->totalDistance},
          {"beginPositionY", level->beginPositionY},
          {"spawned", level->tempList.size()},
          {"active", active}};
}

/// How many adverts of each kind the simulated network was asked to load (none without it).
nlohmann::json AdsState(Engine& engine) {
  // A dynamic_cast of null gives null, so having no ads service and having another kind of SDK
  // both end in the null section below.
  auto* sdk = dynamic_cast<SimulatedAdsSdk*>(engine.GetServices().ads);
  using Kind = SimulatedAdsSdk::Kind;
  if (!sdk) return nullptr;
  return {{"showing", sdk->Overlay().IsShowing()},
          {"bannerLoads", sdk->Loads(Kind::Banner)},
          {"interstitialLoads", sdk->Loads(Kind::Interstitial)},
          {"rewardedLoads", sdk->Loads(Kind::Rewarded)}};
}

/// The run's recording and the ghosts drawn against it.
nlohmann::json GhostState(Engine& engine) {
  GhostRecorder* recorder = Live<GhostRecorder>(engine);
  GhostRacer* racer = Live<GhostRacer>(engine);
  // Both components are needed: with either one missing the whole section is null, not half
  // filled.
  if (!recorder || !racer) return nullptr;
  return {{"recording", recorder->Recording()},
          {"notice", GhostShare::Notice()},
          {"elapsed", recorder->Elapsed()},
          {"samples", recorder->Samples().size()},
          {"own",
           {{"shown", racer->OwnShown()},
            {"x", racer->OwnAt().x},
            {"y", racer->OwnAt().y},
            {"centiseconds", racer->OwnCentiseconds()}}},
          {"rival",
           {{"shown", racer->RivalShown()},
            {"x", racer->RivalAt().x},
            {"y", racer->RivalAt().y},
            {"centiseconds", racer->RivalCentiseconds()}}}};
}

nlohmann::json StoreState(Engine& engine) {
  nlohmann::json store = nlohmann::json::object();
  // The visit assigns the variant's held type, so a stored number stays a JSON number and a string
  // a string. Without a store the object stays empty.
  if (KeyValueStore* s = engine.GetServices().store)
    for (const auto& [key, value] : s->All())
      std::visit([&, &k = key](const auto& v) { store[k] = v; }, value);
  return store;
}

}  // namespace

// Audits the engine as it stands at the call; `screenshot` is only copied into the entries, so the
// caller must call this while that picture's frame is still current.
nlohmann::json LabelProblems(Engine& engine, const std::string& screenshot) {
  nlohmann::json out = nlohmann::json::array();
  for (const LabelProblem& p : AuditLabels(engine))
    out.push_back({{"frame", engine.Clock().FrameCount()},
                   {"screenshot", screenshot},
                   {"kind", std::string(ToString(p.kind))},
                   {"path", p.path},
                   {"text", p.text},
                   {"detail", p.detail}});
  return out;
}

nlohmann::json StateDump(Engine& engine, const nlohmann::json& earlierLabelProblems) {
  GameManager* game = Live<GameManager>(engine);
  // nlohmann makes an object of a braced list only if every element is a pair starting with a
  // string; one entry of another shape would turn the whole dump into an array.
  nlohmann::json dump = {
      {"scene", engine.ActiveScene() ? engine.ActiveScene()->Name() : ""},
      {"frame", engine.Clock().FrameCount()},
      {"time", engine.Clock().Time()},
      {"timeScale", engine.Clock().TimeScale()},
      {"physicsStep", engine.Clock().FixedDeltaTime()},
      {"language", std::string(ToString(Localization::currentLanguage))},
      {"isStart", GameManager::InRun()},
      {"mapLevel", GameManager::Level()},
      {"collectedCoin", game ? game->run.Coins() : 0},
      {"totalCoin", Wallet::Coins()},
      {"player", PlayerState(engine)},
      {"hud", HudState(engine)},
      {"panels", PanelState(engine)},
      {"level", LevelState(engine)},
      {"boss", BossState(engine)},
      {"store", StoreState(engine)},
      {"ghost", GhostState(engine)},
      {"ads", AdsState(engine)},
  };
  // Anything but an array, such as null, counts as no earlier problems, since push_back on another
  // kind of value could throw.
  nlohmann::json labels = earlierLabelProblems.is_array() ? earlierLabelProblems : nlohmann::json::array();
  for (nlohmann::json& p : LabelProblems(engine, "")) labels.push_back(std::move(p));
  dump["labelProblems"] = std::move(labels);
  // What a player reads on the last frame, for whole-game tests to check.
  nlohmann::json shown = nlohmann::json::array();
  for (const ShownLabel& l : ShownLabels(engine)) shown.push_back({{"path", l.path}, {"text", l.text}});
  dump["labels"] = std::move(shown);
  return dump;
}

bool WriteStateDump(Engine& engine, const std::filesystem::path& file,
                    const nlohmann::json& earlierLabelProblems, const nlohmann::json& extra) {
  // Opened before the dump is built, so an unusable path fails early; opening also empties an
  // existing file.
  std::ofstream out(file);
  if (!out) return false;
  nlohmann::json dump = StateDump(engine, earlierLabelProblems);
  // Merges at the top level only: a key in `extra` that the dump already has, say "frame",
  // replaces that section whole. The check matters because update throws on a non-object.
  if (extra.is_object()) dump.update(extra);
  // Indents by two spaces and leaves non-ASCII text as UTF-8. Invalid bytes, possible in stored
  // strings or labels, become the replacement character; the default handler would throw and lose
  // the dump.
  out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return static_cast<bool>(out);
}

}  // namespace upshot
