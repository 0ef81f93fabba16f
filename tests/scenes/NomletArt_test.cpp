// The runner table and models: every level has its own name, look and a model with the parts and
// states that the game drives.
#include <set>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "scenes/art/LevelBadge.h"
#include "scenes/art/NomletLook.h"
#include "scenes/art/NomletMesh.h"
#include "scenes/art/NomletModel.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

// Checks the runner table and what is built from it: first the data alone, then the meshes and
// models, then the poses and the ghost marker. The tests that build objects start a headless
// engine of their own beforehand, so they need no window. Parts and states are looked up by the
// literal names used here, so a renamed node or state fails a test rather than going unnoticed.
TEST(NomletArt, ThirtyDistinctRows)
{
    std::set<std::string> names;
    // The three colours count as one key: two levels may share a body colour, as long as the
    // accent or the kart differs.
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> colours;
    for (int level = 1; level <= art::kNomletLevels; ++level) {
        const art::NomletLook& look = art::LookForLevel(level);
        EXPECT_EQ(look.level, level);
        EXPECT_FALSE(look.parts.empty()) << level;
        names.insert(look.name);
        colours.insert({look.body.Packed(), look.accent.Packed(), look.kart.Packed()});
    }
    // A set drops duplicates, so 30 entries from 30 levels means that no name is repeated. The
    // literal also fails when the number of levels changes.
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(colours.size(), 30u);
    EXPECT_EQ(art::LevelName(1), "Berry");
    EXPECT_EQ(art::LevelName(30), "Dragon Fruit");
    // Outside 1 to 30 the two lookups differ: the name comes back empty, while the look throws.
    EXPECT_EQ(art::LevelName(0), "");
    EXPECT_EQ(art::LevelName(31), "");
    EXPECT_THROW(art::LookForLevel(31), std::out_of_range);
    // Higher levels are dressed more grandly.
    EXPECT_LT(art::LookForLevel(1).extras.size(), art::LookForLevel(30).extras.size());
    EXPECT_TRUE(art::LookForLevel(30).Has("crown"));
}

TEST(NomletArt, EveryModelBuildsWithItsPartsAndStates)
{
    test::HeadlessEngine engine;
    for (int level = 1; level <= art::kNomletLevels; ++level) {
        const art::NomletMeshes& meshes = art::MeshesForLevel(level);
        // The limit is for one runner. Twelve at 3,800 would come to 45,600, so the frame's budget
        // counts on lighter levels in the mix.
        const size_t triangles = meshes.kart->TriangleCount() + meshes.body->TriangleCount() +
                                 meshes.lids->TriangleCount() + meshes.shadow->TriangleCount();
        // Twelve runners of mixed levels and the table stay within a frame's budget of 40,000 triangles.
        EXPECT_LT(triangles, 3800u) << level << ": kart " << meshes.kart->TriangleCount() << ", body "
                                    << meshes.body->TriangleCount();
        const Vec3 size = art::NomletSize(level);
        EXPECT_GE(size.z, 5.0f) << level;
        EXPECT_LE(size.z, 8.3f) << level;

        auto model = art::CreateNomletModel(level, nullptr);
        Transform& root = model->transform();
        for (const char* path : {"Shadow", "Visual/Pose/Kart", "Visual/Pose/Body/Eyes", "Drift/DriftLeft", "Badge"})
            EXPECT_NE(root.Find(path), nullptr) << level << " " << path;
        auto animator = model->GetComponentInChildren<Animator>();
        ASSERT_TRUE(animator);
        for (const char* state : {"idle", "dance", "sad", "drifting"})
            EXPECT_TRUE(animator->HasState(state)) << state;
        // The drift smoke waits switched off, as the runner's wake scan expects.
        EXPECT_FALSE(root.Find("Drift")->Owner().ActiveSelf());
        EXPECT_EQ(model->GetComponentInChildren<ParticleSystem>(false), Ref<ParticleSystem>());
        // Removes each level's model before the next is built, so that thirty of them do not
        // gather in one scene.
        Destroy(model);
    }
}

TEST(NomletArt, StatesPoseTheBody)
{
    test::HeadlessEngine engine;
    auto model = art::CreateNomletModel(3, nullptr, false);
    engine.Step();
    // Dereferenced without a check, so a missing part would crash here. The test above looks up
    // the same path for each level.
    Transform& body = *model->transform().Find("Visual/Pose/Body");
    auto animator = model->GetComponentInChildren<Animator>();
    // The seat is the body's resting height. Comparing with it, not with a fixed number, keeps the
    // checks true when the mesh for level 3 changes its proportions.
    const Vec3 seat = art::MeshesForLevel(3).seat;
    animator->Play("dance");
    // The animator is moved on by hand, so each pose is read at an exact time after Play and not
    // at whatever a frame's length gives. Changing a clip's timing means changing these times.
    animator->Advance(0.5f); // top of the hop
    EXPECT_GT(body.LocalPosition().y, seat.y + 1.5f);
    animator->Play("sad");
    animator->Advance(0.25f);
    EXPECT_LT(body.LocalPosition().y, seat.y - 0.2f);
    animator->Play("drifting");
    // 1.1 seconds must outlast the drifting state, as the check is for the state that follows it.
    animator->Advance(1.1f); // a drift returns to idle
    EXPECT_EQ(animator->CurrentState(), "idle");
}

TEST(NomletArt, GhostMarkerHoldsOneGhostALevel)
{
    test::HeadlessEngine engine;
    auto marker = art::CreateGhostMarker(nullptr);
    ASSERT_EQ(marker->transform().ChildCount(), 1);
    // The marker has a single child that holds the ghosts, so code that walks the marker's own
    // children would find one object and not thirty.
    Transform& ghosts = marker->transform().Child(0);
    ASSERT_EQ(ghosts.ChildCount(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(ghosts.Child(i).Owner().ActiveSelf());
    // Children count from 0 and levels from 1, so the ghost of level 7 is child 6. The order of
    // the children is therefore part of what must hold.
    EXPECT_EQ(ghosts.Child(6).Owner().Name(), "Ghost 7");
}

} // namespace
} // namespace zb
