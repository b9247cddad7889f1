#pragma orvane property _BaseMap texture white

uniform sampler2D _BaseMap;

in vec2 v_UV;
in vec4 v_Color;
layout(location = 0) out vec4 o_Color;

void main() {
  o_Color = texture(_BaseMap, v_UV) * v_Color;
}
