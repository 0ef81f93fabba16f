/*
 * Checks how parts below a batch renderer are merged into one skinned mesh. An enabled part is
 * inserted by depth, farthest first, and gets its own range of vertices and indices and one bone;
 * when it leaves, the parts behind it close the gap. The renderer's arrays change at once, but the
 * mesh is read only after a frame step. Sideways movement is left to the bones and touches no mesh
 * data.
 */
#include "UikitFixture.h"
#include "engine/render/MeshBuilder.h"
#include "uikit/batch/BatchComponent.h"
#include "uikit/batch/BatchRenderer.h"

namespace zb::test {
namespace {

class BatchTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        auto o = SceneObject::Create("batch");
        o->AddComponent<SkinnedMeshRenderer>();
        renderer = o->AddComponent<BatchRenderer>();
    }
    Ref<BatchQuad> Quad(float depth, std::string name = "quad")
    {
        auto o = SceneObject::Create(std::move(name));
        // Position and parent are set before the component is added, so the part already has its
        // final depth when it joins the batch.
        o->transform().SetPosition({0, 0, depth});
        o->transform().SetParent(&renderer->transform());
        return o->GetComponent<BatchQuad>() ? o->GetComponent<BatchQuad>() : o->AddComponent<BatchQuad>();
    }
    /// Checks the invariants: ranges without gaps, indices and bones inside each part's own.
    void ExpectConsistent()
    {
        // Running totals give the expected starts: with quads of four vertices, the parts begin at
        // 0, 4 and 8.
        int vertex = 0, index = 0;
        for (size_t p = 0; p < renderer->_batchComps.size(); ++p) {
            const auto& e = renderer->_batchComps[p];
            EXPECT_EQ(e._vertexStart, vertex);
            EXPECT_EQ(e._indexStart, index);
            for (int i = e._indexStart; i < e._indexStart + e._indexCount; ++i) {
                EXPECT_GE(renderer->_indices[size_t(i)], e._vertexStart);
                EXPECT_LT(renderer->_indices[size_t(i)], e._vertexStart + e._vertexCount);
            }
            // A part's bone number is its place in the list, so inserting or removing one
            // renumbers all vertices behind it.
            for (int v = e._vertexStart; v < e._vertexStart + e._vertexCount; ++v)
                EXPECT_EQ(renderer->_boneWeights[size_t(v)].boneIndex0, int(p));
            EXPECT_TRUE(renderer->_bones[p] == e._batchComp->OwnerRef());
            vertex += e._vertexCount;
            index += e._indexCount;
        }
        // Catches data a removed part might leave behind the last range, and arrays that no longer
        // match vertex for vertex.
        EXPECT_EQ(size_t(vertex), renderer->_vertices.size());
        EXPECT_EQ(renderer->_colors.size(), renderer->_vertices.size());
        EXPECT_EQ(renderer->_normals.size(), renderer->_vertices.size());
        EXPECT_EQ(renderer->_uvs.size(), renderer->_vertices.size());
    }
    // The depths as they were when the parts were sorted in, which may differ from where the parts
    // are now.
    std::vector<float> Order() const
    {
        std::vector<float> depths;
        for (const auto& e : renderer->_batchComps)
            depths.push_back(e._cachedSortOrder);
        return depths;
    }

    Ref<BatchRenderer> renderer;
};

TEST_F(BatchTest, PartsStayInDepthOrderWithTheirRangesAndBones)
{
    // The third quad goes between the other two, so the range of the one at depth 1 has to move
    // from vertex 4 to 8.
    auto a = Quad(3), b = Quad(1), c = Quad(2);
    EXPECT_EQ(Order(), (std::vector<float>{3, 2, 1}));
    ExpectConsistent();
    c->SetEnabled(false);
    EXPECT_EQ(Order(), (std::vector<float>{3, 1}));
    ExpectConsistent();
    auto d = Quad(5);
    EXPECT_EQ(Order(), (std::vector<float>{5, 3, 1}));
    ExpectConsistent();
    // The vertices are stored in the renderer's space.
    EXPECT_EQ(renderer->_vertices[0], Vec3(-0.5f, -0.5f, 5));
    Step();
    // Three quads of four vertices make 12, and vertex 4 is the first of the second part, hence
    // bone 1.
    EXPECT_EQ(renderer->_skinRenderer->sharedMesh->VertexCount(), 12u);
    EXPECT_EQ(renderer->_skinRenderer->sharedMesh->bones[4], 1);
}

