// The sort and group dialog.
#include "framework/window/DlgSortCol.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/base/DrawUtils.h"
#include "framework/base/TBApp.h"
#include "framework/table/SortColumns.h"
#include "framework/table/TableColumn.h"
#include "framework/table/ViewTable.h"
#include "framework/window/CellText.h"
#include "framework/window/DlgFastFind.h"
#include "framework/window/TableWindow.h"
#include "platform/win/Windows.h"
#include "platform/win/user/Controls.h"

namespace {
// Text id of the caption; GetCaption appends the view's title to it.
const UINT CAPTION_STRING_ID = 28701;
const UINT DESCENDING_BITMAP_ID = 4001;
const UINT ASCENDING_BITMAP_ID = 4002;
// Edge in pixels of the square direction marks, used to build the masks, to draw them and to set
// the text inset in OnDrawItem.
const int MARK_SIZE = 8;
// Floor for the key list's item height when the column list's font is smaller or its metrics can't
// be read.
const int MIN_ITEM_HEIGHT = 12;

// One list item as it moves between the lists: its text and its data (column index + 1,
// negative for a descending key).
struct ListItem
{
    std::string strText;
    // Zero never stands for a column, so the sign can always be read: column 4 ascending is 5,
    // descending -5.
    LRESULT lData = 0;
};

int Count(HWND hList)
{
    // A null handle counts as empty, so the loops over Count do nothing when a list is missing.
    return hList ? static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0)) : 0;
}

BOOL IsSelected(HWND hList, int nItem)
{
    // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and a negative
    // error for a bad index, so a bad index reads as unselected.
    return SendMessageA(hList, LB_GETSEL, static_cast<WPARAM>(nItem), 0) > 0;
}

// The selected items in ascending order.
std::vector<int> Selection(HWND hList)
{
    // The count sizes the buffer for LB_GETSELITEMS; a null list or an error gives an empty
    // selection.
    const int nSelected = hList ? static_cast<int>(SendMessageA(hList, LB_GETSELCOUNT, 0, 0)) : 0;
    if (nSelected <= 0)
        return {};
    std::vector<int> items(static_cast<size_t>(nSelected));
    const int nGot = static_cast<int>(SendMessageA(hList, LB_GETSELITEMS, static_cast<WPARAM>(nSelected),
                                                   reinterpret_cast<LPARAM>(items.data())));
    // The result is clamped so that a short or negative answer never leaves unfilled entries in
    // the vector.
    items.resize(static_cast<size_t>(std::clamp(nGot, 0, nSelected)));
    // Ascending order lets DeleteItems work from the back and makes Add insert the items in list
    // order.
    std::sort(items.begin(), items.end());
    return items;
}

ListItem GetItem(HWND hList, int nItem)
{
    ListItem item;
    const int nLength = static_cast<int>(SendMessageA(hList, LB_GETTEXTLEN, static_cast<WPARAM>(nItem), 0));
    if (nLength > 0) {
        // One extra byte for the terminator that LB_GETTEXT writes.
        std::string str(static_cast<size_t>(nLength) + 1, '\0');
        SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(str.data()));
        // Copying through c_str stops at the terminator, so the extra byte is not part of the
        // text.
        item.strText = str.c_str();
    }
    item.lData = SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(nItem), 0);
    return item;
}

// At nPos, or at the end for -1; the index it got, or -1.
int InsertItem(HWND hList, int nPos, const ListItem& item)
{
    // LB_INSERTSTRING with -1 appends; a failure returns a negative value, and the data is then
    // not set.
    const int nItem = static_cast<int>(SendMessageA(hList, LB_INSERTSTRING, static_cast<WPARAM>(nPos),
                                                    reinterpret_cast<LPARAM>(item.strText.c_str())));
    if (nItem >= 0)
        SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nItem), item.lData);
    return nItem;
}

void DeleteItems(HWND hList, const std::vector<int>& items)
{
    // Deleting from the highest index down keeps the lower indices valid; this relies on the
    // ascending order Selection gives.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(*it), 0);
}

