/*
 * Shows a long list with few row objects by moving them between indices. Measure turns row heights
 * into tops and sizes the scroll content. UpdateRows, run each LateUpdate, finds the indices in
 * view, pools the rows outside them and fills gaps from the pool before calling create. A change
 * of count or heights must run Measure before UpdateRows, because RowTop and IndexAt read the
 * tops.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "platform/Log.h"

namespace zb {

void RecyclingList::Setup(Ref<ScrollView> scroll, CreateRow create, BindRow bind)
{
    _scroll = scroll ? std::move(scroll) : GetComponent<ScrollView>();
    _create = std::move(create);
    _bind = std::move(bind);
    Measure();
}

void RecyclingList::SetRowHeight(float points)
{
    _rowHeight = points;
    _heightOf = nullptr;
    Measure();
}

void RecyclingList::SetRowHeights(RowHeight heightOf)
{
    _heightOf = std::move(heightOf);
    Measure();
}

void RecyclingList::SetCount(int count)
{
    _count = std::max(0, count);
    Measure();
    UpdateRows(true);
}

void RecyclingList::Refill(int startIndex)
{
    Measure();
    if (_scroll && _scroll->Content()) {
        auto content = _scroll->Content();
        // The content hangs from its top edge, so raising it by a row's top brings that row to the
        // top of the view: row 5 at height 100 gives 500. An index outside the list gives 0.
        const float top = startIndex > 0 && startIndex < _count ? RowTop(startIndex) : 0;
        content->SetAnchoredPosition({content->AnchoredPosition().x, top});
        _scroll->StopMovement();
    }
    UpdateRows(true);
}

float RecyclingList::VerticalPosition() const
{
    return _scroll ? _scroll->VerticalPosition() : 0;
}

void RecyclingList::SetVerticalPosition(float position)
{
    if (_scroll)
        _scroll->SetVerticalPosition(position);
    UpdateRows(false);
}

Ref<SceneObject> RecyclingList::RowFor(int index) const
{
    for (const Shown& s : _shown)
        if (s.index == index)
            return s.row;
    return {};
}

float RecyclingList::RowTop(int index) const
{
    if (_heightOf)
        return _tops[size_t(std::clamp(index, 0, _count))];
    return _rowHeight * float(index);
}

float RecyclingList::RowHeightOf(int index) const
{
    return _heightOf ? RowTop(index + 1) - RowTop(index) : _rowHeight;
}

void RecyclingList::Measure()
{
    if (_heightOf) {
        _tops.resize(size_t(_count) + 1);
        _tops[0] = 0;
        // Heights of 40, 60 and 50 give tops 0, 40, 100 and 150. Negative heights count as 0,
        // because the search in IndexAt needs sorted tops.
        for (int i = 0; i < _count; ++i)
            _tops[size_t(i) + 1] = _tops[size_t(i)] + std::max(0.0f, _heightOf(i));
    } else {
        _tops.clear();
    }
    if (_scroll && _scroll->Content()) {
        auto content = _scroll->Content();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, RowTop(_count)});
    }
}

int RecyclingList::IndexAt(float offset) const
{
    if (_count == 0)
        return 0;
    if (!_heightOf)
        return _rowHeight > 0 ? std::clamp(int(offset / _rowHeight), 0, _count - 1) : 0;
    // Finds the first top past the offset; the row is the one before. With tops 0, 40, 100 and
    // 150, offset 100 gives 3 - 1 = 2.
    const auto it = std::upper_bound(_tops.begin(), _tops.end(), offset);
    return std::clamp(int(it - _tops.begin()) - 1, 0, _count - 1);
}

void RecyclingList::LateUpdate()
{
    UpdateRows(false);
}

void RecyclingList::UpdateRows(bool rebindAll)
{
    if (!_scroll || !_scroll->Content())
        return;
    const Rect view = _scroll->ViewRect(), content = _scroll->ContentRect();
    const float offset = content.yMax() - view.yMax();
    const float from = std::max(0.0f, offset - _margin), to = offset + view.h + _margin;
    // With rows of 100, a view of 300 at offset 250 and a margin of 100 cover 150 to 650, so rows
    // 1 to 6.
    const int first = IndexAt(from);
    // -1 makes the range empty: the shown rows are pooled and none is added.
    const int last = _count == 0 || to < 0 ? -1 : IndexAt(to);

    for (size_t i = 0; i < _shown.size();) {
        Shown& s = _shown[i];
        if (s.row && s.index >= first && s.index <= last) {
            if (rebindAll)
                Bind(*s.row, s.index);
            ++i;
            continue;
        }
        if (s.row) {
            s.row->SetActive(false);
            _pool.push_back(s.row);
        }
        // The last entry fills the hole and i stays put, so that entry is tested next.
        s = _shown.back();
        _shown.pop_back();
    }
    for (int index = first; index <= last; ++index) {
        if (RowFor(index))
            continue;
        Ref<SceneObject> row;
        while (!row && !_pool.empty()) {
            row = _pool.back();
            _pool.pop_back();
        }
        if (!row && _create)
            row = _create(_scroll->Content()->Owner());
        if (!row)
            return;
        row->SetActive(true);
        // Listed before binding, so RowFor already finds the row inside the callback.
        _shown.push_back({index, row});
        Bind(*row, index);
    }
}

void RecyclingList::Bind(SceneObject& row, int index)
{
    if (auto rt = row.GetComponent<RectTransform>()) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetAnchoredPosition({0, -RowTop(index)});
        rt->SetSizeDelta({0, RowHeightOf(index)});
    }
    ++_binds;
    if (!_bind)
        return;
    // A callback that throws is logged and the other rows still bind; its row stays shown.
    try {
        _bind(row, index);
    } catch (...) {
        Log::CurrentException("ui", "binding a list row");
    }
}

} // namespace zb
