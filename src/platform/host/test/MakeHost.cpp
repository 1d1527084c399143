// A program built on the test double (the build's host variable set to "test"): it opens no
// browser, probes no network, feels no pulse and has no per-user directory, so it runs only with
// --data-dir. For machines where the game must not reach the system, such as a fuzzing box.
#include "platform/host/TestHost.h"

namespace eng {

std::unique_ptr<Host> MakeHost(const ProductNames& /*product*/) { return TestHost::Make(); }

}  // namespace eng
