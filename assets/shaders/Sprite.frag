#version 330 core
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_mainTex;

out vec4 fragColor;

void main() {
    vec4 color = texture(u_mainTex, v_uv) * v_color;
    // Scene sprites overlap freely; fully clear texels must not hide what lies under them.
    if (color.a < 0.004) discard;
    fragColor = color;
}
