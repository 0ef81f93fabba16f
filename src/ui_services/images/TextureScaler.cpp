/*
 * Resizes a grid of float colours on worker threads, each of which fills its own range of rows. A
 * start call builds a new State and launches the first pass; Poll notices when the workers are
 * done, launches the vertical pass after a horizontal one, and finally reports true. The result
 * may then be taken, once. Finish runs that loop by blocking, and the two routines run it by
 * yielding between polls. Start, Poll and TakeResult belong on one thread, because the pointer to
 * the State is not guarded.
 */
#include "ui_services/images/TextureScaler.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace zb {

// Shared by the scaler and its workers. The mutex guards pass, finishCount and workers. The pixel
// buffers need no lock: they are sized before the threads start, workers write separate rows, and
// a pass reads only what was complete before it began.
struct TextureScaler::State {
    int oldWidth = 0, oldHeight = 0, newWidth = 0, newHeight = 0;
    float invScaleX = 1, invScaleY = 1;
    float ratioX = 1, ratioY = 1; ///< source step per target pixel of the simple scalers
    bool useBilinear = false;
    std::vector<Color> srcPixels, midPixels, dstPixels;
    Pass pass = Pass::None;
    std::mutex mutex;
    int finishCount = 0;
    int workers = 0;

    void RunRows(Pass which, int start, int end);
    void HorizontalRow(int y);
    void VerticalRow(int y);
    void BilinearRow(int y);
    void SimpleRow(int y);
};

