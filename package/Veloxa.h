// The transition display control, as a program that uses the installed library includes
// it: #include <veloxa/Veloxa.h> gives vx::TVeloxa and everything its interface names.
#pragma once

#include "control/Veloxa.h"
