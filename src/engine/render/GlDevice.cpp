/*
 * Draws meshes and UI lists through OpenGL ES 3 and keeps their GPU copies in step with the
 * CPU-side objects. DrawMesh picks a program by shader kind, sets its uniforms, and uploads
 * textures, bones and buffers just before the draw, while DrawUi streams one interleaved batch and
 * issues it command by command. GPU handles live in the textures and meshes themselves, stamped
 * with a device generation, so a copy from another device is remade on its next use. Names waiting
 * in the GpuResources queue are deleted by BeginFrame. The GL calls, including those in the
 * destructor, need a current context.
 */
#include "engine/render/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/DataTexture.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace zb {
namespace {

// Compiled twice: as it stands, and with SKINNED defined by WithDefines. The skinned form ignores
// uModel, so a bone matrix must take its vertices straight to world space. Adding 0.5 before int()
// rounds, so a bone stored as 2.9999 is still bone 3; bone 300 starts at texel 176 of row 1, the
// layout BindBones writes. vFill passes the raw normal on, because fill sprites keep each vertex's
// place in the sprite in aNormal.xy.
constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
out vec2 vFill;
#ifdef SKINNED
// Each bone is four texels (the matrix's columns) in rows of 256 bones.
layout(location = 4) in float aBone;
uniform highp sampler2D uBones;
mat4 Bone(int i)
{
    ivec2 at = ivec2((i % 256) * 4, i / 256);
    return mat4(texelFetch(uBones, at, 0), texelFetch(uBones, at + ivec2(1, 0), 0),
                texelFetch(uBones, at + ivec2(2, 0), 0), texelFetch(uBones, at + ivec2(3, 0), 0));
}
#endif
void main()
{
#ifdef SKINNED
    mat4 model = Bone(int(aBone + 0.5));
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = mat3(model) * aNormal;
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
#endif
    vWorld = world.xyz;
    vColor = aColor;
    vUv = aUv;
    vFill = aNormal.xy;
    gl_Position = uViewProjection * world;
}
)";

// Two-tone shading: the lit side and the shade side meet in a narrow soft band, the shade is tinted
// rather than darkened, ambient lifts both without washing the lit side out, and a faint rim
// separates shapes from the background.
constexpr const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uFlipV;
uniform float uScaleV;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uShadeColor;
uniform float uShadeThreshold;
uniform float uShadeSoftness;
uniform float uRim;
uniform vec3 uCameraPosition;
out vec4 oColor;
void main()
{
    vec2 uv = vec2(vUv.x, mix(vUv.y, 1.0 - vUv.y, uFlipV) * uScaleV);
    vec4 base = uColor * vColor * texture(uTexture, uv);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float facing = dot(n, -uLightDirection);
        float lit = smoothstep(uShadeThreshold - uShadeSoftness, uShadeThreshold + uShadeSoftness, facing);
        vec3 light = mix(uShadeColor, uLightColor, lit) * (1.0 - uAmbient) + uAmbient;
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * uRim;
        base.rgb = base.rgb * light + vec3(rim) * (0.35 + 0.65 * lit);
    }
    oColor = base;
}
)";

// A sprite that shows part of itself: a linear or radial fill with a soft edge (see
// ShaderProperties.h). The vertex's place in the sprite arrives in vFill.
constexpr const char* kFillFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUv;
in vec2 vFill;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uFlipV;
uniform float uScaleV;
uniform int uFillMode;
uniform int uReverse;
uniform float uFillAmount;
uniform float uStart;
uniform float uExtent;
uniform float uFadeSize;
uniform float uRatio;
uniform vec4 uCenterAndRadius;
out vec4 oColor;
void main()
{
    vec2 uv = vec2(vUv.x, mix(vUv.y, 1.0 - vUv.y, uFlipV) * uScaleV);
    vec4 base = uColor * vColor * texture(uTexture, uv);
    if (uFillMode == 0) {
        oColor = base;
        return;
    }
    float t = vFill.x;
    float shown = 1.0;
    if (uFillMode == 2) {
        t = vFill.y;
    } else if (uFillMode == 3) {
        // Clockwise from twelve o'clock; the ratio keeps the turn round on a stretched sprite.
        vec2 d = (vFill - uCenterAndRadius.xy) * vec2(uRatio, 1.0);
        vec2 r = uCenterAndRadius.zw * vec2(uRatio, 1.0);
        if (r.x > 0.0 && r.y > 0.0 && length(d / r) > 1.0)
            shown = 0.0;
        t = fract(atan(d.x, d.y) / 6.2831853 + 1.0);
    }
    if (uReverse == 1)
        t = 1.0 - t;
    float s = (t - uStart) / (uExtent == 0.0 ? 1.0 : uExtent);
    float edge = uFillAmount - s;
    float a = uFadeSize > 0.0 ? clamp(edge / uFadeSize, 0.0, 1.0) : (edge > 0.0 ? 1.0 : 0.0);
    if (s < 0.0 || s > 1.0)
        a = 0.0;
    oColor = vec4(base.rgb, base.a * a * shown);
}
)";

