#include "app/window/scene_renderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/model_picture.h"
#include "platform/render/texture.h"
#include "platform/ui/text_mesh.h"

namespace hy::gfx {

namespace {

// The state every opaque pass starts from: depth tested, back faces culled, nothing blended.
// The game's meshes wind counter-clockwise in its left-handed world, which GL, seeing the
// picture from the other side of the z axis, counts as clockwise.
void BeginOpaquePass() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
}

// Transparent meshes blend over what is drawn and are tested against its depth without
// writing their own.
template <class Draw>
void BlendedPass(Draw draw) {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

constexpr int kMaxLamps = 16;
constexpr int kMaxSuns = 2;
// An inset (the rear-view mirror) leaves out meshes whose box would span fewer of its pixels.
constexpr float kInsetSmallestPixels = 3;

// The last touch of every picture: a gentle vignette, a soft shoulder instead of hard clipping
// above white, and a dither that keeps dark gradients (asphalt under a low sun) from banding. It
// runs in the composite pass, or in each shader when the scene is drawn straight to the window.
#define HY_FINISH_GLSL                                                                           \
  "uniform int uFinish;\n"                                                                       \
  "uniform vec2 uViewport;\n"                                                                    \
  "vec3 Shoulder(vec3 c) {\n"                                                                    \
  "  vec3 over = max(c - 0.8, 0.0);\n"                                                           \
  "  return min(c, 0.8) + 0.2 * over / (over + 0.2);\n"                                          \
  "}\n"                                                                                          \
  "vec3 Finish(vec3 c) {\n"                                                                      \
  "  vec2 e = gl_FragCoord.xy / uViewport - 0.5;\n"                                              \
  "  c *= 1.0 - dot(e, e) * 0.28;\n"                                                             \
  "  float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));\n" \
  "  return Shoulder(c) + (n - 0.5) / 255.0;\n"                                                  \
  "}\n"

const char* kLitVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
// From the world into the shadow map's texture space, depth in z: the sun's projection is
// orthographic, so there is no w to divide by.
uniform mat4 uShadowMatrix;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadow;
// A merged piece's own colour, the same on all its corners: not interpolated.
flat out vec4 vTint;
void main() {
  vTint = aColor;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  // Both are affine, so they interpolate to what each pixel would compute, for less per pixel.
  vUv = aUv * uUvScale + uUvOffset;
  vShadow = (uShadowMatrix * world).xyz;
  gl_Position = uViewProjection * world;
}
)";

// Compiled once per combination of SHADOWS (0 none, 1 hard, 2 soft), SPECULAR, TEXTURED, LIT,
// FINISH, LAMPS (any lamp reaching the mesh) and SUNS (0 to 2) a draw needs: the software renderer
// runs both sides of every branch for each pixel block, so a branch on a uniform costs what it
// skips, and only what a draw uses may be in it. The suns are written out rather than looped over:
// a loop on a uniform count indexes its arrays per pixel.
const char* kLitFragment = HY_FINISH_GLSL R"(
const int kMaxLamps = 16;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uSunDir[2];
uniform vec3 uSunColor[2];
uniform int uLampCount;
uniform vec4 uLampPos[kMaxLamps];    // w: range
uniform vec4 uLampColor[kMaxLamps];  // w: 0 point, 1 spot
uniform vec4 uLampDir[kMaxLamps];    // w: cosine of the cone's edge
uniform vec4 uLampCone[kMaxLamps];   // x: cosine where the full beam starts
uniform vec3 uEye;
uniform float uShadowTexel;
uniform float uShadowBiasScale;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogMax;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadow;
flat in vec4 vTint;
out vec4 fragColor;

float SunShadow(vec3 n, vec3 l) {
#if SHADOWS == 0
  return 1.0;
#else
  vec3 p = vShadow;
  // Outside the map: clamped into it, then let through by the test below, which costs less
  // than a branch every pixel would run.
  float outside = step(1.0, max(max(abs(p.x - 0.5), abs(p.y - 0.5)) * 2.0, p.z));
  p = clamp(p, 0.0, 1.0);
  p.z -= max(0.0025 * (1.0 - dot(n, l)), 0.0006) * uShadowBiasScale;
#if SHADOWS == 1
  return max(texture(uShadowMap, p), outside);
#else
  // Four filtered taps, each already a 2×2 comparison: soft edges for little work.
  vec2 o = vec2(uShadowTexel * 0.75);
  return max(0.25 * (texture(uShadowMap, p + vec3(-o.x, -o.y, 0.0)) +
                     texture(uShadowMap, p + vec3(o.x, -o.y, 0.0)) +
                     texture(uShadowMap, p + vec3(-o.x, o.y, 0.0)) +
                     texture(uShadowMap, p + vec3(o.x, o.y, 0.0))),
             outside);
#endif
#endif
}

// The light of sun i on a surface facing n, its highlight added to `shine`.
vec3 Sun(int i, vec3 n, vec3 toEye, float shadow, inout vec3 shine) {
  vec3 l = -uSunDir[i];
  float ndl = max(dot(n, l), 0.0);
#if SPECULAR
  // A power of 32 by squaring: the software renderer pays dearly for pow().
  vec3 h = normalize(l + toEye);
  float x = max(dot(n, h), 0.0) * float(ndl > 0.0);
  x *= x;
  x *= x;
  x *= x;
  x *= x;
  x *= x;
  shine += uSunColor[i] * x * 0.16 * shadow;
#endif
  return uSunColor[i] * ndl * shadow;
}

void main() {
  vec4 base = uColor * vTint;
#if TEXTURED
  base *= texture(uTexture, vUv);
#endif
  vec3 color = base.rgb;
  vec3 eyeRay = uEye - vWorld;
  float eyeDistance = length(eyeRay);
#if LIT
  {
    vec3 n = normalize(vNormal);
    vec3 toEye = eyeRay / eyeDistance;
    vec3 light = uAmbient * mix(0.6, 1.05, n.y * 0.5 + 0.5);
    vec3 shine = vec3(0.0);
#if SUNS >= 1
    light += Sun(0, n, toEye, SunShadow(n, -uSunDir[0]), shine);
#endif
#if SUNS >= 2
    light += Sun(1, n, toEye, 1.0, shine);
#endif
#if LAMPS
    for (int i = 0; i < uLampCount; ++i) {
      vec3 d = uLampPos[i].xyz - vWorld;
      float dist = length(d);
      vec3 l = d / max(dist, 1e-4);
      float fall = clamp(1.0 - dist / uLampPos[i].w, 0.0, 1.0);
      float att = fall * fall;
      if (uLampColor[i].w > 0.5)
        att *= smoothstep(uLampDir[i].w, uLampCone[i].x, dot(-l, uLampDir[i].xyz));
      // Half wrap, so a lamp close to a surface still lights it when it grazes.
      float ndl = clamp(dot(n, l) * 0.75 + 0.25, 0.0, 1.0);
      light += uLampColor[i].rgb * ndl * att;
    }
#endif
    color = base.rgb * light + shine;
  }
#endif
  color += uEmission;
  // Fog when the scene asks for it; otherwise a thin haze of the horizon's colour, so the far
  // ground melts into the sky instead of ending at a hard line.
  float d = uFogDensity * eyeDistance;
  color = mix(color, uFogColor, min(d / (1.0 + d), uFogMax));
#if FINISH
  color = Finish(color);
#endif
  fragColor = vec4(color, base.a);
}
)";

