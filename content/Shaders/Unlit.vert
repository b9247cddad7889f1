// Unlit: the base colour and map times the vertex colour, with fog.
#include "Common.glsl"
#pragma orvane property _BaseColor color 1 1 1 1
#pragma orvane instanced _BaseColor
#pragma orvane keywords SKINNED FOG_LINEAR FOG_EXP FOG_EXP2 ORVANE_LINEAR_FOG_GLOBAL

out vec3 v_WorldPosition;
out vec2 v_UV;
out vec4 v_Color;

void main() {
  vec3 normal;
  orv_WorldVertex(v_WorldPosition, normal);
  v_UV = a_UV;
  v_Color = a_Color * i_Instance0;
  gl_Position = orv_MatrixVP * vec4(v_WorldPosition, 1.0);
}
