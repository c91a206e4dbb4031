// The exit for a broken invariant: a one-line diagnostic and status 101.
#include "internal_fault.h"

#include <string>

#include "os.h"

namespace velmora {

void internal_fault(std::string_view what) {
  std::string line = "velmora: internal error: ";
  line += what;
  line += "\n";
  (void)os::write_stream(os::StdStream::Error, line);
  os::exit_process(INTERNAL_FAULT_STATUS);
}

}  // namespace velmora
