// The localization package: texts by key with English as the fallback, labels that follow the
// language, and damaged or missing translation files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/localization_package.h"
#include "platform/ui/localized_text.h"
#include "platform/common/log.h"
#include "platform/ui/ui_label.h"

namespace upshot {
namespace {

// Checks the localization package against small JSON files that the fixture writes to a temporary
// directory. The fixture points a package in a fresh scene at that directory; the tests then
// switch languages and read back texts, the label script and the labels bound to keys. Log capture
// stays open from constructor to destructor, and TakeLines cuts it into slices so a test can judge
// just the lines it caused. The label script is static state shared with other tests, so it is put
// back to Latin at the end.
class LocalizationPackageTest : public ::testing::Test {
 protected:
  LocalizationPackageTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Unique per run: the package says each problem once per process, and a test may repeat.
    static int runs = 0;
    run = std::to_string(++runs);
    dir = std::filesystem::temp_directory_path() / (std::string("upshot-i18n-") + info->name() + "-" + run);
    // The counter starts at 1 again in each process, so a run that was killed may have left a
    // directory of the same name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Write("English", R"({"play": "Play", "home": "Home", "day": "Day {0}", "blank": "x"})");
    Write("Chinese", R"({"play": "开始", "day": "第{0}天", "blank": ""})");
    Write("Arabic", R"({"play": "العب",)");  // cut off mid-file
    // no ChineseTraditional.json at all
    Log::BeginCapture();  // the damaged files' lines are expected; tests read them when they matter
    engine.RegisterScene("Main", [](Scene&) {});
    engine.LoadScene("Main");
    package = &engine.ActiveScene()->CreateObject("Localization").AddComponent<LocalizationPackage>();
    package->directory = dir;
  }
  ~LocalizationPackageTest() override {
    Log::EndCapture();
    UiLabel::SetLanguageScript(TextScript::Latin);
    std::filesystem::remove_all(dir);
  }
  /// The lines logged since the last call (or the fixture's start).
  static std::vector<Log::Line> TakeLines() {
    // Ending the capture is what hands over the lines, so a new one starts at once; the destructor
    // relies on one being open.
    std::vector<Log::Line> lines = Log::EndCapture();
    Log::BeginCapture();
    return lines;
  }
  void Write(const std::string& language, const std::string& json) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // package can read it. An existing file is replaced.
    std::ofstream(dir / (language + ".json")) << json;
  }
  /// A label object showing `key`, under `parent` when given.
  UiLabel& Label(const std::string& key, SceneObject* parent = nullptr) {
    SceneObject& o = engine.ActiveScene()->CreateObject(key, parent);
    auto& label = o.AddComponent<UiLabel>();
    // SetKey comes after the UiLabel is in place and fills it at once: tests read the text without
    // stepping a frame.
    o.AddComponent<LocalizedText>().SetKey(key);
    return label;
  }

  std::string run;
  std::filesystem::path dir;
  Engine engine;
  LocalizationPackage* package = nullptr;
};

TEST_F(LocalizationPackageTest, MissingTextsFallBackToEnglishThenToTheKey) {
  package->SetCurrentLanguage("Chinese");
  EXPECT_EQ(package->Text("play"), "开始");
  EXPECT_EQ(package->Text("home"), "Home") << "missing in Chinese";
  EXPECT_EQ(package->Text("blank"), "x") << "an empty translation counts as missing";
  EXPECT_EQ(package->Text("day", "3"), "第3天");

  // Drops what was logged up to here, so that the count below covers the two failed lookups alone.
  TakeLines();
  // With a fixed key, a repeat in the same process would find the problem already reported and
  // count 0 lines instead of 1.
  const std::string nowhere = "fallback.nowhere." + run;
  EXPECT_EQ(package->Text(nowhere), nowhere);
  EXPECT_EQ(package->Text(nowhere), nowhere);
  EXPECT_EQ(TakeLines().size(), 1u) << "said once";
}

TEST_F(LocalizationPackageTest, DamagedOrMissingFilesShowEnglishAndNameTheFile) {
  // Asking about English must be enough to get the Arabic file read too: its error is expected
  // before any switch to Arabic.
  EXPECT_TRUE(package->HasLanguage("English"));
  const auto lines = TakeLines();
  bool named = false;
  for (const auto& line : lines)
    named |= line.level == Log::Level::Error && line.text.find((dir / "Arabic.json").string()) != std::string::npos;
  EXPECT_TRUE(named) << "the malformed file is named in an error line";

  // Three ways to have no texts: a malformed file, an absent one and a language the fixture never
  // mentions.
  for (const char* language : {"Arabic", "ChineseTraditional", "Klingon"}) {
    package->SetCurrentLanguage(language);
    EXPECT_EQ(package->CurrentLanguage(), language) << "kept as given";
    EXPECT_EQ(package->Text("play"), "Play") << language;
    EXPECT_EQ(UiLabel::LanguageScript(), TextScript::Latin) << language << ": English texts, Latin script";
  }
}

TEST_F(LocalizationPackageTest, ScriptFollowsTheLanguage) {
  // Replaces the cut-off file, with which Arabic would show English texts and keep the Latin
  // script.
  Write("Arabic", R"({"play": "العب"})");
  package->SetCurrentLanguage("Arabic");
  EXPECT_EQ(UiLabel::LanguageScript(), TextScript::Arabic);
  package->SetCurrentLanguage("Chinese");
  EXPECT_EQ(UiLabel::LanguageScript(), TextScript::Chinese);
  package->SetCurrentLanguage("English");
  EXPECT_EQ(UiLabel::LanguageScript(), TextScript::Latin);
}

TEST_F(LocalizationPackageTest, BoundLabelsFollowEveryLanguageChangeAtOnce) {
  UiLabel& shown = Label("play");
  SceneObject& panel = engine.ActiveScene()->CreateObject("Panel");
  UiLabel& hidden = Label("day", &panel);
  EXPECT_EQ(shown.Text(), "Play");
  // No argument was given, so the placeholder stays as written.
  EXPECT_EQ(hidden.Text(), "Day {0}");
  panel.SetActive(false);

  package->SetCurrentLanguage("Chinese");
  EXPECT_EQ(shown.Text(), "开始");
  EXPECT_EQ(hidden.Text(), "第{0}天") << "hidden labels follow too, ready for when they are shown";

  UiLabel& late = Label("play");
  EXPECT_EQ(late.Text(), "开始") << "a label made after the change shows the language in force";
  package->SetCurrentLanguage("English");
  EXPECT_EQ(shown.Text(), "Play");
  EXPECT_EQ(late.Text(), "Play");
}

TEST_F(LocalizationPackageTest, DestroyedLabelsAndPackagesAreLetGo) {
  UiLabel& label = Label("play");
  engine.Destroy(label.Owner());
  // Destruction waits for the end of the frame; without this step the label would still exist at
  // the language change.
  engine.Step(1.0f / 60);
  package->SetCurrentLanguage("Chinese");  // must not touch the destroyed label

  UiLabel& orphan = Label("home");
  engine.Destroy(package->Owner());
  engine.Step(1.0f / 60);
  EXPECT_EQ(LocalizationPackage::Current(), nullptr);
  orphan.Owner().GetComponent<LocalizedText>()->Refresh();
  // The key is "home" in lower case, so a label that fell back to its key would fail here.
  EXPECT_EQ(orphan.Text(), "Home") << "the last text stays";
}

}  // namespace
}  // namespace upshot
