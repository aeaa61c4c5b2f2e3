#include "Styles.h"

namespace vx {

VX_EFFECT(PendingStyle) {}

}  // namespace vx
