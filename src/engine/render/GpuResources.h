#pragma once
/// GpuResources: what textures and meshes need of the GL device without seeing GL. Objects that die
/// queue their GL names here and the device deletes them at the start of its next frame, on the thread
/// that owns the context. Each device has a generation; names made by an earlier device are stale
/// (its context is gone) and are neither deleted nor used again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zb {

class GpuResources {
public:
    enum class Kind : uint8_t { Texture, Framebuffer, Renderbuffer, Buffer };
    struct Pending {
        Kind kind;
        uint32_t name;
    };

    /// The generation of the live device, 0 when there is none.
    static uint32_t Generation() { return s_generation; }
    /// Queues `name` for deletion if it belongs to the live device.
    static void Release(uint32_t generation, Kind kind, uint32_t name);

    // The device's side.
    static uint32_t BeginDevice();
    static void EndDevice();
    /// The queued names, to be deleted and then cleared by the device.
    static std::vector<Pending>& Queue() { return s_queue; }
    /// The device counts each name it makes (+1) and deletes (-1).
    static void Count(Kind kind, int change) { s_live[size_t(kind)] += change; }

    /// Names of this kind that the live device holds: a figure that long play must leave level.
    static int Live(Kind kind) { return s_live[size_t(kind)]; }

private:
    static inline uint32_t s_generation = 0;
    static inline uint32_t s_lastGeneration = 0;
    static inline std::vector<Pending> s_queue;
    static inline std::array<int, 4> s_live{};
};

} // namespace zb
