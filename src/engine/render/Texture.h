#pragma once
/// Texture: an image the renderer can sample. It keeps its pixels in memory (so the engine runs with no
/// GL) and uploads them lazily; changing pixels marks the changed area for the next upload.
/// A render texture has no pixels in memory: cameras draw into it and UI panels show it.
#include <cstdint>
#include <memory>

#include "engine/render/Image.h"

namespace zb {

enum class TextureFilter { Linear, Nearest };

class Texture {
public:
    explicit Texture(Image image, TextureFilter filter = TextureFilter::Linear);
    /// A render texture of the given pixel size.
    static std::shared_ptr<Texture> RenderTarget(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsRenderTarget() const { return _renderTarget; }
    TextureFilter Filter() const { return _filter; }
    /// The pixels; call MarkDirty after changing them.
    Image& Pixels() { return _image; }
    const Image& Pixels() const { return _image; }
    void MarkDirty(int x, int y, int w, int h);
    void MarkAllDirty() { MarkDirty(0, 0, _width, _height); }

    /// Renderer bookkeeping: the area changed since the last upload (empty when none).
    struct DirtyArea {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    DirtyArea TakeDirty();
    /// The renderer's handle for this texture (a GL name); 0 until it is uploaded.
    uint32_t gpuHandle = 0;
    /// A framebuffer name for render targets; 0 until created.
    uint32_t gpuFramebuffer = 0;
    uint32_t gpuDepth = 0;
    /// The device generation (see GpuResources) that made the names above.
    uint32_t gpuGeneration = 0;
    /// A render texture that is drawn for good lets its framebuffer and depth buffer go; it is still
    /// shown, and drawing into it again makes them anew.
    void ReleaseDrawingBuffers();
    /// True when the GPU copy must be made anew (first use, or a new device).
    bool NeedsGpuCreate() const;
    /// Tiles when sampled outside [0, 1] (a table cloth); clamps otherwise.
    bool repeat = false;
    /// The GPU copy holds only the top `rows` rows (an atlas that fills from the top grows it as it
    /// fills); UVs stay measured against the full height, and sampling scales them to the rows held.
    /// Growing makes the GPU copy anew; the pixels in memory keep the full height throughout.
    void SetResidentRows(int rows);
    int ResidentRows() const { return _residentRows; }
    /// The factor that maps a v measured from the top of the full height to one of the rows held.
    float ResidentScaleV() const { return _residentRows >= _height ? 1.0f : float(_height) / float(_residentRows); }
    /// The rows the GPU copy was made with (renderer bookkeeping).
    int gpuRows = 0;
    /// Grows with every MarkDirty; caches compare it.
    uint64_t Version() const { return _version; }

private:
    Texture(int width, int height);

    Image _image;
    int _width, _height;
    int _residentRows;
    TextureFilter _filter = TextureFilter::Linear;
    bool _renderTarget = false;
    DirtyArea _dirty;
    uint64_t _version = 1;
};

} // namespace zb
