#include "Common.glsl"
#include "GlobalFog.glsl"
#pragma orvane property _BaseMap texture white
#pragma orvane property _EdgeColor color 1 1 1 0.6
#pragma orvane property _EdgePower float 2.5
#pragma orvane property FillTreshhold float 0

uniform sampler2D _BaseMap;
uniform vec4 _EdgeColor;
uniform float _EdgePower;
uniform float FillTreshhold;

in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_BaseColor;
in vec4 v_FillColor;
in float v_Whiteness;
in float v_Height;
layout(location = 0) out vec4 o_Color;

void main() {
  vec3 normal = normalize(v_Normal);
  // A soft band at the fill's surface.
  float filled = 1.0 - smoothstep(FillTreshhold - 0.02, FillTreshhold + 0.02, v_Height);
  if (FillTreshhold <= 0.0) filled = 0.0;
  vec4 body = mix(v_BaseColor, v_FillColor, filled) * texture(_BaseMap, v_UV);
  vec3 color = body.rgb * orv_Lighting(normal);
  vec3 toCamera = normalize(orv_CameraPosition.xyz - v_WorldPosition);
  float edge = pow(1.0 - clamp(dot(normal, toCamera), 0.0, 1.0), _EdgePower);
  color = mix(color, _EdgeColor.rgb, edge * _EdgeColor.a);
  color = mix(color, vec3(1.0), clamp(v_Whiteness, 0.0, 1.0));
  color = orv_ApplyGlobalFog(orv_ApplyFog(color, v_WorldPosition), v_WorldPosition);
  o_Color = vec4(color, body.a);
}