// Moves one item, selected, to nTo (an index of the list without it).
void MoveItem(HWND hList, int nFrom, int nTo)
{
    // The item is read before deletion. After deleting item 3, the old item 4 is at index 3, so
    // nTo 4 places the moved item just below it.
    const ListItem item = GetItem(hList, nFrom);
    SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(nFrom), 0);
    const int nItem = InsertItem(hList, nTo, item);
    if (nItem >= 0)
        SendMessageA(hList, LB_SETSEL, TRUE, nItem);
}

// A column offered in the lists: sortable, and shown or one the user may show.
BOOL IsOffered(const CTableColumn* pColumn)
{
    // A null column is never offered, so callers need not check the column lookup.
    return pColumn != nullptr && pColumn->m_bSortable && (!pColumn->m_bHidden || pColumn->m_bUserSwitchable);
}

// Titles may have several lines; a list item has one.
std::string ItemText(const CTableColumn& column)
{
    std::string str = static_cast<const char*>(column.GetTitle());
    std::replace(str.begin(), str.end(), '\n', ' ');
    return str;
}

// The 8 by 8 image as a monochrome mask: the mark's pixels 0, the white ground 1.
HBITMAP LoadMask(UINT nId)
{
    // Without an app object the bitmap is looked up with a null module handle.
    HINSTANCE hModule = GetTBApp() ? GetTBApp()->GetModule() : nullptr;
    HBITMAP hImage = LoadBitmapA(hModule, MAKEINTRESOURCEA(nId));
    if (hImage == nullptr)
        return nullptr;
    // A one-plane, one-bit bitmap: the mask the caller owns; the destructor frees the two masks
    // kept by the dialog.
    HBITMAP hMask = CreateBitmap(MARK_SIZE, MARK_SIZE, 1, 1, nullptr);
    HDC hdcImage = CreateCompatibleDC(nullptr);
    HDC hdcMask = CreateCompatibleDC(nullptr);
    if (hMask != nullptr && hdcImage != nullptr && hdcMask != nullptr) {
        HGDIOBJ hOldImage = SelectObject(hdcImage, hImage);
        HGDIOBJ hOldMask = SelectObject(hdcMask, hMask);
        // In a colour-to-monochrome blit, pixels equal to the source's background colour become 1
        // and all others 0, so the white ground turns 1 and the mark 0.
        SetBkColor(hdcImage, RGB(255, 255, 255));
        BitBlt(hdcMask, 0, 0, MARK_SIZE, MARK_SIZE, hdcImage, 0, 0, SRCCOPY);
        SelectObject(hdcMask, hOldMask);
        SelectObject(hdcImage, hOldImage);
    }
    if (hdcImage)
        DeleteDC(hdcImage);
    if (hdcMask)
        DeleteDC(hdcMask);
    // The colour image is needed only for the copy and is freed here.
    DeleteObject(hImage);
    return hMask;
}

// The mask in the text colour over whatever the item's background is.
void DrawMark(HDC hdc, HBITMAP hMask, int x, int y, COLORREF crText)
{
    // A null mask draws nothing.
    HDC hdcMask = hMask ? CreateCompatibleDC(hdc) : nullptr;
    if (hdcMask == nullptr)
        return;
    HGDIOBJ hOld = SelectObject(hdcMask, hMask);
    // In a monochrome-to-colour blit, 0 bits take the text colour and 1 bits the background
    // colour: with black and white, the mark becomes black and the ground white.
    const COLORREF crOldText = SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF crOldBack = SetBkColor(hdc, RGB(255, 255, 255));
    BitBlt(hdc, x, y, MARK_SIZE, MARK_SIZE, hdcMask, 0, 0, SRCAND);      // the mark black, the ground kept
    // Second pass: the mark becomes crText and the ground black, so the OR leaves the ground as it
    // is and turns the blackened mark into crText.
    SetTextColor(hdc, crText);
    SetBkColor(hdc, RGB(0, 0, 0));
    BitBlt(hdc, x, y, MARK_SIZE, MARK_SIZE, hdcMask, 0, 0, SRCPAINT);    // the mark in the text colour
    // The DC's colours are restored so the caller's later drawing is unaffected.
    SetTextColor(hdc, crOldText);
    SetBkColor(hdc, crOldBack);
    SelectObject(hdcMask, hOld);
    DeleteDC(hdcMask);
}
}  // namespace

