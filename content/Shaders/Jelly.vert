// Jelly: the runner's soft body. Lit like Lit, with a fill that rises inside the body up to
// the global FillTreshhold (0 empty .. 1 full, over the body's height _FillMinY.._FillMaxY in
// its own space; the generated runner stands 0 .. 1.1 high), an edge colour towards the
// silhouette, and a whiteness flash. Jelly.frag says how filled and empty jelly look.
#include "Common.glsl"
#pragma orvane property _BaseColor color 1 1 1 1
#pragma orvane property _FillColor color 1 1 1 1
#pragma orvane property _Whiteness float 0
#pragma orvane instanced _BaseColor _FillColor _Whiteness
#pragma orvane property _FillMinY float -1
#pragma orvane property _FillMaxY float 1
#pragma orvane keywords SKINNED FOG_LINEAR FOG_EXP FOG_EXP2 ORVANE_LINEAR_FOG_GLOBAL

uniform float _FillMinY;
uniform float _FillMaxY;

out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_BaseColor;
out vec4 v_FillColor;
out float v_Whiteness;
out float v_Height;

void main() {
  orv_WorldVertex(v_WorldPosition, v_Normal);
  v_UV = a_UV;
  v_BaseColor = a_Color * i_Instance0;
  v_FillColor = i_Instance1;
  v_Whiteness = i_Instance2.x;
  // The bind-pose height, so the fill stays level with the body as it bends.
  v_Height = (a_Position.y - _FillMinY) / max(_FillMaxY - _FillMinY, 1e-4);
  gl_Position = orv_MatrixVP * vec4(v_WorldPosition, 1.0);
}
