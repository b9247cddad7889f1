#include "Common.glsl"
#include "GlobalFog.glsl"
#pragma orvane property _blodColor color 1 1 1 1
#pragma orvane property _FoamScale float 0.6
#pragma orvane property _FoamSpeed float 0.4
#pragma orvane property _HorizonFade vector 40 260 0 0

uniform vec4 _blodColor;
uniform float _FoamScale;
uniform float _FoamSpeed;
uniform vec4 _HorizonFade;  // from x to y units away the water fades into the fog colour
uniform float orv_Time;

in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec4 v_Color;
layout(location = 0) out vec4 o_Color;

void main() {
  vec2 p = v_WorldPosition.xz * _FoamScale;
  float t = orv_Time * _FoamSpeed;
  float waves = sin(p.x * 1.7 + t) * sin(p.y * 1.3 - t * 1.1) + 0.5 * sin((p.x + p.y) * 2.3 + t * 1.7);
  float foam = smoothstep(1.0, 1.3, waves) * 0.65;
  // Half lit: the flat surface would otherwise wash out under a high sun.
  vec3 light = mix(vec3(1.0), orv_Lighting(normalize(v_Normal)), 0.5);
  vec3 color = mix(v_Color.rgb, _blodColor.rgb, foam * _blodColor.a) * light;
  color = orv_ApplyGlobalFog(orv_ApplyFog(color, v_WorldPosition), v_WorldPosition);
  // The far water melts into the haze of the horizon instead of meeting the sky in a hard line.
  float away = distance(v_WorldPosition.xz, orv_CameraPosition.xz);
  color = mix(color, _GlobalLinearFogColor.rgb, smoothstep(_HorizonFade.x, _HorizonFade.y, away) * _GlobalLinearFogColor.a);
  o_Color = vec4(color, v_Color.a);
}
