#include "platform/render/shaders.h"

#include <algorithm>
#include <string>

#include "platform/render/gl.h"

namespace eh {

namespace shaders {

// The array size must agree with kMaxLights in scene_view.h. At half a lamp's range x2 is 0.25, so
// falloff gives 0.75 * 0.75 / 3 = 0.1875; from the range outwards it gives 0. The floor of 1e-8 in
// lamp() keeps inversesqrt finite when the point sits on the lamp. Negative colours are cut to 0
// before pow, which is undefined for them. In finish() the order matters: fog and shoulder work on
// linear light, so the display curve comes last. An unfogged 1.0 becomes 0.8 and then about 0.90.
const char* const kLighting = R"(
const int kMaxLights = 8;
uniform vec3 uEye;
uniform float uAmbient;
uniform vec4 uLightPlace[kMaxLights];
uniform vec3 uLightColour[kMaxLights];
uniform float uFog;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// Smooth all the way to nothing at the lamp's range, and brighter close in; from the squared distance over
// the squared range, so that no square root is needed.
float falloff(float x2) {
    x2 = min(x2, 1.0);
    float w = 1.0 - x2;
    return w * w / (1.0 + 8.0 * x2);
}

// The light of lamp `i` that reaches p, and in l the way to it. Each lamp's place carries 1 / range squared
// in w; a lamp not in use is black. Every lamp is worked out, in use or not: a software renderer runs a
// loop's body for all its pixels whatever the count, and a fixed one unrolls.
vec3 lamp(int i, vec3 p, out vec3 l) {
    l = uLightPlace[i].xyz - p;
    float dd = max(dot(l, l), 1e-8);
    l *= inversesqrt(dd);
    return uLightColour[i] * falloff(dd * uLightPlace[i].w);
}

// How much of a lamp's light a face takes. `through` lets light from behind pass a thin surface, so a bulb
// glows from the lamp inside it.
float facing(float ndl, float through) { return ndl >= 0.0 ? ndl : -ndl * 2.5 * through; }

// The dim fill that keeps shapes readable away from the lamps; a little more from above.
float fill(vec3 n) { return uAmbient * (0.22 + 0.06 * n.y); }

// What the albedo of a matte surface is multiplied by.
vec3 matteLight(vec3 p, vec3 n) {
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < kMaxLights; ++i) {
        vec3 l;
        vec3 light = lamp(i, p, l);
        diffuse += light * facing(dot(n, l), 0.0);
    }
    return fill(n) + diffuse;
}

// A shiny surface, a pixel at a time: the highlight is too small to be worked out at corners.
vec3 lit(vec3 p, vec3 n, vec3 albedo, float specular, float shininess, float through) {
    vec3 v = normalize(uEye - p);
    vec3 diffuse = vec3(0.0);
    vec3 shine = vec3(0.0);
    for (int i = 0; i < kMaxLights; ++i) {
        vec3 l;
        vec3 light = lamp(i, p, l);
        float ndl = dot(n, l);
        diffuse += light * facing(ndl, through);
        if (specular > 0.0) shine += light * (max(ndl, 0.0) * pow(max(dot(n, normalize(l + v)), 0.0), shininess));
    }
    return albedo * (fill(n) + diffuse) + specular * shine;
}

// How much of a colour the dark leaves at p; smooth enough to be worked out at corners.
float fogAt(vec3 p) { return exp(-uFog * distance(p, uEye)); }

// The display's curve, colour to the power 1 / 2.2, to within 0.7 of a step of 8 bits: a polynomial in the
// square root, since a software renderer works out a pow at every pixel at the cost of a whole pattern.
vec3 toDisplay(vec3 c) {
    vec3 s = sqrt(clamp(c, 0.0, 1.0));
    return s * (1.328747 + s * (-1.181079 + s * (2.079674 + s * (-1.875738 + s * 0.649545))));
}

// Fog towards black, a soft shoulder so bright spots do not clip flat, then back to display colour.
vec3 finish(vec3 colour, float fog) {
    colour *= fog;
    return toDisplay(colour / (1.0 + 0.25 * colour));
}
)";

// Only for fragment shaders, since fwidth does not exist in the vertex stage. The weights in fbm2
// add up to 1, so it keeps the range of noise2. In lines(), a half width of 0.025 with px 0.1 is
// widened to 0.05 and drawn at half strength; once px reaches 1 the result is the flat average 2 *
// 0.025 = 0.05. The form taking px is for coordinates that jump, as the wood's joints do from
// board to board: fwidth across such a jump would be far too large.
const char* const kPatterns = R"(
// Value noise over a face's two coordinates: a pattern costs its hashes at every pixel, and a 3D noise
// needs twice the corners.
float hash2(vec2 p) {
    p = fract(p * vec2(0.3183099, 0.3678794) + vec2(0.71, 0.113));
    p *= 17.0;
    return fract(p.x * p.y * (p.x + p.y));
}

