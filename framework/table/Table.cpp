/*
 * Implements CColumn and CTable. A CTable keeps its views in m_views: the base view at index 0 is
 * created by the constructor and by Reset, and each later view is a copy of the base with an id
 * taken from m_nNextViewId. FindView matches views by that id. Row writes pass through a CRow,
 * which holds one CViewRow cursor per view in view order. InsertRow and DeleteRow first walk the
 * row's tree paths in every view, then apply the change view by view. A CColumn keeps its own copy
 * of one column from each view: its setters reach every copy, and its getters read the current
 * view's copy.
 */
#include "framework/table/Table.h"

// Asks each view in turn for column nCol and stops at the first view that lacks it, so m_columns
// can hold fewer entries than there are views. The column that failed is deleted before the break,
// so no unfilled entry is kept. With a null table the handle stays empty: its setters do nothing
// and its getters return 0, FALSE or null.
CColumn::CColumn(CTable* pTable, int nCol) : m_pTable(pTable)
{
    if (!pTable)
        return;
    for (int i = 0; i < pTable->GetViewCount(); ++i) {
        CViewColumn* pColumn = new CViewColumn;
        if (!pTable->GetView(i)->GetColumn(nCol, *pColumn)) {
            delete pColumn;
            break;
        }
        m_columns.Add(pColumn);
    }
}

// Makes a deep copy: each CViewColumn is copied anew because m_columns owns and deletes its
// pointers. The self-check matters here, since DeleteAll would otherwise destroy the source's
// columns before they were copied. The copy constructor also relies on this, with m_columns
// starting empty.
CColumn& CColumn::operator=(const CColumn& other)
{
    if (&other == this)
        return *this;
    m_columns.DeleteAll();
    m_pTable = other.m_pTable;
    for (const CViewColumn* pColumn : other.m_columns)
        m_columns.Add(new CViewColumn(*pColumn));
    return *this;
}

// Calls call on each column copy held by this handle, in view order, and stops at the first null
// entry. Every setter below goes through this.
template <class TCall>
void CColumn::ForEachView(TCall&& call)
{
    for (CViewColumn* pColumn : m_columns) {
        if (!pColumn)
            break;
        call(*pColumn);
    }
}

void CColumn::SetSize(int nSize) { ForEachView([&](CViewColumn& c) { c.SetSize(nSize); }); }
void CColumn::SetWidth(int nWidth) { ForEachView([&](CViewColumn& c) { c.SetWidth(nWidth); }); }
void CColumn::SetFitWidth(BOOL bFit, BOOL bYields, BOOL bYieldsLast)
{
    ForEachView([&](CViewColumn& c) { c.SetFitWidth(bFit, bYields, bYieldsLast); });
}
void CColumn::SetDecimals(int nDecimals) { ForEachView([&](CViewColumn& c) { c.SetDecimals(nDecimals); }); }
void CColumn::SetOptionFlag(BOOL bFlag) { ForEachView([&](CViewColumn& c) { c.SetOptionFlag(bFlag); }); }
void CColumn::SetSummed(BOOL bSummed) { ForEachView([&](CViewColumn& c) { c.SetSummed(bSummed); }); }
// Writes the flag straight into each view column's CTableColumn instead of calling a CViewColumn
// setter. A view column that has no table column is skipped.
void CColumn::SetBottomLine(BOOL bBottomLine)
{
    ForEachView([&](CViewColumn& c) {
        if (CTableColumn* pColumn = c.GetTableColumn())
            pColumn->m_bBottomLine = bBottomLine;
    });
}
void CColumn::SetDataType(int nType) { ForEachView([&](CViewColumn& c) { c.SetDataType(nType); }); }
void CColumn::SetComputed(TBCOLUMNFORMAT pfnFormat, int nUserValue)
{
    ForEachView([&](CViewColumn& c) { c.SetComputed(pfnFormat, nUserValue); });
}
void CColumn::SetUnit(int nUnitCol, TBUNITDECIMALS pfnDecimals)
{
    ForEachView([&](CViewColumn& c) { c.SetUnit(nUnitCol, pfnDecimals); });
}
void CColumn::SetAlignment(int nAlign) { ForEachView([&](CViewColumn& c) { c.SetAlignment(nAlign); }); }
void CColumn::SetTitle(const char* pszTitle, int nLanguage)
{
    ForEachView([&](CViewColumn& c) { c.SetTitle(pszTitle, nLanguage); });
}
void CColumn::SetName(const char* pszName) { ForEachView([&](CViewColumn& c) { c.SetName(pszName); }); }
void CColumn::SetHidden(BOOL bHidden) { ForEachView([&](CViewColumn& c) { c.SetHidden(bHidden); }); }
void CColumn::SetSortable(BOOL bSortable) { ForEachView([&](CViewColumn& c) { c.SetSortable(bSortable); }); }
void CColumn::SetUserSwitchable(BOOL bSwitchable) { ForEachView([&](CViewColumn& c) { c.SetUserSwitchable(bSwitchable); }); }
void CColumn::SetThousands(BOOL bThousands) { ForEachView([&](CViewColumn& c) { c.SetThousands(bThousands); }); }
void CColumn::SetOmitZeroFraction(int nMode) { ForEachView([&](CViewColumn& c) { c.SetOmitZeroFraction(nMode); }); }
void CColumn::SetMinDecimals(int nMin) { ForEachView([&](CViewColumn& c) { c.SetMinDecimals(nMin); }); }
void CColumn::SetBlankZero(BOOL bBlankZero) { ForEachView([&](CViewColumn& c) { c.SetBlankZero(bBlankZero); }); }

