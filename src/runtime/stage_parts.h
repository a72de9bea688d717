// What the stage's own files share and nobody else needs.
#pragma once

#include "runtime/clip.h"

namespace rt {

// `c` is `ancestor` or lies below it.
bool within(const Clip* c, const Clip* ancestor);

}  // namespace rt