float noise2(vec2 x) {
    vec2 i = floor(x);
    vec2 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash2(i), hash2(i + vec2(1.0, 0.0)), f.x), mix(hash2(i + vec2(0.0, 1.0)), hash2(i + vec2(1.0, 1.0)), f.x),
               f.y);
}

float fbm2(vec2 p) { return 0.6 * noise2(p) + 0.4 * noise2(p * 2.03 + 1.7); }

// 1 on a line of half width `w` around every whole number of x, 0 elsewhere, softened over `px`, how far x
// moves across a pixel. A line thinner than a pixel is drawn a pixel wide and fainter by as much, or it would
// break up into dashes; lines closer than a pixel fade to their share of the surface.
float lines(float x, float w, float px) {
    float d = abs(fract(x + 0.5) - 0.5);
    float wide = max(w, 0.5 * px);
    float line = (w / wide) * (1.0 - smoothstep(wide, wide + px, d));
    return mix(line, 2.0 * w, smoothstep(0.5, 1.0, px));
}

float lines(float x, float w) { return lines(x, w, fwidth(x)); }
)";

// The rotation must be a unit quaternion, or rotate() would also scale. For a capsule of size
// (0.5, 2, 0.5), d is 0.5, so a vertex with y 0.5 and w 1 lands at 0.25 + 0.75 = 1, half the
// height. size.y is then set to d so that the normals follow the round ends and not a stretched
// ellipsoid; vSize carries that reduced height too. The 1e-6 avoids dividing by zero on a
// flattened axis. With VERTEX_LIGHT defined, kLighting has to come first, for matteLight and
// fogAt.
const char* const kModelVertex = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iPlace;  // world position, a per-object seed for the patterns
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec3 iScale;
layout(location = 5) in vec4 iColour;

uniform mat4 uViewProjection;
uniform int uCapsule;

out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vSize;
out vec4 vColour;
// Not interpolated: the patterns hash it, and a hash would blow the rounding of an interpolated value up into
// speckle.
flat out float vSeed;
#ifdef VERTEX_LIGHT
out vec3 vLight;
out float vFog;
#endif

vec3 rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

