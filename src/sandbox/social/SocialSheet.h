#pragma once
/// SocialSheet: the plain sheet that the sandbox social network slides up over the game for a
/// login, an app request or a share. It is drawn with the engine's own widgets (a system sheet, not
/// the game's look) and answers once: confirmed, or cancelled by its cancel button or by being
/// destroyed unanswered (a scene load, the app quitting).
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace zb::sandbox {

class SocialSheet : public Component {
public:
    struct Content {
        std::string title;
        std::string body;
        std::vector<std::string> details; ///< lines in a grey box (recipients, the link)
        std::string confirm;
        std::string cancel = "Cancel";
    };
    using Answer = std::function<void(bool confirmed)>;

    /// Opens a sheet in the current scene; `answer` runs once.
    static Ref<SocialSheet> Open(const Content& content, Answer answer);
    /// The sheet on screen, or null.
    static Ref<SocialSheet> Shown();

    void Confirm() { Finish(true, true); }
    void Cancel() { Finish(false, true); }

protected:
    void OnDestroy() override;

private:
    void Finish(bool confirmed, bool closeSheet);

    Answer _answer;
};

} // namespace zb::sandbox
