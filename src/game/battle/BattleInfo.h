#pragma once
/// BattleInfo: the battle help, pages in a horizontal scroll view with a dot per page. Released, it
/// snaps to the nearest page, or to the next one in the direction of a flick; a dot jumps to its page.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace zb {

class Graphic;
class ScrollView;
class SceneObject;
class Text;

class BattleInfo : public Component {
public:
    static Ref<BattleInfo> Inst() { return s_inst; }

    Ref<SceneObject> _canvasGO;
    Ref<Text> _title;
    Ref<ScrollView> _scroll;
    std::vector<Ref<Graphic>> _dots;
    std::vector<std::string> _titles;
    Color _selectedDot{1, 1, 1, 1};
    Color _unselectedDot{0.45f, 0.45f, 0.45f, 1};
    std::vector<float> _notches{0, 0.2363369f, 0.471899f, 0.7083389f, 0.9447649f};
    float _lastControlledTime = 0;
    float _lastPos = 0;
    float _speed = 0;
    int _snap = -1;
    int _snapClearDelay = 0;
    int _lastPage = -1;

    void Toggle();
    void OnClose();
    void ShowPage(int page);
    void OnDotClick(int index);
    int GetPage() const;
    float GetNextTarget() const;
    bool IsControlled();
    bool IsScrollingToRight() const { return _speed > 0.01f; }
    bool IsScrollingToLeft() const { return _speed < -0.01f; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    float Position() const;

    static inline Ref<BattleInfo> s_inst;
};

} // namespace zb
