/*
 * Plots up to four channels of samples by handing them to a shader as a small texture. AppendData
 * normalises each sample into a ring buffer and tracks the range of the sums; CustomUpdate copies
 * the ring into the texture and, with auto scale on, adjusts the visible window from that range.
 * Start must run first, since it creates the ring, the texture and the graph's own material, and
 * samples appended earlier are dropped. A released press cycles between all channels together and
 * one channel alone, which also selects the number shown as text.
 */
#include "uikit/elements/ZenthoGraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/render/MeshBuilder.h"
#include "framework/update/UpdateMgr.h"
#include "framework/util/L.h"
#include "uikit/canvas/ZenthoCanvas.h"
#include "uikit/elements/ElementTargets.h"
#include "uikit/elements/NumberText.h"
#include "uikit/elements/ZenthoImage.h"
#include "uikit/elements/ZenthoText.h"
#include "uikit/input/ZenthoUIInput.h"

namespace zb {
namespace {

// The two tables are read at the same index, and width times height is the number of samples kept:
// index 3 gives 16 x 8 = 128. Keep them equally long and in step with the bound of 8 in the
// getters.
constexpr int kWidths[8] = {4, 8, 8, 16, 16, 32, 32, 64};
constexpr int kHeights[8] = {4, 4, 8, 8, 16, 16, 32, 64};

float Clamp01(float v)
{
    // std::clamp would pass NaN through, and it would then end up in the texture.
    return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}

Vec4 ToVec4(zb::Color c)
{
    return {c.r, c.g, c.b, c.a};
}

} // namespace

int ZenthoGraph::TextureWidth() const
{
    const int i = int(_bufferSize);
    // An index outside the table falls back to 4 x 4, in step with TextureHeight.
    return i >= 0 && i < 8 ? kWidths[i] : 4;
}

int ZenthoGraph::TextureHeight() const
{
    const int i = int(_bufferSize);
    return i >= 0 && i < 8 ? kHeights[i] : 4;
}

void ZenthoGraph::Start()
{
    // NaN equals nothing, so the first value is written to the text whatever it is.
    _displayValue = std::numeric_limits<float>::quiet_NaN();
    // An inverted range, so that the first ordinary sample sets both ends.
    _minMax = {FLT_MAX, -FLT_MAX, 0, 0};
    _sb.reserve(16);
    UpdateMgr::Register(*this, 0, 0);
    _registered = true;
    const int w = TextureWidth(), h = TextureHeight();
    _dataTexture = std::make_shared<DataTexture>(w, h, DataTexture::BestFormat());
    _ringBuffer = std::make_unique<RingBuffer<zb::Color>>(w * h);
    if (_max <= 0.0001f)
        _max = 0.0001f;
    if (!_meshRenderer || !_targetTransform || !_canvas)
        InitializeTargets();
    if (MeshRenderer* r = _meshRenderer.Get()) {
        // The graph works on a copy, so its colours and data do not show up on other renderers
        // that share the material.
        _material = r->material ? std::make_shared<Material>(*r->material) : Material::Make(ShaderKind::Graph);
        r->material = _material;
        SetUpMaterial(false);
    } else
        L::e("UI ", "Missing mesh renderer ");
    if (ZenthoText* info = _infoText.Get())
        info->TextFast(_label);
    if (Ref<ZenthoUIInputReceiver> receiver = GetComponent<ZenthoUIInputReceiver>()) {
        Ref<ZenthoGraph> self = RefOf(*this);
        receiver->_onEvent += [self](InputTracker::InputType type, InputTracker::InputEvent event, Vec3 a, Vec3 b) {
            if (ZenthoGraph* graph = self.Get())
                graph->OnInputEvent(type, event, a, b);
        };
    }
    UpdateSprite();
}

// The renderer's material is cleared only if it is still the graph's own copy; one assigned from
// outside stays.
void ZenthoGraph::OnDestroy()
{
    if (_registered)
        UpdateMgr::Unregister(this);
    _registered = false;
    _dataTexture.reset();
    if (MeshRenderer* r = _meshRenderer.Get(); r && r->material == _material)
        r->material.reset();
    _material.reset();
}

void ZenthoGraph::SetUpMaterial(bool forEditor)
{
    if (!_material)
        return;
    Material& m = *_material;
    const float w = float(TextureWidth()), h = float(TextureHeight());
    // Size and reciprocal for each axis: a 16 x 8 texture gives {16, 0.0625, 8, 0.125}.
    m.SetVector("_DataStride", {w, 1 / w, h, 1 / h});
    m.SetFloat("_DataLength", w * h);
    const size_t n = std::min<size_t>(_channels.size(), 4);
    for (size_t i = 0; i < n; ++i)
        m.SetColor("_Color" + std::to_string(i), _channels[i]._color);
    WriteSwitch();
    m.SetColor("_BackgroundColor", _backgroundColor);
    m.SetFloat("_DataMaxValue", _dataMaxValue);
    m.SetVector("_GuidLine", {_guidLine0, _guidLineWidth0, _guidLine1, _guidLineWidth1});
    m.SetColor("_GuidLineColor0", _guidLineColor0);
    m.SetColor("_GuidLineColor1", _guidLineColor1);
    // The window is the minimum and the reciprocal of the range, so 0 to 5 becomes {0, 0.2}. The
    // floor of 0.0001 prevents a division by zero when the two limits meet.
    if (!(_autoScale && forEditor))
        m.SetVector("_WindowMinMax", {_min, 1 / std::max(_max - _min, 0.0001f), 0, 0});
}

void ZenthoGraph::WriteSwitch()
{
    if (!_material)
        return;
    // One component per channel; a slot without a channel stays 0, which is off.
    Vec4 on(0);
    for (size_t i = 0; i < std::min<size_t>(_channels.size(), 4); ++i)
        on[int(i)] = _channels[i]._enabled ? 1.0f : 0.0f;
    _material->SetVector("_Switch", on);
}

void ZenthoGraph::AppendData(float c0, float c1, float c2, float c3)
{
    if (!_ringBuffer)
        return; // not started yet
    // The sum takes in all four values, even those of channels that are switched off, so toggling
    // does not alter the tracked range.
    const float sum = c0 + c1 + c2 + c3;
    const float values[4] = {c0, c1, c2, c3};
    if (_togglePosition == -1)
        UpdateDisplayValue(sum);
    else if (_togglePosition >= 0 && _togglePosition < 4)
        UpdateDisplayValue(values[_togglePosition]);
    // The range gets a 10 percent margin: a sum of 50 records 45 and 55, so a later 52 changes
    // nothing while 60 raises the top to 66. The top never passes _dataMaxValue.
    if (sum < _minMax.x)
        _minMax.x = std::max(sum * 0.9f, 0.0f);
    if (sum > _minMax.y)
        _minMax.y = std::min(sum * 1.1f, _dataMaxValue);
    ++_minMaxCounter;
    // Samples are stored as fractions of _dataMaxValue, not of the visible window, so rescaling
    // needs no change to stored data. With a maximum of 100, a value of 25 is kept as 0.25 and 130
    // as 1.
    _ringBuffer->Push({Clamp01(c0 / _dataMaxValue), Clamp01(c1 / _dataMaxValue), Clamp01(c2 / _dataMaxValue),
                       Clamp01(c3 / _dataMaxValue)});
}

void ZenthoGraph::UpdateDisplayValue(float val)
{
    ZenthoText* text = _valueText.Get();
    // An unchanged figure skips formatting and the text update.
    if (!text || val == _displayValue)
        return;
    text->TextFast(FormatString(val, _valueTextPrecision));
    _displayValue = val;
}

const std::string& ZenthoGraph::FormatString(float val, int fraction)
{
    return FormatNumber(_sb, val, fraction);
}

void ZenthoGraph::DrawGraph()
{
    if (!_dataTexture || !_ringBuffer)
        return;
    std::vector<Vec4>& texels = _dataTexture->Texels();
    const std::vector<zb::Color>& ring = _ringBuffer->Array();
    // Slots that no sample has reached yet are zero.
    const size_t used = size_t(_ringBuffer->Count());
    // Texels follow the ring's slot order, not the samples' age, so the shader also needs the
    // offset set below.
    for (size_t i = 0; i < texels.size() && i < ring.size(); ++i)
        texels[i] = i < used ? ToVec4(ring[i]) : Vec4(0);
    _dataTexture->MarkChanged();
    if (_material) {
        _material->SetFloat("_DataOffset", float(_ringBuffer->Offset()));
        _material->dataTexture = _dataTexture;
    }
}

float ZenthoGraph::CustomUpdate()
{
    DrawGraph();
    if (!_autoScale || !_ringBuffer)
        return 0;
    // Rescaling waits until enough new samples have come in: with 128 samples held and a frequency
    // of 0.5, that is 64.
    if (float(_minMaxCounter) < std::floor(float(_ringBuffer->Count()) * _autoScaleFrequency))
        return 0;
    const float top = _minMax.y;
    // A dead band of 20 percent keeps the scale from twitching: with _max at 100, tops from 80 to
    // 120 change nothing, while 55 makes 55 the new maximum.
    if (std::abs(_max - top) > 0.2f * _max) {
        _min = 0;
        _max = std::max(std::min(top, _dataMaxValue), 0.0001f);
        if (_material)
            _material->SetVector("_WindowMinMax", {0, 1 / std::max(_max, 0.0001f), 0, 0});
    }
    // The range starts afresh even when the scale was kept, so an old peak cannot hold the window
    // open for good.
    _minMaxCounter = 0;
    _minMax = {FLT_MAX, -FLT_MAX, 0, 0};
    return 0;
}

void ZenthoGraph::ToggleGraph()
{
    const int count = int(_channels.size());
    if (count < 2)
        return;
    // With three channels the position runs -1, 0, 1, 2 and back to -1, where -1 means all
    // channels and the sum.
    if (++_togglePosition == count)
        _togglePosition = -1;
    if (_togglePosition >= 0) {
        for (int i = 0; i < count; ++i)
            _channels[size_t(i)]._enabled = i == _togglePosition;
        const Channel& c = _channels[size_t(_togglePosition)];
        // A channel without a name leaves the previous label standing.
        if (ZenthoText* info = _infoText.Get(); info && !c._name.empty())
            info->TextFast(c._name);
        if (ZenthoImage* dot = _dot.Get())
            dot->Color(c._color);
    } else {
        if (ZenthoImage* dot = _dot.Get())
            dot->Color(zb::Color{0, 0, 0, 0});
        if (ZenthoText* info = _infoText.Get())
            info->TextFast(_label);
        for (Channel& c : _channels)
            c._enabled = true;
    }
    // The switches reach the shader only through the material.
    WriteSwitch();
}

void ZenthoGraph::OnInputEvent(InputTracker::InputType inputType, InputTracker::InputEvent eventType, Vec3, Vec3)
{
    if (eventType == InputTracker::InputEvent::Released && inputType != InputTracker::InputType::Touch2)
        ToggleGraph();
}

// Fills in only the references that are still missing, so repeated calls are harmless to those
// already set. An existing child is looked for first because it keeps its own mesh; only a newly
// created one is given a quad. Sorting is applied once both a renderer and a canvas are known.
void ZenthoGraph::InitializeTargets()
{
    if (!_root)
        _root = GetComponent<WorldRect>();
    if (!_meshRenderer || !_targetTransform) {
        bool found = false;
        for (const auto& c : Owner().Children())
            if (c->Name() == GAME_OBJECT_NAME)
                if (Ref<MeshRenderer> r = c->GetComponent<MeshRenderer>()) {
                    _meshRenderer = r;
                    _targetTransform = Ref<SceneObject>(c);
                    found = true;
                    break;
                }
        if (!found) {
            _meshRenderer = FindOrCreateTarget<MeshRenderer>(Owner(), GAME_OBJECT_NAME, _targetTransform);
            // A graph made here draws on a unit quad of its own.
            _meshRenderer->mesh = std::make_shared<Mesh>(MeshBuilder::Quad({1, 1}));
        }
    }
    if (!_canvas)
        _canvas = FindCanvas(Owner());
    MeshRenderer* r = _meshRenderer.Get();
    if (ZenthoCanvas* canvas = _canvas.Get(); r && canvas) {
        r->sortingLayer = canvas->_sortingLayer;
        r->sortingOrder = _sortingLayerOffset + canvas->_sortingOrder;
    }
}

void ZenthoGraph::UpdateSprite()
{
    if (!_root)
        _root = GetComponent<WorldRect>();
    if (!_meshRenderer || !_targetTransform || !_canvas)
        InitializeTargets();
    const WorldRect* rect = _root.Get();
    SceneObject* child = _targetTransform.Get();
    if (!rect || !child)
        return;
    const float w = rect->Width(), h = rect->Height();
    child->transform().SetLocalScale({w, h, 1});
    // Moves the child's origin to the middle of the rect: a 4 x 2 rect with pivot (0, 0) puts it
    // at (2, 1), and a centred pivot at (0, 0).
    child->transform().SetLocalPosition({(0.5f - rect->Pivot().x) * w, (0.5f - rect->Pivot().y) * h, 0});
}

// Fills the texture with a test ramp and slight noise in the fourth channel. The ring is
// untouched, so the next DrawGraph overwrites the pattern.
void ZenthoGraph::DrawTest()
{
    if (!_dataTexture)
        return;
    std::vector<Vec4>& texels = _dataTexture->Texels();
    const float n = float(texels.size());
    for (size_t i = 0; i < texels.size(); ++i) {
        const float b = float(i) / n * 0.7f;
        texels[i] = {b, (1 - b) * 0.2f, (1 - float(i) / n) * 0.5f, Random::Range(0.0f, 0.1f)};
    }
    _dataTexture->MarkChanged();
    if (_material)
        _material->dataTexture = _dataTexture;
}

std::shared_ptr<Material> ZenthoGraph::SharedMaterial() const
{
    MeshRenderer* r = _meshRenderer.Get();
    if (!r)
        L::e("UI", "Missing sprite renderer");
    return r ? r->material : nullptr;
}

// Changes the renderer's material only; _material stays the graph's own copy, which is how
// OnDestroy tells the two apart.
void ZenthoGraph::SharedMaterial(std::shared_ptr<Material> material)
{
    if (MeshRenderer* r = _meshRenderer.Get())
        r->material = std::move(material);
    else
        L::e("UI", "Missing sprite renderer");
}

int ZenthoGraph::SortingOrder() const
{
    MeshRenderer* r = _meshRenderer.Get();
    if (!r)
        L::e("UI", "Missing sprite renderer");
    // A result of 0 can also mean that there is no renderer; only the log tells the cases apart.
    return r ? r->sortingOrder : 0;
}

int ZenthoGraph::SortingLayer() const
{
    MeshRenderer* r = _meshRenderer.Get();
    if (!r)
        L::e("UI", "Missing sprite renderer");
    return r ? r->sortingLayer : 0;
}

void ZenthoGraph::SortingOrderOffset(int offset)
{
    // The offset is stored even when no renderer or canvas is known yet, and InitializeTargets
    // adds it once both are found.
    _sortingLayerOffset = offset;
    MeshRenderer* r = _meshRenderer.Get();
    if (ZenthoCanvas* canvas = _canvas.Get(); r && canvas)
        r->sortingOrder = offset + canvas->_sortingOrder;
}

} // namespace zb