namespace {

Color Scaled(Color c, float w)
{
    return {c.r * w, c.g * w, c.b * w, c.a * w};
}

Color Plus(Color a, Color b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

Color ClampedLerp(Color a, Color b, float t)
{
    return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

/// The weighted mean over [a, b) of `count` samples read by `sample`.
template <class Sample>
Color AreaMean(float a, float b, int count, Sample sample)
{
    // For [1.5, 3.25) sample 1 counts 0.5, sample 2 counts 1 and sample 3 counts 0.25, so the sum
    // is divided by 1.75.
    Color sum{0, 0, 0, 0};
    float weight = 0;
    int k = int(a);
    if (a > float(k)) {
        const float w = 1 - (a - float(k));
        sum = Plus(sum, Scaled(sample(k), w));
        weight += w;
        ++k;
    }
    const int e = int(b);
    // Rounding can push b just past count; the second test then keeps the read inside the samples.
    if (b > float(e) && e < count) {
        sum = Plus(sum, Scaled(sample(e), b - float(e)));
        weight += b - float(e);
    }
    for (int j = k; j < e; ++j) {
        sum = Plus(sum, sample(j));
        weight += 1;
    }
    // Dividing by the gathered weight, not by b - a, also covers a range inside one sample. [0.25,
    // 0.75) adds sample 0 twice at 0.75, and dividing by 1.5 gives back that sample.
    return weight > 0 ? Scaled(sum, 1 / weight) : sum;
}

} // namespace

void TextureScaler::State::HorizontalRow(int y)
{
    for (int x = 0; x < newWidth; ++x) {
        const float a = float(x) * invScaleX, b = float(x + 1) * invScaleX;
        midPixels[size_t(y) * newWidth + x] =
            AreaMean(a, b, oldWidth, [&](int i) { return srcPixels[size_t(y) * oldWidth + i]; });
    }
}

// Reads midPixels, which is already newWidth wide but still oldHeight high, so every horizontal
// row must be finished first.
void TextureScaler::State::VerticalRow(int y)
{
    const float a = float(y) * invScaleY, b = float(y + 1) * invScaleY;
    for (int x = 0; x < newWidth; ++x)
        dstPixels[size_t(y) * newWidth + x] =
            AreaMean(a, b, oldHeight, [&](int i) { return midPixels[size_t(i) * newWidth + x]; });
}

void TextureScaler::State::BilinearRow(int y)
{
    const float fy = float(y) * invScaleY;
    // Both rows are clamped to the last source row. Going from 2 rows to 4, target row 3 maps to
    // 1.5, so y0 and y1 are both 1 and the last row is repeated.
    const int y0 = std::min(int(fy), oldHeight - 1), y1 = std::min(y0 + 1, oldHeight - 1);
    const float ty = fy - float(y0);
    for (int x = 0; x < newWidth; ++x) {
        const float fx = float(x) * invScaleX;
        const int x0 = std::min(int(fx), oldWidth - 1), x1 = std::min(x0 + 1, oldWidth - 1);
        const float tx = fx - float(x0);
        auto src = [&](int sx, int sy) { return srcPixels[size_t(sy) * oldWidth + sx]; };
        const Color top = SafeLerpColor(src(x0, y0), src(x1, y0), tx);
        const Color bottom = SafeLerpColor(src(x0, y1), src(x1, y1), tx);
        dstPixels[size_t(y) * newWidth + x] = ClampedLerp(top, bottom, ty);
    }
}

void TextureScaler::State::SimpleRow(int y)
{
    auto src = [&](int sx, int sy) {
        // Clamped: a source one pixel wide or high has no neighbour to read.
        return srcPixels[size_t(std::min(sy, oldHeight - 1)) * oldWidth + std::min(sx, oldWidth - 1)];
    };
    for (int x = 0; x < newWidth; ++x) {
        Color out;
        if (useBilinear) {
            // The ratio is (old - 1) / new here, so the right and lower neighbours stay in range:
            // from 4 pixels to 8 the step is 0.375, and the last target pixel reads at 2.625,
            // between 2 and 3.
            const float fy = float(y) * ratioY, fx = float(x) * ratioX;
            const int yf = int(std::floor(fy)), xf = int(std::floor(fx));
            const float tx = fx - float(xf), ty = fy - float(yf);
            const Color top = ColorLerpUnclamped(src(xf, yf), src(xf + 1, yf), tx);
            const Color bottom = ColorLerpUnclamped(src(xf, yf + 1), src(xf + 1, yf + 1), tx);
            out = ColorLerpUnclamped(top, bottom, ty);
        } else {
            out = src(int(float(x) * ratioX), int(float(y) * ratioY));
        }
        dstPixels[size_t(y) * newWidth + x] = out;
    }
}

void TextureScaler::State::RunRows(Pass which, int start, int end)
{
    for (int y = start; y < end; ++y) {
        switch (which) {
        case Pass::Horizontal:
            HorizontalRow(y);
            break;
        case Pass::Vertical:
            VerticalRow(y);
            break;
        case Pass::Bilinear:
            BilinearRow(y);
            break;
        case Pass::Simple:
            SimpleRow(y);
            break;
        default:
            break;
        }
    }
    // Counted once for the whole range, after its last row. Poll reads the count under the same
    // mutex, so when it sees all workers finished it also sees their pixels.
    std::lock_guard lock(mutex);
    ++finishCount;
}

TextureScaler::TextureScaler() : _state(std::make_shared<State>()) {}
TextureScaler::~TextureScaler() = default;

std::vector<std::pair<int, int>> TextureScaler::SplitRows(int rows, int processors)
{
    // There are never more ranges than rows, and the last one takes the remainder: 10 rows on 4
    // processors give 0-2, 2-4, 4-6 and 6-10, ends excluded.
    const int cores = std::max(1, std::min(processors, rows));
    const int slice = rows / cores;
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < cores; ++i)
        ranges.emplace_back(i * slice, i == cores - 1 ? rows : (i + 1) * slice);
    return ranges;
}

Color TextureScaler::SafeLerpColor(Color a, Color b, float t)
{
    // A fully transparent side takes the other side's colour, so only alpha fades. Halfway from
    // clear black to opaque red gives red at alpha 0.5, not a darkened red.
    if (a.a == 0)
        a = {b.r, b.g, b.b, 0};
    else if (b.a == 0)
        b = {a.r, a.g, a.b, 0};
    return ClampedLerp(a, b, t);
}

namespace {

void CheckSizes(const ColorGrid& source, int newWidth, int newHeight)
{
    if (source.width < 1 || source.height < 1 || newWidth < 1 || newHeight < 1 ||
        source.pixels.size() != size_t(source.width) * size_t(source.height))
        throw std::invalid_argument("texture scaling needs sides of at least 1 pixel");
}

} // namespace

TextureScaler::State& TextureScaler::NewState(ColorGrid source, int newWidth, int newHeight)
{
    // Checked before the State is replaced, so a throw leaves the current job as it was. The later
    // divisions and the clamps to old size - 1 rely on sides of at least 1.
    CheckSizes(source, newWidth, newHeight);
    // A new State, not a reset one, because workers of an abandoned job may still be writing to
    // the old one, which their own pointers keep alive.
    _state = std::make_shared<State>();
    State& s = *_state;
    s.oldWidth = source.width;
    s.oldHeight = source.height;
    s.newWidth = newWidth;
    s.newHeight = newHeight;
    s.srcPixels = std::move(source.pixels);
    s.dstPixels.resize(size_t(newWidth) * size_t(newHeight));
    return s;
}

void TextureScaler::StartHighQualityReduction(ColorGrid source, int newWidth, int newHeight, bool hqReduction)
{
    State& s = NewState(std::move(source), newWidth, newHeight);
    s.invScaleX = float(s.oldWidth) / float(newWidth);
    s.invScaleY = float(s.oldHeight) / float(newHeight);
    const bool shrinks = newWidth < s.oldWidth || newHeight < s.oldHeight;
    // One shrinking side is enough for the two area passes. Going from 400 x 300 to 100 x 50, the
    // middle grid is 100 x 300; each of its pixels averages 4 columns, and each final pixel then
    // averages 6 rows.
    if (hqReduction && shrinks) {
        s.midPixels.resize(size_t(newWidth) * size_t(s.oldHeight));
        StartPass(Pass::Horizontal, s.oldHeight);
    } else {
        StartPass(Pass::Bilinear, newHeight);
    }
}

void TextureScaler::StartThreadedScale(ColorGrid source, int newWidth, int newHeight, bool useBilinear)
{
    State& s = NewState(std::move(source), newWidth, newHeight);
    s.useBilinear = useBilinear;
    if (useBilinear) {
        s.ratioX = float(s.oldWidth - 1) / float(newWidth);
        s.ratioY = float(s.oldHeight - 1) / float(newHeight);
    } else {
        s.ratioX = float(s.oldWidth) / float(newWidth);
        s.ratioY = float(s.oldHeight) / float(newHeight);
    }
    StartPass(Pass::Simple, newHeight);
}

void TextureScaler::StartPass(Pass pass, int rows)
{
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
    const auto ranges = SplitRows(rows, int(std::max(1u, std::thread::hardware_concurrency())));
    {
        std::lock_guard lock(_state->mutex);
        _state->pass = pass;
        // Reset before any thread starts; otherwise the count of a quick worker could be wiped out
        // and the pass would never end.
        _state->finishCount = 0;
        _state->workers = int(ranges.size());
    }
    for (const auto& [start, end] : ranges)
        std::thread([state = _state, pass, start, end] { state->RunRows(pass, start, end); }).detach();
}

bool TextureScaler::Poll()
{
    Pass pass;
    {
        std::lock_guard lock(_state->mutex);
        if (_state->pass == Pass::Done || _state->pass == Pass::None)
            return _state->pass == Pass::Done;
        if (_state->finishCount < _state->workers)
            return false;
        // Copied so that the lock can be released first: StartPass takes the same mutex, which is
        // not recursive.
        pass = _state->pass;
    }
    if (pass == Pass::Horizontal) {
        StartPass(Pass::Vertical, _state->newHeight);
        return Poll(); // the second pass may be done in the same step
    }
    std::lock_guard lock(_state->mutex);
    _state->pass = Pass::Done;
    return true;
}

ColorGrid TextureScaler::TakeResult()
{
    // Moves the pixels out, so a second call would return the sides without pixels. Call it only
    // after Poll has returned true.
    return {_state->newWidth, _state->newHeight, std::move(_state->dstPixels)};
}

ColorGrid TextureScaler::Finish()
{
    // Needs a started job: without one Poll keeps returning false and this loop does not end.
    while (!Poll())
        std::this_thread::yield();
    return TakeResult();
}

Color TextureScaler::ColorLerpUnclamped(Color a, Color b, float t)
{
    return Color::Lerp(a, b, t); // the engine's interpolation does not clamp
}

Routine TextureScaler::HighQualityReduction(std::shared_ptr<Image> picture, int newWidth, int newHeight,
                                            bool hqReduction)
{
    TextureScaler scaler;
    // The workers use a float copy of the picture, which itself stays unchanged until the
    // assignment at the end. If the routine is destroyed while waiting, the workers finish on
    // their own State.
    scaler.StartHighQualityReduction(ColorGrid::FromImage(*picture), newWidth, newHeight, hqReduction);
    while (!scaler.Poll())
        co_yield nullptr;
    *picture = scaler.TakeResult().ToImage();
}

Routine TextureScaler::ThreadedScale(std::shared_ptr<Image> picture, int newWidth, int newHeight, bool useBilinear)
{
    TextureScaler scaler;
    scaler.StartThreadedScale(ColorGrid::FromImage(*picture), newWidth, newHeight, useBilinear);
    while (!scaler.Poll())
        co_yield nullptr;
    *picture = scaler.TakeResult().ToImage();
}

ColorGrid ColorGrid::FromImage(const Image& image)
{
    ColorGrid grid{image.Width(), image.Height(), {}};
    grid.pixels.reserve(size_t(image.Width()) * size_t(image.Height()));
    const uint8_t* p = image.Data();
    // Expects four bytes a pixel in the order r, g, b, a, with no padding between rows.
    for (size_t i = 0; i < size_t(image.Width()) * size_t(image.Height()); ++i, p += 4)
        grid.pixels.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    return grid;
}

Image ColorGrid::ToImage() const
{
    Image image(width, height);
    uint8_t* p = image.Data();
    // Clamping comes before the cast because a value outside 0 to 255 would wrap. Rounding returns
    // an untouched byte exactly, and 0.5 becomes 128.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Color& c : pixels) {
        *p++ = byte(c.r);
        *p++ = byte(c.g);
        *p++ = byte(c.b);
        *p++ = byte(c.a);
    }
    return image;
}

} // namespace zb
