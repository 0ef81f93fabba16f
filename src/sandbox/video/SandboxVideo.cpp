/*
 * Plays the sample video, either as a card built from UI objects or, when a test has scripted an
 * outcome, as a bare object that reports on its next Update. Show marks the shared State as
 * playing and wraps the caller's callback so that the load time of the next video starts when this
 * one ends. The card or the scripted object then owns that callback and gives it up once, clearing
 * playing just before. Both hold State through a shared pointer, so they can finish after the
 * SandboxVideo itself is gone.
 */
#include "sandbox/video/SandboxVideo.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "platform/Clock.h"

namespace zb::sandbox {
namespace {

constexpr int kSortOrder = 3000; // above every screen and dialog of the game
constexpr Color kScreen = Color::Hex(0x2B1A13);
constexpr Color kCream = Color::Hex(0xFFF4DC);
constexpr Color kCocoa = Color::Hex(0x4A2C20);
constexpr Color kSun = Color::Hex(0xFFC533);
constexpr Color kTomato = Color::Hex(0xF2543D);
constexpr Color kMint = Color::Hex(0x3CC49A);
constexpr float kBarWidth = 600, kBarHeight = 28;

// Taps pass through by default, so decoration never blocks a button below it. The few shapes that
// must catch taps switch the raycast target back on themselves.
Ref<ImageView> Shape(RectTransform& rect, Sprite sprite, Color color)
{
    auto image = rect.Owner().AddComponent<ImageView>();
    image->SetSprite(sprite);
    image->SetType(ImageView::Type::Sliced);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// The button is two layers: a lip at 70% of the colour fills the whole rect, and the face leaves 8
// units of it showing. The same 8 goes to SetContent, so change both together. Taps land on the
// face's image.
Ref<Button> PillButton(SceneObject& parent, const std::string& name, const std::string& text, Color color)
{
    auto rect = CreateUiObject(name, parent);
    auto lip = CreateUiObject("Lip", rect->Owner());
    lip->Stretch();
    Shape(*lip, SpriteFactory::Ui().RoundedRect(40), Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1});
    auto face = CreateUiObject("Face", rect->Owner());
    face->Stretch(0, 8, 0, 0);
    auto image = Shape(*face, SpriteFactory::Ui().RoundedRect(40), color);
    image->SetRaycastTarget(true);
    CreateLabel(face->Owner(), "Label", text, 40, kCream)->Owner().GetComponent<RectTransform>()->Stretch(16, 4, 16, 4);
    auto button = rect->Owner().AddComponent<Button>();
    button->SetTargetGraphic(image);
    button->SetContent(face, 8);
    return button;
}

/// The card on screen: counts the sample down, then offers Close. It reports once: Finished from
/// Close, Skipped from Skip, Failed when it goes away before either.
class VideoCard : public Component {
public:
    // Still set means not yet reported; Report and OnDestroy both test it and clear it.
    RewardedVideo::ResultCallback _onResult;
    std::shared_ptr<SandboxVideo::State> _state;
    Ref<Text> _countdown, _caption;
    Ref<RectTransform> _progress; ///< the bar's fill, as wide as the share of the video played
    Ref<RectTransform> _ball, _shadow;
    Ref<SceneObject> _skip, _close;

