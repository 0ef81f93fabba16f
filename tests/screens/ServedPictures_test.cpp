// The pictures that the local server draws for the inbox's news and the friends list: each is drawn
// at least as large as the screen shows it, in the shape of its frame, and each is a drawing of its
// own rather than one drawing in another colour.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureView.h"
#include "game/startup/StartUpLoading.h"
#include "screens/inbox/AnnouncementEntry.h"
#include "screens/inbox/Inbox.h"
#include "screens/social/FriendItemScrollReceiver.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

/// Where a picture's drawing has its edges: pixels whose brightness (over cream, by alpha) steps
/// by more than a sixth of the range to the next pixel right or down.
std::vector<bool> EdgesOf(const Image& image)
{
    auto level = [&](int x, int y) {
        const uint8_t* p = image.Row(y) + 4 * x;
        const double a = p[3] / 255.0;
        const double lit = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        return a * lit + (1 - a) * 240;
    };
    std::vector<bool> edges;
    for (int y = 0; y + 1 < image.Height(); ++y)
        for (int x = 0; x + 1 < image.Width(); ++x) {
            const double here = level(x, y);
            edges.push_back(std::abs(here - level(x + 1, y)) > 42 || std::abs(here - level(x, y + 1)) > 42);
        }
    return edges;
}

/// The share of pixels that are an edge in one picture and not in the other: near 0 for one
/// drawing in two colourings.
double DrawingDifference(const Image& a, const Image& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return 1;
    const auto edgesA = EdgesOf(a), edgesB = EdgesOf(b);
    size_t differ = 0;
    for (size_t i = 0; i < edgesA.size(); ++i)
        differ += edgesA[i] != edgesB[i] ? 1 : 0;
    return double(differ) / double(edgesA.size());
}

struct Shown {
    std::shared_ptr<Texture> texture;
    Vec2 size; ///< screen pixels
};

Shown ShownOn(const Ref<UrlToUIImage>& loader)
{
    auto view = loader->Owner().GetComponent<TextureView>();
    auto rect = loader->Owner().GetComponent<RectTransform>();
    const Rect screen = rect->ScreenRect();
    return {view ? view->GetTexture() : nullptr, {screen.w, screen.h}};
}

/// Every picture is drawn at the size it is shown or larger, with its frame's proportions, and no
/// two are the same drawing.
void ExpectFinished(const std::vector<Shown>& pictures)
{
    for (const Shown& shown : pictures) {
        ASSERT_TRUE(shown.texture);
        const Vec2 drawn{float(shown.texture->Width()), float(shown.texture->Height())};
        EXPECT_GE(drawn.x, shown.size.x) << "shown " << shown.size.x << "x" << shown.size.y;
        EXPECT_GE(drawn.y, shown.size.y) << "drawn " << drawn.x << "x" << drawn.y;
        EXPECT_NEAR(drawn.x / drawn.y, shown.size.x / shown.size.y, 0.04f * shown.size.x / shown.size.y);
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(DrawingDifference(pictures[i].texture->Pixels(), pictures[j].texture->Pixels()), 0.03)
                << "pictures " << i << " and " << j << " are one drawing";
}

TEST(ServedPictures, TheNewsPicturesAreDrawnForTheirFrames)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
    ASSERT_TRUE(game.RunUntilReplied([] { return Inbox::Inst()->NewAnnouncementCount() == 2; }));
    ASSERT_TRUE(game.Tap("InboxButton"));
    ASSERT_TRUE(game.RunUntilReplied([] { return Inbox::Inst()->IsOpen() && !LoadingUI::IsShowing(); }));
    ASSERT_TRUE(game.Tap("InboxTabNews"));
    auto loaded = [&] {
        const auto entries = game.engine().GetScene().FindAll<AnnouncementEntry>();
        int shown = 0;
        for (const auto& entry : entries)
            shown += entry->_urlToImage && !entry->_urlToImage->CurrentUrl().empty() ? 1 : 0;
        return shown == 2;
    };
    ASSERT_TRUE(game.RunUntilReplied(loaded));
    game.RunFor(1);
    std::vector<Shown> pictures;
    for (const auto& entry : game.engine().GetScene().FindAll<AnnouncementEntry>())
        pictures.push_back(ShownOn(entry->_urlToImage));
    ExpectFinished(pictures);
}

TEST(ServedPictures, EveryFriendHasAPictureOfItsOwn)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied([] { return StartUpLoading::Inst() && !StartUpLoading::Inst()->IsActive(); }));
    ASSERT_TRUE(game.Tap("FreeGemsButton"));
    ASSERT_TRUE(game.RunUntil([&] { return game.Find("FriendsLoginButton") && !LoadingUI::IsShowing(); }, 5));
    ASSERT_TRUE(game.Tap("FriendsLoginButton"));
    game.RunFor(0.5);
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    auto rows = [&] { return game.engine().GetScene().FindAll<FriendItemScrollReceiver>(); };
    auto loaded = [&] {
        size_t shown = 0;
        for (const auto& row : rows())
            shown += row->_profilePic && !row->_profilePic->CurrentUrl().empty() ? 1 : 0;
        return shown >= 4 && shown == rows().size();
    };
    ASSERT_TRUE(game.RunUntilReplied(loaded));
    game.RunFor(1);
    std::vector<Shown> pictures;
    for (const auto& row : rows())
        pictures.push_back(ShownOn(row->_profilePic));
    ExpectFinished(pictures);
}

} // namespace
} // namespace zb
