/*
 * Interns sprite names as small integer ids, so that equal names give equal Sprites, and turns an
 * id back into its name.
 */
#include "platform/render/sprite.h"

#include <unordered_map>
#include <vector>

namespace upshot {
namespace {

struct Names {
  // Slot 0 holds the empty name, so the first real name gets id 1.
  std::vector<std::string> byId{""};
  std::unordered_map<std::string, uint32_t> ids;
};

Names& Table() {
  static Names names;
  return names;
}

}  // namespace

Sprite Sprite::Named(std::string_view name) {
  if (name.empty()) return {};
  Names& t = Table();
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return Sprite(it->second);
  auto id = static_cast<uint32_t>(t.byId.size());
  t.byId.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return Sprite(id);
}

const std::string& Sprite::Name() const { return Table().byId[id_ < Table().byId.size() ? id_ : 0]; }

}  // namespace upshot
