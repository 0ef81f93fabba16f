/*
 * Hands out delegate tokens from 1 upward, so 0 means none.
 */
#include "framework/util/Delegate.h"

namespace zb::detail {

uint64_t NextDelegateToken()
{
    static std::atomic<uint64_t> next{0};
    return ++next;
}

} // namespace zb::detail
