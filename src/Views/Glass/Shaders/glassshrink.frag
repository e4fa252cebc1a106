#version 440

// The region under a glass, shrunk: each pixel the mean of the block of the
// source it stands for, read on an even 8 x 8 grid. A single tap a block
// would skip most of a thin stroke and make text flicker as it scrolls by.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // The region in the source's texture coordinates.
    vec2 origin;
    vec2 extent;
    // One pixel of this shrunk region, in the source's texture coordinates.
    vec2 block;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    const int side = 8;
    vec2 corner = origin + qt_TexCoord0 * extent - 0.5 * block;
    vec4 sum = vec4(0.0);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i)
            sum += texture(source, corner + (vec2(float(i), float(j)) + 0.5) / float(side) * block);
    }
    fragColor = sum / float(side * side) * qt_Opacity;
}