    void Report(ShowResult result)
    {
        if (!_onResult)
            return;
        // The callback moves to a local first, so it outlives the card and a second tap finds
        // nothing to call. Clearing the member also keeps OnDestroy, which follows from the
        // Destroy below, from reporting Failed on top of this result.
        auto callback = std::move(_onResult);
        _onResult = nullptr;
        _state->playing = false;
        Destroy(OwnerRef());
        callback(result);
    }

protected:
    void Update() override
    {
        _elapsed += Time::deltaTime();
        // Clamped at 0, so a long last frame can't push the bar past its full width.
        const float left = std::max(0.0f, SandboxVideo::kVideoSeconds - _elapsed);
        if (_progress) {
            // The fill grows from a round dot of the bar's height to the whole bar; a sliced shape
            // keeps its ends round at every width.
            const float played = 1 - left / SandboxVideo::kVideoSeconds;
            // After 2 of the 5 seconds played is 0.4, and the width is 28 + 572 * 0.4 = 256.8.
            _progress->SetSizeDelta({kBarHeight + (kBarWidth - kBarHeight) * played, kBarHeight});
        }
        if (_ball) {
            // A snack bouncing on the counter: the sample's whole plot.
            const float phase = std::fmod(_elapsed * 1.6f, 1.0f);
            // A parabola that is 0 at both ends of the phase and 1 in the middle. At 1.6 bounces a
            // second each one lasts 0.625 seconds and lifts the ball from y -80 to 240.
            const float height = 4 * phase * (1 - phase);
            // Crosses from -200 to 200 twice in the video, 2.5 seconds a crossing, and jumps back
            // to the left between them.
            const float x = -200 + 400 * std::fmod(_elapsed / SandboxVideo::kVideoSeconds * 2, 1.0f);
            _ball->SetAnchoredPosition({x, -80 + 320 * height});
            if (_shadow)
                _shadow->SetAnchoredPosition({x, -170});
        }
        if (left > 0) {
            // Rounded up, so 4.2 seconds left reads 5, and 1 stays until the time is up; 0 is
            // never shown.
            if (_countdown)
                _countdown->SetText(std::to_string(int(std::ceil(left))));
            return;
        }
        // Close starts inactive, so this test lets the switch to the finished look happen once,
        // although Update keeps running.
        if (_close && !_close->ActiveSelf()) {
            _close->SetActive(true);
            if (_skip)
                _skip->SetActive(false);
            if (_countdown)
                _countdown->SetText("✔️");
            if (_caption)
                _caption->SetText("Reward earned!");
        }
    }

    void OnDestroy() override
    {
        // Reached with a callback only when neither button was used, for example when the scene is
        // torn down under the card.
        if (_onResult) {
            auto callback = std::move(_onResult);
            _onResult = nullptr;
            _state->playing = false;
            callback(ShowResult::Failed);
        }
    }

private:
    float _elapsed = 0;
};

void BuildCard(RewardedVideo::ResultCallback onResult, std::shared_ptr<SandboxVideo::State> state)
{
    auto root = SceneObject::Create("SandboxVideo");
    auto rootRect = root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortOrder(kSortOrder);
    auto card = root->AddComponent<VideoCard>();
    // Set before the rest is built, because Report and OnDestroy use the state without testing it.
    card->_onResult = std::move(onResult);
    card->_state = std::move(state);

    auto screen = CreateUiObject("VideoScreen", *root);
    screen->Stretch();
    Shape(*screen, SpriteFactory::Ui().RoundedRect(1), kScreen)->SetRaycastTarget(true); // takes every tap

    auto stage = CreateUiObject("Stage", screen->Owner());
    stage->Place({0.5f, 0.5f}, {0, 60}, {640, 640});
    Shape(*stage, SpriteFactory::Ui().RoundedRect(48), Color::Hex(0x3A241A));
    auto shadow = CreateUiObject("Shadow", stage->Owner());
    shadow->Place({0.5f, 0.5f}, {0, -170}, {150, 36});
    Shape(*shadow, SpriteFactory::Ui().Circle(32), Color{0, 0, 0, 0.35f});
    auto ball = CreateUiObject("Snack", stage->Owner());
    ball->Place({0.5f, 0.5f}, {0, -80}, {150, 150});
    Shape(*ball, SpriteFactory::Ui().Circle(64), kSun);
    auto face = CreateUiObject("Face", ball->Owner());
    face->Stretch(20, 20, 20, 20);
    CreateLabel(face->Owner(), "Eyes", "• •", 54, kCocoa);
    card->_ball = ball;
    card->_shadow = shadow;

    auto top = CreateUiObject("TopBar", screen->Owner());
    top->Place({0.5f, 1}, {0, -40}, {660, 110});
    top->SetPivot({0.5f, 1});
    auto notice = CreateUiObject("Notice", top->Owner());
    // Leaves 140 units free on the right for the timer, which is 110 wide.
    notice->Stretch(0, 0, 140, 0);
    Shape(*notice, SpriteFactory::Ui().RoundedRect(40), kCream.WithAlpha(0.12f));
    auto words = CreateLabel(notice->Owner(), "VideoNotice", "Sample video · no real ad is shown", 32, kCream);
    words->Owner().GetComponent<RectTransform>()->Stretch(24, 8, 24, 8);
    auto timer = CreateUiObject("Timer", top->Owner());
    timer->Place({1, 0.5f}, {0, 0}, {110, 110});
    timer->SetPivot({1, 0.5f});
    Shape(*timer, SpriteFactory::Ui().Circle(55), kCream);
    // Stands until the first Update writes the real count.
    card->_countdown = CreateLabel(timer->Owner(), "VideoCountdown", "5", 54, kCocoa);

    auto bar = CreateUiObject("Progress", screen->Owner());
    bar->Place({0.5f, 0.5f}, {0, -330}, {kBarWidth, kBarHeight});
    Shape(*bar, SpriteFactory::Ui().RoundedRect(kBarHeight / 2), kCream.WithAlpha(0.2f));
    auto fill = CreateUiObject("Fill", bar->Owner());
    // Starts as a dot as wide as it is high. The pivot in the middle of the left edge makes it
    // grow to the right only.
    fill->Place({0, 0.5f}, {0, 0}, {kBarHeight, kBarHeight});
    fill->SetPivot({0, 0.5f});
    Shape(*fill, SpriteFactory::Ui().RoundedRect(kBarHeight / 2), kSun);
    card->_progress = fill;

    auto caption = CreateUiObject("Caption", screen->Owner());
    caption->Place({0.5f, 0.5f}, {0, -380}, {640, 70});
    card->_caption = CreateLabel(caption->Owner(), "VideoCaption", "Watch to the end for your reward", 36, kCream);

    // The handlers capture a Ref and test it, so a tap that comes after the card is gone does
    // nothing.
    Ref<VideoCard> cardRef = card;
    auto skip = PillButton(screen->Owner(), "VideoSkip", "Skip", kTomato);
    skip->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 90}, {320, 104});
    skip->onClick.Connect([cardRef] {
        if (cardRef)
            cardRef->Report(ShowResult::Skipped);
    });
    auto close = PillButton(screen->Owner(), "VideoClose", "Close", kMint);
    // The same place as Skip, which Update hides when it shows Close.
    close->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 90}, {320, 104});
    close->onClick.Connect([cardRef] {
        if (cardRef)
            cardRef->Report(ShowResult::Finished);
    });
    close->Owner().SetActive(false);
    card->_skip = skip->OwnerRef();
    card->_close = close->OwnerRef();
    (void)rootRect;
}

