#include "Common.glsl"
#include "GlobalFog.glsl"
#pragma orvane property _BaseMap texture white
#pragma orvane property _EdgeColor color 1 1 1 0.6
#pragma orvane property _EdgePower float 2.5
#pragma orvane property _EmptyPaleness float 0.5
#pragma orvane property FillTreshhold float 0

// The jelly: below the global FillTreshhold (0 empty .. 1 full, over the body's bind-pose height)
// the body is filled in _FillColor, with a bright meniscus at the surface; above it the jelly is
// empty, the body colour paled towards white by _EmptyPaleness, and lets more of the silhouette
// glow through. _EdgeColor rims the silhouette (its alpha is the strength), _Whiteness flashes
// the whole body white.
uniform sampler2D _BaseMap;
uniform vec4 _EdgeColor;
uniform float _EdgePower;
uniform float _EmptyPaleness;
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
  float filled = 1.0 - smoothstep(FillTreshhold - 0.015, FillTreshhold + 0.015, v_Height);
  if (FillTreshhold <= 0.0) filled = 0.0;
  if (FillTreshhold >= 1.0) filled = 1.0;
  vec4 map = texture(_BaseMap, v_UV);
  vec3 empty = mix(v_BaseColor.rgb, vec3(1.0), _EmptyPaleness);
  vec3 albedo = mix(empty, v_FillColor.rgb, filled) * map.rgb;
  vec3 color = albedo * orv_Lighting(normal);
  // Light seems to pass through the empty jelly: it glows a little by itself.
  color += empty * map.rgb * 0.3 * (1.0 - filled);
  // The fill's surface catches the light.
  float meniscus = (FillTreshhold > 0.0 && FillTreshhold < 1.0) ? 1.0 - smoothstep(0.0, 0.02, abs(v_Height - FillTreshhold)) : 0.0;
  color = mix(color, vec3(1.0), 0.45 * meniscus);
  vec3 toCamera = normalize(orv_CameraPosition.xyz - v_WorldPosition);
  float edge = pow(1.0 - clamp(dot(normal, toCamera), 0.0, 1.0), _EdgePower);
  color = mix(color, _EdgeColor.rgb, edge * _EdgeColor.a * mix(1.3, 1.0, filled));
  color = mix(color, vec3(1.0), clamp(v_Whiteness, 0.0, 1.0));
  color = orv_ApplyFog(color, v_WorldPosition);
  color = orv_ApplyGlobalFog(color, v_WorldPosition);
  o_Color = vec4(color, v_BaseColor.a * map.a);
}
