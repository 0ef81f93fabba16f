#pragma once
/// AnnouncementEntry: one row of the inbox's news list. It shows the item's title, description and
/// picture in the interface language, and marks an unread item seen as soon as it is shown.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/NewsFeedModel.h"
#include "ui_services/images/UrlToUIImage.h"

namespace zb {

class Inbox;

class AnnouncementEntry : public Component {
public:
    struct Data {
        std::shared_ptr<NewsFeedModel> _newsData;
        Ref<Inbox> _inbox;
        bool _alreadyRead = false; ///< seen on this device
    };
    using DataPtr = std::shared_ptr<Data>;

    Ref<Toggle> _newToggle; ///< the unread marker
    Ref<Text> _subjectText, _messageText;
    Ref<SceneObject> _frameGO; ///< frames the picture; hidden when the item has none
    Ref<Graphic> _image;
    Ref<UrlToUIImage> _urlToImage;
    Ref<SceneObject> _descriptionGO;
    Ref<SceneObject> _buttonGroup; ///< what an unread item shows besides its texts
    DataPtr _data;
    Ref<Inbox> _inbox;
    bool _guard = false; ///< set while the cell is being filled

    void ScrollCellContent(const DataPtr& item);
    /// Marks the item seen (once).
    void OnClick();
};

} // namespace zb
