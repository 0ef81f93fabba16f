#pragma once
/// CombatResultModel: reply of POST "racingcombat", the reported battle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/reflection/Record.h"
#include "game/data/RunnerModel.h"

namespace zb {

/// One action of a battle; carried, not replayed.
struct CombatActionModel {
    static constexpr const char* kTypeName = "CombatActionModel";
    bool self = false;
    int32_t index = 0;
    std::string action;

    template <class V>
    static void Describe(V& v)
    {
        v("self", &CombatActionModel::self);
        v("index", &CombatActionModel::index);
        v("action", &CombatActionModel::action);
    }
};

struct CombatResultModel {
    static constexpr const char* kTypeName = "CombatResultModel";
    bool win = false;
    int64_t amount = 0; ///< coins won
    int64_t stolen = 0; ///< coins stolen on top
    std::vector<CombatActionModel> actions;
    std::shared_ptr<RunnerModel> killnomlet; ///< the runner lost after a lost battle, or null

    template <class V>
    static void Describe(V& v)
    {
        v("win", &CombatResultModel::win);
        v("amount", &CombatResultModel::amount);
        v("stolen", &CombatResultModel::stolen);
        v("actions", &CombatResultModel::actions);
        v("killnomlet", &CombatResultModel::killnomlet);
    }
};

} // namespace zb