// Uses the current view's index when a view is current, and 0 (the base view) otherwise. If this
// handle has nothing in that slot, for example because it was built when the table had fewer
// views, it falls back to the base view's column.
CViewColumn* CColumn::GetViewColumn() const
{
    int nView = m_pTable && m_pTable->GetCurrentView() ? m_pTable->FindView(m_pTable->GetCurrentView()) : 0;
    CViewColumn* pColumn = m_columns.GetAt(nView);
    return pColumn ? pColumn : m_columns.GetAt(0);
}

// Each getter returns 0, FALSE or null when the handle holds no column at all.
int CColumn::GetDisplayWidth() const { CViewColumn* p = GetViewColumn(); return p ? p->GetDisplayWidth() : 0; }
int CColumn::GetDecimals() const { CViewColumn* p = GetViewColumn(); return p ? p->GetDecimals() : 0; }
BOOL CColumn::IsHidden() const { CViewColumn* p = GetViewColumn(); return p && p->IsHidden(); }
BOOL CColumn::IsUserSwitchable() const { CViewColumn* p = GetViewColumn(); return p && p->IsUserSwitchable(); }
int CColumn::GetDataType() const { CViewColumn* p = GetViewColumn(); return p ? p->GetDataType() : 0; }
CTableColumn* CColumn::GetTableColumn() const { CViewColumn* p = GetViewColumn(); return p ? p->GetTableColumn() : nullptr; }

CTable::CTable()
{
    // The base view must always exist: AddView copies it for every later view, and the column and
    // name calls read it.
    AddView("MyTable");
}

CTable::~CTable()
{
    m_views.DeleteAll();
}

// Each view is reset before it is deleted. Ids then restart at 1 (the new base view takes id 0),
// no view is current, and a fresh base view replaces the old ones.
void CTable::Reset()
{
    for (CViewTable* pView : m_views)
        pView->Reset();
    m_views.DeleteAll();
    m_nNextViewId = 1;
    m_nCurrent = -1;
    AddView("MyTable");
}

// Only the first view is built from scratch, with id 0. Every later call copies the base view
// through AddViewCopy, so the base view must already be open. Returns the new index, or -1.
int CTable::AddView(const char* pszName)
{
    if (m_views.GetSize() > 0)
        return AddViewCopy(pszName, m_views[0]);
    CViewTable* pView = new CViewTable;
    pView->SetViewId(0);
    pView->SetName(pszName);
    pView->SetTable(this);
    return m_views.Add(pView);
}

// Refuses a source that is not open. It also refuses while the only view allows cut or paste,
// because SetAllowCut and SetAllowPaste permit those only with a single view. Returns -1 when
// refused or when the copy fails.
int CTable::AddViewCopy(const char* pszName, CViewTable* pSource)
{
    if (!pSource || !pSource->IsOpen())
        return -1;
    if (m_views.GetSize() == 1 && (m_views[0]->m_bAllowCut || m_views[0]->m_bAllowPaste))
        return -1;
    CViewTable* pView = new CViewTable;
    if (!pView->CopyFrom(pszName, pSource, 0)) {
        delete pView;
        return -1;
    }
    pView->SetViewId(m_nNextViewId++);
    pView->SetTable(this);
    int nIndex = m_views.Add(pView);
    // Several windows on one set of rows: none may cut, paste or edit in place.
    if (m_views.GetSize() > 1)
        for (CViewTable* pEach : m_views)
            pEach->ResetColumnState();
    return nIndex;
}

