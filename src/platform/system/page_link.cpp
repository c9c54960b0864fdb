#include "platform/system/page_link.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

namespace upshot {

std::string PageFragment() {
  // Asked in two calls (its length, then its bytes) so that no memory changes hands.
  const int size =
      EM_ASM_INT({ return lengthBytesUTF8((window.location.hash || "").replace(/ ^# /, "")) + 1; });
  if (size <= 1 || size > (1 << 20)) return {};  // none, or more than any ghost's link holds
  std::string fragment(static_cast<size_t>(size), '\0');
  EM_ASM({ stringToUTF8((window.location.hash || "").replace(/ ^# /, ""), $0, $1); }, fragment.data(), size);
  fragment.resize(static_cast<size_t>(size - 1));
  return fragment;
}

bool OfferPageLink(std::string_view fragment) {
  const std::string text(fragment);
  EM_ASM(
      {
        const link = window.location.origin + window.location.pathname + window.location.search + "#" +
                     UTF8ToString($0);
        // The clipboard needs a secure page and a gesture; a prompt shows the link either way.
        if (navigator.clipboard && navigator.clipboard.writeText)
          navigator.clipboard.writeText(link).catch(function() { window.prompt("Ghost link", link); });
        else
          window.prompt("Ghost link", link);
      },
      text.c_str());
  return true;
}

}  // namespace upshot

#else

namespace upshot {

std::string PageFragment() { return {}; }
bool OfferPageLink(std::string_view) { return false; }

}  // namespace upshot

#endif
