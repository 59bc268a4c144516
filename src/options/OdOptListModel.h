#pragma once
#include "util/OdPtrArray.h"
#include "util/OdRet.h"

#include <functional>
#include <memory>

// Whether an entry dialog creates a row (it opens empty) or changes one (it opens on the row).
enum class OdOptEditMode { New, Change };

// The rows of one option list and its selected row, with the five commands (New, Edit, Up, Down,
// Delete) and the wrap-around arrow keys. The grids and the insert-string list keep their rows here
// and only draw them; nothing here needs a window.
//
// The rows are plain data; the editor the list hands in opens a row's entry dialog (error 0: the user
// confirmed and the row changed). The model owns its items and deletes them when they are deleted and
// when it goes.
template <class Item, class Array = OdTypedPtrArray<Item>>
class OdOptListModel {
public:
    enum class AfterDelete {
        SelectNext,   // the row now at the deleted one's index, if any (the grids)
        SelectNone,   // nothing (the insert-string list)
    };
    using Factory = std::function<std::unique_ptr<Item>()>;
    using Editor = std::function<OdRet(Item& item, OdOptEditMode mode)>;

    OdOptListModel(Factory createItem, Editor editItem, AfterDelete afterDelete)
        : createItem(std::move(createItem)), editItem(std::move(editItem)), afterDelete(afterDelete)
    {
    }
    ~OdOptListModel() { DeleteAll(); }
    OdOptListModel(const OdOptListModel&) = delete;
    OdOptListModel& operator=(const OdOptListModel&) = delete;

    // Takes ownership and appends; the selection stays.
    void Append(Item* item) { items.Add(item); }
    size_t GetCount() const { return items.GetCount(); }
    Item* Get(size_t index) const { return static_cast<Item*>(items.Get(index)); }
    const Array& GetItems() const { return items; }

    // The selected row, -1 for none.
    int GetSelection() const { return selection; }
    // Selects a row; anything outside the rows selects none.
    void Select(int row) { selection = row >= 0 && static_cast<size_t>(row) < GetCount() ? row : -1; }

    // A new item edited in mode New; when confirmed it is appended and selected. True when added.
    bool New()
    {
        std::unique_ptr<Item> item = createItem();
        if (!item || !editItem(*item, OdOptEditMode::New).Ok())
            return false;
        items.Add(item.release());
        selection = static_cast<int>(GetCount()) - 1;
        return true;
    }

    // The selected item edited in mode Change; the same row stays selected. True when it changed.
    bool Edit()
    {
        Item* item = Get(SelectedIndex());
        return item && editItem(*item, OdOptEditMode::Change).Ok();
    }

    // Moves the selected item one place towards the start (Up) or the end (Down), never past either
    // end; the moved item stays selected. True when it moved.
    bool Up() { return MoveSelected(-1); }
    bool Down() { return MoveSelected(+1); }

    // Deletes the selected item without asking. True when one was deleted.
    bool Delete()
    {
        if (selection < 0)
            return false;
        delete static_cast<Item*>(items.RemoveAt(static_cast<size_t>(selection)));
        if (afterDelete == AfterDelete::SelectNone)
            selection = -1;
        else
            Select(selection);
        return true;
    }

    // The arrow keys: the previous (Up) or next (Down) row, wrapping around at either end. Nothing
    // happens without a selection. True when the selection moved.
    bool SelectPrevious() { return StepSelection(-1); }
    bool SelectNext() { return StepSelection(+1); }

private:
    size_t SelectedIndex() const { return selection < 0 ? GetCount() : static_cast<size_t>(selection); }

    bool MoveSelected(int step)
    {
        const int target = selection + step;
        if (selection < 0 || target < 0 || static_cast<size_t>(target) >= GetCount())
            return false;
        void* moved = items.RemoveAt(static_cast<size_t>(selection));
        items.Insert(moved, static_cast<size_t>(target));
        selection = target;
        return true;
    }

    bool StepSelection(int step)
    {
        const int count = static_cast<int>(GetCount());
        if (selection < 0 || count == 0)
            return false;
        selection = (selection + step + count) % count;
        return true;
    }

    void DeleteAll()
    {
        for (size_t i = 0; i < items.GetCount(); ++i)
            delete Get(i);
        items.Clear();
    }

    Array items;
    int selection = -1;
    Factory createItem;
    Editor editItem;
    AfterDelete afterDelete;
};