// One matrix, the sun's projection times the mesh's world, multiplied once on the CPU rather
// than at every vertex.
const char* kDepthVertex = R"(
uniform mat4 uClipFromLocal;
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = uClipFromLocal * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(
void main() {}
)";

// A triangle that covers the screen, made from the vertex number alone.
const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// A kept inset picture copied back into the window, pixel for pixel where it was drawn.
const char* kKeptFragment = R"(
uniform sampler2D uKept;
out vec4 fragColor;
void main() {
  fragColor = texelFetch(uKept, ivec2(gl_FragCoord.xy), 0);
}
)";

// The sky fills what the world left empty: drawn after the opaque meshes at the far plane, so
// covered pixels are never shaded. The view ray is interpolated from the corners.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = HY_FINISH_GLSL R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uHasSun;
in vec3 vRay;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, sqrt(clamp(h, 0.0, 1.0)))
                    : mix(uHorizon, uGround, clamp(-h * 4.0, 0.0, 1.0));
  if (uHasSun == 1) {
    float s = max(dot(dir, -uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    c += uSunColor * (smoothstep(0.9993, 0.9997, s) * 2.5 + s8 * s4 * s2 * 0.22);
  }
  if (uFinish == 1) c = Finish(c);
  fragColor = vec4(c, 1.0);
}
)";

const char* kLabelVertex = R"(
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLabelFragment = HY_FINISH_GLSL R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float a = texture(uAtlas, vUv).a * vColor.a;
  if (a < 0.02) discard;
  fragColor = vec4(uFinish == 1 ? Finish(vColor.rgb) : vColor.rgb, a);
}
)";

// Keeps what is brighter than white, a quarter of the size, for the glow of lamps and sun.
const char* kBrightFragment = R"(
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec3 c = vec3(0.0);
  c += texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  c *= 0.25;
  float peak = max(c.r, max(c.g, c.b));
  fragColor = vec4(c * max(peak - uThreshold, 0.0) / max(peak, 1e-4), 1.0);
}
)";

const char* kBlurFragment = R"(
uniform sampler2D uSource;
uniform vec2 uStep;
in vec2 vUv;
out vec4 fragColor;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uSource, vUv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSource, vUv + uStep * float(i)).rgb * w[i];
    c += texture(uSource, vUv - uStep * float(i)).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";

// Open sky near the sun: the source of the shafts, which the radial blur then drags outward.
const char* kShaftMaskFragment = R"(
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uSun;
uniform float uAspect;
in vec2 vUv;
out vec4 fragColor;
void main() {
  float sky = texture(uDepth, vUv).r >= 0.99999 ? 1.0 : 0.0;
  vec2 d = (vUv - uSun) * vec2(uAspect, 1.0);
  float near = clamp(1.0 - length(d) * 1.6, 0.0, 1.0);
  vec3 c = texture(uColor, vUv).rgb;
  fragColor = vec4(c * sky * near * near, 1.0);
}
)";

const char* kShaftBlurFragment = R"(
uniform sampler2D uSource;
uniform vec2 uSun;
uniform float uSpread;
in vec2 vUv;
out vec4 fragColor;
void main() {
  const int kSamples = 24;
  vec2 step = (uSun - vUv) * uSpread / float(kSamples);
  vec2 uv = vUv;
  vec3 sum = vec3(0.0);
  float weight = 1.0;
  for (int i = 0; i < kSamples; ++i) {
    sum += texture(uSource, uv).rgb * weight;
    weight *= 0.96;
    uv += step;
  }
  fragColor = vec4(sum / float(kSamples) * 2.2, 1.0);
}
)";

const char* kCompositeFragment = HY_FINISH_GLSL R"(
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform sampler2D uShafts;
uniform int uBloomOn;
uniform int uShaftsOn;
uniform int uSmooth;
uniform vec2 uTexel;
uniform vec3 uShaftColor;
in vec2 vUv;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Edge smoothing: where brightness steps across a few pixels, blend along
// the step instead of across it. Cheap enough for a software renderer, unlike multisampling.
vec3 Smoothed(vec2 uv) {
  vec3 m = texture(uScene, uv).rgb;
  float lm = Luma(m);
  float nw = Luma(texture(uScene, uv + vec2(-1.0, -1.0) * uTexel).rgb);
  float ne = Luma(texture(uScene, uv + vec2(1.0, -1.0) * uTexel).rgb);
  float sw = Luma(texture(uScene, uv + vec2(-1.0, 1.0) * uTexel).rgb);
  float se = Luma(texture(uScene, uv + vec2(1.0, 1.0) * uTexel).rgb);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.05, hi * 0.15)) return m;
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(uScene, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb +
                             texture(uScene, uv + dir * 0.5).rgb);
  float lb = Luma(b);
  return (lb < lo || lb > hi) ? a : b;
}
void main() {
  vec3 c = uSmooth == 1 ? Smoothed(vUv) : texture(uScene, vUv).rgb;
  if (uBloomOn == 1) c += texture(uBloom, vUv).rgb * 0.7;
  if (uShaftsOn == 1) c += texture(uShafts, vUv).rgb * uShaftColor;
  fragColor = vec4(Finish(c), 1.0);
}
)";

Vec3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