// Copies the current view, or the base view when none is current. The result is named
// "<table>_Snapshot", gets view id 0 and an allocator of its own, and has no table set. It is not
// added to m_views, so the caller owns it.
CViewTable* CTable::CreateSnapshotView(int nFlags)
{
    CViewTable* pSource = GetCurrentView() ? GetCurrentView() : m_views.GetAt(0);
    if (!pSource)
        return nullptr;
    CTBString strName;
    strName.Format("%s_%s", GetName(), "Snapshot");
    CViewTable* pView = new CViewTable;
    CSnapAlloc alloc;
    pView->SetAllocator(alloc.Clone());
    // The snapshot's allocator frees its rows' blocks, so every row gets a copy of its own.
    if (!pView->CopyFrom(strName, pSource, nFlags | 1)) {
        delete pView;
        return nullptr;
    }
    pView->SetViewId(0);
    return pView;
}

// Keeps m_nCurrent pointing at the same view. For example, with views 0 to 3 and current 2,
// removing view 1 makes the current index 1. When the last view was current and is removed, the
// current index becomes 0. A value of -1 stays -1.
BOOL CTable::RemoveView(CViewTable* pView)
{
    int nIndex = FindView(pView);
    if (nIndex < 0)
        return FALSE;
    m_views.DeleteAt(nIndex);
    if (m_nCurrent > nIndex)
        --m_nCurrent;
    if (m_nCurrent >= m_views.GetSize())
        m_nCurrent = 0;
    return TRUE;
}

// Compares view ids, not pointers, so any view carrying the same id as one in m_views matches it.
int CTable::FindView(const CViewTable* pView) const
{
    if (!pView)
        return -1;
    for (int i = 0; i < m_views.GetSize(); ++i)
        if (m_views[i]->GetViewId() == pView->GetViewId())
            return i;
    return -1;
}

// Opens only the base view, and only while it is the sole view. Once copies exist this returns
// FALSE.
BOOL CTable::Open(const ITreeAlloc* pAlloc)
{
    return m_views.GetSize() == 1 && m_views[0]->Open(pAlloc);
}

void CTable::SetName(const char* pszName)
{
    if (CViewTable* pBase = m_views.GetAt(0))
        pBase->SetName(pszName);
}

const char* CTable::GetName() const
{
    CViewTable* pBase = m_views.GetAt(0);
    return pBase ? static_cast<const char*>(pBase->GetName()) : "";
}

// The column is added to the base view alone. Views copied earlier do not get it, and the returned
// handle stops at the first view that cannot supply the column.
CColumn CTable::AddColumn()
{
    CViewTable* pBase = m_views.GetAt(0);
    CViewColumn column;
    if (!pBase || !pBase->AddColumn(column))
        return CColumn();
    return CColumn(this, column.GetIndex());
}

CColumn CTable::GetColumn(int nCol)
{
    return CColumn(this, nCol);
}

int CTable::GetColumnCount() const
{
    CViewTable* pBase = m_views.GetAt(0);
    return pBase ? pBase->GetColumnCount() : 0;
}

// Reads come from the current view, or from the base view when none is current.
CViewTable* CTable::GetReadView() const
{
    CViewTable* pView = GetCurrentView();
    return pView ? pView : m_views.GetAt(0);
}

int CTable::GetRowCount() const
{
    CViewTable* pView = GetReadView();
    return pView ? pView->GetRowCount() : 0;
}

// Deletes any previous cursors, then builds one cursor per view in view order, all over the same
// pValues.
void CTable::CreateViewRows(CRow& row, TBCellSlot* pValues)
{
    row.m_rows.DeleteAll();
    for (int i = 0; i < m_views.GetSize(); ++i)
        row.m_rows.Add(new CViewRow(m_views[i], pValues));
}

