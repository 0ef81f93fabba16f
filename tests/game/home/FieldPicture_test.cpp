// A picture of the home table in play, saved in the build folder to be judged by eye: runners on
// their homes, two out on the track, the pot and the quick buy. Skipped without a GL context.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/render/Renderer.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerConfig.h"
#include "game/runners/RunnerCtrl.h"
#include "support/GameDriver.h"

namespace zb {
namespace {

TEST(FieldPicture, TheTableInPlay)
{
    test::GameDriver game(test::GameDriver::Options{.pictures = true, .firstScene = kFieldScene});
    auto* renderer = game.engine().FindSystem<Renderer>();
    if (!renderer || !renderer->HasGl())
        GTEST_SKIP() << "no GL context";
    ASSERT_TRUE(game.RunUntil([] { return RemoteDataMgr::_inst() && RemoteDataMgr::_inst()->IsLoginDone(); }));
    auto rdm = RemoteDataMgr::_inst();
    const int levels[12] = {1, 3, 5, 8, 0, 12, 14, 2, 18, 22, 0, 27};
    for (int slot = 0; slot < 12; ++slot) {
        if (!levels[slot])
            continue;
        auto model = std::make_shared<RunnerModel>(levels[slot]);
        model->slot = slot;
        model->is_running = slot == 5 || slot == 9;
        model->running_seconds = slot == 5 ? 2.0 : 9.0;
        auto runner = RunnerConfigDB::_inst()->InstantiateFromModel(model);
        ASSERT_TRUE(runner);
        runner->Initialize(RunnerCtrl::Mode::HOME, model, true);
        rdm->_runners.push_back(model);
    }
    MainUICtrl::_inst()->UpdateRate();
    game.RunFor(1.5);
    EXPECT_TRUE(game.Picture("field_home.png"));
}

} // namespace
} // namespace zb
