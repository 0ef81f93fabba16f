#include "framework/pools/Template.h"

namespace zb {
namespace {

/// Whether instances start active; the template object itself stays inactive.
class TemplateState : public Component {
public:
    bool instancesActive = true;
};

} // namespace

Ref<SceneObject> MakeTemplate(const std::string& name, Template::Builder build, bool instancesActive)
{
    Ref<SceneObject> object = SceneObject::Create(name);
    object->SetActive(false);
    object->DontDestroyOnLoad();
    object->AddComponent<Template>()->build = std::move(build);
    object->AddComponent<TemplateState>()->instancesActive = instancesActive;
    return object;
}

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Transform* parent)
{
    if (!original)
        return {};
    Ref<Template> source = original->GetComponent<Template>();
    if (!source)
        return {};
    Ref<TemplateState> state = original->GetComponent<TemplateState>();
    Ref<SceneObject> instance;
    {
        ConstructionScope scope;
        instance = SceneObject::Create(original->Name(), parent);
        instance->SetActive(!state || state->instancesActive);
        if (source->build)
            source->build(*instance);
    }
    return instance;
}

} // namespace zb
