#pragma once
// The enumerations shared by the whole game. Their values are stored and compared as integers,
// so every enumerator carries its number explicitly: reordering must never renumber one.

#include <optional>
#include <string_view>

namespace upshot {

/// Declared for completeness of the vocabulary; nothing depends on it.
enum class Status : int { Free = 0, ToSpawn = 1, Rest = 2 };

/// The character's action sprite.
enum class ActionType : int { Idle = 0, Ready = 1, Fly = 2, ShootReady = 3, Shoot = 4, Hurt = 5 };

/// Declared for completeness of the vocabulary; nothing depends on it.
enum class ObstacleType : int { Common = 0, Trap = 1, Gold = 2, Box = 3 };

/// The buffs; the value also indexes the character's buff icons and the buff tips.
enum class BuffType : int { Magnetic = 0, Jump = 1, Shield = 2, Blast = 3, Bullet = 4 };

/// A daily task's state.
enum class TaskStatus : int { Uncompleted = 0, Completed = 1, Received = 2 };

/// The reward asked of a rewarded advert.
enum class AdType : int { Pass = 0, AddCoin = 1, UnlockSkin = 2, Resurrect = 3, Double = 4, OpenBox = 5 };

/// The languages; the names double as the localization package's language names and as the
/// text stored under "LanguageType".
enum class LanguageType : int { English = 0, Chinese = 1, ChineseTraditional = 2, Arabic = 3 };

/// The enumerator's name ("Shoot"); the empty text for a value outside the enumeration.
constexpr std::string_view ToString(ActionType value) {
  switch (value) {
    case ActionType::Idle: return "Idle";
    case ActionType::Ready: return "Ready";
    case ActionType::Fly: return "Fly";
    case ActionType::ShootReady: return "ShootReady";
    case ActionType::Shoot: return "Shoot";
    case ActionType::Hurt: return "Hurt";
  }
  return {};
}

/// The enumerator's name ("OpenBox"); the empty text for a value outside the enumeration.
constexpr std::string_view ToString(AdType value) {
  switch (value) {
    case AdType::Pass: return "Pass";
    case AdType::AddCoin: return "AddCoin";
    case AdType::UnlockSkin: return "UnlockSkin";
    case AdType::Resurrect: return "Resurrect";
    case AdType::Double: return "Double";
    case AdType::OpenBox: return "OpenBox";
  }
  return {};
}

/// The language name ("ChineseTraditional"); the empty text for a value outside the enumeration.
constexpr std::string_view ToString(LanguageType value) {
  switch (value) {
    case LanguageType::English: return "English";
    case LanguageType::Chinese: return "Chinese";
    case LanguageType::ChineseTraditional: return "ChineseTraditional";
    case LanguageType::Arabic: return "Arabic";
  }
  return {};
}

/// The language whose name is exactly `name` (case-sensitive, as it is stored); nullopt for any
/// other text, so that a damaged stored value falls back instead of picking a wrong language.
constexpr std::optional<LanguageType> LanguageTypeFromString(std::string_view name) {
  for (LanguageType t :
       {LanguageType::English, LanguageType::Chinese, LanguageType::ChineseTraditional, LanguageType::Arabic})
    if (ToString(t) == name) return t;
  return std::nullopt;
}

}  // namespace upshot