void main() {
    vec3 size = iScale;
    vec3 local = aPosition.xyz * size;
    if (uCapsule == 1) {
        // Ends as round as the capsule is wide; the rest of its height is the straight middle.
        float d = min(0.5 * (abs(size.x) + abs(size.z)), abs(size.y));
        local.y = aPosition.y * d + aPosition.w * 0.5 * (abs(size.y) - d);
        size.y = d;
    }
    // A scaled normal needs the inverse scale.
    vec3 n = normalize(aNormal / (size + vec3(1e-6)));
    vec3 world = iPlace.xyz + rotate(iRotation, local);
    vWorld = world;
    vNormal = rotate(iRotation, n);
    vLocal = local;
    vLocalNormal = n;
    vSize = abs(size);
    // Into linear light once a corner rather than once a pixel.
    vColour = vec4(pow(max(iColour.rgb, vec3(0.0)), vec3(2.2)), iColour.a);
    vSeed = iPlace.w;
#ifdef VERTEX_LIGHT
    vLight = matteLight(world, vNormal);
    vFog = fogAt(world);
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// MATERIAL follows the order of the Material enum, so inserting a value there shifts the patterns
// here. VERTEX_LIGHT must be defined in both stages or in neither, as vLight and vFog have to
// match. With it, specular, shininess and through are ignored, so tiles, metal and glass need the
// per-pixel path to keep their highlights. Patterns are sized in scene units: tiles repeat every
// 0.3, and with seed 0 a wood point at uv.y 0.2 falls on board 1, since 0.2 / 0.14 is 1.43. Glass
// alpha shows only with blending on.
const char* const kModelFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vSize;
in vec4 vColour;
flat in float vSeed;
#ifdef VERTEX_LIGHT
in vec3 vLight;
in float vFog;
#endif

layout(location = 0) out vec4 fragColour;

// The two coordinates along a face, chosen by the axis its normal is closest to; on walls the second is up.
vec2 across(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return p.zy;
    return p.xy;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 albedo = vColour.rgb;
    vec3 w = vWorld;
    // Matte surfaces are lit at the corners (VERTEX_LIGHT); these are for the shiny ones.
    float specular = 0.0;
    float shininess = 16.0;
    float through = 0.0;

    // The house shell takes its patterns from the world, so neighbouring pieces line up; furniture and
    // doors from their own frame, so the pattern moves with them.
#if MATERIAL == 0
    vec2 f = across(w, n);
    albedo *= 0.84 + 0.16 * fbm2(f * 2.5);
#elif MATERIAL == 1
    vec2 f = across(w, n);
    float band = step(0.5, fract(f.x * 5.0));
    float edge = lines(f.x * 5.0, 0.025);
    vec2 cell = fract(vec2(f.x * 5.0, f.y * 4.0 + 0.5 * band)) - 0.5;
    float motif = (1.0 - band) * (1.0 - smoothstep(0.1, 0.13, abs(cell.x) * 1.6 + abs(cell.y)));
    albedo *= mix(1.0, 0.82, band) * mix(1.0, 0.6, edge);
    albedo = mix(albedo, albedo * vec3(1.35, 1.2, 0.75), motif);
    albedo *= 0.8 + 0.2 * noise2(f * 1.3 + 5.0);
#elif MATERIAL == 2
    vec3 an = abs(vLocalNormal);
    vec2 uv = vLocal.xy;
    vec2 sz = vSize.xy;
    if (an.y >= an.x && an.y >= an.z) {
        uv = vLocal.xz;
        sz = vSize.xz;
    } else if (an.x >= an.z) {
        uv = vLocal.zy;
        sz = vSize.zy;
    }
    // The grain runs along the longer side; wide faces are made of boards.
    if (sz.y > sz.x) {
        uv = uv.yx;
        sz = sz.yx;
    }
    // A board lies between two lines, so that what changes from board to board changes under a line. Those
    // changes are steps: nothing that is differentiated may depend on the board, or the pixels along every
    // step would take it for a pattern too fine to draw.
    float across_boards = uv.y / 0.14 + vSeed * 7.0;
    float board = floor(across_boards);
    float g = noise2(vec2(uv.x * 0.7 + board * 3.7 + vSeed * 11.0, uv.y * 12.0));
    float grain = 0.5 + 0.5 * sin(uv.y * 95.0 + g * 8.0 + board * 2.3);
    // The noise bends the grain up to half as fine again as its 95 a metre.
    float fade = clamp(1.5 - 1.5 * fwidth(uv.y * 95.0), 0.0, 1.0);
    albedo *= mix(1.0, mix(0.75, 1.05, grain), fade) * (0.88 + 0.24 * hash2(vec2(board, vSeed * 7.0 + 3.0)));
    if (sz.y > 0.3) {
        float joint = lines((uv.x + hash2(vec2(board + 0.5, vSeed * 13.0 + 1.0)) * 1.7) / 1.7, 0.004,
                            fwidth(uv.x) / 1.7);
        albedo *= 1.0 - 0.55 * max(lines(across_boards, 0.03), joint);
    }
#elif MATERIAL == 3
    vec2 t = across(w, n) / 0.3;
    float grout = max(lines(t.x, 0.035), lines(t.y, 0.035));
    float tone = 0.88 + 0.2 * hash2(floor(t));
    albedo *= mix(tone, 0.45, grout);
    specular = mix(0.5, 0.02, grout);
    shininess = 60.0;
#elif MATERIAL == 4
    albedo *= 0.7 * (0.85 + 0.15 * noise2(vec2((vLocal.x + vLocal.z) * 3.0, vLocal.y * 80.0) + vSeed * 9.0));
    specular = 0.9;
    shininess = 40.0;
#elif MATERIAL == 5
    vec2 face = across(vLocal, vLocalNormal);
    vec2 c = face * 220.0;
    float fade = clamp(1.5 - max(fwidth(c.x), fwidth(c.y)), 0.0, 1.0);
    float weave = 0.5 + 0.5 * sin(c.x * 6.2832) * sin(c.y * 6.2832);
    albedo *= (0.82 + 0.18 * fbm2(face * 5.0 + vSeed * 9.0)) * mix(1.0, 0.86 + 0.22 * weave, fade);
#elif MATERIAL == 6
    albedo *= 1.0 + 0.04 * noise2(across(vLocal, vLocalNormal) * 60.0);
#elif MATERIAL == 7
    vec2 f = across(w, n);
    float speck = step(0.95, hash2(floor(f * 60.0)));
    albedo *= (0.72 + 0.28 * fbm2(f * 1.6)) * (1.0 - 0.3 * speck);
#elif MATERIAL == 8
    albedo *= 0.6;
    specular = 1.5;
    shininess = 90.0;
    through = 1.0;
#endif

#ifdef VERTEX_LIGHT
    vec3 colour = albedo * vLight;
    float fog = vFog;
#else
    // Their meshes are not cut into cells, so the fog too is worked out at every pixel.
    vec3 colour = lit(w, n, albedo, specular, shininess, through);
    float fog = fogAt(w);
#endif
    // Glass lets the room show through, unless it is lit up.
#if MATERIAL == 8
    float alpha = clamp(0.45 + dot(colour, vec3(0.3, 0.5, 0.2)), 0.45, 1.0);
#else
    float alpha = 1.0;
#endif
    fragColour = vec4(finish(colour, fog), alpha);
}
)";

