#include "engine/physics/FixedJoint.h"

// FixedJoint has no settings of its own; the physics scene builds it from the Joint base.
