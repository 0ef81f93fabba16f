/*
 * Gives each device a fresh generation and queues only names that carry the live one.
 */
#include "engine/render/GpuResources.h"

namespace zb {

void GpuResources::Release(uint32_t generation, Kind kind, uint32_t name)
{
    if (name != 0 && generation != 0 && generation == s_generation)
        s_queue.push_back({kind, name});
}

uint32_t GpuResources::BeginDevice()
{
    // Counts on past EndDevice, so stale names match no later device.
    s_generation = ++s_lastGeneration;
    s_queue.clear();
    s_live = {};
    return s_generation;
}

void GpuResources::EndDevice()
{
    s_generation = 0;
    s_queue.clear();
    s_live = {};
}

} // namespace zb
