#include "game/views/NomletUI.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "framework/pools/Template.h"
#include "framework/util/L.h"
#include "game/home/RunnerConfig.h"
#include "game/runners/RunnerCtrl.h"
#include "game/views/ReplaceMaterials.h"

namespace zb {

void NomletUI::DestroyNomlet()
{
    if (_nomlet)
        Destroy(_nomlet);
    _nomlet = nullptr;
}

void NomletUI::SpawnNomlet(int level, const std::string& animName)
{
    DestroyNomlet();
    if (level - 1 < 0 || level - 1 >= int(_anchars.size()) || !_anchars[size_t(level - 1)]) {
        L::e("Engine", "array out of bound", this);
        return;
    }
    auto db = RunnerConfigDB::_inst();
    auto original = db ? db->GetNomletTemplate(level) : Ref<SceneObject>();
    if (!original)
        return;
    _nomlet = Instantiate(original, &_anchars[size_t(level - 1)]->transform());
    if (!_nomlet)
        return;
    Transform& t = _nomlet->transform();
    t.SetLocalPosition(Vec3(0));
    t.SetLocalRotation(Quat(1, 0, 0, 0));
    _nomlet->SetLayerRecursively(_anchars[size_t(level - 1)]->Layer());
    if (!animName.empty())
        if (auto animator = _nomlet->GetComponentInChildren<Animator>(true))
            animator->Play(animName);
    if (auto runner = _nomlet->GetComponent<RunnerCtrl>())
        Destroy(runner);
    if (_disableColliders)
        for (const auto& collider : _nomlet->GetComponentsInChildren<Collider>(true))
            Destroy(collider);
}

namespace {

Ref<ReplaceMaterials> EffectsOf(const Ref<SceneObject>& nomlet, const Object* context)
{
    if (!nomlet) {
        L::e("Engine", "no nomlet", context);
        return {};
    }
    auto fx = nomlet->GetComponentInChildren<ReplaceMaterials>(true);
    if (!fx)
        L::e("Engine", "no fx", context);
    return fx;
}

} // namespace

void NomletUI::MakeItCry()
{
    if (auto fx = EffectsOf(_nomlet, this))
        fx->StartCry();
}

void NomletUI::MakeItGray()
{
    if (auto fx = EffectsOf(_nomlet, this))
        fx->MakeSolidGray();
}

void NomletUI2D::Awake()
{
    if (_imgObjs.empty())
        SetupRefs();
}

void NomletUI2D::SetupRefs()
{
    _imgObjs.clear();
    for (int i = 0; i < transform().ChildCount(); ++i) {
        auto object = RefOf(transform().Child(i).Owner());
        object->SetActive(false);
        _imgObjs.push_back(object);
    }
}

void NomletUI2D::DestroyNomlet()
{
    if (_level >= 1 && _level <= int(_imgObjs.size()) && _imgObjs[size_t(_level - 1)])
        _imgObjs[size_t(_level - 1)]->SetActive(false);
    _level = -1;
}

void NomletUI2D::SpawnNomlet(int level)
{
    DestroyNomlet();
    if (_imgObjs.empty())
        SetupRefs();
    if (level < 1 || level > int(_imgObjs.size()))
        return;
    _level = level;
    if (_imgObjs[size_t(level - 1)])
        _imgObjs[size_t(level - 1)]->SetActive(true);
}

} // namespace zb
