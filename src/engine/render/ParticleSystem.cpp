/*
 * Emits, moves and draws particles as quads that face the camera. Each Update first ages and moves
 * the live particles, then emits what the elapsed part of the cycle calls for, so new ones are
 * first moved on the next frame. EmitDue turns a time span into burst and rate counts for Emit,
 * and PrepareMesh rebuilds one shared mesh for the view that asks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace zb {

ParticleSystem::ParticleSystem()
{
    material = Material::Make(ShaderKind::Transparent, {}, SoftDotTexture());
    material->doubleSided = true;
}

std::shared_ptr<Texture> ParticleSystem::SoftDotTexture()
{
    // A weak pointer lets the texture go with its last owner; the next call then makes it again.
    static std::weak_ptr<Texture> cached;
    if (auto texture = cached.lock())
        return texture;
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque out to 0.6 of the radius, then a smooth fall to zero at the rim; at 0.8 the
            // alpha is 0.5.
            const float a = std::clamp((1 - d) * 2.5f, 0.0f, 1.0f);
            image.SetPixel(x, y, Color{1, 1, 1, a * a * (3 - 2 * a)}.Packed());
        }
    auto texture = std::make_shared<Texture>(std::move(image));
    cached = texture;
    return texture;
}

void ParticleSystem::Awake()
{
    _particles.reserve(size_t(std::max(0, maxParticles)));
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play()
{
    // Calling this while already playing does not restart the cycle.
    if (!_playing)
        _elapsed = 0, _emitCarry = 0;
    _playing = true;
}

void ParticleSystem::Stop()
{
    _playing = false;
}

void ParticleSystem::Clear()
{
    _particles.clear();
}

void ParticleSystem::Emit(int count)
{
    const Transform& t = transform();
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && int(_particles.size()) < maxParticles; ++i) {
        // A direction within the cone around up, uniform over the cap of the sphere.
        const float cosTheta = 1 - Random::Value() * (1 - std::cos(spread));
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
        const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        const Vec3 direction = rotation * local;
        Particle p;
        p.position = origin + direction * (shapeRadius * Random::Value());
        p.velocity = direction * Random::Range(startSpeed.x, startSpeed.y);
        p.age = 0;
        // The minimum keeps the division by lifetime in PrepareMesh defined.
        p.lifetime = std::max(1e-3f, Random::Range(lifetime.x, lifetime.y));
        p.size = Random::Range(startSize.x, startSize.y);
        p.color = Color::Lerp(startColor, startColor2, Random::Value());
        _particles.push_back(p);
    }
}

void ParticleSystem::EmitDue(float from, float to)
{
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to)
            Emit(burst.count);
    // Fractions carry over: at 10 a second and 0.016 s frames, 0.16 is added each time and the
    // seventh frame emits one.
    _emitCarry += emissionRate * (to - from);
    const int whole = int(_emitCarry);
    _emitCarry -= float(whole);
    Emit(whole);
}

void ParticleSystem::Simulate(float dt)
{
    // Without the limit at 0, strong drag over a long frame would reverse the velocity.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update()
{
    const float dt = Time::deltaTime();
    Simulate(dt);
    if (!_playing)
        return;
    float from = _elapsed, to = _elapsed + dt;
    // A cycle can end inside this frame; emit its remainder, then the next cycle's start.
    while (to >= duration && duration > 0) {
        // With duration 1, a 0.1 s frame starting at 0.95 emits for 0.95 to 1, then for 0 to 0.05.
        EmitDue(from, duration);
        if (!loop) {
            _playing = false;
            return;
        }
        from = 0;
        to -= duration;
    }
    EmitDue(from, to);
    _elapsed = to;
}

const Mesh* ParticleSystem::PrepareMesh(const RenderView& view)
{
    _mesh.Clear();
    const Vec3 n = -view.forward;
    for (const Particle& p : _particles) {
        const float life = p.age / p.lifetime;
        const float half = p.size * 0.5f * (sizeOverLifeStart + (sizeOverLifeEnd - sizeOverLifeStart) * life);
        const uint32_t color = (p.color * Color::Lerp(colorOverLifeStart, colorOverLifeEnd, life)).Packed();
        const Vec3 r = view.right * half, u = view.up * half;
        const uint32_t a = _mesh.AddVertex(p.position - r - u, n, color, {0, 0});
        _mesh.AddVertex(p.position + r - u, n, color, {1, 0});
        _mesh.AddVertex(p.position + r + u, n, color, {1, 1});
        _mesh.AddVertex(p.position - r + u, n, color, {0, 1});
        _mesh.AddTriangle(a, a + 3, a + 2);
        _mesh.AddTriangle(a, a + 2, a + 1);
    }
    // The pointer refers to the member mesh, whose contents the next call replaces.
    return _mesh.Empty() ? nullptr : &_mesh;
}

} // namespace zb
