/*
 * Holds the shader sources as string constants, in pairs that meet through equally named `out` and
 * `in` variables. kLitVertex feeds kLitFragment, kDepthVertex feeds kDepthFragment, and
 * kColoredVertex serves both kParticleFragment and kUiFragment. The lit pair is cut to size by
 * macros: TEXTURED and DISSOLVE matter only to the fragment half, while NORMALMAP, SHADOWS and
 * SPOTSHADOWS add variables passed between the halves and so must be defined for both or neither.
 * Lighting, fog and the dissolve pattern work in world space, from vWorld.
 */
#pragma once
// GLSL bodies shared by desktop GL 3.3 and GLES 3.0 (the version line is added when compiling).

namespace ash::sdl::shaders {

// The GLSL below cannot see this constant: kLitFragment spells the same 8 in its three light
// arrays and in its loop, so all of them must change together. The loop ends at the eighth light
// even if uLightCount is larger. Each light fades to nothing at its range: with range 10 the
// stored w is 0.01, so at distance 5 x2 is 0.25 and the strength is 0.75 * 0.75 / (1 + 6.25),
// about 0.08.
constexpr int kMaxLights = 8;

// Texture coordinates come from the mesh when uTiling is 0, else from projecting the position onto
// the face's main axis; on a tie x wins over z, and z over y. A world-projected face with normal
// (1, 0, 0) gets t = (0, 0, 1) and b = (0, 1, 0), so the point (5, 2, 3) with uTiling 2 lands on
// uv (1.5, 1). The tangents follow the same choice, which keeps a normal map aligned with the
// texture: world-projected ones are already in world space, the others still need the model
// matrix. The shadow positions are divided by w only in the fragment shader.
inline constexpr const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aTangent;   // xyz: direction of +u, w: which way +v turns
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uScale;    // the object's size along its own axes
uniform float uTiling;  // metres per texture repeat on box faces; 0: the mesh's coordinates
uniform float uWorldUv; // 1: box faces take their coordinates from the world position
uniform mat4 uShadowMatrix;
uniform mat4 uSpotShadowMatrix[2];
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#ifdef NORMALMAP
out vec3 vTangent;
out vec3 vBitangent;
#endif
#ifdef SHADOWS
out vec4 vShadow;
#endif
#ifdef SPOTSHADOWS
out vec4 vSpotShadow0;
out vec4 vSpotShadow1;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vec2 uv = aUv;
    vec3 t = aTangent.xyz;
    vec3 b = cross(aNormal, aTangent.xyz) * aTangent.w;
    if (uTiling > 0.0) {
        // Box projection on the face's main axis, oriented as the face is seen from outside; in world
        // space for pieces that line up with their neighbours, else on the object's own scaled axes.
        vec3 nrm = uWorldUv > 0.5 ? vNormal : aNormal;
        vec3 an = abs(nrm);
        if (an.x >= an.y && an.x >= an.z) {
            t = vec3(0.0, 0.0, sign(nrm.x));
            b = vec3(0.0, 1.0, 0.0);
        } else if (an.z >= an.y) {
            t = vec3(-sign(nrm.z), 0.0, 0.0);
            b = vec3(0.0, 1.0, 0.0);
        } else {
            t = vec3(1.0, 0.0, 0.0);
            b = vec3(0.0, 0.0, sign(nrm.y));
        }
        vec3 p = uWorldUv > 0.5 ? world.xyz : aPosition * uScale;
        uv = vec2(dot(p, t), dot(p, b)) / uTiling;
    }
    vUv = uv;
#ifdef NORMALMAP
    bool inWorld = uTiling > 0.0 && uWorldUv > 0.5;
    vTangent = inWorld ? t : mat3(uModel) * t;
    vBitangent = inWorld ? b : mat3(uModel) * b;
#endif
#ifdef SHADOWS
    vShadow = uShadowMatrix * world;
#endif
#ifdef SPOTSHADOWS
    // Linear in the world position, so per vertex is exact.
    vSpotShadow0 = uSpotShadowMatrix[0] * world;
    vSpotShadow1 = uSpotShadowMatrix[1] * world;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lambert lighting from the ambient colour (brighter from above), one directional light (shadowed
// when it casts shadows) and up to eight point or spot lights; then the dissolve cut-out, emission
// and linear fog.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#ifdef NORMALMAP
in vec3 vTangent;
in vec3 vBitangent;
#endif
#ifdef SHADOWS
in vec4 vShadow;
#endif
#ifdef SPOTSHADOWS
in vec4 vSpotShadow0;
in vec4 vSpotShadow1;
#endif
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform float uEmissiveTexture;  // 1: the glow takes the texture's colour
uniform sampler2D uTexture;
uniform sampler2D uNormalMap;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;  // 1 / shadow map size
uniform highp sampler2DShadow uSpotShadowMap0;
uniform highp sampler2DShadow uSpotShadowMap1;
uniform ivec2 uSpotShadowLight;  // which of this object's lights cast the spot shadows (-1: none)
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
    vec4 texel = texture(uTexture, vUv);
    vec4 base = uColor * texel;
#else
    vec4 texel = vec4(1.0);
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
#ifdef NORMALMAP
    vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    n = normalize(vTangent * m.x + vBitangent * m.y + n * m.z);
#endif
    vec3 light = uAmbient * (0.8 + 0.2 * n.y);
    float sun = max(dot(n, uDirDirection), 0.0);
#ifdef SHADOWS
    // Four bilinear depth comparisons: a soft edge about two texels wide.
    vec3 s = vShadow.xyz / vShadow.w;
    float lit = 0.0;
    // A loop, not an if: the rasteriser skips a loop that no pixel of its block enters, so surfaces
    // turned away from the sun look nothing up.
    for (int k = 0; k < (sun > 0.0 ? 1 : 0); ++k) {
        lit += texture(uShadowMap, vec3(s.xy + vec2(-0.5, -0.5) * uShadowTexel, s.z));
        lit += texture(uShadowMap, vec3(s.xy + vec2(0.5, -0.5) * uShadowTexel, s.z));
        lit += texture(uShadowMap, vec3(s.xy + vec2(-0.5, 0.5) * uShadowTexel, s.z));
        lit += texture(uShadowMap, vec3(s.xy + vec2(0.5, 0.5) * uShadowTexel, s.z));
    }
    sun *= lit * 0.25;
#endif
    light += uDirColor * sun;
#ifdef SPOTSHADOWS
    float spot0 = 1.0, spot1 = 1.0;
    // One bilinear comparison each; behind the light (w <= 0) the cone gives no light anyway.
    vec4 p0 = vSpotShadow0;
    vec4 p1 = vSpotShadow1;
    if (uSpotShadowLight.x >= 0 && p0.w > 0.0) spot0 = texture(uSpotShadowMap0, p0.xyz / p0.w);
    if (uSpotShadowLight.y >= 0 && p1.w > 0.0) spot1 = texture(uSpotShadowMap1, p1.xyz / p1.w);
#endif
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
#ifdef SPOTSHADOWS
        a *= (i == uSpotShadowLight.x ? spot0 : 1.0) * (i == uSpotShadowLight.y ? spot1 : 1.0);
#endif
        light += uLightColor[i].rgb * (a * max(dot(n, l), 0.0));
    }
    vec3 color = base.rgb * light + uEmissive * mix(vec3(1.0), texel.rgb, uEmissiveTexture) + glow;
    if (uFogColor.a > 0.5) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        color = mix(color, uFogColor.rgb, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Depth only, from the light: the shadow map.
inline constexpr const char* kDepthVertex = R"(
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Empty because the rasteriser writes the depth by itself and the pass has no colour output.
// Nothing is sampled or discarded here, so a caster drawn with this pair shadows with its full
// geometry, whatever its texture's alpha or dissolve amount.
inline constexpr const char* kDepthFragment = R"(
void main() {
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

// Shapes a round, soft particle from the quad's coordinates alone, with no texture. Strength is (1
// - r * r) squared: 1 at the centre, 0.5625 halfway to an edge and 0 from the edge outwards, so
// the corners are discarded. With uAdditive the colour is multiplied by its alpha here, as the
// output alpha is fixed at 1, and fog fades it to black rather than to the fog colour, since added
// fog colour would brighten the picture. Otherwise the colour leaves unmultiplied, with its alpha
// beside it.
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
    // Glowing particles burn white at the core.
    if (uAdditive > 0.5) c.rgb = mix(c.rgb, vec3(1.0), a * a * 0.6);
    if (uFogColor.a > 0.5) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        c.rgb = mix(c.rgb, uAdditive > 0.5 ? vec3(0.0) : uFogColor.rgb, f);
    }
    if (c.a < 0.004) discard;
    fragColor = uAdditive > 0.5 ? vec4(c.rgb * c.a, 1.0) : c;
}
)";

// Pictures are tinted by the vertex colour, channel by channel. For glyphs the red channel is
// moved into alpha and the colour set to white, so text takes exactly the vertex colour: coverage
// 0.5 under a vertex alpha of 0.8 gives alpha 0.4. Without that step the coverage would act as a
// red tint. The result is not multiplied by its alpha.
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
