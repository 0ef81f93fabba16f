/*
 * Fills one inbox cell from a news item and marks that item read as soon as the cell has shown it.
 */
#include "screens/inbox/AnnouncementEntry.h"

#include "game/common/Widgets.h"
#include "screens/inbox/Inbox.h"

namespace zb {

void AnnouncementEntry::ScrollCellContent(const DataPtr& item)
{
    _data = item;
    if (!item || !item->_newsData)
        return;
    _inbox = item->_inbox;
    const NewsFeedModel& news = *item->_newsData;
    const bool unread = !item->_alreadyRead;
    // Setting the toggle may call OnClick, which must not mark the item read while the cell is
    // still being filled.
    _guard = true;
    if (_newToggle)
        _newToggle->SetIsOn(unread);
    _guard = false;

    SetText(_subjectText, news.LocalizedTitle());
    const std::string description = news.LocalizedDescription();
    if (!description.empty())
        SetText(_messageText, description);
    SetActive(_descriptionGO, !description.empty());

    if (news.image_url.empty()) {
        SetActive(_frameGO, false);
    } else {
        SetActive(_frameGO, true);
        // A reused cell keeps an image it already holds; otherwise the picture is made transparent
        // before the download starts.
        const bool held = _urlToImage && _urlToImage->url == news.image_url;
        if (_image)
            _image->SetColor(Color{1, 1, 1, held ? 1.0f : 0.0f});
        if (_urlToImage && !held)
            _urlToImage->DownloadImage(news.image_url);
    }

    if (_newToggle)
        _newToggle->SetInteractable(unread);
    SetActive(_buttonGroup, unread);
    OnClick();
}

void AnnouncementEntry::OnClick()
{
    if (_guard || !_data || !_data->_newsData || _data->_alreadyRead)
        return;
    // Set before the toggle changes, so a nested OnClick returns at its first check.
    _data->_alreadyRead = true;
    if (_inbox)
        _inbox->MarkNewsRead(_data->_newsData->news_id);
    if (_newToggle) {
        _newToggle->SetIsOn(false);
        _newToggle->SetInteractable(false);
    }
    SetActive(_buttonGroup, false);
}

} // namespace zb
