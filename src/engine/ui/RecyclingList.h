#pragma once
/// RecyclingList: a vertical scroll list of `Count()` rows that keeps alive only the row objects that
/// are visible, plus a margin above and below, and re-binds them as the list scrolls. Each row object
/// is made once by `create` and then shows whichever index `bind(row, index)` gives it, so a list of
/// 10,000 rows costs per frame what a list of 20 does. Rows have one fixed height or a height each.
///
/// It works with a ScrollView on the same object (or given): the list sizes the scroll view's content
/// to the rows and places the row objects in it, top to bottom, stretched to its width.
#include <functional>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollView.h"

namespace zb {

class RecyclingList : public Component {
public:
    /// Makes a new row object under `content` (with a RectTransform).
    using CreateRow = std::function<Ref<SceneObject>(SceneObject& content)>;
    /// Shows row `index` in `row`.
    using BindRow = std::function<void(SceneObject& row, int index)>;
    using RowHeight = std::function<float(int index)>;

    void Setup(Ref<ScrollView> scroll, CreateRow create, BindRow bind);
    void SetRowHeight(float points);
    /// Heights per row, read again by SetCount and Refill.
    void SetRowHeights(RowHeight heightOf);
    /// Points above and below the viewport that are kept bound too.
    void SetMargin(float points) { _margin = points; }

    int Count() const { return _count; }
    /// Changes the number of rows; the rows shown are bound again.
    void SetCount(int count);
    /// Binds every row shown again, scrolled so that row `startIndex` is at the top.
    void Refill(int startIndex = 0);
    /// No rows.
    void Clear() { SetCount(0); }

    /// 0 shows the first row, 1 the last ones.
    float VerticalPosition() const;
    void SetVerticalPosition(float position);

    /// The row object that shows `index` now, or null.
    Ref<SceneObject> RowFor(int index) const;
    /// Row objects made so far (shown or pooled).
    int RowObjectCount() const { return int(_shown.size() + _pool.size()); }
    /// Binds done so far (for tests and benchmarks).
    uint64_t BindCount() const { return _binds; }

    /// Top of row `index`, in points below the content's top edge.
    float RowTop(int index) const;
    float RowHeightOf(int index) const;

protected:
    void LateUpdate() override;

private:
    struct Shown {
        int index;
        Ref<SceneObject> row;
    };

    void Measure();
    int IndexAt(float offset) const;
    void UpdateRows(bool rebindAll);
    void Bind(SceneObject& row, int index);

    Ref<ScrollView> _scroll;
    CreateRow _create;
    BindRow _bind;
    RowHeight _heightOf;
    float _rowHeight = 100;
    float _margin = 100;
    int _count = 0;
    std::vector<float> _tops; ///< prefix sums when rows have heights of their own
    std::vector<Shown> _shown;
    std::vector<Ref<SceneObject>> _pool;
    uint64_t _binds = 0;
};

} // namespace zb
