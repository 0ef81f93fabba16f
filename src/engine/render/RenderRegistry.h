#pragma once
/// RenderRegistry: the cameras, lights and renderers that are enabled in active objects, in the order
/// in which they were enabled. Components add and remove themselves; the renderer reads the lists.
#include <vector>

namespace zb {

class Camera;
class Light;
class RenderComponent;

class RenderRegistry {
public:
    static std::vector<Camera*>& Cameras() { return s_cameras; }
    static std::vector<Light*>& Lights() { return s_lights; }
    static std::vector<RenderComponent*>& Renderers() { return s_renderers; }

    template <class T>
    static void Add(std::vector<T*>& list, T* item)
    {
        Remove(list, item);
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item)
    {
        std::erase(list, item);
    }

private:
    static inline std::vector<Camera*> s_cameras;
    static inline std::vector<Light*> s_lights;
    static inline std::vector<RenderComponent*> s_renderers;
};

} // namespace zb
