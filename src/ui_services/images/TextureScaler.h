#pragma once
/// TextureScaler: changes the pixel size of a picture on worker threads while the main thread polls
/// once per frame. `HighQualityReduction` averages areas where the picture shrinks (so photos do not
/// alias) and interpolates bilinearly otherwise; `Point` and `Bilinear` are the simple scalers.
///
/// Each pass splits its rows into as many ranges as there are processors (never more than rows);
/// the last range takes the rows left over. The workers share the scaler's state by shared
/// ownership, so dropping a scaler mid-pass is safe. One operation per scaler at a time.
/// Both target sides must be at least 1.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "framework/routines/Routine.h"

namespace zb {

/// Pixels as colours of 0..1, row after row; pixel (x, y) is pixels[y * width + x].
struct ColorGrid {
    int width = 0, height = 0;
    std::vector<Color> pixels;

    Color At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    static ColorGrid FromImage(const Image& image);
    Image ToImage() const;
};

class TextureScaler {
public:
    TextureScaler();
    ~TextureScaler();

    /// Area averaging when `hqReduction` and a side shrinks; bilinear with the transparent-edge
    /// guard otherwise.
    void StartHighQualityReduction(ColorGrid source, int newWidth, int newHeight, bool hqReduction);
    void StartPoint(ColorGrid source, int newWidth, int newHeight)
    {
        StartThreadedScale(std::move(source), newWidth, newHeight, false);
    }
    void StartBilinear(ColorGrid source, int newWidth, int newHeight)
    {
        StartThreadedScale(std::move(source), newWidth, newHeight, true);
    }
    void StartThreadedScale(ColorGrid source, int newWidth, int newHeight, bool useBilinear);

    /// Moves on when a pass has finished; true once the result is ready. Never blocks.
    bool Poll();
    /// The result, once Poll gave true.
    ColorGrid TakeResult();
    /// Runs to the end on this thread's watch (tests, tools).
    ColorGrid Finish();

    /// The row ranges of a pass over `rows` rows on `processors` processors.
    static std::vector<std::pair<int, int>> SplitRows(int rows, int processors);
    /// Interpolates a and b; a fully transparent side lends only its alpha, not its colour.
    static Color SafeLerpColor(Color a, Color b, float t);
    /// Each channel a + (b - a) * t, for any t.
    static Color ColorLerpUnclamped(Color a, Color b, float t);

    /// The scalers as routines that replace `picture` with its scaled copy when they end; the
    /// caller yields the routine to wait. The rows run on worker threads and the routine looks once
    /// a frame whether they are done.
    static Routine HighQualityReduction(std::shared_ptr<Image> picture, int newWidth, int newHeight, bool hqReduction);
    static Routine ThreadedScale(std::shared_ptr<Image> picture, int newWidth, int newHeight, bool useBilinear);

private:
    struct State;
    enum class Pass { None, Horizontal, Vertical, Bilinear, Simple, Done };

    /// A fresh state for scaling `source` to the new size, with its pixels and the target's.
    State& NewState(ColorGrid source, int newWidth, int newHeight);
    void StartPass(Pass pass, int rows);

    std::shared_ptr<State> _state;
};

} // namespace zb