// A scrolling history: one sample a column from the oldest on the left, enabled channels stacked
// from the bottom, two guide lines over them (see ShaderProperties.h).
constexpr const char* kGraphFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform vec4 uColor;
uniform highp sampler2D uData;
uniform vec4 uDataStride;
uniform float uDataLength;
uniform float uDataOffset;
uniform float uDataMaxValue;
uniform vec4 uChannelColors[4];
uniform vec4 uSwitch;
uniform vec4 uBackground;
uniform vec4 uGuidLine;
uniform vec4 uGuidLineColor0;
uniform vec4 uGuidLineColor1;
uniform vec4 uWindow;
out vec4 oColor;
void main()
{
    float n = max(uDataLength, 1.0);
    float slot = mod(uDataOffset + floor(clamp(vUv.x, 0.0, 0.99999) * n), n);
    ivec2 texel = ivec2(int(mod(slot, uDataStride.x)), int(floor((slot + 0.5) * uDataStride.y)));
    vec4 v = texelFetch(uData, texel, 0) * uDataMaxValue;
    float range = 1.0 / uWindow.y;
    float value = uWindow.x + vUv.y * range;
    vec4 c = uBackground;
    float top = 0.0;
    for (int k = 0; k < 4; ++k) {
        if (uSwitch[k] > 0.5) {
            float next = top + v[k];
            if (value >= top && value < next)
                c = uChannelColors[k];
            top = next;
        }
    }
    float pixel = fwidth(vUv.y) * range;
    if (abs(value - uGuidLine.x) < max(uGuidLine.y * range, pixel))
        c = mix(c, vec4(uGuidLineColor0.rgb, 1.0), uGuidLineColor0.a);
    if (abs(value - uGuidLine.z) < max(uGuidLine.w * range, pixel))
        c = mix(c, vec4(uGuidLineColor1.rgb, 1.0), uGuidLineColor1.a);
    oColor = c * uColor;
}
)";

// Maps points to clip space with the origin at the bottom left and y upwards: with uPoints at 400
// by 300, x 0 becomes -1, 200 becomes 0 and 400 becomes 1. DrawUi returns early on a size that is
// not positive, which keeps this division away from zero.
constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uPoints;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uPoints * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uFlipV;
uniform float uScaleV;
out vec4 oColor;
void main()
{
    oColor = vColor * texture(uTexture, vec2(vUv.x, mix(vUv.y, 1.0 - vUv.y, uFlipV) * uScaleV));
}
)";

/// Throws with GL's log when a shader or program failed; `get` and `getLog` are the pair for its kind.
template <class Get, class GetLog, class Delete>
void ThrowUnless(GLuint object, GLenum status, Get get, GetLog getLog, Delete remove, const char* what)
{
    GLint ok = 0;
    get(object, status, &ok);
    if (ok)
        return;
    // Zeroed so that the message still ends properly if GL writes no log. A longer log is cut to
    // fit.
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    // The log has to be read before this, since deleting the object takes its log away.
    remove(object);
    throw std::runtime_error(std::string(what) + log);
}

// Returns a shader the caller must delete. The null length array tells GL that the source ends at
// its terminating zero.
GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    ThrowUnless(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                "a shader does not compile: ");
    return shader;
}

/// The source with `defines` put right after its version line.
std::string WithDefines(const char* source, const char* defines)
{
    // GLSL ES wants the version directive on the first line, so defines can only go after it. In
    // "#version 300 es" the newline is at index 15 and the defines are inserted at 16. The defines
    // must end in a newline of their own, or they would run into the next source line.
    std::string s(source);
    const size_t line = s.find('\n') + 1;
    return s.insert(line, defines);
}

GLuint Link(const char* vertex, const char* fragment)
{
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program that holds it goes.
    // The caller therefore has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    ThrowUnless(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                "a shader program does not link: ");
    return program;
}

