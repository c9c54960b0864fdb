#pragma once

#include "music.h"

namespace upshot::sfxgen {

/// Music of the start screen and the ordinary levels: bright and bouncy, C major, 128 BPM, 32 bars
/// in the form A A' B A''.
Song main_theme();

/// Music of the boss fight: tense and driving, A minor, 150 BPM, 32 bars in the form A A' B A''.
Song boss_theme();

}  // namespace upshot::sfxgen
