// What the grid window tells its columns' fit: a write, a row that comes or moves, a paint, a
// reply's end, new fonts or a new view; a long reply's lines held to be read a batch at a time.
#include <algorithm>

#include "framework/table/TableColumn.h"
#include "framework/table/TableColumns.h"
#include "framework/table/ViewRow.h"
#include "framework/table/ViewTable.h"
#include "framework/window/ColumnFit.h"
#include "framework/window/TableWindow.h"
#include "platform/win/user/SysMetrics.h"

void CColumnFit::OnViewAttached()
{
    m_bFitExact = TRUE;
    m_bFitLoadDeferred = m_bFitTotalStale = FALSE;
    m_nFitLoadLines = 0;
    m_fitHeld.clear();
}

// Titles are measured in the new font; texts and characters when the fonts are next compared.
void CColumnFit::OnFontsMeasured()
{
    m_bFitFontsMeasured = FALSE;
    m_fitTitles.clear();
}

int CColumnFit::GetFitBound() const
{
    // Room for a long name or a market's name whole, leaving the window for the other columns.
    return std::max(MIN_FIT_BOUND, GetSystemMetrics(SM_CXSCREEN) / 3);
}

BOOL CColumnFit::Refit()
{
    const BOOL bRows = m_bFitExact || m_bFitUnseen;
    const BOOL bChanged = FitColumnsToContent(m_bFitExact, -1, bRows);
    m_bFitExact = FALSE;
    m_bFitUnseen = FALSE;
    return bChanged;
}

BOOL CColumnFit::OnRowWritten(int nIndex, int nCol, CTableRow* pNode)
{
    // Each row of a reply changes the total line: it is read once, when the rows are painted or
    // the reply ends.
    CViewTable* const pView = m_pGrid->GetView();
    const BOOL bTotalLater = pView->IsLoading() && nCol < 0 && pNode && pNode->Kind() == NODE_SUM && pView->HasGrandTotalRow()
                             && nIndex == pView->GetRowCount() - 1;
    m_bFitTotalStale = m_bFitTotalStale || bTotalLater;
    const BOOL bLater = bTotalLater || (pNode && HoldLoadLineFit(pNode, 0));
    // A line reported for its look alone holds the texts its fit has read already.
    return !bLater && !pView->IsReportingLookOnly() && GrowColumnsToRows(nIndex, 1, nCol, pNode);
}

// A row that comes or changes wider than its fitted columns widens them. A data row's node comes
// with its place: it is not looked up again.
BOOL CColumnFit::OnRowMoved(const CRowPosition* pOld, const CRowPosition* pNew, int nNewLines)
{
    return !HoldLoadLineFit(pNew->IsDataRow() ? pNew->m_pNode : nullptr, nNewLines)
           && GrowMovedRow(pOld, pNew, nNewLines);
}

void CColumnFit::OnPaint()
{
    GrowStaleLines(FALSE);
}

void CColumnFit::OnReplyEnded()
{
    GrowStaleLines(TRUE);
    m_nFitLoadLines = 0;
}

// Lines a load changed that no fit has read: its held rows and the total line, at a paint or
// when the load ends.
void CColumnFit::GrowStaleLines(BOOL bLoadEnded)
{
    if (!m_pGrid->GetView() || !m_pGrid->m_hWnd)
        return;
    BOOL bGrown = GrowHeldLines();
    if (bLoadEnded)
        m_bFitLoadDeferred = FALSE;
    if (m_bFitTotalStale) {
        m_bFitTotalStale = FALSE;
        CViewTable* const pView = m_pGrid->GetView();
        bGrown |= pView->HasGrandTotalRow() && GrowColumnsToRows(pView->GetRowCount() - 1, 1, -1);
    }
    if (bGrown) {
        m_bFitPaintsLater = TRUE;
        m_pGrid->ApplyFitWidths();
        m_bFitPaintsLater = FALSE;
    }
}