/// Reports a scripted outcome on the next frame, as the package never calls back inside Show.
class ScriptedEnd : public Component {
public:
    RewardedVideo::ResultCallback _onResult;
    std::shared_ptr<SandboxVideo::State> _state;
    ShowResult _result = ShowResult::Failed;

protected:
    // Running from Update is what puts the report after Show has returned. The member is emptied
    // first, so OnDestroy stays silent afterwards.
    void Update() override
    {
        auto callback = std::move(_onResult);
        _onResult = nullptr;
        _state->playing = false;
        Destroy(OwnerRef());
        if (callback)
            callback(_result);
    }

    void OnDestroy() override
    {
        // The object went away before its first Update; the caller still gets an answer.
        if (_onResult) {
            _state->playing = false;
            _onResult(ShowResult::Failed);
        }
    }
};

} // namespace

// The placement makes no difference: all placements share one video and one load time.
bool SandboxVideo::IsReady(const std::string&)
{
    return _available && !_state->playing && Clock::Current().SteadySeconds() >= _state->readyAt;
}

void SandboxVideo::Show(const std::string&, ResultCallback onResult)
{
    ++_shows;
    _state->playing = true;
    // The next video starts loading when this one ends.
    auto wrapped = [state = _state, onResult = std::move(onResult)](ShowResult result) {
        // Set before the caller hears the result, so asking IsReady inside the callback already
        // meets the wait. A video that ends at second 100 with a load time of 3 leaves the next
        // one ready from 103. The lambda holds the state and not this object.
        state->readyAt = Clock::Current().SteadySeconds() + state->loadSeconds;
        if (onResult)
            onResult(result);
    };
    if (_scripted) {
        auto end = SceneObject::Create("SandboxVideoScripted")->AddComponent<ScriptedEnd>();
        end->_onResult = std::move(wrapped);
        end->_state = _state;
        end->_result = *_scripted;
        // A script serves one Show; the one after it builds a card again.
        _scripted.reset();
        return;
    }
    BuildCard(std::move(wrapped), _state);
}

} // namespace zb::sandbox
