#pragma once
/// ParticleSystem: billboards that are emitted at the object's position (at a rate and in bursts),
/// then fly in world space under gravity, changing colour and size over their life. The particle
/// store is reserved for maxParticles, so a running system allocates nothing per frame.
#include <vector>

#include "engine/render/RenderComponent.h"

namespace zb {

class Texture;

struct ParticleBurst {
    float time = 0; ///< seconds into each cycle
    int count = 10;
};

class ParticleSystem : public RenderComponent {
public:
    /// A transparent material showing a soft round dot.
    ParticleSystem();

    float duration = 1; ///< one cycle of emission, seconds
    bool loop = true;
    bool playOnAwake = true;
    float emissionRate = 10; ///< particles a second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 256;

    Vec2 lifetime{1, 1};   ///< seconds, chosen in [x, y]
    Vec2 startSpeed{1, 2}; ///< units a second
    Vec2 startSize{0.2f, 0.3f};
    Color startColor{1, 1, 1, 1};
    Color startColor2{1, 1, 1, 1}; ///< each particle's colour lies between the two
    /// Directions within this many degrees of the object's up axis; 180 is every way.
    float spreadAngle = 25;
    float shapeRadius = 0; ///< particles start within this distance of the centre
    Vec3 gravity{0, -9.81f, 0};
    float drag = 0; ///< fraction of speed lost a second
    /// Multiplies the start colour from birth to death.
    Color colorOverLifeStart{1, 1, 1, 1};
    Color colorOverLifeEnd{1, 1, 1, 0};
    /// Multiplies the start size from birth to death.
    float sizeOverLifeStart = 1;
    float sizeOverLifeEnd = 1;

    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    int ParticleCount() const { return int(_particles.size()); }

    /// A soft round dot, made once.
    static std::shared_ptr<Texture> SoftDotTexture();

    const Mesh* PrepareMesh(const RenderView& view) override;
    bool WorldSpace() const override { return true; }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    void Simulate(float dt);
    void EmitDue(float from, float to);

    std::vector<Particle> _particles;
    Mesh _mesh;
    float _elapsed = 0;
    float _emitCarry = 0;
    bool _playing = false;
};

} // namespace zb