// A reply brings its rows by the thousand: once it has brought as many lines as the window held
// before it, each row is held by its block and read with a batch of others (at a paint, when the
// batch is full and when the reply ends), each fitted column's checks made once for the batch
// while its rows are still fresh. A reply of a few lines into a long table is read line by line.
BOOL CColumnFit::HoldLoadLineFit(CTableRow* pNode, int nNewLines)
{
    if (!m_pGrid->GetView()->IsLoading())
        return FALSE;
    // A title dragged meanwhile paints each line as it comes: the lines held are read first.
    if (m_pGrid->GetHeaderPane().IsDragActive()) {
        if (GrowHeldLines())
            m_pGrid->ApplyFitWidths();
        return FALSE;
    }
    if (!m_bFitLoadDeferred) {
        m_nFitLoadLines += nNewLines;
        m_bFitLoadDeferred =
            m_nFitLoadLines >= FIT_DEFER_LINES && m_nFitLoadLines * 2 >= m_pGrid->GetView()->GetRowCount();
    }
    // A row with lines of its own (a group's) is read at once, its lines by their places.
    if (!m_bFitLoadDeferred || nNewLines > 1 || !pNode || pNode->Kind() != NODE_ROW)
        return FALSE;
    m_fitHeld.push_back(pNode->GetData());
    if (m_fitHeld.size() >= FIT_HELD_LINES && GrowHeldLines())
        m_pGrid->ApplyFitWidths();
    return TRUE;
}

// A shown row that an update moved had its other cells read when they were written: only the
// columns the update changed are read again. A row new to the window is read whole.
BOOL CColumnFit::GrowMovedRow(const CRowPosition* pOld, const CRowPosition* pNew, int nNewLines)
{
    CTableRow* pNode = pNew->IsDataRow() ? pNew->m_pNode : nullptr;
    const CChangeBits* pChanges = m_pGrid->GetView()->GetUpdateChanges(pNode);
    if (!pChanges || !pOld || pOld->m_nIndex < 0 || nNewLines != 1)
        return GrowColumnsToRows(pNew->m_nIndex, nNewLines, -1, pNode);
    const int nColumns = std::min(pChanges->GetCount(), m_pGrid->GetView()->GetColumnCount());
    for (int nCol = 0; nCol < nColumns; ++nCol)
        if (pChanges->IsSet(nCol) && IsUnitColumn(nCol))
            return GrowColumnsToRows(pNew->m_nIndex, 1, -1, pNode);
    BOOL bGrown = FALSE;
    for (int nCol = 0; nCol < nColumns; ++nCol)
        if (pChanges->IsSet(nCol))
            bGrown |= GrowColumnsToRows(pNew->m_nIndex, 1, nCol, pNode);
    return GrowComputedColumns(pNew->m_nIndex, pNode) || bGrown;
}

// A computed column's text is made of its row's other values: an update of any of them may change it.
BOOL CColumnFit::GrowComputedColumns(int nIndex, CTableRow* pNode)
{
    const CTableColumns& columns = m_pGrid->GetView()->GetColumns();
    BOOL bGrown = FALSE;
    for (int nCol = 0; nCol < columns.GetCount(); ++nCol) {
        const CTableColumn* pColumn = columns.GetColumn(nCol);
        if (pColumn && pColumn->m_bFitWidth && pColumn->GetDataType() == COLTYPE_COMPUTED && pColumn->m_pfnFormat)
            bGrown |= GrowColumnsToRows(nIndex, 1, nCol, pNode);
    }
    return bGrown;
}

BOOL CColumnFit::IsUnitColumn(int nCol) const
{
    const CTableColumns& columns = m_pGrid->GetView()->GetColumns();
    for (int i = 0; i < columns.GetCount(); ++i)
        if (columns.GetColumn(i) && columns.GetColumn(i)->m_nUnitColumn == nCol)
            return TRUE;
    return FALSE;
}