Vec3 Mix(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// The sky's colour at the horizon: the zenith's, paled, or the fog's where there is fog.
Vec3 HorizonColor(const RenderList& list) {
  Vec3 horizon = list.hasHorizon ? Rgb(list.horizon) : Mix(Rgb(list.sky), {1, 1, 1}, 0.55f);
  return list.fog ? Mix(horizon, Rgb(list.fogColor), 0.7f) : horizon;
}

// Gives `tex` storage of w × h texels with clamped edges and the given filter.
void ShapeTexture(unsigned tex, int w, int h, GLint internalFormat, GLenum format, GLenum type,
                  GLint filter) {
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

QualityProfile ProfileFor(int level) {
  switch (std::clamp(level, 0, 2)) {
    // Low: flat light, a few lamps. Medium: crisp sun shadows from a small map, so nothing
    // floats above the ground. High: a fine map with soft edges, smoothed edges, every lamp.
    case 0:
      return {false, false, 0, false, 4};
    case 1:
      return {true, false, 1024, false, 8};
    default:
      return {true, true, 2048, true, kMaxLamps, 4};
  }
}

int SceneRenderer::LitKey(int shadows, bool specular, bool textured, bool lit, bool finish,
                          bool lamps, int suns) {
  return std::clamp(shadows, 0, 2) | (specular ? 4 : 0) | (textured ? 8 : 0) | (lit ? 16 : 0) |
         (finish ? 32 : 0) | (lamps ? 64 : 0) | std::clamp(suns, 0, kMaxSuns) << 7;
}

GlProgram* SceneRenderer::LitVariant(int key, std::string& error) {
  std::unique_ptr<GlProgram>& p = litVariants_[static_cast<size_t>(key)];
  if (p) return p.get();
  if (litFailed_[static_cast<size_t>(key)]) return nullptr;
  std::string defines =
      "#define SHADOWS " + std::to_string(key & 3) + "\n#define SPECULAR " +
      std::to_string((key >> 2) & 1) + "\n#define TEXTURED " + std::to_string((key >> 3) & 1) +
      "\n#define LIT " + std::to_string((key >> 4) & 1) + "\n#define FINISH " +
      std::to_string((key >> 5) & 1) + "\n#define LAMPS " + std::to_string((key >> 6) & 1) +
      "\n#define SUNS " + std::to_string((key >> 7) & 3) + "\n";
  auto built = std::make_unique<GlProgram>();
  if (!built->Build("lit", kLitVertex, defines + kLitFragment, error)) {
    // Tried once: a variant the driver refuses is left out rather than compiled every frame.
    litFailed_[static_cast<size_t>(key)] = true;
    return nullptr;
  }
  p = std::move(built);
  return p.get();
}

bool SunOnScreen(const ViewInfo& view, Vec3 sunDirection, Vec2& out) {
  Vec3 toward = -sunDirection.normalized();
  Vec3 local = view.rotation.inverse() * toward;
  if (local.z <= 0.05f) return false;
  Vec3 p = view.viewProjection.TransformPoint(view.eye + toward * (view.farPlane * 0.5f));
  out = {p.x * 0.5f + 0.5f, p.y * 0.5f + 0.5f};
  return true;
}

SceneRenderer::~SceneRenderer() {
  FreeTarget(target_);
  for (KeptInset& k : keptInsets_) {
    FreeTarget(k.shown);
    FreeTarget(k.next);
  }
  for (Half* h : {&bloomA_, &bloomB_, &shaftA_, &shaftB_})
    FreeHalf(*h);
  for (unsigned* fbo : {&shadowFbo_, &keptFbo_})
    if (*fbo) glDeleteFramebuffers(1, fbo);
  for (unsigned* tex : {&shadowTex_, &keptTex_})
    if (*tex) glDeleteTextures(1, tex);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (labelVao_) glDeleteVertexArrays(1, &labelVao_);
  if (labelVbo_) glDeleteBuffers(1, &labelVbo_);
}

bool SceneRenderer::Init(std::string& error) {
  // The variant quality 1 draws most with, built now so a driver that cannot compile the lit
  // shader says so when the window opens.
  if (!LitVariant(LitKey(1, true, true, true, true, false, 1), error) ||
      !depth_.Build("shadow depth", kDepthVertex, kDepthFragment, error) ||
      !sky_.Build("sky", kSkyVertex, kSkyFragment, error) ||
      !label_.Build("labels", kLabelVertex, kLabelFragment, error) ||
      !bright_.Build("bright pass", kFullScreenVertex, kBrightFragment, error) ||
      !blur_.Build("blur", kFullScreenVertex, kBlurFragment, error) ||
      !shaftMask_.Build("shaft mask", kFullScreenVertex, kShaftMaskFragment, error) ||
      !shaftBlur_.Build("shaft blur", kFullScreenVertex, kShaftBlurFragment, error) ||
      !composite_.Build("composite", kFullScreenVertex, kCompositeFragment, error))
    return false;
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &labelVao_);
  glGenBuffers(1, &labelVbo_);
  glBindVertexArray(labelVao_);
  glBindBuffer(GL_ARRAY_BUFFER, labelVbo_);
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  cache_.SetPictureRenderer([this](const ModelPicture& p) { DrawPicture(p); });
  return true;
}

void SceneRenderer::DrawPicture(const ModelPicture& picture) {
  RenderList list;
  list.hasCamera = true;
  ViewInfo& v = list.view;
  v.eye = picture.eye;
  v.rotation = picture.rotation.normalized();
  v.fieldOfView = std::clamp(picture.fieldOfView, 1.0f, 170.0f);
  v.aspect = 1;
  // Near and far planes hug the model, so its depth keeps all the buffer's precision.
  float nearest = FLT_MAX, farthest = 0;
  for (const ModelPart& part : picture.parts) {
    if (!part.mesh || !part.material || part.mesh->indices.empty()) continue;
    DrawItem item;
    item.mesh = part.mesh;
    item.material = part.material;
    item.world = Mat4::TRS(part.position, part.rotation, part.scale);
    item.castShadows = item.receiveShadows = false;
    for (Vec3 p : part.mesh->positions) {
      float z = PicturePoint(picture, PartPoint(part, p)).z;
      nearest = std::min(nearest, z);
      farthest = std::max(farthest, z);
    }
    item.viewDepth = PicturePoint(picture, part.position).z;
    if (item.material->shader == ShaderKind::Transparent || item.material->color.a < 0.999f)
      list.transparent.push_back(std::move(item));
    else
      list.opaque.push_back(std::move(item));
  }
  if (list.opaque.empty() && list.transparent.empty()) return;
  v.nearPlane = std::max(0.005f, nearest * 0.5f);
  v.farPlane = std::max(v.nearPlane * 2, farthest * 1.5f + 0.1f);
  v.view = ViewMatrix(v.eye, v.rotation);
  v.projection = Mat4::Perspective(v.fieldOfView, 1, v.nearPlane, v.farPlane);
  v.viewProjection = v.projection * v.view;
  // A warm key light from the camera's upper left and a cool fill from its right, as a product
  // shot is lit; both turn with the camera.
  LightItem key, fill;
  key.direction = v.rotation * Vec3{0.45f, -0.6f, 0.65f}.normalized();
  key.color = {1.0f, 0.96f, 0.9f};
  fill.direction = v.rotation * Vec3{-0.7f, -0.1f, 0.7f}.normalized();
  fill.color = {0.32f, 0.38f, 0.48f};
  list.suns = {key, fill};
  list.ambient = {0.36f, 0.38f, 0.43f, 1};
  list.sky = list.horizon = picture.background;
  list.hasHorizon = true;
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });

  // The frame's own figures stay those of the 3D view, and an inset pass that asked for this
  // picture gets its own settings back.
  const Stats kept = stats_;
  const bool specular = specular_;
  const float tiny = tinyBelow_;
  const InsetHalf slice = slice_;
  const size_t split = split_;
  specular_ = true;
  tinyBelow_ = 0;
  slice_ = InsetHalf::Whole;
  BeginOpaquePass();
  glDisable(GL_SCISSOR_TEST);
  const int size = std::clamp(picture.size, 8, 1024);
  DrawMeshes(list, list.opaque, false, Mat4(), false, true, size, size);
  if (!list.transparent.empty())
    BlendedPass(
        [&] { DrawMeshes(list, list.transparent, false, Mat4(), false, true, size, size); });
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  specular_ = specular;
  tinyBelow_ = tiny;
  slice_ = slice;
  split_ = split;
  stats_ = kept;
}

