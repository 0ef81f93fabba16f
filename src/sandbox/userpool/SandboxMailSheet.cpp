/*
 * Builds a hidden strip on a canvas of its own and polls the pool's outbox each update, showing
 * the newest mail once the number of mails changes. The pool is held by plain pointer and must
 * outlive the component.
 */
#include "sandbox/userpool/SandboxMailSheet.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "sandbox/userpool/SandboxUserPool.h"

namespace zb::sandbox {

void SandboxMailSheet::Build(SandboxUserPool* pool)
{
    auto root = SceneObject::Create("SandboxMail");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortOrder(800);
    auto sheet = CreateUiObject("SandboxMailSheet", *root);
    sheet->Place({0.5f, 0}, {0, 24}, {680, 150});
    auto face = sheet->Owner().AddComponent<ImageView>();
    face->SetSprite(SpriteFactory::Ui().RoundedRect(16));
    face->SetType(ImageView::Type::Sliced);
    face->SetColor(Color::Hex(0xF4F4F4));
    face->SetRaycastTarget(false);
    auto label = CreateUiObject("SandboxMailText", sheet->Owner());
    label->Stretch(24, 12, 24, 12);
    auto text = label->Owner().AddComponent<Text>();
    TextStyle style;
    style.font = "body";
    style.size = 28;
    style.color = Color::Hex(0x202020);
    style.shrinkToFit = true;
    style.minSize = 16;
    style.richText = false;
    text->SetStyle(style);
    text->SetRaycastTarget(false);

    // The component sits on the root, so hiding the sheet object leaves the polling object active.
    auto mail = root->AddComponent<SandboxMailSheet>();
    mail->_pool = pool;
    mail->_text = text;
    mail->_sheet = sheet->OwnerRef();
    sheet->Owner().SetActive(false);
}

void SandboxMailSheet::Update()
{
    // An empty outbox equals the initial _shown of 0, so back() is not reached before the first
    // mail. If two mails arrive between updates, only the second is shown.
    if (!_pool || _pool->Outbox().size() == _shown || !_text || !_sheet)
        return;
    _shown = _pool->Outbox().size();
    const SandboxUserPool::Mail& mail = _pool->Outbox().back();
    _text->SetText("Sandbox mail (nothing was sent)\nTo " + mail.to + ": " + mail.text);
    _sheet->SetActive(true);
}

} // namespace zb::sandbox
