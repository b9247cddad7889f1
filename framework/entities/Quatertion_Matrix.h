#pragma once
// Orvane::Quatertion_Matrix — the rotation matrix of a unit quaternion (the name keeps the
// system's own spelling).

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

namespace Orvane::Quatertion_Matrix {

/// The 4×4 rotation matrix of `q` (assumed unit length) by the standard formula: translation
/// zero, last row (0, 0, 0, 1).
engine::Matrix4x4 ToMatrix(const engine::Quaternion& q);

}  // namespace Orvane::Quatertion_Matrix
