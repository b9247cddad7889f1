// Sky: a gradient from the ground colour through the horizon to the zenith, drawn behind the
// scene by cameras that clear to the sky. With FOG_SKYBOX_SPHERE the global fog colour rises
// from the horizon, higher as _FogPower grows.
#pragma orvane property _SkyColor color 0.35 0.6 0.95 1
#pragma orvane property _HorizonColor color 0.8 0.88 0.95 1
#pragma orvane property _GroundColor color 0.45 0.45 0.5 1
#pragma orvane property _FogPower float 0.8
#pragma orvane property _GlobalLinearFogColor color 0.7 0.8 0.9 1
#pragma orvane keywords FOG_SKYBOX_SPHERE
#pragma orvane queue 1000

uniform mat4 orv_MatrixInvVP;
uniform vec4 orv_CameraPosition;

out vec3 v_Direction;

void main() {
  // One triangle covering the screen, at the far plane.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = orv_MatrixInvVP * vec4(corner, 1.0, 1.0);
  v_Direction = far.xyz / far.w - orv_CameraPosition.xyz;
  gl_Position = vec4(corner, 1.0, 1.0);
}
