#pragma once
// The browser page's address, for what a link carries in its fragment (a shared ghost). On the
// desktop there is no page: nothing is read and nothing is offered.

#include <string>
#include <string_view>

namespace upshot {

/// The page address's fragment without its "#"; empty on the desktop.
std::string PageFragment();
/// Offers the page's address with `fragment` as a link to copy (the clipboard, else a prompt
/// the player copies from). False on the desktop.
bool OfferPageLink(std::string_view fragment);

}  // namespace upshot
