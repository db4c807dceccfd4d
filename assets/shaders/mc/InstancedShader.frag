#version 330 core
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_mainTex;

out vec4 fragColor;

void main() {
    fragColor = texture(u_mainTex, v_uv) * v_color;
}
