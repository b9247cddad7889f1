// The game's own linear fog (keyword ORVANE_LINEAR_FOG_GLOBAL): it grows with the horizontal
// distance from _GlobalLinearFogCenter, from _GlobalLinearFogStart.x over
// _GlobalLinearFogExtend.x metres, towards _GlobalLinearFogColor (its alpha is the strength).
#pragma orvane property _GlobalLinearFogCenter vector 0 0 0 0
#pragma orvane property _GlobalLinearFogStart vector 30 0 0 0
#pragma orvane property _GlobalLinearFogExtend vector 60 0 0 0
#pragma orvane property _GlobalLinearFogColor color 0.7 0.8 0.9 1

uniform vec4 _GlobalLinearFogCenter;
uniform vec4 _GlobalLinearFogStart;
uniform vec4 _GlobalLinearFogExtend;
uniform vec4 _GlobalLinearFogColor;

vec3 orv_ApplyGlobalFog(vec3 color, vec3 worldPosition) {
#ifdef ORVANE_LINEAR_FOG_GLOBAL
  float d = distance(worldPosition.xz, _GlobalLinearFogCenter.xz);
  float amount = clamp((d - _GlobalLinearFogStart.x) / max(_GlobalLinearFogExtend.x, 1e-4), 0.0, 1.0);
  return mix(color, _GlobalLinearFogColor.rgb, amount * _GlobalLinearFogColor.a);
#else
  return color;
#endif
}
