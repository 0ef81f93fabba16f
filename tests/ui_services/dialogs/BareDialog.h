#pragma once
/// The generic dialog on bare widgets, for tests of its rules and of those who call it: an inactive
/// canvas with a title, a message, and the one- and two-button groups with their labels.
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb::test {

inline Ref<Text> TextUnder(SceneObject& parent, const std::string& name)
{
    return SceneObject::Create(name, &parent.transform())->AddComponent<Text>();
}

inline Ref<GenericDialog> BareDialog()
{
    auto canvas = SceneObject::Create("DialogCanvas");
    canvas->SetActive(false);
    auto dialog = SceneObject::Create("GenericDialog")->AddComponent<GenericDialog>();
    dialog->_dialogCanvas = canvas;
    dialog->_titleText = TextUnder(*canvas, "Title");
    dialog->_descriptionText = TextUnder(*canvas, "Message");
    dialog->_oneButtonSelector = SceneObject::Create("One", &canvas->transform());
    dialog->_twoButtonSelector = SceneObject::Create("Two", &canvas->transform());
    dialog->_buttonOneText = TextUnder(*dialog->_oneButtonSelector, "L1");
    dialog->_buttonTwoText = TextUnder(*dialog->_twoButtonSelector, "L2");
    dialog->_buttonThreeText = TextUnder(*dialog->_twoButtonSelector, "L3");
    return dialog;
}

} // namespace zb::test
