#include "platform/system/page_link.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's side, in JavaScript. Named parameters rather than EM_ASM's numbered ones, which
// the compiler's warnings take for identifiers with a dollar sign.
// clang-format off
EM_JS(int, upshot_page_fragment_size, (), {
  return lengthBytesUTF8((window.location.hash || "").replace(/^#/, "")) + 1;
});
EM_JS(void, upshot_page_fragment_copy, (char* out, int size), {
  stringToUTF8((window.location.hash || "").replace(/^#/, ""), out, size);
});
EM_JS(void, upshot_offer_page_link, (const char* fragment), {
  // The page itself, without its query: the sharer's flags (the pilot, a frame count, a date)
  // are not the friend's to play with.
  const link = window.location.origin + window.location.pathname + "#" + UTF8ToString(fragment);
  // The clipboard needs a secure page and a gesture; a prompt shows the link either way.
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(link).catch(function() { window.prompt("Ghost link", link); });
  else
    window.prompt("Ghost link", link);
});
// clang-format on

namespace upshot {

std::string PageFragment() {
  // Asked in two calls (its length, then its bytes) so that no memory changes hands.
  const int size = upshot_page_fragment_size();
  if (size <= 1 || size > (1 << 20)) return {};  // none, or more than any ghost's link holds
  std::string fragment(static_cast<size_t>(size), '\0');
  upshot_page_fragment_copy(fragment.data(), size);
  fragment.resize(static_cast<size_t>(size - 1));
  return fragment;
}

bool OfferPageLink(std::string_view fragment) {
  const std::string text(fragment);
  upshot_offer_page_link(text.c_str());
  return true;
}

}  // namespace upshot

#else

namespace upshot {

std::string PageFragment() { return {}; }
bool OfferPageLink(std::string_view) { return false; }

}  // namespace upshot

#endif
