// The earlier single-runner result screen, laid out here as a scene would: the win with its MVP, a
// loss that cost a runner, a plain loss, and the ticket dialog that hides only what showed.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/RemoteDataMgr.h"
#include "game/views/NomletUI.h"
#include "game/views/ReplaceMaterials.h"
#include "screens/battle/OldBattleEndUI.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

// A viewer as the screen expects to find it, with thirty anchors filled in by hand, one for each
// level from 1 to 30. They all sit directly under the viewer's own object.
Ref<NomletUI> Viewer(SceneObject& parent, const std::string& name)
{
    auto object = SceneObject::Create(name, &parent.transform());
    auto viewer = object->AddComponent<NomletUI>();
    for (int level = 1; level <= 30; ++level)
        viewer->_anchars.push_back(SceneObject::Create("Anchor", &object->transform()));
    return viewer;
}

// Builds the screen under a root of its own and fills the references that a scene file would
// otherwise supply. Show and Hide work on these parts, so all are set before the screen is
// returned.
Ref<OldBattleEndUI> Screen()
{
    auto root = SceneObject::Create("OldResult");
    auto screen = root->AddComponent<OldBattleEndUI>();
    const auto part = [&](const char* name) { return SceneObject::Create(name, &root->transform()); };
    screen->_winPanel = part("Win");
    screen->_losePanel = part("Lose");
    screen->_loseImage = part("LoseImage");
    screen->_tombStone = part("TombStone");
    screen->_ripGO = part("RIP");
    screen->_mvpGO = part("MVP");
    screen->_winDescTextUI = CreateUiObject("WinText", *root)->Owner().AddComponent<Text>();
    screen->_loseDescTextUI = CreateUiObject("LoseText", *root)->Owner().AddComponent<Text>();
    screen->_mvpNomlet = Viewer(*root, "Mvp");
    screen->_killedNomlet = Viewer(*root, "Killed");
    return screen;
}

// The amounts are fixed at 100 and 50, the numbers that the win text must quote. A killedLevel of
// 0 sets no lost runner, which makes a defeat a plain loss; 2 gives a lost runner of level 2.
std::shared_ptr<CombatResultModel> Result(bool win, int killedLevel)
{
    auto result = std::make_shared<CombatResultModel>();
    result->win = win;
    result->amount = 100;
    result->stolen = 50;
    if (killedLevel > 0)
        result->killnomlet = std::make_shared<RunnerModel>(killedLevel);
    return result;
}

// Reads the object's own switch and not its parents', so a part can count as active inside a
// hidden panel. An empty reference counts as inactive.
bool Active(const Ref<SceneObject>& object)
{
    return object && object->ActiveSelf();
}

// One screen goes through all three results, so each Show must also undo what the last one left:
// the lose image, hidden for the lost runner, has to be back for the plain loss.
TEST(OldBattleEndUI, ShowsTheWinTheRunnerLostOrThePlainLoss)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    game.EndGuidance();
    auto screen = Screen();
    game.Step();

    auto win = screen->Show(Result(true, 0), 3);
    game.Step();
    EXPECT_TRUE(Active(screen->_winPanel));
    EXPECT_FALSE(Active(screen->_losePanel));
    EXPECT_EQ(screen->_winDescTextUI->GetText(), "You won 100 coins and took 50 from their pot!");
    EXPECT_TRUE(screen->_mvpNomlet->_nomlet);
    screen->Hide();
    game.Step();
    EXPECT_TRUE(win.IsOver());
    // The fallback is false, so this passes only if Hide really delivered true as the result.
    EXPECT_TRUE(win.ResultOr(false)) << "a plain dismissal";
    EXPECT_FALSE(screen->_mvpNomlet->_nomlet);

    screen->Show(Result(false, 2), 0);
    game.Step();
    EXPECT_FALSE(Active(screen->_loseImage));
    EXPECT_TRUE(Active(screen->_tombStone));
    EXPECT_EQ(screen->_loseDescTextUI->GetText(), "You lost the battle, and one of your nomlets with it.");
    // Stops the test here if no runner was made, since the next line reaches into it.
    ASSERT_TRUE(screen->_killedNomlet->_nomlet);
    auto looks = screen->_killedNomlet->_nomlet->GetComponentInChildren<ReplaceMaterials>(true);
    ASSERT_TRUE(looks && looks->_cryGO);
    EXPECT_TRUE(looks->_cryGO->ActiveSelf()) << "the lost runner cries";

    // No ticket left: the dialog covers the runner and its signs, which come back on Cancel.
    RemoteDataMgr::_inst()->_player->tickets = 0;
    // With the ticket count at zero, asking for the next battle leads to a dialog instead of a
    // battle. It may take a moment to appear, hence the wait.
    screen->OnNextBattleClicked();
    ASSERT_TRUE(game.RunUntil([] { return GenericDialog::IsShowing(); }, 5));
    game.RunFor(1);
    EXPECT_FALSE(Active(screen->_killedNomlet->OwnerRef()));
    EXPECT_FALSE(Active(screen->_ripGO));
    EXPECT_FALSE(Active(screen->_mvpGO)) << "hidden before, and left so";
    ASSERT_TRUE(game.Tap("DialogButtonCancel"));
    game.RunFor(0.5);
    EXPECT_TRUE(Active(screen->_killedNomlet->OwnerRef()));
    EXPECT_TRUE(Active(screen->_ripGO));
    // Cancel must restore only what the dialog hid: the runner and the RIP sign go off and on
    // again, while the MVP sign was off before the dialog and stays off.
    EXPECT_FALSE(Active(screen->_mvpGO));
    EXPECT_TRUE(screen->IsShowing());
    screen->Hide();

    screen->Show(Result(false, 0), 0);
    game.Step();
    EXPECT_TRUE(Active(screen->_loseImage));
    EXPECT_FALSE(Active(screen->_tombStone));
    EXPECT_EQ(screen->_loseDescTextUI->GetText(), "You lost this battle. Merge stronger racers and try again!");
    screen->Hide();
}

} // namespace
} // namespace zb
