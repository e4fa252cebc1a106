#version 440

// The region under a glass, blurred in one pass and cut to the glass's
// outline. The region is drawn small, so a few taps spread on a disc cover
// the blur's reach with no gaps between them.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // The blur's radius in the region's texture coordinates, each way.
    vec2 reach;
};

layout(binding = 1) uniform sampler2D region;
layout(binding = 2) uniform sampler2D outline;

void main()
{
    // A golden-angle spiral spreads the taps evenly over the disc, with no
    // rings or rows for the eye to pick out; the weights fall off outwards
    // as a Gaussian does, so a line passing the edge of the reach fades in.
    const int taps = 16;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = 0; i < taps; ++i) {
        float r = sqrt((float(i) + 0.5) / float(taps));
        float a = float(i) * 2.3999632;
        float w = exp(-2.0 * r * r);
        sum += w * texture(region, qt_TexCoord0 + vec2(cos(a), sin(a)) * r * reach);
        total += w;
    }
    fragColor = sum / total * texture(outline, qt_TexCoord0).a * qt_Opacity;
}
