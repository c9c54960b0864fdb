#pragma once

#include <span>
#include <string_view>

#include "clip.h"

namespace upshot::sfxgen {

/// One named effect; the game plays it by the resource path "Audio/" + name.
struct SoundEffect {
    std::string_view name;
    Clip (*make)();  // raw synthesis, before finish_effect
};

/// Every effect the game plays, in name order.
std::span<const SoundEffect> sound_effects();

/// Renders an effect ready to write: offset removed, edges faded, peak at about -3 dBFS.
Clip finish_effect(const SoundEffect& effect);

}  // namespace upshot::sfxgen
