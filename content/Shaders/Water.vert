// Water: a base colour with moving foam (_blodColor) streaks, lit and fogged.
#include "Common.glsl"
#pragma orvane property _BaseColor color 0 0.4 1 1
#pragma orvane instanced _BaseColor
#pragma orvane keywords FOG_LINEAR FOG_EXP FOG_EXP2 ORVANE_LINEAR_FOG_GLOBAL

out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec4 v_Color;

void main() {
  orv_WorldVertex(v_WorldPosition, v_Normal);
  v_Color = i_Instance0;
  gl_Position = orv_MatrixVP * vec4(v_WorldPosition, 1.0);
}