void SceneRenderer::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  for (unsigned* tex : {&t.color, &t.depth})
    if (*tex) glDeleteTextures(1, tex);
  t = {};
}

void SceneRenderer::FreeHalf(Half& h) {
  if (h.fbo) glDeleteFramebuffers(1, &h.fbo);
  if (h.tex) glDeleteTextures(1, &h.tex);
  h = {};
}

// A picture with its own depth, `w` by `h`, made afresh.
void SceneRenderer::ShapeTarget(Target& t, int w, int h, bool highRange) {
  FreeTarget(t);
  t.width = w;
  t.height = h;
  glGenTextures(1, &t.color);
  if (highRange)
    ShapeTexture(t.color, w, h, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, GL_LINEAR);
  else
    ShapeTexture(t.color, w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
  glGenTextures(1, &t.depth);
  ShapeTexture(t.depth, w, h, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT, GL_NEAREST);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::EnsureTarget(int w, int h) {
  if (target_.fbo && target_.width == w && target_.height == h) return;
  // Half floats hold what is brighter than white, which is what bloom feeds on.
  ShapeTarget(target_, w, h, true);
}

void SceneRenderer::EnsureHalf(Half& h, int w, int hh) {
  if (h.fbo && h.width == w && h.height == hh) return;
  FreeHalf(h);
  h.width = w;
  h.height = hh;
  glGenTextures(1, &h.tex);
  ShapeTexture(h.tex, w, hh, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, GL_LINEAR);
  glGenFramebuffers(1, &h.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, h.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, h.tex, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::EnsureShadowMap(int size) {
  if (shadowTex_ && shadowSize_ == size) return;
  shadowSize_ = size;
  keptValid_ = false;
  // The sampled map: linear filtering with a compare mode, four shadow tests blended per lookup.
  // The kept one is only ever copied from, in the same format, as a copy between depth
  // buffers asks.
  for (unsigned* tex : {&shadowTex_, &keptTex_}) {
    if (!*tex) glGenTextures(1, tex);
    ShapeTexture(*tex, size, size, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT,
                 *tex == shadowTex_ ? GL_LINEAR : GL_NEAREST);
  }
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  for (auto [fbo, tex] : {std::pair{&shadowFbo_, shadowTex_}, std::pair{&keptFbo_, keptTex_}}) {
    if (!*fbo) glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::FullScreen(GlProgram& p) {
  p.Use();
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::Draw(const RenderList& list, int qualityLevel, int width, int height,
                         float viewScale) {
  stats_ = early_;
  early_ = {};
  if (width <= 0 || height <= 0) return;
  QualityProfile q = ProfileFor(qualityLevel);
  // Smoothed edges are the costly part: a quality change without the costly changes keeps them
  // as they were.
  q.smoothEdges = q.smoothEdges && ProfileFor(list.antiAliasingLevel).smoothEdges;
  specular_ = q.specular;
  cache_.SetFiltering(q.anisotropy > 1, q.anisotropy);
  if (!list.hasCamera) {
    // No camera: nothing of the world to show; the interface covers the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.09f, 0.12f, 0.17f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cache_.EndFrame();
    return;
  }
  const ViewInfo& v = list.view;
  const float scale = std::clamp(viewScale, 0.1f, 1.0f);
  // Straight into the window when nothing needs the picture afterwards: on a software renderer a
  // full-screen pass less is a large share of the frame.
  const bool composite = v.bloom || v.sunShafts || q.smoothEdges || scale < 1;
  const int tw = composite ? std::max(1, static_cast<int>(std::lround(width * scale))) : width;
  const int th = composite ? std::max(1, static_cast<int>(std::lround(height * scale))) : height;
  stats_.composited = composite;
  stats_.targetWidth = tw;
  stats_.targetHeight = th;

  // Sun shadows, from the brightest sun that casts them; a scene that marks none still gets them
  // from its brightest sun, as a lit yard without any shadow looks pasted together.
  Mat4 shadowMatrix;
  bool shadowOn = false, soft = true;
  if (q.shadowMap > 0 && !list.suns.empty()) {
    const LightItem* caster = &list.suns.front();
    for (const LightItem& s : list.suns)
      if (s.shadows != LightShadows::None) {
        caster = &s;
        break;
      }
    const auto shadowStart = std::chrono::steady_clock::now();
    shadowMatrix = DrawShadows(list, *caster, q.shadowMap);
    if (timePasses_) {
      glFinish();
      stats_.shadowSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - shadowStart).count();
    }
    shadowOn = true;
    soft = q.softShadows && caster->shadows != LightShadows::Hard;
  }
  stats_.shadows = shadowOn;

  if (composite) EnsureTarget(tw, th);
  glBindFramebuffer(GL_FRAMEBUFFER, composite ? target_.fbo : 0);
  glViewport(0, 0, tw, th);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const bool finish = !composite;
  BeginOpaquePass();
  DrawMeshes(list, list.opaque, shadowOn, shadowMatrix, soft, finish, tw, th);
  DrawSky(list, finish, tw, th);
  if (!list.transparent.empty())
    BlendedPass(
        [&] { DrawMeshes(list, list.transparent, shadowOn, shadowMatrix, soft, finish, tw, th); });
  DrawLabels(list, finish, tw, th);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  if (composite) DrawPost(list, q.smoothEdges, width, height);
  cache_.EndFrame();
}

SceneRenderer::KeptInset* SceneRenderer::Kept(int keep, int screenW, int screenH) {
  // The copy back into the window is compiled the first time an inset is kept; a driver that
  // cannot compile it gets the inset drawn straight into the window.
  if (keep < 0) return nullptr;
  if (!keptCopy_.id() && !keptCopyFailed_) {
    std::string error;
    keptCopyFailed_ = !keptCopy_.Build("kept inset", kFullScreenVertex, kKeptFragment, error);
  }
  if (keptCopyFailed_) return nullptr;
  if (keptInsets_.size() <= static_cast<size_t>(keep))
    keptInsets_.resize(static_cast<size_t>(keep) + 1);
  KeptInset& k = keptInsets_[static_cast<size_t>(keep)];
  for (Target* t : {&k.shown, &k.next})
    if (!t->fbo || t->width != screenW || t->height != screenH)
      ShapeTarget(*t, screenW, screenH, false);
  return &k;
}

void SceneRenderer::InsetPass(const RenderList& list, InsetHalf half, unsigned into, int x, int y,
                              int w, int h, int screenW, int screenH, size_t& split,
                              const std::vector<float>* labels) {
  const int drawsBefore = stats_.drawCalls;
  glBindFramebuffer(GL_FRAMEBUFFER, into);
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  if (half != InsetHalf::Second) {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  BeginOpaquePass();
  // A small view: no shadow map and no post passes of its own. The finishing touch takes the
  // whole window's size, so its vignette matches the main view's. What would cover less than a
  // couple of its pixels (a lens, a sign, a cone far off) is left out: on a software renderer
  // each draw costs the same whatever it covers.
  const float pixelsAtOneMetre =
      static_cast<float>(h) / (2 * std::tan(list.view.fieldOfView * 0.5f * kDeg2Rad));
  tinyBelow_ = kInsetSmallestPixels / pixelsAtOneMetre;
  slice_ = half;
  split_ = split;
  DrawMeshes(list, list.opaque, false, Mat4(), false, true, screenW, screenH);
  split = split_;
  slice_ = InsetHalf::Whole;
  if (half != InsetHalf::First) {
    DrawSky(list, true, screenW, screenH);
    if (!list.transparent.empty())
      BlendedPass([&] {
        DrawMeshes(list, list.transparent, false, Mat4(), false, true, screenW, screenH);
      });
    if (labels)
      DrawLabelVertices(*labels, list.view.viewProjection, true, screenW, screenH);
    else
      DrawLabels(list, true, screenW, screenH);
  }
  tinyBelow_ = 0;
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screenW, screenH);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  stats_.insetDrawCalls += stats_.drawCalls - drawsBefore;
}

void SceneRenderer::DrawInset(const RenderList& list, int qualityLevel, int x, int y, int w, int h,
                              int screenW, int screenH, int keep) {
  if (!list.hasCamera || w <= 0 || h <= 0) return;
  specular_ = ProfileFor(qualityLevel).specular;
  KeptInset* k = Kept(keep, screenW, screenH);
  size_t split = 0;
  InsetPass(list, InsetHalf::Whole, k ? k->next.fbo : 0, x, y, w, h, screenW, screenH, split,
            nullptr);
  ++stats_.insetsDrawn;
  if (k) {
    // A picture begun earlier is superseded by this whole one.
    k->begun = false;
    k->list = {};
    std::swap(k->shown, k->next);
  }
  if (!k || !ShowInset(keep, x, y, w, h, screenW, screenH)) ++stats_.insets;
}

bool SceneRenderer::BeginInset(RenderList&& list, int qualityLevel, int x, int y, int w, int h,
                               int screenW, int screenH, int keep) {
  if (!list.hasCamera || w <= 0 || h <= 0 || keep < 0 ||
      static_cast<size_t>(keep) >= keptInsets_.size())
    return false;
  const Target& shown = keptInsets_[static_cast<size_t>(keep)].shown;
  if (!shown.fbo || shown.width != screenW || shown.height != screenH) return false;
  KeptInset* k = Kept(keep, screenW, screenH);
  if (!k) return false;
  specular_ = ProfileFor(qualityLevel).specular;
  k->list = std::move(list);
  // The labels' text belongs to the scene, which may let it go before the next frame: they are
  // laid out now, and the kept list holds none.
  LabelVertices(k->list, k->labels);
  k->list.texts.clear();
  k->split = 0;
  InsetPass(k->list, InsetHalf::First, k->next.fbo, x, y, w, h, screenW, screenH, k->split,
            nullptr);
  k->begun = true;
  k->qualityLevel = qualityLevel;
  k->x = x, k->y = y, k->w = w, k->h = h;
  ++stats_.insetsBegun;
  return ShowInset(keep, x, y, w, h, screenW, screenH);
}

bool SceneRenderer::FinishInset(int keep, int x, int y, int w, int h, int screenW, int screenH) {
  if (keep < 0 || static_cast<size_t>(keep) >= keptInsets_.size()) return false;
  KeptInset& k = keptInsets_[static_cast<size_t>(keep)];
  if (!k.begun || k.x != x || k.y != y || k.w != w || k.h != h || !k.next.fbo ||
      k.next.width != screenW || k.next.height != screenH)
    return false;
  specular_ = ProfileFor(k.qualityLevel).specular;
  // Drawn before the frame's Draw, which starts its figures from these.
  const Stats last = stats_;
  stats_ = {};
  InsetPass(k.list, InsetHalf::Second, k.next.fbo, x, y, w, h, screenW, screenH, k.split,
            &k.labels);
  early_.drawCalls += stats_.drawCalls;
  early_.culled += stats_.culled;
  early_.insetDrawCalls += stats_.insetDrawCalls;
  ++early_.insetsFinished;
  stats_ = last;
  k.begun = false;
  k.list = {};
  std::swap(k.shown, k.next);
  return true;
}

void SceneRenderer::DropBegunInsets() {
  for (KeptInset& k : keptInsets_) {
    k.begun = false;
    k.list = {};
  }
}

bool SceneRenderer::ShowInset(int keep, int x, int y, int w, int h, int screenW, int screenH) {
  if (keep < 0 || static_cast<size_t>(keep) >= keptInsets_.size()) return false;
  const Target& k = keptInsets_[static_cast<size_t>(keep)].shown;
  if (!k.fbo || k.width != screenW || k.height != screenH || w <= 0 || h <= 0 || !keptCopy_.id())
    return false;
  // A copy of its own pixels, one draw that shades nothing: a fraction of what drawing the view
  // costs (a framebuffer blit costs the software renderer more than this).
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  keptCopy_.Use();
  keptCopy_.Set("uKept", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, k.color);
  FullScreen(keptCopy_);
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screenW, screenH);
  ++stats_.insets;
  return true;
}

Mat4 SceneRenderer::DrawShadows(const RenderList& list, const LightItem& sun, int size) {
  shadowBox_.Follow(list.view, sun.direction, size);
  EnsureShadowMap(shadowBox_.mapSize());
  shadowBiasScale_ = shadowBox_.biasScale();
  const Mat4& lightViewProj = shadowBox_.viewProjection();

  // The scenery that has stood still goes to the kept map, the rest is drawn every frame.
  keptItems_.clear();
  movingItems_.clear();
  keptNow_.clear();
  movingNow_.clear();
  for (const std::vector<DrawItem>* items : {&list.opaque, &list.transparent, &list.shadowsOnly})
    for (const DrawItem& item : *items) {
      if (!item.castShadows) continue;
      const GpuMesh& g = cache_.Mesh(item.mesh);
      // A flat mesh (ground, paint, a decal) has nothing under it to shade, and the ground alone
      // would fill the whole map.
      if (!g.indexCount || g.flat) continue;
      // Followed with the cache off too, so turning it on again finds what moved as moving.
      const bool steady = steady_.Steady(item, g.upload);
      if (shadowCache_ && steady) {
        keptItems_.push_back(&item);
        keptNow_.push_back({item.source, g.upload, item.world});
      } else {
        movingItems_.push_back(&item);
        movingNow_.push_back({item.source, g.upload, item.world});
      }
    }
  steady_.EndFrame();

  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both faces cast: the game's ground planes and thin signs have one face only.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  depth_.Use();
  const int n = shadowBox_.mapSize();
  const bool wasCached = liveCached_;
  liveCached_ = shadowCache_;
  if (!shadowCache_) {
    // The kept map stays as it was; the casters drawn here all count as moved for the next
    // frame with it, so it copies all they wrote back.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, n, n);
    glClear(GL_DEPTH_BUFFER_BIT);
  } else if (!keptValid_ || keptBox_ != shadowBox_.steps() || !SameCasters(keptNow_, kept_)) {
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
    glViewport(0, 0, n, n);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCasters(keptItems_, lightViewProj, nullptr);
    kept_.swap(keptNow_);
    keptValid_ = true;
    keptBox_ = shadowBox_.steps();
    ++keptDraws_;
    stats_.keptShadowsDrawn = true;
    CopyKeptShadows({0, 0, n, n});
  } else if (wasCached && SameCasters(movingNow_, moving_)) {
    // Nothing moved since the last frame (a truck waiting, or held in its bay): the map it
    // drew still stands.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return lightViewProj;
  } else {
    // Only where the moving casters wrote last frame differs from the kept map.
    CopyKeptShadows(dirty_);
  }
  moving_.swap(movingNow_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, n, n);
  dirty_ = {};
  DrawCasters(movingItems_, lightViewProj, &dirty_);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  return lightViewProj;
}

void SceneRenderer::DrawCasters(const std::vector<const DrawItem*>& items,
                                const Mat4& lightViewProj, TexelRect* cover) {
  for (const DrawItem* item : items) {
    const GpuMesh& g = cache_.Mesh(item->mesh);
    const Mat4 clip = lightViewProj * item->world;
    if (culling_ && !MayShow(clip, g.bounds)) {
      ++stats_.culled;
      continue;
    }
    if (cover) cover->Add(CoverOf(clip, g.bounds, shadowSize_));
    depth_.SetMat4("uClipFromLocal", clip.m);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.shadowCasters;
  }
}

void SceneRenderer::CopyKeptShadows(const TexelRect& r) {
  if (r.empty()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
  glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawSky(const RenderList& list, bool finish, int width, int height) {
  Vec3 zenith = Rgb(list.sky) * 0.875f;
  Vec3 horizon = HorizonColor(list);
  Vec3 ground = Mix(Rgb(list.ambient), {0.25f, 0.25f, 0.25f}, 0.5f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // only where the world left the far plane showing
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  sky_.Set("uFinish", finish ? 1 : 0);
  sky_.Set("uViewport", static_cast<float>(width), static_cast<float>(height));
  sky_.SetMat4("uInverseViewProjection", list.view.viewProjection.Inverse().m);
  sky_.Set("uZenith", zenith.x, zenith.y, zenith.z);
  sky_.Set("uHorizon", horizon.x, horizon.y, horizon.z);
  sky_.Set("uGround", ground.x, ground.y, ground.z);
  if (!list.suns.empty()) {
    const LightItem& sun = list.suns.front();
    sky_.Set("uHasSun", 1);
    sky_.Set("uSunDir", sun.direction.x, sun.direction.y, sun.direction.z);
    sky_.Set("uSunColor", sun.color.x, sun.color.y, sun.color.z);
  } else {
    sky_.Set("uHasSun", 0);
  }
  FullScreen(sky_);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawMeshes(const RenderList& list, const std::vector<DrawItem>& items,
                               bool shadowOn, const Mat4& shadowMatrix, bool soft, bool finish,
                               int width, int height) {
  if (items.empty()) return;
  // A texture may be a model picture still to be drawn, which runs through this very function:
  // every texture is settled before this pass sets up anything of its own.
  std::vector<unsigned> textures(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (const auto& t = items[i].material->mainTexture) textures[i] = cache_.Texture(t);
  ++pass_;
  const ViewInfo& v = list.view;
  // The sun's clip space moved into its map's texture space, where the shader looks it up.
  const Mat4 shadowTexture =
      Mat4::Translation({0.5f, 0.5f, 0.5f}) * Mat4::Scaling({0.5f, 0.5f, 0.5f}) * shadowMatrix;
  // What every draw of the pass shares, given to each variant the first time the pass uses it.
  auto setShared = [&](GlProgram& lit) {
    lit.Set("uViewport", static_cast<float>(width), static_cast<float>(height));
    lit.SetMat4("uViewProjection", v.viewProjection.m);
    lit.SetMat4("uShadowMatrix", shadowTexture.m);
    lit.Set("uEye", v.eye.x, v.eye.y, v.eye.z);
    lit.Set("uAmbient", list.ambient.r, list.ambient.g, list.ambient.b);
    lit.Set("uTexture", 0);
    lit.Set("uShadowMap", 1);
    lit.Set("uShadowTexel", shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
    lit.Set("uShadowBiasScale", shadowBiasScale_);
    if (list.fog) {
      lit.Set("uFogColor", list.fogColor.r, list.fogColor.g, list.fogColor.b);
      lit.Set("uFogDensity", 0.012f);
      lit.Set("uFogMax", 1.0f);
    } else {
      Vec3 haze = HorizonColor(list);
      lit.Set("uFogColor", haze.x, haze.y, haze.z);
      lit.Set("uFogDensity", 1.0f / 450.0f);
      lit.Set("uFogMax", 0.55f);
    }
    lit.SetVec3Array("uSunDir[0]", sunCount_, suns_);
    lit.SetVec3Array("uSunColor[0]", sunCount_, sunColors_);
  };
  // The lamps that reach a draw, given to its variant only when they differ from the last draw's.
  auto setLamps = [&](GlProgram& lit, int key, uint32_t mask) {
    if (litLampsPass_[key] == pass_ && litLamps_[key] == mask) return;
    litLampsPass_[key] = pass_;
    litLamps_[key] = mask;
    float pos[kMaxLamps * 4], color[kMaxLamps * 4], dir[kMaxLamps * 4], cone[kMaxLamps * 4];
    int n = 0;
    for (int i = 0; i < lampCount_; ++i) {
      if (!(mask >> i & 1u)) continue;
      std::copy_n(lampPos_ + i * 4, 4, pos + n * 4);
      std::copy_n(lampColor_ + i * 4, 4, color + n * 4);
      std::copy_n(lampDir_ + i * 4, 4, dir + n * 4);
      std::copy_n(lampCone_ + i * 4, 4, cone + n * 4);
      ++n;
    }
    lit.Set("uLampCount", n);
    if (n == 0) return;
    lit.SetVec4Array("uLampPos[0]", n, pos);
    lit.SetVec4Array("uLampColor[0]", n, color);
    lit.SetVec4Array("uLampDir[0]", n, dir);
    lit.SetVec4Array("uLampCone[0]", n, cone);
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowOn ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);

  sunCount_ = std::min(static_cast<int>(list.suns.size()), kMaxSuns);
  for (int i = 0; i < sunCount_; ++i) {
    const LightItem& s = list.suns[static_cast<size_t>(i)];
    Vec3 d = s.direction.normalized();
    suns_[i * 3] = d.x, suns_[i * 3 + 1] = d.y, suns_[i * 3 + 2] = d.z;
    sunColors_[i * 3] = s.color.x, sunColors_[i * 3 + 1] = s.color.y,
                   sunColors_[i * 3 + 2] = s.color.z;
  }
  lampCount_ = std::min(static_cast<int>(list.lamps.size()), kMaxLamps);
  for (int i = 0; i < lampCount_; ++i) {
    const LightItem& l = list.lamps[static_cast<size_t>(i)];
    float* p = lampPos_ + i * 4;
    p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = l.range;
    float* c = lampColor_ + i * 4;
    c[0] = l.color.x, c[1] = l.color.y, c[2] = l.color.z;
    c[3] = l.type == LightType::Spot ? 1.0f : 0.0f;
    float* d = lampDir_ + i * 4;
    d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z, d[3] = l.cosOuter;
    lampCone_[i * 4] = l.cosInner;
  }
  stats_.lamps = lampCount_;

  // A software renderer shades a covered pixel only once when what covers it is drawn first.
  // So solid meshes go nearest first, then the flat layers of the ground from the top down:
  // painted lines, then the asphalt, then the grass the asphalt lies on.
  order_.clear();
  for (size_t i = 0; i < items.size(); ++i)
    order_.push_back({&items[i], cache_.Mesh(items[i].mesh).flat,
                      items[i].world.TransformPoint({}).y, textures[i]});
  if (&items == &list.opaque)
    std::stable_sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
      if (a.flat != b.flat) return !a.flat;
      if (a.flat) return a.height > b.height;
      return a.item->viewDepth < b.item->viewDepth;
    });
  float normal[9];
  GlProgram* current = nullptr;
  std::string error;
  const uint32_t allLamps = lampCount_ > 0 ? (~0u >> (32 - lampCount_)) : 0;
  visible_.clear();
  for (const Ordered& drawn : order_) {
    const DrawItem& item = *drawn.item;
    const GpuMesh& g = cache_.Mesh(item.mesh);
    if (!g.indexCount) continue;
    // What lies wholly outside the view is not drawn, and only the lamps whose reach (and, for a
    // spot, whose beam) touches a mesh and the shadow map's box when the mesh is in it are paid
    // for on its pixels: what they leave out adds nothing to the picture.
    bool receives = shadowOn && item.receiveShadows;
    uint32_t lamps = allLamps;
    if (culling_) {
      if (!MayShow(v.viewProjection * item.world, g.bounds)) {
        ++stats_.culled;
        continue;
      }
      Bounds box = WorldBounds(item.world, g.bounds);
      if (tinyBelow_ > 0) {
        const float across = (box.hi - box.lo).magnitude();
        const float away = ((box.lo + box.hi) * 0.5f - v.eye).magnitude();
        if (away > across && across < tinyBelow_ * away) {
          ++stats_.culled;
          continue;
        }
      }
      for (int i = 0; i < lampCount_; ++i) {
        const float* p = lampPos_ + i * 4;
        const float* d = lampDir_ + i * 4;
        const bool spot = lampColor_[i * 4 + 3] > 0.5f;
        if (!Touches({p[0], p[1], p[2]}, p[3], box) ||
            (spot && !ConeReaches({p[0], p[1], p[2]}, {d[0], d[1], d[2]}, d[3], box)))
          lamps &= ~(1u << i);
      }
      receives = receives && MayShow(shadowMatrix, box);
    }
    visible_.push_back({&drawn, lamps, receives});
  }
  // An inset drawn over two frames draws the first half of what shows on one and the rest on
  // the next; the first takes a draw more for the sky and one for the labels the second adds.
  size_t from = 0, to = visible_.size();
  if (slice_ == InsetHalf::First) to = split_ = std::min(to, (to + 3) / 2);
  if (slice_ == InsetHalf::Second) from = std::min(split_, to);
  for (size_t i = from; i < to; ++i) {
    const Ordered& drawn = *visible_[i].drawn;
    const uint32_t lamps = visible_[i].lamps;
    const bool receives = visible_[i].receives;
    const DrawItem& item = *drawn.item;
    const GpuMesh& g = cache_.Mesh(item.mesh);
    const Material& m = *item.material;
    const unsigned tex = drawn.texture;
    int shadows = receives ? (soft ? 2 : 1) : 0;
    const bool shaded = m.shader != ShaderKind::Unlit;
    const bool lamped = shaded && lamps != 0;
    int key = LitKey(shadows, specular_ && m.glossy, tex != 0, shaded, finish, lamped,
                     shaded ? sunCount_ : 0);
    GlProgram* lit = LitVariant(key, error);
    if (!lit) continue;
    if (lit != current) {
      lit->Use();
      current = lit;
      if (litPass_[key] != pass_) {
        setShared(*lit);
        litPass_[key] = pass_;
      }
    }
    if (lamped) setLamps(*lit, key, lamps);
    lit->SetMat4("uModel", item.world.m);
    NormalMatrix(item.world, normal);
    lit->SetMat3("uNormalMatrix", normal);
    lit->Set("uColor", m.color.r, m.color.g, m.color.b, m.color.a);
    Vec3 e = Rgb(m.emission);
    lit->Set("uEmission", e.x, e.y, e.z);
    glBindTexture(GL_TEXTURE_2D, tex);
    lit->Set("uUvScale", m.mainTextureScale.x, m.mainTextureScale.y);
    lit->Set("uUvOffset", m.mainTextureOffset.x, m.mainTextureOffset.y);
    // A mirrored object (a negative scale) turns its windings inside out.
    const Mat4& w = item.world;
    float det = w(0, 0) * (w(1, 1) * w(2, 2) - w(1, 2) * w(2, 1)) -
                w(0, 1) * (w(1, 0) * w(2, 2) - w(1, 2) * w(2, 0)) +
                w(0, 2) * (w(1, 0) * w(2, 1) - w(1, 1) * w(2, 0));
    glFrontFace(det < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

void SceneRenderer::DrawLabels(const RenderList& list, bool finish, int width, int height) {
  LabelVertices(list, labelVertices_);
  DrawLabelVertices(labelVertices_, list.view.viewProjection, finish, width, height);
}

void SceneRenderer::LabelVertices(const RenderList& list, std::vector<float>& out) {
  out.clear();
  if (list.texts.empty() || !labelFont_ || !atlas_) return;
  ImFont* font = labelFont_;
  for (const TextItem& item : list.texts) {
    const TextMesh& t = *item.text;
    // A line is a tenth of a unit per font point, times the character size, so the sizes the
    // scenes were laid out with come out as intended; size 0 stands for 13 points.
    float lineWorld = 0.1f * t.characterSize * static_cast<float>(t.fontSize > 0 ? t.fontSize : 13);
    float k = lineWorld / font->FontSize;
    // Lines and their widths, in font pixels.
    std::vector<std::pair<size_t, size_t>> lines;
    std::vector<float> widths;
    size_t start = 0;
    while (start <= t.text.size()) {
      size_t end = t.text.find('\n', start);
      if (end == std::string::npos) end = t.text.size();
      lines.push_back({start, end});
      widths.push_back(font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, t.text.c_str() + start,
                                           t.text.c_str() + end)
                           .x);
      start = end + 1;
    }
    float blockW = *std::max_element(widths.begin(), widths.end());
    float blockH = font->FontSize * static_cast<float>(lines.size());
    int column = static_cast<int>(t.anchor) % 3, row = static_cast<int>(t.anchor) / 3;
    float top = row == 0 ? 0 : row == 1 ? blockH * 0.5f : blockH;
    Color c = t.color;
    for (size_t li = 0; li < lines.size(); ++li) {
      float x = column == 0 ? 0 : column == 1 ? -widths[li] * 0.5f : -widths[li];
      (void)blockW;
      float y = -top + font->FontSize * static_cast<float>(li);  // pixels down from the anchor
      const char* s = t.text.c_str() + lines[li].first;
      const char* e = t.text.c_str() + lines[li].second;
      while (s < e) {
        unsigned int cp = 0;
        int n = ImTextCharFromUtf8(&cp, s, e);
        s += n > 0 ? n : 1;
        const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(cp));
        if (!g) continue;
        if (g->Visible) {
          Vec3 corners[4] = {{x + g->X0, y + g->Y0, 0},
                             {x + g->X1, y + g->Y0, 0},
                             {x + g->X1, y + g->Y1, 0},
                             {x + g->X0, y + g->Y1, 0}};
          float uv[4][2] = {{g->U0, g->V0}, {g->U1, g->V0}, {g->U1, g->V1}, {g->U0, g->V1}};
          Vec3 world[4];
          for (int i = 0; i < 4; ++i)
            world[i] = item.world.TransformPoint({corners[i].x * k, -corners[i].y * k, 0});
          for (int i : {0, 1, 2, 0, 2, 3})
            out.insert(out.end(), {world[i].x, world[i].y, world[i].z, uv[i][0], uv[i][1], c.r, c.g,
                                   c.b, c.a});
        }
        x += g->AdvanceX;
      }
    }
  }
}

void SceneRenderer::DrawLabelVertices(const std::vector<float>& vertices,
                                      const Mat4& viewProjection, bool finish, int width,
                                      int height) {
  if (vertices.empty() || !atlas_) return;
  glBindVertexArray(labelVao_);
  glBindBuffer(GL_ARRAY_BUFFER, labelVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STREAM_DRAW);
  label_.Use();
  label_.Set("uFinish", finish ? 1 : 0);
  label_.Set("uViewport", static_cast<float>(width), static_cast<float>(height));
  label_.SetMat4("uViewProjection", viewProjection.m);
  label_.Set("uAtlas", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // Labels painted on the ground sit exactly on it; pull them forward so they win the depth test.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 9));
  ++stats_.drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void SceneRenderer::DrawPost(const RenderList& list, bool smoothEdges, int width, int height) {
  const ViewInfo& v = list.view;
  const int tw = target_.width, th = target_.height;
  const int qw = std::max(1, tw / 4), qh = std::max(1, th / 4);
  bool bloom = v.bloom;
  Vec2 sun;
  bool shafts =
      v.sunShafts && !list.suns.empty() && SunOnScreen(v, list.suns.front().direction, sun);
  stats_.bloom = bloom;
  stats_.sunShafts = shafts;
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  if (bloom) {
    EnsureHalf(bloomA_, qw, qh);
    EnsureHalf(bloomB_, qw, qh);
    glViewport(0, 0, qw, qh);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
    bright_.Use();
    bright_.Set("uSource", 0);
    bright_.Set("uTexel", 1.5f / static_cast<float>(tw), 1.5f / static_cast<float>(th));
    bright_.Set("uThreshold", 1.2f);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    FullScreen(bright_);
    for (int pass = 0; pass < 2; ++pass) {
      glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.fbo);
      blur_.Use();
      blur_.Set("uSource", 0);
      blur_.Set("uStep", (1.0f + pass) / static_cast<float>(qw), 0.0f);
      glBindTexture(GL_TEXTURE_2D, bloomA_.tex);
      FullScreen(blur_);
      glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
      blur_.Set("uStep", 0.0f, (1.0f + pass) / static_cast<float>(qh));
      glBindTexture(GL_TEXTURE_2D, bloomB_.tex);
      FullScreen(blur_);
    }
  }
  if (shafts) {
    EnsureHalf(shaftA_, qw, qh);
    EnsureHalf(shaftB_, qw, qh);
    glViewport(0, 0, qw, qh);
    glBindFramebuffer(GL_FRAMEBUFFER, shaftA_.fbo);
    shaftMask_.Use();
    shaftMask_.Set("uColor", 0);
    shaftMask_.Set("uDepth", 1);
    shaftMask_.Set("uSun", sun.x, sun.y);
    shaftMask_.Set("uAspect", v.aspect);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, target_.depth);
    glActiveTexture(GL_TEXTURE0);
    FullScreen(shaftMask_);
    // Two radial passes, the second on a shorter reach, stretch the sky's light into rays.
    float spreads[2] = {0.9f, 0.45f};
    Half* from = &shaftA_;
    Half* to = &shaftB_;
    for (float spread : spreads) {
      glBindFramebuffer(GL_FRAMEBUFFER, to->fbo);
      shaftBlur_.Use();
      shaftBlur_.Set("uSource", 0);
      shaftBlur_.Set("uSun", sun.x, sun.y);
      shaftBlur_.Set("uSpread", spread);
      glBindTexture(GL_TEXTURE_2D, from->tex);
      FullScreen(shaftBlur_);
      std::swap(from, to);
    }
    if (from != &shaftA_) std::swap(shaftA_, shaftB_);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  composite_.Use();
  composite_.Set("uScene", 0);
  composite_.Set("uBloom", 1);
  composite_.Set("uShafts", 2);
  composite_.Set("uBloomOn", bloom ? 1 : 0);
  composite_.Set("uShaftsOn", shafts ? 1 : 0);
  composite_.Set("uSmooth", smoothEdges ? 1 : 0);
  composite_.Set("uTexel", 1.0f / static_cast<float>(tw), 1.0f / static_cast<float>(th));
  composite_.Set("uFinish", 1);
  composite_.Set("uViewport", static_cast<float>(width), static_cast<float>(height));
  Vec3 shaftColor = list.suns.empty() ? Vec3{} : list.suns.front().color * 0.55f;
  composite_.Set("uShaftColor", shaftColor.x, shaftColor.y, shaftColor.z);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shafts ? shaftA_.tex : 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloom ? bloomA_.tex : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target_.color);
  FullScreen(composite_);
  glBindVertexArray(0);
}

}  // namespace hy::gfx
