#include "framework/pools/MPoolUsageExample.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "platform/Log.h"

namespace zb {
namespace {

constexpr const char* kChannel = "pool";

} // namespace

void MPoolUsageExample::Start()
{
    using Vectors = MPool<MPoolObjectOf<Vec3>>;
    Vectors::CreateGlobalPool(kCapacity);
    [[maybe_unused]] const Vec3 vector = Vectors::GlobalPool()->Get().Value();

    using Pool = MPool<RandomClass>;
    Pool::CreateGlobalPool(kCapacity, [] { return std::make_unique<RandomClass>(); });
    Pool& pool = *Pool::GlobalPool();
    for (int i = 0; i < kCapacity; ++i) {
        RandomClass& object = pool.Get();
        object.i = i;
        Log::Info(kChannel, "Getting {0}", object.i);
        _taken.push_back(&object);
    }
    ReturnThreeAndEnumerate();
    for (int n = 0; n < 3; ++n)
        Log::Info(kChannel, "Get {0}", pool.Get().i);
    pool.Get().i = kCapacity; // the pool is empty: it doubles
    ReturnThreeAndEnumerate();
}

void MPoolUsageExample::ReturnThreeAndEnumerate()
{
    MPool<RandomClass>& pool = *MPool<RandomClass>::GlobalPool();
    for (int n = 0; n < 3 && !_taken.empty(); ++n) {
        const size_t pick = size_t(Random::Range(0, int(_taken.size())));
        RandomClass* object = _taken[pick];
        Log::Info(kChannel, "Return{0}", object->i);
        pool.ReturnToPool(*object);
        _taken.erase(_taken.begin() + std::ptrdiff_t(pick));
    }
    for (RandomClass* object : pool.GetAvailableEnumerator())
        Log::Info(kChannel, "Enumerating {0}", object->i);
    for (RandomClass* object : pool.GetInUseEnumerator())
        Log::Info(kChannel, "Enumerating in use {0}", object->i);
}

} // namespace zb
