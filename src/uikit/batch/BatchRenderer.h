#pragma once
/// BatchRenderer: merges the drawable parts below its object into one skinned mesh, drawn in one
/// call, while each part still moves on its own: every part is one bone (its own transform), its
/// vertices are stored once in the renderer's space and weighted wholly to that bone. Moving a part
/// changes no mesh data; adding, removing or re-parenting parts rebuilds the mesh.
///
/// Parts stay in depth order, the largest z in the renderer's space first (a depth that is not a
/// number counts as the farthest); their vertex and index ranges follow each other without gaps.
/// A part is found by its identity, so one that moved in depth since it registered is still found.
/// Parts register themselves when enabled with the nearest renderer above them. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"

namespace zb {

class BatchComponent;

struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
};

class BatchRenderer : public Component {
public:
    struct BatchInfo {
        BatchInfo(BatchComponent* comp, float sortOrder) : _batchComp(comp), _cachedSortOrder(sortOrder) {}
        BatchInfo(BatchComponent* comp, int vertexStart, int vertexCount, int indexStart, int indexCount,
                  float sortOrder)
            : _batchComp(comp),
              _vertexStart(vertexStart),
              _vertexCount(vertexCount),
              _indexStart(indexStart),
              _indexCount(indexCount),
              _cachedSortOrder(sortOrder)
        {}
        BatchComponent* _batchComp;
        int _vertexStart = 0, _vertexCount = 0, _indexStart = 0, _indexCount = 0;
        float _cachedSortOrder;
    };

    bool _vertexColorSupport = false;
    bool _vertexAnimationSupport = false;
    std::shared_ptr<Mesh> _combinedMesh;
    bool _isDirty = false;
    Ref<SkinnedMeshRenderer> _skinRenderer;
    std::vector<Vec3> _vertices;
    std::vector<int> _indices;
    std::vector<Vec3> _normals;
    std::vector<Color> _colors;
    std::vector<Vec2> _uvs;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Ref<SceneObject>> _bones;
    std::vector<Mat4> _bindPoses;
    std::vector<BatchInfo> _batchComps;

    void RegisterQuad(BatchComponent& batchComp);
    void UnregisterQuad(BatchComponent& batchComp);
    void UpdateAllBatchComponents();
    void Rebuild();
    /// How often the engine mesh was regenerated (for inspection and benchmarks).
    int RegenerateCount() const { return _regenerations; }

protected:
    void Awake() override;
    void Update() override { UpdateAllBatchComponents(); }
    void OnTransformChildrenChanged() override { Rebuild(); }

private:
    int BinarySearchBatchComp(const BatchComponent& batchComp, float sortOrder) const;
    std::vector<int> ExtractIndices(BatchComponent& comp, int startOffset);
    void RegenerateMesh();
    void DrawCombinedMesh();
    void GatherMeshes();
    void UpdateBatchComponent(BatchInfo& batchInfo, int index);

    int _regenerations = 0;
};

} // namespace zb
