// Inputs and helpers shared by the engine's shaders. The device prepends the version line and
// a #define for each keyword that is on, and VERTEX or FRAGMENT for the stage.

// Set once per pass.
uniform mat4 orv_MatrixVP;
uniform mat4 orv_MatrixV;
uniform vec4 orv_CameraPosition;
uniform vec4 orv_LightDirection;  // the way the light travels
uniform vec4 orv_LightColor;      // colour times intensity
uniform vec4 orv_AmbientSky;
uniform vec4 orv_AmbientEquator;
uniform vec4 orv_AmbientGround;
uniform vec4 orv_FogColor;
uniform vec4 orv_FogParams;       // linear start, linear end, density
uniform mat4 orv_ShadowMatrix;    // world to the shadow map's clip space
uniform vec4 orv_ShadowParams;    // strength (0: no shadows this frame), one texel of the map

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_BoneIndices;
layout(location = 5) in vec4 a_BoneWeights;
// Per instance: the model matrix's rows, then the instanced properties in slot order.
layout(location = 6) in vec4 i_ModelRow0;
layout(location = 7) in vec4 i_ModelRow1;
layout(location = 8) in vec4 i_ModelRow2;
layout(location = 10) in vec4 i_Instance0;
layout(location = 11) in vec4 i_Instance1;
layout(location = 12) in vec4 i_Instance2;
layout(location = 13) in vec4 i_Instance3;

mat4 orv_RowsToMatrix(vec4 r0, vec4 r1, vec4 r2) {
  return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}

#ifdef SKINNED
uniform vec4 orv_Bones[192];  // 64 bones, three rows each
mat4 orv_Bone(float index) {
  int i = int(index) * 3;
  return orv_RowsToMatrix(orv_Bones[i], orv_Bones[i + 1], orv_Bones[i + 2]);
}
#endif

// The vertex in world space (skinned when SKINNED is on), with its normal.
void orv_WorldVertex(out vec3 position, out vec3 normal) {
  mat4 model = orv_RowsToMatrix(i_ModelRow0, i_ModelRow1, i_ModelRow2);
#ifdef SKINNED
  mat4 skin = orv_Bone(a_BoneIndices.x) * a_BoneWeights.x + orv_Bone(a_BoneIndices.y) * a_BoneWeights.y +
              orv_Bone(a_BoneIndices.z) * a_BoneWeights.z + orv_Bone(a_BoneIndices.w) * a_BoneWeights.w;
  model = model * skin;
#endif
  position = (model * vec4(a_Position, 1.0)).xyz;
  // The cofactor matrix is the inverse transpose times the determinant: right for any scale
  // once normalised (and flipped for mirroring scales), and far cheaper than inverse().
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  normal = normalize(cofactor * a_Normal) * sign(dot(m[0], cross(m[1], m[2])));
}
#endif

// Light from the sky above, the horizon around and the ground below.
vec3 orv_Ambient(vec3 normal) {
  float up = normal.y;
  vec3 sky = mix(orv_AmbientEquator.rgb, orv_AmbientSky.rgb, clamp(up, 0.0, 1.0));
  return mix(sky, orv_AmbientGround.rgb, clamp(-up, 0.0, 1.0));
}

// Diffuse light of the directional light plus ambient.
vec3 orv_Lighting(vec3 normal) {
  float diffuse = max(dot(normal, -orv_LightDirection.xyz), 0.0);
  return orv_Ambient(normal) + orv_LightColor.rgb * diffuse;
}

#ifdef FRAGMENT
uniform sampler2DShadow orv_ShadowMap;

// How much of the directional light reaches a point: 1 in the light, down to 1 - strength where
// a caster stands between it and the light (four taps, so the edge is soft).
float orv_ShadowLight(vec3 worldPosition) {
  if (orv_ShadowParams.x <= 0.0) return 1.0;
  vec4 clip = orv_ShadowMatrix * vec4(worldPosition, 1.0);
  vec3 p = clip.xyz / clip.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  p.z -= 0.0005;  // about 10 cm towards the light: lit surfaces never shadow themselves
  float t = orv_ShadowParams.y * 1.5;
  float lit = texture(orv_ShadowMap, vec3(p.xy + vec2(-t, -t), p.z)) + texture(orv_ShadowMap, vec3(p.xy + vec2(t, -t), p.z)) +
              texture(orv_ShadowMap, vec3(p.xy + vec2(-t, t), p.z)) + texture(orv_ShadowMap, vec3(p.xy + vec2(t, t), p.z));
  return 1.0 - orv_ShadowParams.x * (1.0 - lit * 0.25);
}

// orv_Lighting with the direct light dimmed by the shadow map.
vec3 orv_LightingShadowed(vec3 normal, vec3 worldPosition) {
  float diffuse = max(dot(normal, -orv_LightDirection.xyz), 0.0);
  return orv_Ambient(normal) + orv_LightColor.rgb * diffuse * orv_ShadowLight(worldPosition);
}
#endif

// The engine's fog (FOG_LINEAR, FOG_EXP or FOG_EXP2, chosen by the render settings):
// 1 keeps the colour, 0 is all fog.
float orv_FogKeep(float distance) {
#if defined(FOG_LINEAR)
  return clamp((orv_FogParams.y - distance) / max(orv_FogParams.y - orv_FogParams.x, 1e-4), 0.0, 1.0);
#elif defined(FOG_EXP)
  return clamp(exp(-orv_FogParams.z * distance), 0.0, 1.0);
#elif defined(FOG_EXP2)
  float d = orv_FogParams.z * distance;
  return clamp(exp(-d * d), 0.0, 1.0);
#else
  return 1.0;
#endif
}

vec3 orv_ApplyFog(vec3 color, vec3 worldPosition) {
  return mix(orv_FogColor.rgb, color, orv_FogKeep(distance(worldPosition, orv_CameraPosition.xyz)));
}
