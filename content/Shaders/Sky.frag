uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _FogPower;
uniform vec4 _GlobalLinearFogColor;

in vec3 v_Direction;
layout(location = 0) out vec4 o_Color;

void main() {
  float up = normalize(v_Direction).y;
  vec3 color = up >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(up, 0.6))
                         : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-up, 0.4));
#ifdef FOG_SKYBOX_SPHERE
  float fog = clamp(1.0 - abs(up) / max(_FogPower, 1e-3), 0.0, 1.0);
  color = mix(color, _GlobalLinearFogColor.rgb, fog);
#endif
  o_Color = vec4(color, 1.0);
}