CDlgSortCol::CDlgSortCol() : CTBLangDialog(IDD, nullptr) {}

CDlgSortCol::~CDlgSortCol()
{
    // Destroyed here, the window still saves its position under this dialog's section.
    if (m_hWnd != nullptr)
        DestroyWindow();
    // The masks are loaded once in OnInitDialog and live until the dialog object goes.
    if (m_hAscending)
        DeleteObject(m_hAscending);
    if (m_hDescending)
        DeleteObject(m_hDescending);
}

BOOL CDlgSortCol::Create(CTableWindow* pWindow)
{
    // A window without a view is not kept; a null target disables the controls through
    // RefreshControls.
    m_pTarget = pWindow && pWindow->GetView() ? pWindow : nullptr;
    return CTBDialog::Create(IDD, pWindow);
}

CViewTable* CDlgSortCol::SortableView() const
{
    // Null when there is no target, no view, or the view does not allow the sort dialog; this
    // gates the controls, the group box, Apply and drops.
    CViewTable* pView = m_pTarget ? m_pTarget->GetView() : nullptr;
    return pView && pView->m_bAllowSortDialog ? pView : nullptr;
}

void CDlgSortCol::SetTarget(CTableWindow* pWindow)
{
    m_pTarget = pWindow && pWindow->GetView() ? pWindow : nullptr;
    // Before the window exists only the target changes; OnInitDialog fills the controls later.
    if (m_hWnd == nullptr)
        return;
    RefreshControls();
    CViewTable* pView = m_pTarget ? m_pTarget->GetView() : nullptr;
    // The box is checked from the new view's groups before RefreshGroupBox, which may clear it
    // again when the first key cannot be grouped.
    CheckDlgButton(m_hWnd, IDC_GROUP, pView && pView->GetGroupColumns().GetCount() > 0 ? BST_CHECKED : BST_UNCHECKED);
    FillLists();
    RefreshGroupBox();
    SetWindowTextA(m_hWnd, GetCaption());
}

void CDlgSortCol::Refresh()
{
    if (m_hWnd == nullptr)
        return;
    // Both lists are rebuilt from the view, so unapplied edits in them are lost.
    FillLists();
    RefreshGroupBox();
}

CTBString CDlgSortCol::GetSettingsSection()
{
    // Settings are kept per view, so each grid's dialog has its own saved section.
    return GridDialogSection("DlgSortCol", m_pTarget ? m_pTarget->GetView() : nullptr);
}

CTBString CDlgSortCol::GetCaption()
{
    CTBString strCaption;
    strCaption.LoadAppString(CAPTION_STRING_ID);
    // With no view the caption is the loaded text alone; otherwise it reads as text, " - ", then
    // the view title.
    if (CViewTable* pView = m_pTarget ? m_pTarget->GetView() : nullptr) {
        strCaption += " - ";
        strCaption += pView->GetTitle();
    }
    return strCaption;
}

CTBString CDlgSortCol::GetLangSection(int nLanguage)
{
    return GridDialogLangSection("DlgSortCol", nLanguage);
}

void CDlgSortCol::OnLanguageChanged(int nLanguage)
{
    CTBLangDialog::OnLanguageChanged(nLanguage);
    // The titles of the columns are in the new language too.
    Refresh();
}

