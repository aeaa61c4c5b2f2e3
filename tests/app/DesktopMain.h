// What the desktop tests' main set up for them.
#pragma once

#include <string>

namespace vx::test {

// Why the private session bus, on which fake desktop services are offered, did not start;
// empty when it runs.
extern std::string PrivateBusProblem;

}  // namespace vx::test
