#pragma once
/// StartUpLoading: the start-up screen of the play scene. On the first run it plays the story
/// slides; then a loading bar fills while the game logs in, a waiting text joins the loading
/// overlay when the login takes long, and a failed login shows the network-error dialog whose
/// button restarts the game. The screen closes once nothing else has held the loading overlay for
/// ten frames in a row, after twenty frames of filling the bar to 100 %. Scene singleton, main thread.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class StartUpLoading : public Component {
public:
    struct Slide {
        std::string _name;
        Ref<ImageView> _image;
        float _seconds = 3;
    };

    /// Marks whether the story is still to be shown (1, also when missing) or was shown (0).
    static inline const std::string FIRST_TIME_SHOW_KEY = "__FIRST_TIME_SHOW_KEY__";
    /// Shown on the loading overlay once the login has taken `_initialLoadTimeout` seconds.
    static inline const std::string kWaitingText = "Contacting Server... Please Wait";

    float _slideTransition = 0.5f;
    std::vector<Slide> _slides;
    Ref<Text> _loadingText;
    Ref<SceneObject> _barTrans;
    Ref<SceneObject> _canvasGO;
    Ref<SceneObject> _firstTimeGO;
    float _timeTo100 = 5;
    bool _enableStorySequence = true;
    bool _isFirstTime = true;
    float _initialLoadTimeout = 10;

    static Ref<StartUpLoading> Inst() { return s_inst; }
    /// The loading screen or the story is up; the referral and tutorial flows wait for it.
    bool IsActive() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoShowLoading();
    Routine DoStory();
    Routine DoFailedLogin(bool waitingShown);
    void UpdateBar(float target);
    void SetBarScale(float x);

    static inline Ref<StartUpLoading> s_inst;
    float _fraction = 0;
    CoroutineHandle _showCo;
};

} // namespace zb
