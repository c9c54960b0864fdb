// The label audit on a small canvas: every kind of problem it names, the labels it must leave
// alone (hidden, empty, transparent, scaled to nothing) and the untranslated check, which
// depends on the language in force.

#include "platform/ui/label_audit.h"

#include "platform/core/engine.h"
#include "platform/ui/localization_package.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace upshot {
namespace {

using Kind = LabelProblem::Kind;

class LabelAuditTest : public ::testing::Test {
 protected:
  LabelAuditTest() {
    dir = std::filesystem::temp_directory_path() /
          ("upshot-audit-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "English.json") << R"({"start.play": "Play", "start.store": "Store", "ok": "OK"})";
    std::ofstream(dir / "Arabic.json") << R"({"start.play": "العب", "ok": "OK"})";
    for (const char* other : {"Chinese", "ChineseTraditional"})
      std::ofstream(dir / (std::string(other) + ".json")) << R"({"ok": "OK"})";
    engine.RegisterScene("Main", [](Scene&) {});
    engine.LoadScene("Main");
    engine.SetScreenSize({540, 960});
    package = &engine.ActiveScene()->CreateObject("Localization").AddComponent<LocalizationPackage>();
    package->directory = dir;
    canvas = &engine.ActiveScene()->CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
  }
  ~LabelAuditTest() override {
    UiLabel::SetLanguageScript(TextScript::Latin);
    std::filesystem::remove_all(dir);
  }

  /// A label `name` under the canvas, centred at `center` (canvas units from the bottom left).
  UiLabel& Label(const std::string& name, const std::string& text, Vec2 center = {540, 960},
                 Vec2 size = {400, 80}, float fontSize = 48) {
    SceneObject& o = engine.ActiveScene()->CreateObject(name, canvas);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = center;
    rt.sizeDelta = size;
    auto& label = o.AddComponent<UiLabel>();
    label.fontSize = fontSize;
    label.SetText(text);
    return label;
  }

  /// "kind path" of every problem, in the audit's order.
  std::vector<std::string> Found() {
    std::vector<std::string> out;
    for (const LabelProblem& p : AuditLabels(engine))
      out.push_back(std::string(ToString(p.kind)) + " " + p.path);
    return out;
  }

  Engine engine;
  std::filesystem::path dir;
  LocalizationPackage* package = nullptr;
  SceneObject* canvas = nullptr;
};

TEST_F(LabelAuditTest, NamesEveryKindOfProblemWithTheLabelsPath) {
  Label("Fits", "Play");
  Label("Wide", "A sentence far too long for its box", {540, 1200}, {200, 80});
  Label("Tall", "Play", {540, 1400}, {400, 30}, 96);
  UiLabel& wrapped = Label("Wrapped", "Words that wrap onto three or four lines", {540, 600}, {300, 60});
  wrapped.wrap = true;
  Label("Key", "start.store", {540, 300});
  Label("KeyLike", "hud.no_such_text", {540, 200}, {700, 80});
  Label("Glyph", "Coins \U0010FFFD", {540, 100});
  Label("Off", "Play", {1060, 1700});
  // Numbers and versions are not keys; a wide rectangle may hang off screen if its text does
  // not, and a label wholly off screen is out of sight, not cut.
  Label("Number", "1.5", {540, 1800});
  Label("WideBox", "x2.5", {540, 1600}, {1400, 80});
  Label("Parked", "Play", {540, 2300});  // slid away out of sight
  EXPECT_EQ(Found(), (std::vector<std::string>{"overflow Canvas/Wide", "overflow Canvas/Tall",
                                               "overflow Canvas/Wrapped", "keyShown Canvas/Key",
                                               "keyShown Canvas/KeyLike", "missingGlyph Canvas/Glyph",
                                               "offScreen Canvas/Off"}));
  const std::vector<LabelProblem> problems = AuditLabels(engine);
  EXPECT_EQ(problems[5].text, "Coins \U0010FFFD");
  EXPECT_EQ(problems[5].detail, "no font has U+10FFFD");
}

TEST_F(LabelAuditTest, LeavesAloneWhatDoesNotShow) {
  Label("Inactive", "start.play").Owner().SetActive(false);
  Label("Empty", "");
  Label("Clear", "start.play").color.a = 0;
  Label("Disabled", "start.play").SetEnabled(false);
  Label("Collapsed", "start.play").Owner().GetTransform().SetLocalScale({0, 0, 1});
  // A panel popping in is audited at its layout size, whatever its scale on the way.
  Label("Popping", "Play", {540, 960}, {400, 80}).Owner().GetTransform().SetLocalScale({0.2f, 0.2f, 1});
  EXPECT_TRUE(Found().empty());
}

TEST_F(LabelAuditTest, AnEnglishTextLeftInAnotherLanguageIsUntranslated) {
  Label("Play", "Play");
  Label("Store", "Store");  // Arabic has no text of its own: the English one shows
  Label("Ok", "OK");        // too short to tell, and the same in both files
  EXPECT_TRUE(Found().empty());
  package->SetCurrentLanguage("Arabic");
  EXPECT_EQ(Found(), (std::vector<std::string>{"untranslated Canvas/Play", "untranslated Canvas/Store"}));
  package->SetCurrentLanguage("English");
  EXPECT_TRUE(Found().empty());
}

TEST(LabelAuditNumbers, ADigitTouchingAWordIsGluedAndSymbolsAndChineseAreNot) {
  const struct {
    const char* text;
    bool glued;
  } cases[] = {
      {"1المستوى", true},
      {"واضح12المستوى", true},
      {"المستوى 12", false},
      {"Level1", true},
      {"12Level", true},
      {"Level 12", false},
      {"x3", false},
      {"1.5K", false},
      {"X100", false},
      {"Reward in 5s", false},
      {"第12关已完成", false},
      {"爬升了 40%", false},
      {"3/50", false},
      {"ب1", true},
      {"", false},
      {"100", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasNumberGluedToWord(c.text), c.glued) << c.text;
}

TEST_F(LabelAuditTest, AGluedNumberIsNamedAndShownLabelsListWhatShows) {
  Label("Glued", "1المستوى");
  Label("Fine", "Level 3", {540, 400});
  Label("Hidden", "Play", {540, 200}).Owner().SetActive(false);
  EXPECT_EQ(Found(), (std::vector<std::string>{"numberGlued Canvas/Glued"}));
  std::vector<std::string> shown;
  for (const ShownLabel& l : ShownLabels(engine)) shown.push_back(l.path + "=" + l.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"Canvas/Glued=1المستوى", "Canvas/Fine=Level 3"}));
}

}  // namespace
}  // namespace upshot