// Sets blending and depth writes together, since blended surfaces must test depth without hiding
// what is drawn behind them later. The depth mask stays as left here after the draw, which is why
// Clear turns it on again.
void SetBlend(ShaderKind kind)
{
    switch (kind) {
    case ShaderKind::Lit:
    case ShaderKind::Unlit:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case ShaderKind::Transparent:
    case ShaderKind::Fill:
    case ShaderKind::Graph:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's coverage stays right: a 0.5 alpha over an
        // opaque pixel gives 0.5 + 1 * 0.5 = 1. With the colour factors it would give 0.25 + 0.5 =
        // 0.75 and leave a hole in the target's alpha.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case ShaderKind::Additive:
        glEnable(GL_BLEND);
        // Adds light to the colour and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

/// The GL calls that make and delete the names of one kind.
struct NameCalls {
    // Both take a count and an array, as the glGen and glDelete calls do; the callers here pass a
    // count of one.
    void (*make)(GLsizei, GLuint*);
    void (*remove)(GLsizei, const GLuint*);
};

NameCalls CallsFor(GpuResources::Kind kind)
{
    switch (kind) {
    case GpuResources::Kind::Texture:
        return {glGenTextures, glDeleteTextures};
    case GpuResources::Kind::Framebuffer:
        return {glGenFramebuffers, glDeleteFramebuffers};
    case GpuResources::Kind::Renderbuffer:
        return {glGenRenderbuffers, glDeleteRenderbuffers};
    case GpuResources::Kind::Buffer:
        // Buffers share the return after the switch, so a value outside the enumerators gets a
        // pair of calls too.
        break;
    }
    return {glGenBuffers, glDeleteBuffers};
}

/// Every texture, framebuffer, renderbuffer and buffer name goes through these two, so that the
/// device's live counts stay true.
void GenName(GpuResources::Kind kind, GLuint* name)
{
    CallsFor(kind).make(1, name);
    // A zero name means GL made nothing, so it is not counted. DeleteName skips zero as well,
    // which keeps the two sides of the count equal.
    if (*name != 0)
        GpuResources::Count(kind, 1);
}

void DeleteName(GpuResources::Kind kind, const GLuint* name)
{
    // The name is passed by pointer but not reset, so a caller that keeps the variable must zero
    // or replace it, or a second call would count the same object down twice.
    if (*name == 0)
        return;
    CallsFor(kind).remove(1, name);
    GpuResources::Count(kind, -1);
}

} // namespace

/// A program that draws meshes, with the places of its uniforms (-1 for those it lacks).
struct MeshProgram {
    // Owned by the device: the struct has no destructor, and ~GlDevice deletes the program by this
    // id.
    GLuint id = 0;
    // GL ignores a glUniform call on location -1, so DrawMesh can set the common uniforms without
    // asking which program it has.
    GLint model, viewProjection, normalMatrix, color, texture, flipV, scaleV, lit, lightDirection, lightColor, ambient,
        shadeColor, shadeThreshold, shadeSoftness, rim, cameraPosition, bones;
    GLint fillMode, reverse, fillAmount, start, extent, fadeSize, ratio, centerAndRadius;
    GLint data, dataStride, dataLength, dataOffset, dataMaxValue, channelColors, channelSwitch, background, guidLine,
        guidLineColor0, guidLineColor1, window;

    // The link must come first, in the initialiser, because locations exist only for a linked
    // program. A failed compile or link throws out of here before any lookup.
    MeshProgram(const std::string& vertex, const char* fragment) : id(Link(vertex.c_str(), fragment))
    {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        model = at("uModel");
        viewProjection = at("uViewProjection");
        normalMatrix = at("uNormalMatrix");
        color = at("uColor");
        texture = at("uTexture");
        flipV = at("uFlipV");
        scaleV = at("uScaleV");
        lit = at("uLit");
        lightDirection = at("uLightDirection");
        lightColor = at("uLightColor");
        ambient = at("uAmbient");
        shadeColor = at("uShadeColor");
        shadeThreshold = at("uShadeThreshold");
        shadeSoftness = at("uShadeSoftness");
        rim = at("uRim");
        cameraPosition = at("uCameraPosition");
        bones = at("uBones");
        fillMode = at("uFillMode");
        reverse = at("uReverse");
        fillAmount = at("uFillAmount");
        start = at("uStart");
        extent = at("uExtent");
        fadeSize = at("uFadeSize");
        ratio = at("uRatio");
        centerAndRadius = at("uCenterAndRadius");
        data = at("uData");
        dataStride = at("uDataStride");
        dataLength = at("uDataLength");
        dataOffset = at("uDataOffset");
        dataMaxValue = at("uDataMaxValue");
        // The name of an array gives the location of its first element, so a single call with a
        // count of 4 fills all four channels.
        channelColors = at("uChannelColors");
        channelSwitch = at("uSwitch");
        background = at("uBackground");
        guidLine = at("uGuidLine");
        guidLineColor0 = at("uGuidLineColor0");
        guidLineColor1 = at("uGuidLineColor1");
        window = at("uWindow");
    }
};

/// The programs are linked when first drawn with: the software driver keeps megabytes for each one
/// it has built, and a screen that shows no fill, graph or skinned mesh never needs those. The mesh
/// and UI programs are linked at once, so that a context that cannot run the shaders is found early.
struct GlDevice::Programs {
    MeshProgram standard{kMeshVertex, kMeshFragment};
    // Null until Built makes them, so the destructor checks each one before deleting its program.
    std::unique_ptr<MeshProgram> skinned, fill, graph;
    GLuint ui = Link(kUiVertex, kUiFragment);
    // Left unset here; the GlDevice constructor looks them up once the UI program exists.
    GLint uiPoints, uiTexture, uiFlipV, uiScaleV;

    // Fill and Graph are tested before skinning, so a skinned mesh with one of those materials is
    // placed by uModel and its bones have no effect. The returned reference stays good for as long
    // as the device lives, since a built program is not replaced.
    const MeshProgram& For(ShaderKind kind, bool skinnedMesh)
    {
        if (kind == ShaderKind::Fill)
            return Built(fill, kMeshVertex, kFillFragment);
        if (kind == ShaderKind::Graph)
            return Built(graph, kMeshVertex, kGraphFragment);
        if (skinnedMesh)
            return Built(skinned, WithDefines(kMeshVertex, "#define SKINNED\n"), kMeshFragment);
        return standard;
    }

private:
    static const MeshProgram& Built(std::unique_ptr<MeshProgram>& program, const std::string& vertex,
                                    const char* fragment)
    {
        // Links on the first request only, so the first draw of a kind pays for compiling and may
        // throw.
        if (!program)
            program = std::make_unique<MeshProgram>(vertex, fragment);
        return *program;
    }
};

// Programs are built before BeginDevice: if a shader fails, the constructor throws, the destructor
// does not run, and no device has been begun that would need ending.
GlDevice::GlDevice()
{
    // glGetString returns null when no context is current, which makes it a cheap test ahead of
    // calls that would otherwise fail without a word.
    if (!glGetString(GL_VERSION))
        throw std::runtime_error("no GL context is current");
    _programs = std::make_unique<Programs>();
    Programs& p = *_programs;
    p.uiPoints = glGetUniformLocation(p.ui, "uPoints");
    p.uiTexture = glGetUniformLocation(p.ui, "uTexture");
    p.uiFlipV = glGetUniformLocation(p.ui, "uFlipV");
    p.uiScaleV = glGetUniformLocation(p.ui, "uScaleV");
    // The generation must be known before the first texture or mesh is uploaded, because it is
    // what marks a GPU copy as belonging to this device.
    _generation = GpuResources::BeginDevice();
    GenName(GpuResources::Kind::Buffer, &_uiVertexBuffer);
    GenName(GpuResources::Kind::Buffer, &_uiIndexBuffer);
    // Stands in wherever a draw has no texture. Sampling it multiplies by one, so the shaders need
    // no untextured variant.
    _white = std::make_shared<Texture>(Image(1, 1, Color{1, 1, 1, 1}), TextureFilter::Nearest);
    // Front faces are wound clockwise, the opposite of GL's default; meshes wound the other way
    // vanish unless their material is double sided.
    glFrontFace(GL_CW);
    // Lets a surface drawn again at exactly the same depth pass the test, which GL's default of
    // GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
}

GlDevice::~GlDevice()
{
    // The queue is emptied twice: first for what is already waiting, then for whatever letting go
    // of the white texture adds. Both must happen before EndDevice, while names can still be
    // deleted and counted.
    BeginFrame();
    _white.reset();
    BeginFrame();
    DeleteName(GpuResources::Kind::Buffer, &_uiVertexBuffer);
    DeleteName(GpuResources::Kind::Buffer, &_uiIndexBuffer);
    DeleteName(GpuResources::Kind::Texture, &_boneTexture);
    glDeleteProgram(_programs->standard.id);
    for (const auto* program : {&_programs->skinned, &_programs->fill, &_programs->graph})
        if (*program)
            glDeleteProgram((*program)->id);
    glDeleteProgram(_programs->ui);
    GpuResources::EndDevice();
}

// GL may return null for a string, and building a std::string from null is undefined, hence the
// question mark.
std::string GlDevice::Describe() const
{
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

// Waits for the GPU to finish the commands sent so far, so that frames do not pile up behind the
// CPU.
void GlDevice::EndFrame()
{
    const GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!frame)
        return;
    constexpr GLuint64 kSecond = 1'000'000'000;
    // The flush bit makes sure the fence itself gets sent; without it the wait could run its full
    // length on a command still sitting in the queue. The wait ends after one second at the
    // latest, whether or not the GPU is done.
    glClientWaitSync(frame, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    glDeleteSync(frame);
}

// Deletes the names that were queued for release, at a point where the context is current. The
// queue is cleared only after the loop, as the loop reads from it.
void GlDevice::BeginFrame()
{
    for (const GpuResources::Pending& p : GpuResources::Queue())
        DeleteName(p.kind, &p.name);
    GpuResources::Queue().clear();
}

// Makes what a render target lacks. With `drawing` false the target is only to be sampled, so an
// existing colour texture is enough; with it true there must be a framebuffer too. A target that
// has no texture yet gets texture, depth buffer and framebuffer in one go, whatever the flag says.
void GlDevice::EnsureRenderTarget(Texture& target, bool drawing)
{
    const bool create = target.NeedsGpuCreate();
    if (!create && (!drawing || target.gpuFramebuffer != 0))
        return;
    if (create) {
        target.gpuGeneration = _generation;
        GenName(GpuResources::Kind::Texture, &target.gpuHandle);
        glBindTexture(GL_TEXTURE_2D, target.gpuHandle);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // GL's default minifying filter expects mipmaps, and this texture has a single level;
        // without a plain filter it would count as incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    GenName(GpuResources::Kind::Renderbuffer, &target.gpuDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.gpuDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width(), target.Height());
    GenName(GpuResources::Kind::Framebuffer, &target.gpuFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.gpuFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.gpuHandle, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.gpuDepth);
    glClearColor(0, 0, 0, 0);
    // A new colour texture has undefined content and starts out transparent black. If only the
    // depth buffer and framebuffer had to be made, the colour is left alone so the picture already
    // in it survives.
    glClear(create ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
}

// Null and a texture that is not a render target both mean the screen, which is _screenFrame if
// there is one and the default framebuffer otherwise.
void GlDevice::BindTarget(Texture* target)
{
    if (target && target->IsRenderTarget()) {
        EnsureRenderTarget(*target, true);
        // Needed even after EnsureRenderTarget, which returns without binding when the target is
        // already complete.
        glBindFramebuffer(GL_FRAMEBUFFER, target->gpuFramebuffer);
    } else if (_screenFrame) {
        EnsureRenderTarget(*_screenFrame, true);
        glBindFramebuffer(GL_FRAMEBUFFER, _screenFrame->gpuFramebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Copies the offscreen frame to the window by drawing it as one quad, and does nothing when frames
// are drawn to the window directly.
void GlDevice::PresentScreenFrame(glm::ivec2 pixels)
{
    if (!_screenFrame)
        return;
    // Bound by hand, since BindTarget(nullptr) would choose _screenFrame again and the frame would
    // be drawn into itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SetViewport(0, 0, pixels.x, pixels.y);
    // Made once and cleared on each use, so later frames reuse the list.
    if (!_present)
        _present = std::make_unique<UiDrawList>();
    const Vec2 size(pixels);
    _present->Clear();
    _present->AddQuad({0, 0, size.x, size.y}, {0, 0, 1, 1}, Color{1, 1, 1, 1}, _screenFrame);
    // Blending is off so that the frame replaces what the window holds; with it on, pixels of low
    // alpha would mix with the old content.
    DrawUi(*_present, size, pixels, false);
}

void GlDevice::SetViewport(int x, int y, int w, int h)
{
    glViewport(x, y, w, h);
    // The scissor box follows the viewport because glClear ignores the viewport but obeys the
    // scissor, and Clear relies on that to stay inside the area.
    glScissor(x, y, w, h);
}

void GlDevice::Clear(std::optional<Color> color, bool depth)
{
    GLbitfield bits = 0;
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
        // glClear obeys the write masks, so they are opened first. SetBlend and DrawUi leave depth
        // writes off, and without the matching line below a depth clear after them would do
        // nothing.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (!bits)
        return;
    // Limits the clear to the scissor box set last. DrawUi overwrites that box with its clip
    // rectangles, so call SetViewport between a UI draw and the next Clear.
    glEnable(GL_SCISSOR_TEST);
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// Binds to whichever texture unit is active, so the caller picks the unit first. It also brings
// the GPU copy up to date, either by a full upload or by sending just the area that changed.
void GlDevice::BindTexture(Texture* texture)
{
    if (!texture)
        texture = _white.get();
    if (texture->IsRenderTarget()) {
        EnsureRenderTarget(*texture, false);
        glBindTexture(GL_TEXTURE_2D, texture->gpuHandle);
        return;
    }
    const GLint filter = texture->Filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const Image& pixels = texture->Pixels();
    if (texture->NeedsGpuCreate()) {
        // A texture that grew lets its smaller GPU copy go before the new one is made. Draws already
        // sent may still read the old copy, which would keep it alive beside the new one: finish them
        // first (growing is rare).
        if (texture->gpuHandle != 0 && texture->gpuGeneration == _generation) {
            glFinish();
            DeleteName(GpuResources::Kind::Texture, &texture->gpuHandle);
        }
        // A handle from another generation was not deleted above, because its number may by now
        // name something else in this context; it is simply forgotten.
        texture->gpuHandle = 0;
        texture->gpuGeneration = _generation;
        // Only this many rows are given storage on the GPU. The count is kept so that later
        // partial uploads can be cut to it.
        texture->gpuRows = texture->ResidentRows();
        GenName(GpuResources::Kind::Texture, &texture->gpuHandle);
        glBindTexture(GL_TEXTURE_2D, texture->gpuHandle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), std::min(pixels.Height(), texture->gpuRows), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, pixels.Empty() ? nullptr : pixels.Data());
        // The upload above already covered the resident rows, so the pending dirty area is dropped
        // rather than sent again on the next bind.
        texture->TakeDirty();
    } else {
        glBindTexture(GL_TEXTURE_2D, texture->gpuHandle);
        const Texture::DirtyArea dirty = texture->TakeDirty();
        // An area that starts below the resident rows has no place on the GPU. Skipping it also
        // keeps the height computed for the upload from going negative.
        if (!dirty.Empty() && !pixels.Empty() && dirty.y0 < texture->gpuRows) {
            // These let GL read a rectangle out of the full image. For x 10 to 20 and y 5 to 8 in
            // an image 256 wide, it starts at byte (5 * 256 + 10) * 4 = 5160 and steps 256 pixels
            // a row. With 100 resident rows, an area from row 90 to 120 sends 10 rows.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels.Width());
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty.x0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty.y0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x0, dirty.y0, dirty.x1 - dirty.x0,
                            std::min(dirty.y1, texture->gpuRows) - dirty.y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.Data());
            // Back to zero, since BindDataTexture and BindBones set only the alignment and expect
            // tightly packed rows.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
    }
    // Set on each bind, not just at creation, so a change to `repeat` takes effect without a new
    // upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Leaves both of the mesh's buffers bound even when there is nothing to upload. DrawMesh depends
// on this, as attribute pointers and the index offset refer to the buffers bound at the time.
void GlDevice::UploadMesh(const Mesh& constMesh)
{
    // The GPU copy is bookkeeping of the mesh, not part of its value.
    MeshGpuCache& gpu = const_cast<Mesh&>(constMesh).gpu;
    const Mesh& mesh = constMesh;
    // Buffers from another device are replaced without deleting the old names, which mean nothing
    // in this context.
    if (gpu.generation != _generation) {
        gpu.generation = _generation;
        // With the recorded sizes at zero, any mesh with data gets fresh storage below; the
        // version set to 0 sends the upload past the early return for a mesh whose version is not
        // 0.
        gpu.vertexBytes = gpu.indexBytes = 0;
        GenName(GpuResources::Kind::Buffer, &gpu.vertexBuffer);
        GenName(GpuResources::Kind::Buffer, &gpu.indexBuffer);
        gpu.version = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    if (gpu.version == mesh.Version())
        return;
    gpu.version = mesh.Version();
    const size_t n = mesh.VertexCount();
    // Attributes lie one whole array after another, in the order positions, normals, colours, uvs,
    // bones. At 40 bytes a vertex, 100 vertices put normals at 1200, colours at 2400, uvs at 2800
    // and bones at 3600, 4000 bytes in all. DrawMesh walks the same order, so change both
    // together.
    const size_t vertexBytes = n * (sizeof(Vec3) * 2 + sizeof(uint32_t) + sizeof(Vec2) + sizeof(float));
    const size_t indexBytes = mesh.indices.size() * sizeof(uint32_t);
    const GLenum usage = GL_DYNAMIC_DRAW;
    // Storage is kept while the mesh fits and fills at least a quarter of it: a 4000 byte buffer
    // is kept for 1000 bytes and replaced for 999. That avoids reallocating for small changes
    // without holding on to a large buffer for ever.
    if (vertexBytes > gpu.vertexBytes || vertexBytes < gpu.vertexBytes / 4) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), nullptr, usage);
        gpu.vertexBytes = vertexBytes;
    }
    if (indexBytes > gpu.indexBytes || indexBytes < gpu.indexBytes / 4) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), nullptr, usage);
        gpu.indexBytes = indexBytes;
    }
    size_t offset = 0;
    auto put = [&](const void* data, size_t bytes, size_t expected) {
        if (data && bytes == expected)
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
        // Moves on even when an array is missing or of the wrong length, so the arrays after it
        // stay where DrawMesh looks for them.
        offset += expected;
    };
    put(mesh.positions.data(), n * sizeof(Vec3), n * sizeof(Vec3));
    put(mesh.normals.data(), mesh.normals.size() * sizeof(Vec3), n * sizeof(Vec3));
    put(mesh.colors.data(), mesh.colors.size() * sizeof(uint32_t), n * sizeof(uint32_t));
    put(mesh.uvs.data(), mesh.uvs.size() * sizeof(Vec2), n * sizeof(Vec2));
    put(mesh.bones.data(), mesh.bones.size() * sizeof(float), n * sizeof(float));
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), mesh.indices.data());
}

// Uploads the texels whole whenever the version differs, so a change of size or format needs no
// case of its own. Like BindTexture, it works on the active texture unit.
void GlDevice::BindDataTexture(DataTexture& texture)
{
    const bool create = texture.gpuHandle == 0 || texture.gpuGeneration != _generation;
    if (create) {
        texture.gpuGeneration = _generation;
        GenName(GpuResources::Kind::Texture, &texture.gpuHandle);
        texture.gpuVersion = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture.gpuHandle);
    if (create) {
        // Nearest filtering is required, not just preferred: ES 3 does not filter 32-bit float
        // textures, and with a linear filter the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (texture.gpuVersion == texture.Version())
        return;
    texture.gpuVersion = texture.Version();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int w = texture.Width(), h = texture.Height();
    const std::vector<Vec4>& texels = texture.Texels();
    switch (texture.Format()) {
    // The source is float here as well; GL converts to half floats during the upload.
    case DataFormat::Half:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, texels.data());
        break;
    case DataFormat::Float:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, texels.data());
        break;
    case DataFormat::Rgba8: {
        std::vector<uint8_t> bytes(texels.size() * 4);
        // Clamps before scaling so that the cast cannot wrap, and rounds to the nearest step: 1.5
        // becomes 255, and 0.5 gives 127.5, stored as 128.
        for (size_t i = 0; i < texels.size(); ++i)
            for (int c = 0; c < 4; ++c)
                bytes[i * 4 + size_t(c)] = uint8_t(std::lround(std::clamp(texels[i][c], 0.0f, 1.0f) * 255.0f));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        break;
    }
    }
}

