// UI: sprites, images and text of the canvas, tinted by each vertex (canvas group alpha is
// in the vertex colour), alpha blended in draw order.
#include "Common.glsl"
#pragma orvane property _BaseColor color 1 1 1 1
#pragma orvane instanced _BaseColor
#pragma orvane blend transparent
#pragma orvane queue 3000

out vec2 v_UV;
out vec4 v_Color;

void main() {
  vec3 position;
  vec3 normal;
  orv_WorldVertex(position, normal);
  v_UV = a_UV;
  v_Color = a_Color * i_Instance0;
  gl_Position = orv_MatrixVP * vec4(position, 1.0);
}
