#pragma once
/// The few writes that screens make to the widgets their scene wired, each skipping a reference the
/// scene left unset.
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace zb {

inline void SetActive(const Ref<SceneObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

inline void SetText(const Ref<Text>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

inline void SetFill(const Ref<ImageView>& bar, float fill)
{
    if (bar)
        bar->SetFillAmount(fill);
}

} // namespace zb
