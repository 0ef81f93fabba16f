/*
 * Plain data record tying each reply key to a member through Describe, so generic reflection code
 * can fill it without knowing the type. Every number starts at 0 and the strings start empty.
 */
#pragma once
/// PromoCodeModel: the promotion that GET "promo" redeemed. Strict: a key it does not know fails
/// the whole reply.
#include <cstdint>
#include <string>

#include "framework/reflection/Record.h"

namespace zb {

struct PromoCodeModel {
    static constexpr const char* kTypeName = "PromoCodeModel";
    static constexpr bool kStrict = true;

    std::string id;
    int32_t gems = 0;
    int32_t tickets = 0;
    int64_t coins = 0;
    int32_t nomlet_level = 0;
    int32_t nomlet_count = 0; ///< 0: no runners
    int32_t max_claim_count = 0;
    int64_t start_time = 0;
    int64_t end_time = 0;
    std::string json;
    std::string description;

    // The visitor gets each key with a member pointer rather than a value, so one listing serves
    // whatever visitor is passed. A new field must be added here too: being strict, the record
    // would otherwise fail the reply that carries it.
    template <class V>
    static void Describe(V& v)
    {
        v("id", &PromoCodeModel::id);
        v("gems", &PromoCodeModel::gems);
        v("tickets", &PromoCodeModel::tickets);
        v("coins", &PromoCodeModel::coins);
        v("nomlet_level", &PromoCodeModel::nomlet_level);
        v("nomlet_count", &PromoCodeModel::nomlet_count);
        v("max_claim_count", &PromoCodeModel::max_claim_count);
        v("start_time", &PromoCodeModel::start_time);
        v("end_time", &PromoCodeModel::end_time);
        v("json", &PromoCodeModel::json);
        v("description", &PromoCodeModel::description);
    }
};

} // namespace zb
