// The exception types of the platform layer.
#pragma once

#include <stdexcept>
#include <string>

namespace vx {

// A bitmap or other resource that cannot be had: too large, or memory exhausted.
class EOutOfResources : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture file that cannot be read; the message names the file and the reason.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vx
