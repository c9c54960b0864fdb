#pragma once
// A sprite: a picture by name, drawn from assets/sprites/<name>.svg at the size it is shown.
// Copying a Sprite is as cheap as copying an integer; the renderer caches the pixels.

#include <cstdint>
#include <string>
#include <string_view>

namespace upshot {

class Sprite {
 public:
  Sprite() = default;
  /// The sprite of that name ("player_0_ready"); the name is interned once.
  static Sprite Named(std::string_view name);

  const std::string& Name() const;
  uint32_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const Sprite&) const = default;

 private:
  explicit Sprite(uint32_t id) : id_(id) {}
  uint32_t id_ = 0;  ///< 0 = no sprite
};

}  // namespace upshot
