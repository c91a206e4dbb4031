// Character property tables. (Placeholder until the generated tables land.)
#include "unicode_tables.h"

namespace velmora {

bool needs_unicode_escape(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace velmora
