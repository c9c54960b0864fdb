#pragma once
// A fake of the phone's runtime bridge: a locale answering fixed texts, and a bridge that
// hands it out (or fails like a broken bridge call would).

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/system/system_locale.h"

namespace upshot {

class FakeLocale : public BridgeLocale {
 public:
  FakeLocale(std::string language, std::string tag, std::string country, std::string displayName)
      : language_(std::move(language)), tag_(std::move(tag)), country_(std::move(country)),
        display_(std::move(displayName)) {}
  std::string GetDisplayLanguage(const BridgeLocale& in) const override {
    if (in.GetLanguage() != "en") throw std::runtime_error("the detection asks in the US locale only");
    return display_;
  }
  std::string GetLanguage() const override { return language_; }
  std::string ToLanguageTag() const override { return tag_; }
  std::string GetCountry() const override { return country_; }

 private:
  std::string language_, tag_, country_, display_;
};

class FakeBridge : public PlatformBridge {
 public:
  std::shared_ptr<BridgeLocale> locale;  ///< the device's locale, for both questions
  bool throwing = false;                 ///< the default-locale call fails
  int activityFetches = 0;

  std::shared_ptr<BridgeLocale> DefaultLocale() override {
    if (throwing) throw std::runtime_error("JNI failure");
    return locale;
  }
  std::shared_ptr<BridgeLocale> UsLocale() override {
    return std::make_shared<FakeLocale>("en", "en-US", "US", "English");
  }
  std::shared_ptr<HostActivity> CurrentActivity() override {
    ++activityFetches;
    return std::make_shared<HostActivity>();
  }
  std::shared_ptr<BridgeLocale> HostActivityLocale(HostActivity&) override { return locale; }
};

}  // namespace upshot
