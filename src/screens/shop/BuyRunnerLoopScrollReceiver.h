#pragma once
/// BuyRunnerLoopScrollReceiver: one row of the runner shop. The list hands it a configuration row;
/// it shows the level's image, name, type and stats (or "???" above the highest level) and keeps the
/// one buy button that the shop's rules choose up to date each frame.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/home/RunnerConfig.h"

namespace zb {

class NomletUI2D;

class BuyRunnerLoopScrollReceiver : public Component {
public:
    enum class ShownButton { None, Coins, Gems, Ad, Lock };

    Ref<NomletUI2D> _nomletUI2D;
    Ref<SceneObject> _lock, _rock, _scissors, _paper;
    Ref<Text> _levelText, _nameText;
    Ref<ImageView> _attackBarImg, _stealBarImg, _speedBarImg;
    Ref<Text> _attackText, _stealText, _speedText, _hpText;
    Ref<SceneObject> _buyWithCoins, _buyWithGems, _buyWithAd, _buyWithLock;
    Ref<Text> _buyWithCoinsText, _buyWithGemsText, _buyWithAdText, _buyWithLockText;

    /// Shows a configuration row.
    void ScrollCellContent(const RunnerConfig::RunnerData& row);
    void UpdateBuyButton();
    /// The button that UpdateBuyButton chose last.
    ShownButton Shown() const { return _shown; }
    int Level() const;

    void OnBuyWithCoinsClicked();
    void OnBuyWithGemsClicked();
    void OnFreeVideoClicked();

protected:
    void Update() override { UpdateBuyButton(); }

private:
    void ShowButton(ShownButton button);
    void ShowCoinPrice();

    RunnerConfig::RunnerData _data;
    int64_t _curCoinPrice = -1;
    ShownButton _shown = ShownButton::None;
};

} // namespace zb
