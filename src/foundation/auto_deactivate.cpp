/*
 * Each enable starts a routine that sits out the prepared wait, then reads destroyObject to choose
 * destruction or deactivation.
 */
#include "foundation/auto_deactivate.h"

#include "platform/core/engine.h"

namespace upshot {

void AutoDeactivate::OnCreated() { waitLifetime = Wait(lifetime); }

void AutoDeactivate::OnEnabled() { StartRoutine(EndAfterLifetime()); }

Routine AutoDeactivate::EndAfterLifetime() {
  co_await waitLifetime;
  if (destroyObject)
    GetEngine().Destroy(Owner());
  else
    Owner().SetActive(false);
}

}  // namespace upshot