BOOL CDlgSortCol::OnInitDialog()
{
    // Subclassing comes first, so the m_keys and m_columns handles are valid before anything below
    // uses them.
    m_keys.SubclassDlgItem(IDC_KEYS, this);
    m_columns.SubclassDlgItem(IDC_COLUMNS, this);
    // The masks survive the window being destroyed and created again, so they are loaded only when
    // missing.
    if (m_hAscending == nullptr)
        m_hAscending = LoadMask(ASCENDING_BITMAP_ID);
    if (m_hDescending == nullptr)
        m_hDescending = LoadMask(DESCENDING_BITMAP_ID);
    CViewTable* pView = m_pTarget ? m_pTarget->GetView() : nullptr;
    CheckDlgButton(m_hWnd, IDC_GROUP, pView && pView->GetGroupColumns().GetCount() > 0 ? BST_CHECKED : BST_UNCHECKED);
    // Only the key list takes drops, including its own items, to reorder them; the column list is
    // only a drag source.
    m_keys.m_bAcceptsDragging = TRUE;
    m_keys.m_bAcceptsOwnDrops = TRUE;
    m_columns.m_bAcceptsDragging = FALSE;
    m_columns.m_bAcceptsOwnDrops = FALSE;

    // The keys are drawn here, as high as the other list's font.
    int nHeight = MIN_ITEM_HEIGHT;
    if (HDC hdc = GetDC(m_columns.m_hWnd)) {
        // The column list's own font is measured, because the keys list is drawn by OnDrawItem.
        HGDIOBJ hOld = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageA(m_columns.m_hWnd, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm = {};
        if (GetTextMetricsA(hdc, &tm))
            nHeight = std::max(nHeight, static_cast<int>(tm.tmHeight));
        SelectObject(hdc, hOld);
        ReleaseDC(m_columns.m_hWnd, hdc);
    }
    // The larger of the font height and MIN_ITEM_HEIGHT becomes the key list's item height.
    SendMessageA(m_keys.m_hWnd, LB_SETITEMHEIGHT, 0, MAKELPARAM(nHeight, 0));

    // The order matters: controls are enabled first, then the lists are filled, then the group box
    // is set, because it reads the first key.
    RefreshControls();
    FillLists();
    RefreshGroupBox();
    return TRUE;
}

void CDlgSortCol::OnOK()
{
    // The dialog is modeless: OK applies the keys, then closes.
    Apply();
    DestroyWindow();
}

void CDlgSortCol::OnCancel()
{
    // Closing without Apply leaves the view's sort as it was.
    DestroyWindow();
}

void CDlgSortCol::RefreshControls()
{
    const BOOL bEnable = SortableView() != nullptr;
    // These six controls follow SortableView; IDC_GROUP may then be disabled again by
    // RefreshGroupBox.
    for (int nId : {IDC_ADD, IDC_REMOVE, IDC_GROUP, IDC_COLUMNS, IDC_KEYS, IDC_APPLY})
        EnableItem(nId, bEnable);
}

void CDlgSortCol::FillLists()
{
    HWND hColumns = List(IDC_COLUMNS), hKeys = List(IDC_KEYS);
    if (hColumns == nullptr || hKeys == nullptr)
        return;
    // Both lists are emptied even without a view, so a dialog with no target shows nothing.
    SendMessageA(hColumns, LB_RESETCONTENT, 0, 0);
    SendMessageA(hKeys, LB_RESETCONTENT, 0, 0);
    CViewTable* pView = m_pTarget ? m_pTarget->GetView() : nullptr;
    if (pView == nullptr)
        return;
    const CSortColumns& keys = pView->GetSortColumns();
    const CTableColumns& columns = pView->GetColumns();
    for (int nCol = 0; nCol < columns.GetCount(); ++nCol) {
        const CTableColumn* pColumn = columns.GetColumn(nCol);
        // Available columns keep column order, each with data nCol + 1; a column already used as a
        // key is left out.
        if (!keys.HasColumn(nCol) && IsOffered(pColumn))
            InsertItem(hColumns, -1, ListItem{ItemText(*pColumn), nCol + 1});
    }
    for (int i = 0; i < keys.GetCount(); ++i) {
        const CSortPair& key = keys.GetAt(i);
        // Keys are listed in sort order; a key whose column isn't offered gets no item, and Apply
        // builds its keys only from the list.
        const CTableColumn* pColumn = columns.GetColumn(key.m_nColumn);
        if (IsOffered(pColumn))
            InsertItem(hKeys, -1, ListItem{ItemText(*pColumn), key.m_nDirection < 0 ? -(key.m_nColumn + 1) : key.m_nColumn + 1});
    }
}

// Grouping goes by the first key, and only a column that allows it can be grouped.
void CDlgSortCol::RefreshGroupBox()
{
    if (m_hWnd == nullptr)
        return;
    BOOL bEnable = FALSE;
    if (CViewTable* pView = SortableView()) {
        HWND hKeys = List(IDC_KEYS);
        if (Count(hKeys) > 0) {
            // The first key's data, made absolute, minus 1 gives its column: -3 is column 2.
            const LRESULT lData = SendMessageA(hKeys, LB_GETITEMDATA, 0, 0);
            const CTableColumn* pColumn = pView->GetColumns().GetColumn(static_cast<int>(std::llabs(lData)) - 1);
            // Grouping is allowed only when that column's m_nSetting03 is nonzero.
            bEnable = pColumn != nullptr && pColumn->m_nSetting03 != 0;
        }
    }
    EnableItem(IDC_GROUP, bEnable);
    // Unchecking a disabled box keeps Apply from grouping by a column that cannot be grouped.
    if (!bEnable)
        CheckDlgButton(m_hWnd, IDC_GROUP, BST_UNCHECKED);
}

void CDlgSortCol::Add(int nPos)
{
    HWND hColumns = List(IDC_COLUMNS), hKeys = List(IDC_KEYS);
    // A position outside 0..count appends at the end.
    if (nPos < 0 || nPos > Count(hKeys))
        nPos = -1;
    const std::vector<int> selection = Selection(hColumns);
    for (int nItem : selection) {
        const int nNew = InsertItem(hKeys, nPos, GetItem(hColumns, nItem));
        // Later items follow the one just added, so adding two at position 1 puts them at 1 and 2;
        // appending stays at -1.
        if (nPos >= 0 && nNew >= 0)
            nPos = nNew + 1;
    }
    // The columns list is unchanged during the loop, so the selection's indices are still valid
    // for deleting.
    DeleteItems(hColumns, selection);
    RefreshGroupBox();
}

// Each key goes back to its column-order place among the available columns.
void CDlgSortCol::Remove()
{
    HWND hColumns = List(IDC_COLUMNS), hKeys = List(IDC_KEYS);
    const std::vector<int> selection = Selection(hKeys);
    for (int nItem : selection) {
        ListItem item = GetItem(hKeys, nItem);
        // The direction is dropped: a removed key returns as a plain, positive column entry.
        item.lData = std::llabs(item.lData);
        int nPos = -1;
        // The first column with a larger number marks the place: with 1, 4, 6 in the list, key -5
        // returns as 5 at index 2; if none is larger, it is appended.
        for (int i = 0; i < Count(hColumns) && nPos < 0; ++i)
            if (std::llabs(SendMessageA(hColumns, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) > item.lData)
                nPos = i;
        InsertItem(hColumns, nPos, item);
    }
    // Keys are deleted only after all are read, so the selection's indices stay valid during the
    // loop.
    DeleteItems(hKeys, selection);
    RefreshGroupBox();
}

void CDlgSortCol::MoveKeys(int nPos)
{
    HWND hKeys = List(IDC_KEYS);
    const std::vector<int> selection = Selection(hKeys);
    if (selection.empty())
        return;
    // A position outside the list means the end.
    if (nPos < 0 || nPos > Count(hKeys))
        nPos = Count(hKeys);
    std::vector<ListItem> items;
    for (int nItem : selection) {
        // Every moving key is read before any is deleted.
        items.push_back(GetItem(hKeys, nItem));
        if (nItem < nPos)
            --nPos;     // the place, counted without the keys that leave
    }
    DeleteItems(hKeys, selection);
    // The moved keys are put back one after another in their old order, each selected again.
    for (const ListItem& item : items) {
        const int nNew = InsertItem(hKeys, nPos, item);
        if (nNew >= 0) {
            SendMessageA(hKeys, LB_SETSEL, TRUE, nNew);
            nPos = nNew + 1;
        }
    }
    RefreshGroupBox();
}

void CDlgSortCol::MoveKeysUp()
{
    HWND hKeys = List(IDC_KEYS);
    // Top-down, a selected key rises only past an unselected one: with 1 and 2 selected, 1 goes to
    // 0, then 2 goes to 1, so the block rises by one; a block at the top stays.
    for (int i = 1; i < Count(hKeys); ++i)
        if (IsSelected(hKeys, i) && !IsSelected(hKeys, i - 1))
            MoveItem(hKeys, i, i - 1);
    RefreshGroupBox();
}

void CDlgSortCol::MoveKeysDown()
{
    HWND hKeys = List(IDC_KEYS);
    // Bottom-up, each selected key jumps over any selected keys below it to follow the first
    // unselected one: keys 0..3 with 1 and 2 selected give 0, 3, 1, 2. A block at the bottom
    // stays.
    for (int i = Count(hKeys) - 1; i >= 0; --i) {
        if (!IsSelected(hKeys, i))
            continue;
        int nBelow = i + 1;
        while (nBelow < Count(hKeys) && IsSelected(hKeys, nBelow))
            ++nBelow;
        if (nBelow < Count(hKeys))
            MoveItem(hKeys, i, nBelow);     // without it, the unselected item is one higher
    }
    RefreshGroupBox();
}

void CDlgSortCol::FlipKey(int nItem)
{
    HWND hKeys = List(IDC_KEYS);
    // Only a selected key in range is flipped.
    if (nItem < 0 || nItem >= Count(hKeys) || !IsSelected(hKeys, nItem))
        return;
    const LRESULT lData = SendMessageA(hKeys, LB_GETITEMDATA, static_cast<WPARAM>(nItem), 0);
    // Negating the data flips the direction, so 3 becomes -3; the list is redrawn to show the
    // other mark.
    SendMessageA(hKeys, LB_SETITEMDATA, static_cast<WPARAM>(nItem), -lData);
    InvalidateRect(hKeys, nullptr, TRUE);
}

void CDlgSortCol::Apply()
{
    CViewTable* pView = SortableView();
    if (pView == nullptr || m_hWnd == nullptr)
        return;
    HWND hKeys = List(IDC_KEYS);
    const int nColumns = pView->GetColumnCount();
    // At most MAX_KEYS keys are taken; further items are ignored.
    CSortColumns keys(MAX_KEYS);
    const int nItems = std::min(Count(hKeys), static_cast<int>(MAX_KEYS));
    for (int i = 0; i < nItems; ++i) {
        const LRESULT lData = SendMessageA(hKeys, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        const long long nColumn = std::llabs(lData);
        // An item whose column is outside 1..nColumns is skipped, not applied.
        if (nColumn >= 1 && nColumn <= nColumns)
            keys.Add(static_cast<int>(nColumn - 1), lData > 0 ? SORT_ASCENDING : SORT_DESCENDING);
    }
    const BOOL bGroup = IsDlgButtonChecked(m_hWnd, IDC_GROUP) == BST_CHECKED;
    // The old keys are copied before firing, so listeners see both the new and the old keys.
    const CSortColumns oldKeys(pView->GetSortColumns());
    HCURSOR hOldCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    CTableWindow* pTarget = m_pTarget;
    // The target is saved first so a change of m_pTarget during the notification can be detected.
    pTarget->FireSortChanging(&keys, &oldKeys);
    // A listener may have closed the grid; then there is nothing left to sort.
    if (m_pTarget == pTarget && pTarget->GetView() == pView)
        pView->Sort(keys, bGroup);
    // The wait cursor is set before notifying and restored in both cases.
    SetCursor(hOldCursor);
}

BOOL CDlgSortCol::OnCmdMsg(UINT nId, int nCode)
{
    switch (nId) {
    case IDC_COLUMNS:
    case IDC_KEYS: {
        // The list that sent the notification supplies the double-click source.
        const CTBDragListBox& list = nId == IDC_KEYS ? m_keys : m_columns;
        // Only a left double click moves the item; the right button's has a meaning of its own.
        if (nCode != LBN_DBLCLK || list.GetDoubleClickSource() != 1)
            break;
        // Add and Remove act on the whole selection, so a double click moves every selected item,
        // not only the one clicked.
        if (nId == IDC_COLUMNS)
            Add(-1);
        else
            Remove();
        return TRUE;
    }
    case IDC_ADD:    Add(-1); return TRUE;
    case IDC_REMOVE: Remove(); return TRUE;
    case IDC_APPLY:  Apply(); return TRUE;
    }
    return CTBLangDialog::OnCmdMsg(nId, nCode);
}

// -2: the key was ours; -1: the list box's own handling.
LRESULT CDlgSortCol::OnVKeyToItem(UINT nKey, int nItem, HWND hWndList)
{
    // The Ctrl state is read once, before the key is dispatched.
    const BOOL bControl = GetKeyState(VK_CONTROL) < 0;
    if (hWndList != nullptr && hWndList == m_keys.m_hWnd) {
        switch (nKey) {
        case VK_SPACE:
            FlipKey(nItem);
            return -2;
        case VK_LEFT:
        case VK_DELETE:
            // The caret item is added to the selection, then every selected key is removed.
            if (nItem >= 0 && nItem < Count(hWndList)) {
                SendMessageA(hWndList, LB_SETSEL, TRUE, nItem);
                Remove();
            }
            return -2;
        case VK_UP:
            // Plain Up and Down fall through to the list box's own caret movement.
            if (!bControl)
                break;
            MoveKeysUp();
            return -2;
        case VK_DOWN:
            if (!bControl)
                break;
            MoveKeysDown();
            return -2;
        }
    } else if (hWndList != nullptr && hWndList == m_columns.m_hWnd && (nKey == VK_RIGHT || nKey == VK_INSERT)) {
        if (nItem >= 0 && nItem < Count(hWndList)) {
            SendMessageA(hWndList, LB_SETSEL, TRUE, nItem);
            Add(-1);
        }
        return -2;
    }
    return -1;
}

// Only this dialog's own drags land here, and only on its two lists.
LRESULT CDlgSortCol::OnQueryDrop(int nType, const TBDROPRECORD* pRecord)
{
    if (pRecord == nullptr || nType != DRAG_TYPE || SortableView() == nullptr)
        return 0;
    // The source is recognised by the list handle passed as the drag's data when the drag began.
    const BOOL bFromUs = pRecord->pData == static_cast<LPVOID>(m_keys.m_hWnd) ||
                         pRecord->pData == static_cast<LPVOID>(m_columns.m_hWnd);
    const BOOL bOnUs = pRecord->hWndTarget == m_keys.m_hWnd || pRecord->hWndTarget == m_columns.m_hWnd;
    return bFromUs && bOnUs ? 1 : 0;
}

void CDlgSortCol::OnDoDrop(int nType, const TBDROPRECORD* pRecord)
{
    // Drops OnQueryDrop would refuse are ignored here too.
    if (!OnQueryDrop(nType, pRecord))
        return;
    if (pRecord->hWndTarget == m_columns.m_hWnd) {
        // Any drop on the column list runs Remove, which moves back the key list's selection.
        Remove();
        return;
    }
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    ScreenToClient(m_keys.m_hWnd, &pt);
    // LB_ITEMFROMPOINT sets the high word when the point is outside the client area; such a drop
    // appends at the end.
    const LRESULT lHit = SendMessageA(m_keys.m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    const int nPos = HIWORD(lHit) ? -1 : static_cast<int>(LOWORD(lHit));
    // A drag from the key list reorders its keys; a drag from the column list adds them at the
    // drop point.
    if (pRecord->pData == static_cast<LPVOID>(m_keys.m_hWnd))
        MoveKeys(nPos);
    else
        Add(nPos);
}

LRESULT CDlgSortCol::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_VKEYTOITEM)
        return OnVKeyToItem(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam));
    // The drag messages are tested one by one with if statements rather than switch cases; only
    // drags from the two lists start a drag window.
    if (uMsg == GetBeginDragDropMessage()) {
        HWND hWndList = reinterpret_cast<HWND>(lParam);
        if (hWndList != nullptr && (hWndList == m_keys.m_hWnd || hWndList == m_columns.m_hWnd))
            CDragDropWnd::Create(static_cast<LPVOID>(hWndList), DRAG_TYPE);
        return 0;
    }
    if (uMsg == GetQueryDropMessage())
        return OnQueryDrop(static_cast<int>(wParam), reinterpret_cast<const TBDROPRECORD*>(lParam));
    if (uMsg == GetDoDropMessage()) {
        OnDoDrop(static_cast<int>(wParam), reinterpret_cast<const TBDROPRECORD*>(lParam));
        return 0;
    }
    return CTBLangDialog::WindowProc(uMsg, wParam, lParam);
}

void CDlgSortCol::OnDrawItem(int nIdCtl, tagDRAWITEMSTRUCT* pDraw)
{
    // Only the key list is drawn here; any other control, or a missing DC, goes to the base class.
    if (nIdCtl != IDC_KEYS || pDraw == nullptr || pDraw->hDC == nullptr) {
        CTBLangDialog::OnDrawItem(nIdCtl, pDraw);
        return;
    }
    HDC hdc = pDraw->hDC;
    const RECT& rc = pDraw->rcItem;
    int nBack = COLOR_WINDOW, nText = COLOR_WINDOWTEXT;
    if (pDraw->itemState & ODS_SELECTED) {
        nBack = COLOR_HIGHLIGHT;
        nText = COLOR_HIGHLIGHTTEXT;
    } else if (pDraw->itemState & ODS_DISABLED) {
        nText = COLOR_GRAYTEXT;
    }
    FillSolidRect(hdc, rc, GetSysColor(nBack));
    const COLORREF crText = GetSysColor(nText);
    const COLORREF crOldText = SetTextColor(hdc, crText);
    const int nOldMode = SetBkMode(hdc, TRANSPARENT);
    const ListItem item = GetItem(pDraw->hwndItem, static_cast<int>(pDraw->itemID));
    // The Arabic layout reads from the right: the mark stands at the item's right end there.
    const BOOL bRight = (GetWindowLongA(pDraw->hwndItem, GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
    // The mark side leaves 12 pixels, that is a 2-pixel margin, the 8-pixel mark and a 2-pixel
    // gap; the other side leaves 2.
    RECT rcText = bRight ? RECT{rc.left + 2, rc.top, rc.right - 12, rc.bottom} : RECT{rc.left + 12, rc.top, rc.right - 2, rc.bottom};
    DrawTextA(hdc, item.strText.c_str(), static_cast<int>(item.strText.size()), &rcText,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (bRight ? DT_RIGHT : DT_LEFT) | CellReadingFlag(item.strText.c_str()));
    const int xMark = bRight ? rc.right - 2 - MARK_SIZE : rc.left + 2;
    // The mark is centred vertically: an item 16 high puts it at top + 4.
    const int yMark = rc.top + (rc.bottom - rc.top - MARK_SIZE) / 2;
    // Positive data draws the ascending mark; negative data draws the descending one.
    DrawMark(hdc, item.lData > 0 ? m_hAscending : m_hDescending, xMark, yMark, crText);
    // The focus rectangle is drawn last, over the text and the mark.
    if (pDraw->itemState & ODS_FOCUS)
        DrawFocusRect(hdc, &rc);
    SetBkMode(hdc, nOldMode);
    SetTextColor(hdc, crOldText);
}
