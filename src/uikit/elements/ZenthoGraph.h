#pragma once
/// ZenthoGraph: a scrolling history of up to four values a sample, drawn by the graph shader on a
/// quad (the child "_ZenthoGraph") from a small data texture. Samples live in a ring of colours, one
/// channel in each of r, g, b and a, scaled to 0..1 by `_dataMaxValue`; each frame the whole ring
/// goes to the texture with the ring's offset, so the shader finds the oldest sample. The graph
/// shows the current value as text, can rescale its window from what it saw, and a tap cycles the
/// shown channels: all, then each one alone. Samples appended before the graph started are ignored.
/// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/DataTexture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "framework/update/Updatable.h"
#include "framework/util/RingBuffer.h"
#include "uikit/canvas/WorldRect.h"
#include "uikit/input/InputTracker.h"

namespace zb {

class ZenthoCanvas;
class ZenthoText;
class ZenthoImage;

class ZenthoGraph : public Component, public IUpdatable, public IRectChangeListener {
public:
    enum class Size { Size16, Size32, Size64, Size128, Size256, Size512, Size1024, Size4096 };
    struct Channel {
        std::string _name;
        bool _enabled = false;
        zb::Color _color{0, 0, 0, 0};
    };

    Size _bufferSize = Size::Size256;
    std::vector<Channel> _channels = std::vector<Channel>(4);
    zb::Color _backgroundColor{0, 0, 0, 0};
    float _guidLine0 = 29;
    float _guidLineWidth0 = 0.004f;
    float _guidLine1 = 59;
    float _guidLineWidth1 = 0.004f;
    zb::Color _guidLineColor0{1, 0, 0, 1};
    zb::Color _guidLineColor1{1, 0, 1, 1};
    std::string _label;
    Ref<ZenthoText> _infoText;
    Ref<ZenthoText> _valueText;
    int _valueTextPrecision = 0;
    Ref<ZenthoImage> _dot;
    float _max = 0;
    bool _showChildSprite = false;
    bool _autoScale = false;
    float _autoScaleFrequency = 0.5f;
    float _dataMaxValue = 1000;
    Ref<MeshRenderer> _meshRenderer;
    Ref<SceneObject> _targetTransform;
    int _sortingLayerOffset = 0;

    void AppendData(float channel0, float channel1, float channel2, float channel3);
    void ToggleGraph();
    int TextureWidth() const;
    int TextureHeight() const;
    int BufferSize() const { return TextureWidth() * TextureHeight(); }
    std::shared_ptr<Material> SharedMaterial() const;
    void SharedMaterial(std::shared_ptr<Material> material);
    int SortingOrder() const;
    int SortingLayer() const;
    int SortingOrderOffset() const { return _sortingLayerOffset; }
    void SortingOrderOffset(int offset);
    void UpdateSprite();
    float CustomUpdate() override;
    void OnRectTransformDimensionsChange() override { UpdateSprite(); }

    /// For inspection: the window's lower end, the data texture and the ring.
    float WindowMin() const { return _min; }
    const DataTexture* Data() const { return _dataTexture.get(); }
    const RingBuffer<zb::Color>* Ring() const { return _ringBuffer.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateDisplayValue(float val);
    const std::string& FormatString(float val, int fraction);
    void SetUpMaterial(bool forEditor);
    void WriteSwitch();
    void DrawGraph();
    void DrawTest();
    void InitializeTargets();
    void OnInputEvent(InputTracker::InputType inputType, InputTracker::InputEvent eventType, Vec3 currentPosition,
                      Vec3 startPosition);

    float _min = 0;
    Ref<WorldRect> _root;
    Ref<ZenthoCanvas> _canvas;
    std::shared_ptr<DataTexture> _dataTexture;
    std::unique_ptr<RingBuffer<zb::Color>> _ringBuffer;
    std::shared_ptr<Material> _material;
    int _minMaxCounter = 0;
    Vec4 _minMax{0};
    const std::string GAME_OBJECT_NAME = "_ZenthoGraph";
    float _displayValue;
    int _togglePosition = -1;
    std::string _sb;
    bool _registered = false;
};

} // namespace zb
