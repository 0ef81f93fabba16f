#pragma once
/// MPoolUsageExample: a component that shows how MPool is used and logs each step when it starts:
/// a pool of wrapped vectors, then a pool of its own small objects that is filled, partly emptied
/// at random, enumerated, taken from again and made to grow. Its per-frame callback does nothing.
#include <vector>

#include "engine/scene/Component.h"
#include "framework/pools/MPool.h"

namespace zb {

class MPoolUsageExample : public Component {
public:
    class RandomClass : public MPoolObject {
    public:
        int i = 0;
    };

    static constexpr int kCapacity = 12;

protected:
    void Start() override;

private:
    /// Returns three objects of `_taken` picked at random, then lists the available and the
    /// handed-out objects.
    void ReturnThreeAndEnumerate();

    std::vector<RandomClass*> _taken;
};

} // namespace zb