// Each view walks its tree for the row, one view after the other: walked in all views together
// first, the walks' cache misses overlap.
void CTable::TouchRowPaths(CRow& row, BOOL bInsert)
{
    // Holds at most TOUCH_WALKS_MAX walks. Each Add...Walk call is told how much room is left and
    // returns how many walks it added.
    CTouchWalk aWalks[TOUCH_WALKS_MAX];
    int nWalks = 0;
    for (int i = 0; i < m_views.GetSize(); ++i) {
        CTableRow* pNode = row.GetViewRow(i)->GetNode();
        CTableGroups& tree = m_views[i]->GetRowTree();
        CPackedKey key;
        // A view in which the row has no node contributes no walk.
        if (!pNode)
            continue;
        if (!bInsert)
            nWalks += tree.AddRemoveWalks(pNode, aWalks + nWalks, TOUCH_WALKS_MAX - nWalks);
        else if (m_views[i]->GetColumns().GetPackedKey(pNode, &key))
            nWalks += tree.AddInsertWalk(key, pNode->m_nRowId, aWalks + nWalks, TOUCH_WALKS_MAX - nWalks);
        // nWalks counts walks from every view so far, so the index prefetch runs once any view,
        // this one or an earlier one, has added a walk.
        if (bInsert && nWalks > 0)
            tree.PrefetchIndex(pNode->GetData());
    }
    // With a single walk there is nothing to overlap it with.
    if (nWalks > 1)
        CAVLTree::TouchWalks(aWalks, nWalks);
}

BOOL CTable::InsertRow(CRow& row)
{
    // A cursor is needed for every view. Views are written in order, and the call returns at the
    // first one that refuses.
    if (m_views.GetSize() == 0 || row.GetViewCount() < m_views.GetSize())
        return FALSE;
    TouchRowPaths(row, /*bInsert=*/TRUE);
    for (int i = 0; i < m_views.GetSize(); ++i)
        if (!m_views[i]->InsertRow(*row.GetViewRow(i)))
            return FALSE;
    return TRUE;
}

BOOL CTable::DeleteRow(CRow& row)
{
    if (m_views.GetSize() == 0 || row.GetViewCount() < m_views.GetSize())
        return FALSE;
    // Removal walks are made only while the base cursor's row is still in its tree.
    if (row.GetViewRow(0)->IsInTree())
        TouchRowPaths(row, /*bInsert=*/FALSE);
    for (int i = 0; i < m_views.GetSize(); ++i)
        if (!m_views[i]->RemoveRow(*row.GetViewRow(i)))
            return FALSE;
    return TRUE;
}

void CTable::InsertRowAt(int nIndex, CRow& row)
{
    // Pairs views with cursors up to the smaller of the two counts, and reports no result.
    for (int i = 0; i < m_views.GetSize() && i < row.GetViewCount(); ++i)
        m_views[i]->InsertRowAt(nIndex, *row.GetViewRow(i));
}

// Views whose rows FindRow looks up in one pass; a table with more looks each up where it goes.
#define FIND_VIEWS_MAX 16

CRow CTable::FindRow(const CRow& row)
{
    // The result always carries one cursor per view. It stays unpositioned when the key row has no
    // node.
    CRow found;
    CreateViewRows(found, nullptr);
    CViewRow* pKey = row.GetViewRow(0);
    if (!pKey || !pKey->GetNode())
        return found;
    // Each view's lookup misses the cache twice (index entry, then row): all index entries are
    // fetched before the first is read, and all rows before the first is used, so that the waits
    // overlap instead of adding up. Each index is read once; the block comes along, as the write
    // that follows reads it.
    int nViews = m_views.GetSize();
    CTableRow* apHeld[FIND_VIEWS_MAX];
    // With more than FIND_VIEWS_MAX views, apHeld is unused and each view looks the row up alone
    // through the two-argument LocateRow.
    BOOL bHeld = nViews <= FIND_VIEWS_MAX;
    const TBCellSlot* pBlock = pKey->GetNode()->GetData();
    if (pBlock) {
        __builtin_prefetch(pBlock);
        for (CViewTable* pView : m_views)
            pView->GetRowTree().PrefetchIndex(pBlock);
    }
    if (bHeld) {
        for (int i = 0; i < nViews; ++i) {
            apHeld[i] = m_views[i]->GetRowTree().FindLikelyByBlock(pBlock);
            if (apHeld[i])
                __builtin_prefetch(apHeld[i]);
        }
    }
    for (int i = 0; i < nViews; ++i) {
        CViewRow& target = *found.GetViewRow(i);
        if (bHeld) {
            apHeld[i] = m_views[i]->GetRowTree().ConfirmByBlock(pBlock, apHeld[i]);
            // The write stamps the row in its side record: fetched while the other views look.
            if (apHeld[i])
                apHeld[i]->PrefetchSide();
        }
        BOOL bFound = bHeld ? m_views[i]->LocateRow(target, *pKey, apHeld[i]) : m_views[i]->LocateRow(target, *pKey);
        // A miss in the base view ends the search at once. A miss in a later view leaves that
        // view's cursor unpositioned and the loop goes on.
        if (!bFound && i == 0)
            return found;
    }
    return found;
}