// Packs one matrix into four texels, 256 matrices to a row, matching Bone() in the vertex shader.
// For 300 bones there are 2 rows: one full, then 44 bones, or 176 texels, in the second. An empty
// list still gets one row of storage, so the texture is valid to sample.
void GlDevice::BindBones(const std::vector<Mat4>& bones)
{
    constexpr int kBonesPerRow = 256;
    const int rows = std::max(1, int((bones.size() + kBonesPerRow - 1) / kBonesPerRow));
    if (_boneTexture == 0)
        GenName(GpuResources::Kind::Texture, &_boneTexture);
    glBindTexture(GL_TEXTURE_2D, _boneTexture);
    // The texture only grows. New storage has undefined content, which does no harm because the
    // current bones are written right after it.
    if (rows > _boneTextureCapacity) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBonesPerRow * 4, rows, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        _boneTextureCapacity = rows;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int full = int(bones.size()) / kBonesPerRow;
    if (full > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBonesPerRow * 4, full, GL_RGBA, GL_FLOAT, bones.data());
    // The last, partly filled row goes separately: a full-width upload would read past the end of
    // the vector.
    if (const int rest = int(bones.size()) % kBonesPerRow; rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, full, rest * 4, 1, GL_RGBA, GL_FLOAT,
                        bones.data() + size_t(full) * kBonesPerRow);
}

