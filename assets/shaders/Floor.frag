#version 330 core
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_mainTex;

out vec4 fragColor;

// The floor seen through the water: its own colours pulled towards the water's colour (rgb) by
// how much water lies between (alpha); its outline stays its own.
void main() {
    vec4 texel = texture(u_mainTex, v_uv);
    if (texel.a < 0.004) discard;
    fragColor = vec4(mix(texel.rgb, v_color.rgb, v_color.a), texel.a);
}