BOOL CTable::LocateRows(CRow& row, CViewTable* pFrom, CTableRow* pNode)
{
    // The cursors are rebuilt first, so on FALSE the row holds one unpositioned cursor per view.
    CreateViewRows(row, nullptr);
    int nFrom = FindView(pFrom);
    if (nFrom < 0 || !pNode)
        return FALSE;
    CRowPosition pos;
    if (!pFrom->GetRowTree().PositionOf(pNode, &pos))
        return FALSE;
    row.GetViewRow(nFrom)->SetPosition(pos);
    for (int i = 0; i < m_views.GetSize(); ++i) {
        if (i == nFrom)
            continue;
        CRowPosition other;
        // A view whose tree does not hold pNode keeps an unpositioned cursor, and the result is
        // still TRUE.
        if (m_views[i]->GetRowTree().LocateRow(pNode, &other))
            row.GetViewRow(i)->SetPosition(other);
    }
    return TRUE;
}

CRow CTable::GetRowAt(int nIndex)
{
    // nIndex counts rows in the read view's tree. When it is out of range, every cursor stays
    // unpositioned.
    CRow row;
    CreateViewRows(row, nullptr);
    CViewTable* pView = GetReadView();
    CRowPosition pos;
    if (!pView || !pView->GetRowTree().LocateByIndex(nIndex, &pos))
        return row;
    // A position that is not a data row exists only in the read view, so only that view's cursor
    // is set.
    if (!pos.IsDataRow()) {
        row.GetViewRow(FindView(pView))->SetPosition(pos);
        return row;
    }
    LocateRows(row, pView, pos.m_pNode);
    return row;
}

void CTable::RemoveAllRows()
{
    for (CViewTable* pView : m_views)
        pView->RemoveAllRows();
}

template <class TCall>
void CTable::ForTargetViews(TCall&& call)
{
    // When a view is current, the setting goes to that view alone. Otherwise every view gets it.
    if (CViewTable* pCurrent = GetCurrentView()) {
        call(*pCurrent);
        return;
    }
    for (CViewTable* pView : m_views)
        call(*pView);
}

void CTable::SetFixedColumnCount(int nCount) { ForTargetViews([&](CViewTable& v) { v.SetFixedColumnCount(nCount); }); }

int CTable::SetDefaultSortColumns(const CSortColumns& keys)
{
    int nCount = 0;
    // With no current view, the returned count is the one from the last view.
    ForTargetViews([&](CViewTable& v) { nCount = v.SetDefaultSortColumns(keys); });
    return nCount;
}

void CTable::SetTitle(const char* pszTitle, int nLanguage) { ForTargetViews([&](CViewTable& v) { v.SetTitle(pszTitle, nLanguage); }); }
void CTable::SetShowHeader(BOOL bShow) { ForTargetViews([&](CViewTable& v) { v.SetShowHeader(bShow); }); }
void CTable::SetAllowFixedColumns(BOOL bAllow) { ForTargetViews([&](CViewTable& v) { v.SetAllowFixedColumns(bAllow); }); }
void CTable::SetGroupHeaderMode(int nMode) { ForTargetViews([&](CViewTable& v) { v.SetGroupHeaderMode(nMode); }); }
void CTable::SetTotalsMode(int nMode) { ForTargetViews([&](CViewTable& v) { v.SetTotalsMode(nMode); }); }

void CTable::SetAllowCut(BOOL bAllow)
{
    // Turning cut on is refused once copies exist, which matches AddViewCopy refusing to copy
    // while cut or paste is allowed. Turning it off always goes through.
    if (bAllow && m_views.GetSize() > 1)
        return;
    ForTargetViews([&](CViewTable& v) { v.m_bAllowCut = bAllow; });
}

void CTable::SetAllowPaste(BOOL bAllow)
{
    // Turning paste on follows the same rule as SetAllowCut.
    if (bAllow && m_views.GetSize() > 1)
        return;
    ForTargetViews([&](CViewTable& v) { v.m_bAllowPaste = bAllow; });
}
