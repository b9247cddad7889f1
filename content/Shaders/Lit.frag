#include "Common.glsl"
#include "GlobalFog.glsl"
#pragma orvane property _BaseMap texture white

uniform sampler2D _BaseMap;

in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
layout(location = 0) out vec4 o_Color;

void main() {
  vec4 albedo = texture(_BaseMap, v_UV) * v_Color;
  vec3 color = albedo.rgb * orv_LightingShadowed(normalize(v_Normal), v_WorldPosition);
  color = orv_ApplyFog(color, v_WorldPosition);
  color = orv_ApplyGlobalFog(color, v_WorldPosition);
  o_Color = vec4(color, albedo.a);
}