// Positions arrive in world space, with no per-object transform, so moving a letter means new
// vertices.
const char* const kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aNormal;

uniform mat4 uViewProjection;

out vec3 vWorld;
out vec2 vUv;
out vec4 vColour;
out vec3 vNormal;

void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColour = aColour;
    vNormal = aNormal;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kTextFragment = R"(
uniform sampler2D uAtlas;

in vec3 vWorld;
in vec2 vUv;
in vec4 vColour;
in vec3 vNormal;

layout(location = 0) out vec4 fragColour;

void main() {
    float coverage = texture(uAtlas, vUv).r * vColour.a;
    if (coverage < 0.02) discard;
    vec3 albedo = toLinear(vColour.rgb);
    // Lit like the surface it is written on, but never quite lost in the dark.
    vec3 colour = max(lit(vWorld, normalize(vNormal), albedo, 0.0, 1.0, 0.0), albedo * 0.3);
    fragColour = vec4(finish(colour, fogAt(vWorld)), coverage);
}
)";

}  // namespace shaders

namespace {

// GL_COMPLETION_STATUS_KHR, which neither the GLES 3 header nor an older desktop one names.
constexpr GLenum kCompletionStatus = 0x91B1;

std::string header() {
    // The one line that differs between desktop GL and GLES 3.
    if (desktopGl()) return "#version 330 core\n";
    // GLES gives fragment shaders no default float precision, so they would not compile without
    // this. Setting highp for both stages also keeps uniforms they share, such as uEye, at the
    // same precision, which linking requires.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint compile(GLenum stage, std::initializer_list<std::string_view> parts) {
    std::string source = header();
    for (auto p : parts) source += p;
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The driver's log of a shader or a program.
template <typename Param, typename Log>
std::string logOf(GLuint object, Param param, Log log) {
    GLint length = 0;
    param(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    log(object, length, nullptr, text.data());
    return text;
}

void checkCompiled(GLuint shader, const char* stage) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
        throw ShaderError(std::string(stage) +
                          " shader does not compile: " + logOf(shader, glGetShaderiv, glGetShaderInfoLog));
}

bool parallelCompiling() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        // WebGL's names come with and without the "GL_" in front.
        std::string_view n = name ? name : "";
        if (n.substr(0, 3) == "GL_") n.remove_prefix(3);
        if (n == "KHR_parallel_shader_compile") return true;
    }
    return false;
}

}  // namespace

PendingProgram startProgram(std::initializer_list<std::string_view> vertex,
                            std::initializer_list<std::string_view> fragment) {
    PendingProgram p;
    p.vertex = compile(GL_VERTEX_SHADER, vertex);
    p.fragment = compile(GL_FRAGMENT_SHADER, fragment);
    p.program = glCreateProgram();
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    glLinkProgram(p.program);
    return p;
}

bool compilesBeside() {
    // Asked once: every context the game makes comes from the same driver.
    static const bool beside = parallelCompiling();
    return beside;
}

bool programDone(const PendingProgram& pending) {
    GLint done = GL_FALSE;
    glGetProgramiv(pending.program, kCompletionStatus, &done);
    return done == GL_TRUE;
}

unsigned finishProgram(const PendingProgram& pending) {
    try {
        checkCompiled(pending.vertex, "vertex");
        checkCompiled(pending.fragment, "fragment");
        GLint ok = GL_FALSE;
        glGetProgramiv(pending.program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE)
            throw ShaderError("shaders do not link: " +
                              logOf(pending.program, glGetProgramiv, glGetProgramInfoLog));
    } catch (...) {
        dropProgram(pending);
        throw;
    }
    glDeleteShader(pending.vertex);
    glDeleteShader(pending.fragment);
    return pending.program;
}

void dropProgram(const PendingProgram& pending) {
    glDeleteShader(pending.vertex);
    glDeleteShader(pending.fragment);
    glDeleteProgram(pending.program);
}

}  // namespace eh