// Sets what only Fill and Graph need. glUniform acts on the program in use, so DrawMesh must have
// made this material's program current first.
void GlDevice::SetShaderUniforms(const Material& m)
{
    const MeshProgram& p = _programs->For(m.shader, false);
    auto vec4 = [](GLint at, Vec4 v) { glUniform4f(at, v.x, v.y, v.z, v.w); };
    auto color = [](GLint at, Color c) { glUniform4f(at, c.r, c.g, c.b, c.a); };
    if (m.shader == ShaderKind::Fill) {
        int mode = 0;
        // If several mode keywords are on, the first in this order wins; with none, mode 0 draws
        // the whole sprite and ignores the other fill values.
        if (m.IsKeywordEnabled("_FILLMODE_HORIZONTAL"))
            mode = 1;
        else if (m.IsKeywordEnabled("_FILLMODE_VERTICAL"))
            mode = 2;
        else if (m.IsKeywordEnabled("_FILLMODE_RADIAL"))
            mode = 3;
        glUniform1i(p.fillMode, mode);
        glUniform1i(p.reverse, m.IsKeywordEnabled("_REVERSE_ON") ? 1 : 0);
        // The shader computes s = (t - start) / extent and shows what lies below the amount. With
        // the defaults for the rest and an amount of 0.5, t = 0.25 is shown and t = 0.75 is not. A
        // fade size of 0.1 makes t = 0.45 half transparent, as 0.05 / 0.1 = 0.5.
        glUniform1f(p.fillAmount, m.GetFloat("_FillAmount", 1));
        glUniform1f(p.start, m.GetFloat("_Start", 0));
        glUniform1f(p.extent, m.GetFloat("_Extent", 1));
        glUniform1f(p.fadeSize, m.GetFloat("_FadeSize", 0));
        glUniform1f(p.ratio, m.GetFloat("_WidthHeightRatio", 1));
        vec4(p.centerAndRadius, m.GetVector("_CenterAndRadius", Vec4(0.5f)));
        return;
    }
    // The data goes on unit 1 and unit 0 is made active again afterwards. Without data the white
    // texture is bound, so the sampler still has something valid to read.
    glActiveTexture(GL_TEXTURE1);
    if (m.dataTexture)
        BindDataTexture(*m.dataTexture);
    else
        BindTexture(nullptr);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.data, 1);
    // x is the number of samples in a texture row and y the rows per sample. With x = 64 and y =
    // 1/64, slot 100 is read at column 36, row floor(100.5 / 64) = 1.
    vec4(p.dataStride, m.GetVector("_DataStride", Vec4(1)));
    glUniform1f(p.dataLength, m.GetFloat("_DataLength", 1));
    // The slot of the oldest sample, drawn at the left. With length 8 and offset 3, the columns
    // read slots 3 to 7 and then 0 to 2.
    glUniform1f(p.dataOffset, m.GetFloat("_DataOffset", 0));
    glUniform1f(p.dataMaxValue, m.GetFloat("_DataMaxValue", 1));
    float channels[16];
    for (int k = 0; k < 4; ++k) {
        const Color c = m.GetColor("_Color" + std::to_string(k), Color{0, 0, 0, 0});
        channels[k * 4] = c.r, channels[k * 4 + 1] = c.g, channels[k * 4 + 2] = c.b, channels[k * 4 + 3] = c.a;
    }
    glUniform4fv(p.channelColors, 4, channels);
    vec4(p.channelSwitch, m.GetVector("_Switch", Vec4(0)));
    color(p.background, m.GetColor("_BackgroundColor", Color{0, 0, 0, 0}));
    vec4(p.guidLine, m.GetVector("_GuidLine", Vec4(0)));
    color(p.guidLineColor0, m.GetColor("_GuidLineColor0", Color{0, 0, 0, 0}));
    color(p.guidLineColor1, m.GetColor("_GuidLineColor1", Color{0, 0, 0, 0}));
    // x is the value at the bottom edge and y the inverse of the height shown: (10, 0.5) covers 10
    // to 12. The shader divides by y, so it must not be zero; the default shows 0 to 1.
    vec4(p.window, m.GetVector("_WindowMinMax", Vec4(0, 1, 0, 0)));
}

