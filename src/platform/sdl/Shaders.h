#pragma once
// GLSL bodies shared by desktop GL 3.3 and GLES 3.0 (the version line is added when compiling).

namespace ash::sdl::shaders {

constexpr int kMaxLights = 8;

inline constexpr const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Lambert lighting from the ambient colour (brighter from above), one directional light and up to
// eight point or spot lights; then the dissolve cut-out, emission and linear fog.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uDirDirection;   // towards the light
uniform vec3 uDirColor;
uniform int uLightCount;
uniform vec4 uLightPosRange[8];  // w: 1 / range squared
uniform vec4 uLightColor[8];     // rgb x intensity, w: spot outer cosine (-3 for point lights)
uniform vec4 uLightSpot[8];      // xyz: spot direction, w: 1 / (inner - outer cosine)
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;        // a: 1 when fog is on
uniform vec2 uFogRange;
uniform float uDissolve;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    vec3 glow = vec3(0.0);
#ifdef DISSOLVE
    // Only this variant may discard: without it the software rasteriser tests depth before shading.
    float cut = noise(vWorld * 3.0) * 0.7 + noise(vWorld * 9.0) * 0.3;
    if (cut < uDissolve * 1.05) discard;
    if (cut < uDissolve * 1.05 + 0.06) glow = vec3(1.0, 0.55, 0.15) * 2.0;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient * (0.8 + 0.2 * n.y);
    light += uDirColor * max(dot(n, uDirDirection), 0.0);
    // Branch-free: the software rasteriser shades many pixels at once and pays for every branch taken.
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPosRange[i].xyz - vWorld;
        float d2 = dot(d, d);
        float x2 = d2 * uLightPosRange[i].w;
        float a = max(1.0 - x2, 0.0);
        a = a * a / (1.0 + 25.0 * x2);
        vec3 l = d * inversesqrt(max(d2, 1e-8));
        a *= clamp((dot(-l, uLightSpot[i].xyz) - uLightColor[i].w) * uLightSpot[i].w, 0.0, 1.0);
        light += uLightColor[i].rgb * (a * max(dot(n, l), 0.0));
    }
    vec3 color = base.rgb * light + uEmissive + glow;
    if (uFogColor.a > 0.5) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        color = mix(color, uFogColor.rgb, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Coloured, textured triangles: interface quads (pixels or world units) and particle billboards (world).
inline constexpr const char* kColoredVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform float uAdditive;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float a = clamp(1.0 - dot(p, p), 0.0, 1.0);
    a *= a;
    vec4 c = vec4(vColor.rgb, vColor.a * a);
    if (uFogColor.a > 0.5) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        c.rgb = mix(c.rgb, uAdditive > 0.5 ? vec3(0.0) : uFogColor.rgb, f);
    }
    if (c.a < 0.004) discard;
    fragColor = uAdditive > 0.5 ? vec4(c.rgb * c.a, 1.0) : c;
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uGlyphs;   // 1: the texture holds glyph coverage in its red channel
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uGlyphs == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
}
)";

}  // namespace ash::sdl::shaders
