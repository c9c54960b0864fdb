#include "app/autopilot.h"

namespace upshot {

void Autopilot::Feed(Engine&) {}

}  // namespace upshot