TEST_F(BatchTest, APartThatMovedInDepthIsStillFoundAndNotDoubled)
{
    auto a = Quad(3), b = Quad(1);
    // A search by the current depth of 7 would look in the wrong place.
    b->transform().SetPosition({0, 0, 7}); // its cached place says 1
    b->SetEnabled(false);
    EXPECT_EQ(Order(), (std::vector<float>{3}));
    b->SetEnabled(true);
    // Enabling a part that is already enabled must not add it again.
    b->SetEnabled(true);
    EXPECT_EQ(Order(), (std::vector<float>{7, 3}));
    ExpectConsistent();
}

TEST_F(BatchTest, ANanDepthSortsAsTheFarthestAndTheSearchEnds)
{
    auto a = Quad(3);
    // Comparisons with NaN are false, so plain ones would give no usable order. NaN counts as
    // farthest, and the quad added after it still finds its place.
    auto n = Quad(NAN);
    auto b = Quad(1);
    ASSERT_EQ(renderer->_batchComps.size(), 3u);
    EXPECT_EQ(renderer->_batchComps[0]._batchComp, n.Get());
    n->SetEnabled(false);
    EXPECT_EQ(Order(), (std::vector<float>{3, 1}));
    ExpectConsistent();
}

TEST_F(BatchTest, MeshPartsFillMissingDataAndTintOverTheirOwnColours)
{
    renderer->_vertexColorSupport = true;
    auto mesh = std::make_shared<Mesh>(MeshBuilder::Quad({1, 1}, Color{1, 0.5f, 0, 1}));
    // The batch has to supply four texture coordinates itself, or its arrays would differ in
    // length.
    mesh->uvs.clear();
    auto o = SceneObject::Create("mesh", &renderer->transform());
    auto part = o->AddComponent<BatchMesh>();
    part->SetMesh(mesh);
    ExpectConsistent();
    EXPECT_EQ(renderer->_uvs.size(), 4u);
    // The tint multiplies the mesh's colours: 1 x 0.5, 0.5 x 1 and 0 x 1. A tint that replaced
    // them would leave green at 1. Setting the field is enough, as the next frame picks it up.
    part->_tintColor = Color{0.5f, 1, 1, 1};
    Step();
    EXPECT_NEAR(renderer->_colors[0].r, 0.5f, 0.01f);
    EXPECT_NEAR(renderer->_colors[0].g, 0.5f, 0.01f); // the mesh's own half stays
    EXPECT_NEAR(renderer->_colors[0].b, 0, 0.01f);
    // A sprite part without a sprite has nothing to add, also when the renderer rebuilds.
    SceneObject::Create("sprite", &renderer->transform())->AddComponent<BatchSprite>();
    renderer->Rebuild();
    EXPECT_EQ(renderer->_batchComps.size(), 1u);
}

TEST_F(BatchTest, MovingPartsChangesNoMeshData)
{
    auto a = Quad(3), b = Quad(1);
    Step();
    const int rebuilt = renderer->RegenerateCount();
    const uint64_t version = renderer->_combinedMesh->Version();
    // Only x and y change. The depth stays 3, so the order holds and the bone alone carries the
    // movement.
    a->transform().SetPosition({2, 2, 3});
    Steps(3);
    EXPECT_EQ(renderer->RegenerateCount(), rebuilt);
    EXPECT_EQ(renderer->_combinedMesh->Version(), version);
}

} // namespace
} // namespace zb::test
