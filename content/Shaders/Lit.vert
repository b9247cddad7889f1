// Lit: one directional light, ambient colours, fog, optional skinning.
#include "Common.glsl"
#pragma orvane property _BaseColor color 1 1 1 1
#pragma orvane instanced _BaseColor
#pragma orvane keywords SKINNED FOG_LINEAR FOG_EXP FOG_EXP2 ORVANE_LINEAR_FOG_GLOBAL

out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;

void main() {
  orv_WorldVertex(v_WorldPosition, v_Normal);
  v_UV = a_UV;
  v_Color = a_Color * i_Instance0;  // vertex colour times _BaseColor
  gl_Position = orv_MatrixVP * vec4(v_WorldPosition, 1.0);
}
