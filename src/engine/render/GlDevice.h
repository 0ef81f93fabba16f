#pragma once
/// GlDevice: everything the renderer asks of OpenGL ES 3, and the only place that sees GL. It needs a
/// current context when constructed and is used on that context's thread only. It draws meshes with
/// materials, UI draw lists, clears, switches between the window and render textures, and reads the
/// window's pixels back.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace zb {

class Mesh;
class Texture;
class DataTexture;
class UiDrawList;
struct Material;

struct LightState {
    Vec3 direction{0, -1, 0}; ///< the way the light travels
    Color color{1, 1, 1, 1};
    Color ambient{0.3f, 0.3f, 0.3f, 1};
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1};
    Mat4 viewProjection{1};
    Vec3 cameraPosition{0};
    LightState light;
    /// For skinned meshes: each bone's matrix; `model` is ignored.
    const std::vector<Mat4>* bones = nullptr;
};

class GlDevice {
public:
    /// Throws std::runtime_error when the context cannot run the shaders.
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// The GL version string, for the log.
    std::string Describe() const;
    /// Deletes what died since the last frame.
    void BeginFrame();
    /// Marks the end of a frame's commands (after the swap) and waits until they are done. A driver
    /// that does not wait at the swap (off-screen, software) would otherwise bin the next frame while
    /// it still holds this one's, and keep both frames' copies of buffers and textures.
    void EndFrame();
    /// Draws into `target` from now on, or into the screen's frame when null.
    void BindTarget(Texture* target);
    /// The screen's frame: a render texture smaller than the window, or null for the window itself.
    void SetScreenFrame(Texture* frame) { _screenFrame = frame; }
    /// Shows the screen's frame on the window, scaled to its `pixels`; nothing without a frame.
    void PresentScreenFrame(glm::ivec2 pixels);
    /// The viewport and scissor, in pixels from the bottom left.
    void SetViewport(int x, int y, int w, int h);
    void Clear(std::optional<Color> color, bool depth);
    void DrawMesh(const MeshDraw& draw);
    /// Draws a list given in points over a drawable of `pixels`; one draw call per command. Without
    /// `blend` the list's pixels replace what lies below.
    void DrawUi(const UiDrawList& list, Vec2 points, glm::ivec2 pixels, bool blend = true);
    /// The screen frame's pixels, rows from the top, fully opaque.
    Image ReadPixels(int width, int height);

    uint32_t DrawCalls() const { return _drawCalls; }
    uint32_t Triangles() const { return _triangles; }
    void ResetCounters() { _drawCalls = _triangles = 0; }

private:
    struct Programs;
    void BindTexture(Texture* texture);
    void UploadMesh(const Mesh& mesh);
    /// Makes a render target's texture, and when `drawing` its framebuffer and depth buffer too.
    void EnsureRenderTarget(Texture& target, bool drawing);
    void BindDataTexture(DataTexture& texture);
    void BindBones(const std::vector<Mat4>& bones);
    void SetShaderUniforms(const Material& material);

    std::unique_ptr<Programs> _programs;
    uint32_t _generation = 0;
    uint32_t _uiVertexBuffer = 0, _uiIndexBuffer = 0;
    size_t _uiVertexBytes = 0, _uiIndexBytes = 0;
    uint32_t _drawCalls = 0, _triangles = 0;
    std::shared_ptr<Texture> _white;
    Texture* _screenFrame = nullptr;
    std::unique_ptr<UiDrawList> _present; ///< the quad that shows the screen's frame
    uint32_t _boneTexture = 0;
    int _boneTextureCapacity = 0;
};

} // namespace zb
