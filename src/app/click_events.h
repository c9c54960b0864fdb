#pragma once
// Click events of the event bus by name, so that scripts can raise them.

#include <string_view>

namespace upshot {

bool IsClickEventName(std::string_view name);
/// Raises the click event of that name; false for an unknown name.
bool RaiseClickEvent(std::string_view name);

}  // namespace upshot