// The order matters: the program first, since uniforms go to the current one, then textures and
// uniforms, then UploadMesh, whose buffers the attribute pointers capture. `mesh` and `material`
// must not be null; `bones` may be.
void GlDevice::DrawMesh(const MeshDraw& draw)
{
    const Mesh& mesh = *draw.mesh;
    const Material& material = *draw.material;
    if (mesh.Empty())
        return;
    // Skinning needs a bone index for each vertex. If the counts differ, the mesh is drawn rigidly
    // with the model matrix instead.
    const bool skinned = draw.bones && mesh.bones.size() == mesh.VertexCount();
    const MeshProgram& p = _programs->For(material.shader, skinned);
    glUseProgram(p.id);
    glEnable(GL_DEPTH_TEST);
    if (material.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    SetBlend(material.shader);

    if (skinned) {
        glActiveTexture(GL_TEXTURE2);
        BindBones(*draw.bones);
        glUniform1i(p.bones, 2);
    }
    if (material.shader == ShaderKind::Fill || material.shader == ShaderKind::Graph)
        SetShaderUniforms(material);
    // Also needed after skinning, which leaves unit 2 active; the colour texture would otherwise
    // replace the bones there.
    glActiveTexture(GL_TEXTURE0);
    BindTexture(material.texture.get());
    const bool flip = !(material.texture && material.texture->IsRenderTarget());
    glUniform1i(p.texture, 0);
    glUniform1f(p.flipV, flip ? 1.0f : 0.0f);
    glUniform1f(p.scaleV, material.texture ? material.texture->ResidentScaleV() : 1.0f);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(draw.viewProjection));
    // The inverse transpose keeps normals at right angles to the surface under uneven scale:
    // stretching x by 2 scales a normal's x by 0.5. Length does not matter, as the fragment shader
    // normalises.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p.color, material.color.r, material.color.g, material.color.b, material.color.a);
    // Lit, unlit, transparent and additive materials share a program unless skinned, and uniforms
    // keep their values between draws, so this must be set even when it is 0.
    glUniform1i(p.lit, material.shader == ShaderKind::Lit ? 1 : 0);
    if (material.shader == ShaderKind::Lit) {
        const LightState& l = draw.light;
        // The shader uses the direction in a dot product as it comes, so it is normalised here and
        // must not have zero length.
        const Vec3 d = glm::normalize(l.direction);
        glUniform3f(p.lightDirection, d.x, d.y, d.z);
        glUniform3f(p.lightColor, l.color.r, l.color.g, l.color.b);
        glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
        const Color shade = material.GetColor("shadeColor", Color::Hex(0x8C7AA0)) * l.color;
        glUniform3f(p.shadeColor, shade.r, shade.g, shade.b);
        glUniform1f(p.shadeThreshold, material.GetFloat("shadeThreshold", 0.0f));
        // Half the width of the band between light and shade: with the defaults it runs from -0.06
        // to 0.06 around a threshold of 0. Keep it above zero, because GLSL leaves smoothstep
        // undefined when its two edges meet.
        glUniform1f(p.shadeSoftness, material.GetFloat("shadeSoftness", 0.06f));
        glUniform1f(p.rim, material.GetFloat("rim", 0.2f));
        glUniform3f(p.cameraPosition, draw.cameraPosition.x, draw.cameraPosition.y, draw.cameraPosition.z);
    }

    UploadMesh(mesh);
    const size_t n = mesh.VertexCount();
    size_t offset = 0;
    // Points an attribute at its array, or switches it off so that the vertices share one constant
    // value. The offset advances either way, in step with the layout UploadMesh wrote.
    auto attribute = [&](GLuint index, GLint components, GLenum type, GLboolean normalized, size_t bytes,
                         bool present) {
        if (present) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, components, type, normalized, 0, reinterpret_cast<const void*>(offset));
        } else {
            glDisableVertexAttribArray(index);
        }
        offset += n * bytes;
    };
    attribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), true);
    attribute(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), mesh.normals.size() == n);
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(uint32_t), mesh.colors.size() == n);
    attribute(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), mesh.uvs.size() == n);
    attribute(4, 1, GL_FLOAT, GL_FALSE, sizeof(float), skinned);
    // Constants for missing arrays: a normal straight up, white, and uv zero. They are set on each
    // such draw because this is context state that another draw may have changed.
    if (mesh.normals.size() != n)
        glVertexAttrib3f(1, 0, 1, 0);
    if (mesh.colors.size() != n)
        glVertexAttrib4f(2, 1, 1, 1, 1);
    if (mesh.uvs.size() != n)
        glVertexAttrib2f(3, 0, 0);
    // With an index buffer bound, the last argument is a byte offset into it, so null means its
    // start.
    glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
    _triangles += uint32_t(mesh.TriangleCount());
}

