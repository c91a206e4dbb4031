// Character properties that decide which characters quote_text escapes.
#pragma once

namespace velmora {

// True for Grapheme_Extend characters and for general categories Cc, Cf, Cs,
// Co, Cn, Zl, Zp and Zs (the space U+0020 included; callers exempt it).
bool needs_unicode_escape(char32_t code_point);

}  // namespace velmora
