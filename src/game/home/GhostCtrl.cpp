/*
 * Keeps a list of ghost objects, taken from the children of `_rt`, and switches them so that at
 * most one, the ghost of the given level, is active.
 */
#include "game/home/GhostCtrl.h"

#include "framework/util/L.h"

namespace zb {

void GhostCtrl::Awake()
{
    if (!_rt && transform().ChildCount() == 1)
        _rt = RefOf(transform().Child(0).Owner());
    // A list filled beforehand is kept as long as its count matches the children; otherwise it is
    // rebuilt.
    if (_rt && (_ghosts.empty() || _ghosts.size() != size_t(_rt->transform().ChildCount())))
        Setup();
}

void GhostCtrl::Setup()
{
    _ghosts.clear();
    if (!_rt)
        return;
    for (int i = 0; i < _rt->transform().ChildCount(); ++i)
        _ghosts.push_back(RefOf(_rt->transform().Child(i).Owner()));
}

void GhostCtrl::SetLevel(int level)
{
    if (level < 0 || level > int(_ghosts.size())) {
        L::e("Engine", "Unknown level: " + std::to_string(level), this);
        level = 0;
    }
    for (size_t i = 0; i < _ghosts.size(); ++i)
        if (_ghosts[i])
            _ghosts[i]->SetActive(int(i) + 1 == level);
}

} // namespace zb
