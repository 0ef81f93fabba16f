/*
 * Checks that PerformanceHUD creates its records, feeds them to whatever labels and graphs are
 * attached, and stops cleanly when its object is destroyed. Figures appear only as frames are
 * stepped, so the tests attach the outputs first, step, then read values by record name. Measured
 * figures depend on the machine and get wide bounds; the frame rate follows the stepped clock and
 * can be checked closely.
 */
#include "UikitFixture.h"
#include "engine/core/Time.h"
#include "uikit/elements/ZenthoGraph.h"
#include "uikit/elements/ZenthoText.h"
#include "uikit/performance/PerformanceHUD.h"
#include "uikit/performance/PerformanceRecord.h"

namespace zb::test {
namespace {

class PerformanceTest : public FrameworkTest {};

TEST_F(PerformanceTest, MakesItsTwelveRecordsAndRefusesADuplicateName)
{
    auto hud = SceneObject::Create("hud")->AddComponent<PerformanceHUD>();
    Step();
    std::vector<std::string> names;
    for (const auto& r : hud->_list)
        names.push_back(r->_name);
    // The order is part of the check, and the records exist even with no label or graph attached.
    EXPECT_EQ(names, (std::vector<std::string>{"GPU", "Opaque", "Alpha", "FPS", "Wait", "GameLogic", "Physics",
                                               "CameraRender", "HeapSize", "HeapUsed", "PoolUsed", "PoolReserved"}));
    EXPECT_THROW(PerformanceRecord::Create<FPSRecord>(*hud, "FPS"), std::invalid_argument);
    EXPECT_EQ(hud->_list.front()->RecorderName(), "PHUD_GPU");
}

TEST_F(PerformanceTest, FillsItsLabelsAndGraphsWithMeasuredFigures)
{
    auto root = MakeRectObject("hud", {4, 4});
    auto hud = root->AddComponent<PerformanceHUD>();
    auto label = [&](const char* name) {
        return MakeRectObject(name, {1, 1}, &root->transform())->AddComponent<ZenthoText>();
    };
    hud->_poolSize = label("reserved");
    hud->_heapUsed = label("heap");
    hud->_fpsGraph = MakeRectObject("fps", {4, 1}, &root->transform())->AddComponent<ZenthoGraph>();
    Steps(10, 0.05);
    // The resident set of a test process is a few megabytes at least; the frame rate follows the
    // clock, which runs 0.05 s a frame here.
    const float reserved = std::stof(hud->_poolSize->TextMesh()->Text());
    // std::stof reads just the leading number, so text after it would not matter.
    EXPECT_GT(reserved, 5);
    EXPECT_LT(reserved, 100000);
    EXPECT_NEAR(hud->Value("FPS"), 20, 0.5f);
    // One sample per frame: ten steps leave ten in the ring.
    EXPECT_EQ(hud->_fpsGraph->Ring()->Count(), 10);
}

TEST_F(PerformanceTest, GameLogicRunsFromTheFirstPhysicsStepToTheLateUpdate)
{
    auto hud = SceneObject::Create("hud")->AddComponent<PerformanceHUD>();
    Steps(3, 0.1); // several physics steps a frame
    // With several physics steps in a frame, timing has to start at the first one; restarting at
    // each would lose the earlier part.
    EXPECT_GT(hud->Value("GameLogic"), 0);
    EXPECT_LT(hud->Value("GameLogic"), 1000);
    hud->OwnerRef();
    Destroy(hud->OwnerRef());
    Step();
    Steps(2); // the update callbacks are gone with it
    EXPECT_EQ(NewExceptions(), 0);
}

} // namespace
} // namespace zb::test
