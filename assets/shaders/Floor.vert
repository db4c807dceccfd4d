#version 330 core
// The sea floor under the water, batched like the fish: per instance a matrix, an atlas rectangle
// (size and offset of the texture coordinates) and the water it is seen through.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_matrix0;
layout(location = 3) in vec4 a_matrix1;
layout(location = 4) in vec4 a_matrix2;
layout(location = 5) in vec4 a_matrix3;
layout(location = 6) in vec4 _MainTex_UV;
layout(location = 7) in vec4 _Color;

uniform mat4 u_viewProjection;

out vec2 v_uv;
out vec4 v_color;

void main() {
    mat4 model = mat4(a_matrix0, a_matrix1, a_matrix2, a_matrix3);
    gl_Position = u_viewProjection * model * vec4(a_position, 1.0);
    // Rectangles count from the picture's bottom; the texture's rows run from its top.
    vec2 atlas = a_uv * _MainTex_UV.xy + _MainTex_UV.zw;
    v_uv = vec2(atlas.x, 1.0 - atlas.y);
    v_color = _Color;
}
