// The battle HUD's registration and the help pager, without a server.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/FieldEngine.h"
#include "game/battle/BattleInfo.h"
#include "game/battle/CombatHUD.h"

namespace zb {
namespace {

// The first HUD registers while the scene is built and the second arrives afterwards. Neither the
// second's creation nor its destruction may change what _inst() returns, so a duplicate must not
// clear an entry that it does not own.
TEST(BattleHud, ADuplicateLeavesTheFirstRegistered)
{
    Ref<CombatHUD> first;
    test::FieldEngine engine([&] { first = SceneObject::Create("HUD")->AddComponent<CombatHUD>(); });
    auto second = SceneObject::Create("Second HUD")->AddComponent<CombatHUD>();
    engine.Step();
    EXPECT_EQ(CombatHUD::_inst().Get(), first.Get());
    Destroy(second->OwnerRef());
    engine.Step();
    EXPECT_EQ(CombatHUD::_inst().Get(), first.Get());
}

TEST(BattleHud, ThePagerSnapsToTheNearestPageOrFollowsAFlickAndSkipsAFrameOfNoLength)
{
    struct Case {
        const char* name;
        float lastPos; ///< where the pages stood the frame before
        int page;
        float notch;
    };
    // Both cases stand at 0.3 and differ only in the frame before. At rest the nearest notch wins:
    // 0.3 is 0.064 from 0.236 but 0.172 from 0.472, so page 1. Coming from 0.0 the same position
    // is a fast move to the right, which carries on to page 2.
    for (const Case& c : {Case{"released at rest", 0.3f, 1, 0.2363369f}, Case{"flicked right", 0.0f, 2, 0.471899f}}) {
        SCOPED_TRACE(c.name);
        Ref<BattleInfo> info;
        test::FieldEngine engine([&] {
            auto canvas = CreateUiObject("Help", *SceneObject::Create("Root"));
            canvas->Place({0.5f, 0.5f}, {0, 0}, {500, 300});
            auto content = CreateUiObject("Pages", canvas->Owner());
            content->Place({0, 0.5f}, {0, 0}, {2500, 300});
            auto scroll = canvas->Owner().AddComponent<ScrollView>();
            scroll->SetContent(content);
            info = canvas->Owner().AddComponent<BattleInfo>();
            info->_canvasGO = canvas->OwnerRef();
            info->_scroll = scroll;
        });
        info->_scroll->SetHorizontalPosition(0.3f);
        info->_lastPos = c.lastPos;
        // A speed taken as distance over frame time would divide by zero here, and an infinite or
        // NaN speed would spoil the frames after it.
        engine.Step(0);
        EXPECT_TRUE(std::isfinite(info->_speed));
        engine.RunFor(3);
        EXPECT_TRUE(std::isfinite(info->_speed));
        EXPECT_EQ(info->GetPage(), c.page);
        EXPECT_NEAR(info->_scroll->HorizontalPosition(), c.notch, 0.01f);
    }
}

} // namespace
} // namespace zb