// `points` is the size of the layout space and `pixels` the size of the target, and the two may
// differ on a dense display. Depth testing and culling are turned off here; DrawMesh turns back on
// what it needs.
void GlDevice::DrawUi(const UiDrawList& list, Vec2 points, glm::ivec2 pixels, bool blend)
{
    if (list.Commands().empty() || points.x <= 0 || points.y <= 0)
        return;
    const Programs& p = *_programs;
    glUseProgram(p.ui);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(p.uiPoints, points.x, points.y);
    glUniform1i(p.uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    const size_t vertexBytes = list.Vertices().size() * sizeof(UiVertex);
    const size_t indexBytes = list.Indices().size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndexBuffer);
    // Allocates double what is needed so that a slowly growing UI does not reallocate each frame:
    // 1000 bytes reserve 2000, and the next growth comes above that.
    if (vertexBytes > _uiVertexBytes) {
        _uiVertexBytes = vertexBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_uiVertexBytes), nullptr, GL_STREAM_DRAW);
    }
    if (indexBytes > _uiIndexBytes) {
        _uiIndexBytes = indexBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_uiIndexBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), list.Vertices().data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), list.Indices().data());
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    // DrawMesh may have left these enabled and pointing into a mesh's buffer, which this draw has
    // no use for.
    glDisableVertexAttribArray(3);
    glDisableVertexAttribArray(4);

    const float sx = float(pixels.x) / points.x, sy = float(pixels.y) / points.y;
    for (const UiDrawCommand& command : list.Commands()) {
        if (command.indexCount == 0)
            continue;
        if (command.clip.w > 0 && command.clip.h > 0) {
            // Rounds outwards so that a partly covered pixel is kept. At 2 pixels a point, a clip
            // from x 10.3 to 15.3 becomes 20 to 31, a width of 11. No vertical flip is needed,
            // since UI points and GL's scissor both count from the bottom.
            const int x0 = int(std::floor(command.clip.x * sx)), y0 = int(std::floor(command.clip.y * sy));
            const int x1 = int(std::ceil(command.clip.xMax() * sx)), y1 = int(std::ceil(command.clip.yMax() * sy));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            // A clip without positive width and height means no clipping, so such a command is
            // drawn in full, not hidden.
            glDisable(GL_SCISSOR_TEST);
        }
        BindTexture(command.texture);
        const bool flip = !(command.texture && command.texture->IsRenderTarget());
        glUniform1f(p.uiFlipV, flip ? 1.0f : 0.0f);
        glUniform1f(p.uiScaleV, command.texture ? command.texture->ResidentScaleV() : 1.0f);
        // The offset is in bytes: a first index of 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(command.firstIndex) * sizeof(uint32_t)));
        ++_drawCalls;
        _triangles += command.indexCount / 3;
    }
    // Left on, the last command's clip would also cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
}

// Reads the bottom left part of the current screen target, which is _screenFrame when there is
// one. An empty size returns the empty image without touching GL.
Image GlDevice::ReadPixels(int width, int height)
{
    Image image(width, height);
    if (image.Empty())
        return image;
    BindTarget(nullptr);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL counts rows from the bottom; images count them from the top.
    for (int y = 0; y < height; ++y) {
        uint8_t* out = image.Row(y);
        // With a height of 3, image row 0 takes GL row 2 and row 2 takes GL row 0.
        std::memcpy(out, rows.data() + size_t(height - 1 - y) * size_t(width) * 4, size_t(width) * 4);
        // Alpha is forced to opaque, because blending can leave other values in the frame that
        // would make the saved picture see-through.
        for (int x = 0; x < width; ++x)
            out[x * 4 + 3] = 255;
    }
    return image;
}

} // namespace zb
