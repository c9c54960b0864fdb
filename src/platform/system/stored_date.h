#pragma once
// The one form in which the game stores a date ("LastTime", the ends of the daily keys), the
// same on every device whatever its culture, and the reading of the forms that earlier
// versions wrote in the device culture's short date.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace upshot {

/// A date as the store holds it: month/day/year, two-digit month and day, four-digit year,
/// ASCII digits ("12/23/2026"). It is what US English devices have always stored, so their
/// stores read on unchanged. Plain characters: making one allocates nothing.
class StoredDate {
 public:
  static constexpr std::size_t kSize = 10;

  /// `date` should be a valid date of the years 0..9999 (every time the clocks give is); a
  /// year outside is written as the nearest of those.
  explicit StoredDate(std::chrono::year_month_day date);
  /// Transient: valid while this object lives.
  std::string_view Text() const { return {text_.data(), kSize}; }
  bool operator==(const StoredDate&) const = default;

  /// Exactly the text the constructor writes for a real date (no blanks, no other digits);
  /// nullopt for anything else.
  static std::optional<std::chrono::sys_days> Parse(std::string_view text);

 private:
  std::array<char, kSize> text_{};
};

/// A date text as an earlier version may have stored it: the device culture's short date with
/// a four-digit year, in that culture's calendar (Gregorian, Buddhist, Persian or Umm al-Qura)
/// and digits (23.12.2026, 23/12/2569, ۱۴۰۵/۱۰/۰۲, ١٤/٠٧/١٤٤٨ هـ, 12/23/2026). Blanks, bidi
/// marks and era names are passed over. Where one text has several readings (en_GB's 05/06/2026
/// against en_US's), the latest not after `today` is taken, or, when all lie after it, the
/// earliest: see the definition for why. Nullopt for a text that is no such date.
std::optional<std::chrono::sys_days> ReadLegacyDate(std::string_view text, std::chrono::sys_days today);

}  // namespace upshot
