#pragma once
/// WorldText: a line laid out like the interface's labels (shaped, outlined, shrunk to fit) and drawn
/// in the world as quads from the UI atlas, centred on its object and facing along the object's +z,
/// like a sign. It lays the text out again only when it changes.
#include <string>

#include "engine/render/WorldQuadsRenderer.h"
#include "engine/text/TextLayout.h"

namespace zb {

class WorldText : public WorldQuadsRenderer {
public:
    TextStyle style;
    float unitsPerPoint = 0.05f;
    Vec2 box{400, 80}; ///< layout box in points

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

protected:
    void Awake() override;

private:
    void Rebuild();

    std::string _text;
};

} // namespace zb
