// A pane of the grid window: binding, geometry, column widths and hit tests. Painting lives in
// TableWindowAreaPaint.cpp, horizontal scrolling in TableWindowAreaScroll.cpp.
#include "framework/window/TableWindowArea.h"

#include <algorithm>

#include "framework/table/TableColumn.h"
#include "framework/table/TableColumnsMap.h"
#include "framework/table/ViewTable.h"
#include "framework/window/TableWindow.h"
#include "platform/win/user/Controls.h"

namespace {

// A rectangle's width; negative for an inverted rectangle.
int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

} // namespace

// ---- Binding -----------------------------------------------------------------------------

void CTableWindowArea::Init(int, CTableWindow* pGrid, int nFirst, int nLast, BOOL bScrollable)
{
    // The first parameter is ignored. An end outside the view's columns, for example 7 with 5
    // columns, empties the pane as (-1,-1).
    m_pGrid = pGrid;
    m_bScrollable = bScrollable;
    CViewTable* pView = pGrid ? pGrid->GetView() : nullptr;
    int nCount = pView ? pView->GetColumnCount() : 0;
    if (nFirst < 0 || nLast < 0 || nFirst >= nCount || nLast >= nCount)
        nFirst = nLast = -1;
    m_nFirst = nFirst;
    m_nLast = nLast;
    m_nOffset = 0;
    // The total width must be known before RecalcLayout, which sizes the title and cell rectangles
    // from it.
    RecalcTotalWidth();
    m_bBarShown = FALSE;
    if (IsWindow(m_scrollBar.GetSafeHwnd()))
        ShowWindow(m_scrollBar.GetSafeHwnd(), SW_HIDE);
    RecalcLayout();
}

void CTableWindowArea::InitHeader(int nUnused, CTableWindow* pGrid)
{
    // The header's one column is no view column: it exists whatever the view holds.
    Init(nUnused, pGrid, -1, -1, FALSE);
    // Set after Init because Init would reject column 0 against a view with no columns.
    m_nFirst = m_nLast = 0;
    RecalcTotalWidth();
    RecalcLayout();
}

void CTableWindowArea::SetColumnRange(int nFirst, int nLast)
{
    // There is no check against the view here, unlike Init; either end negative empties the pane.
    if (nFirst < 0 || nLast < 0)
        nFirst = nLast = -1;
    m_nFirst = nFirst;
    m_nLast = nLast;
    RecalcTotalWidth();
    // A smaller range can shrink the total width below the current scroll, so the offset is
    // clamped before the layout.
    if (m_nOffset > GetMaxOffset())
        m_nOffset = GetMaxOffset();
    RecalcLayout();
    UpdateScrollBar();
    Invalidate(nullptr, FALSE);
}

BOOL CTableWindowArea::ContainsColumn(int nDisplayCol) const
{
    if (IsEmpty() || nDisplayCol < 0)
        return FALSE;
    // A run may go either way. With first 5 and last 2, columns 2 to 5 belong to the pane.
    return m_nFirst <= m_nLast ? nDisplayCol >= m_nFirst && nDisplayCol <= m_nLast
                               : nDisplayCol <= m_nFirst && nDisplayCol >= m_nLast;
}

// ---- Geometry ----------------------------------------------------------------------------

int CTableWindowArea::GetRowHeight() const
{
    int nHeight = m_pGrid ? m_pGrid->GetRowHeight() : 0;
    // The fallback of 20 keeps the divisions by row height in RecalcLayout, GetVisibleRowCount and
    // RowFromY away from zero.
    return nHeight > 0 ? nHeight : 20;
}

int CTableWindowArea::TitleHeight() const
{
    int nHeight = m_pGrid ? m_pGrid->GetTitleHeight() : 0;
    return nHeight > 0 ? nHeight : 20;
}

BOOL CTableWindowArea::IsMirroredLayout() const
{
    return m_pGrid && m_pGrid->IsMirrored();
}

void CTableWindowArea::RecalcTotalWidth()
{
    m_nTotalWidth = 0;
    if (IsEmpty())
        return;
    // Only positive widths count, so columns at width 0 or -1 add nothing.
    int nStep = StepOf(m_nFirst, m_nLast);
    for (int nCol = m_nFirst;; nCol += nStep) {
        int nWidth = GetColumnWidth(nCol);
        if (nWidth > 0)
            m_nTotalWidth += nWidth;
        if (nCol == m_nLast)
            break;
    }
}

int CTableWindowArea::GetVisibleRowCount(const RECT& rect) const
{
    // This is measured for the given rectangle, not the current pane. For example, height 200 with
    // a 20 px title, a 17 px bar and 20 px rows gives 163 / 20 = 8 whole rows.
    int nHeight = Height(rect) - (m_bHasTitle ? TitleHeight() : 0);
    BOOL bBar = m_bScrollable && m_nTotalWidth > Width(rect);
    if (bBar || m_bReserveStrip)
        nHeight -= GetSystemMetrics(SM_CYHSCROLL);
    return nHeight > 0 ? nHeight / GetRowHeight() : 0;
}

void CTableWindowArea::RecalcLayout()
{
    // This is the width of column content that shows. With total 500, offset 100 and pane 300 it
    // is 300; with total 250 and offset 0 it is 250.
    int nUsed = m_nTotalWidth - m_nOffset;
    if (nUsed > Width(m_rcPane))
        nUsed = Width(m_rcPane);
    if (nUsed < 0)
        nUsed = 0;
    // A mirrored pane right-aligns its title and cells. The scroll strip still spans the whole
    // pane.
    int nLeft = IsMirroredLayout() ? m_rcPane.right - nUsed : m_rcPane.left;
    int nStrip = (m_bBarShown || m_bReserveStrip) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    int nCellBottom = m_rcPane.bottom - nStrip;
    int nTitleBottom = m_rcPane.top + (m_bHasTitle ? TitleHeight() : 0);
    if (nTitleBottom > m_rcPane.bottom)
        nTitleBottom = m_rcPane.bottom;
    // Too little height leaves an empty cell area rather than an inverted one.
    if (nCellBottom < nTitleBottom)
        nCellBottom = nTitleBottom;
    ::SetRect(&m_rcTitle, nLeft, m_rcPane.top, nLeft + nUsed, nTitleBottom);
    ::SetRect(&m_rcCells, nLeft, nTitleBottom, nLeft + nUsed, nCellBottom);
    if (nStrip > 0)
        ::SetRect(&m_rcScrollStrip, m_rcPane.left, nCellBottom, m_rcPane.right, m_rcPane.bottom);
    else
        SetRectEmpty(&m_rcScrollStrip);
    int nRowHeight = GetRowHeight();
    int nCellHeight = Height(m_rcCells);
    // Whole rows are counted down, lines that fit are counted up: a cell height of 170 with 20 px
    // rows gives 8 and 9.
    m_nWholeLines = nCellHeight / nRowHeight;
    m_nLinesFit = (nCellHeight + nRowHeight - 1) / nRowHeight;
}

void CTableWindowArea::SetRect(const RECT& rect, BOOL bForce)
{
    // An unchanged rectangle does nothing unless forced; ReserveScrollStrip forces a pass to apply
    // the new strip.
    if (!bForce && EqualRect(&rect, &m_rcPane))
        return;
    // Widths may have changed behind the pane (a new width table, a new row height).
    RecalcTotalWidth();
    BOOL bWasShown = m_bBarShown;
    BOOL bNeedBar = m_bScrollable && m_nTotalWidth > Width(rect);
    HWND hGrid = GridHwnd();
    if (bNeedBar && hGrid) {
        int cy = GetSystemMetrics(SM_CYHSCROLL);
        RECT rcBar = {rect.left, rect.bottom - cy, rect.right, rect.bottom};
        // The bar is created lazily the first time it is needed. If creation fails, the pane
        // behaves as if no bar were shown.
        if (!IsWindow(m_scrollBar.GetSafeHwnd()))
            m_scrollBar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_BOTTOMALIGN, rcBar, m_pGrid, 0);
        if (IsWindow(m_scrollBar.GetSafeHwnd())) {
            SetWindowPos(m_scrollBar.GetSafeHwnd(), nullptr, rcBar.left, rcBar.top, Width(rcBar), cy,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            m_bBarShown = TRUE;
        } else {
            m_bBarShown = FALSE;
        }
    } else {
        if (IsWindow(m_scrollBar.GetSafeHwnd()))
            ShowWindow(m_scrollBar.GetSafeHwnd(), SW_HIDE);
        m_bBarShown = FALSE;
    }
    // Edge cells are taken before the move because the move changes the geometry they come from.
    const EDGES edgesBefore = EdgeCells();
    if (IsMirroredLayout())
        MoveToRtl(rect);
    else
        MoveTo(rect);
    // MoveTo compares against the old m_rcPane, so the new rectangle is stored only after it.
    m_rcPane = rect;
    if (m_nOffset > GetMaxOffset())
        m_nOffset = GetMaxOffset();
    RecalcLayout();
    InvalidateEdgeCells(edgesBefore);
    UpdateScrollBar();
    // When the bar appears or disappears, the bottom band, bar height plus 2 px, is repainted and
    // the grid is told, since the rows it can show change.
    if (bWasShown != m_bBarShown) {
        // The cells end above the bar, or reach down where it was.
        RECT rc = m_rcPane;
        rc.top = rc.bottom - GetSystemMetrics(SM_CYHSCROLL) - 2;
        if (rc.top < m_rcPane.top)
            rc.top = m_rcPane.top;
        Invalidate(&rc, FALSE);
        if (m_pGrid)
            m_pGrid->OnPaneScrollBarChanged(this, m_bBarShown);
    }
}

// The pixels that stay in place need no repaint: only what the new rectangle uncovers is
// invalidated, widened into the old area so that frame edges drawn at the old border go.
void CTableWindowArea::MoveTo(const RECT& rcNew)
{
    InvalidateUncovered(rcNew, FALSE);
}

void CTableWindowArea::MoveToRtl(const RECT& rcNew)
{
    InvalidateUncovered(rcNew, TRUE);
}

void CTableWindowArea::InvalidateUncovered(const RECT& rcNew, BOOL bMirrored)
{
    HWND hGrid = GridHwnd();
    if (!hGrid)
        return;
    const RECT& rcOld = m_rcPane;
    // The leading edge and the top anchor the content; when either moves, everything moves.
    BOOL bAnchored = rcOld.top == rcNew.top && (bMirrored ? rcOld.right == rcNew.right : rcOld.left == rcNew.left);
    // A pane that grows on its trailing side while scrolled lets the offset absorb the growth,
    // so that no blank shows after its last column: the columns then move too.
    int nGrowth = Width(rcNew) - Width(rcOld);
    if (nGrowth > 0 && m_nOffset > 0) {
        int nMax = m_nTotalWidth - Width(rcNew);
        int nOffset = m_nOffset < nMax ? m_nOffset : (nMax > 0 ? nMax : 0);
        if (nOffset != m_nOffset) {
            m_nOffset = nOffset;
            bAnchored = FALSE;
        }
    }
    // A first placement (empty old rectangle) or a moved anchor repaints both the old and the new
    // rectangle whole.
    if (IsRectEmpty(&rcOld) || !bAnchored) {
        InvalidateRect(hGrid, &rcOld, FALSE);
        InvalidateRect(hGrid, &rcNew, FALSE);
        return;
    }
    int nStrip = GetSystemMetrics(SM_CYHSCROLL);
    // Only the band from the nearer trailing edge is repainted, widened 2 px into the old area.
    // Non-mirrored, old right 300 and new right 400 repaint from 298 to 400.
    if (rcNew.right != rcOld.right || rcNew.left != rcOld.left) {
        RECT rc = rcNew;
        if (bMirrored)
            rc.right = (rcOld.left > rcNew.left ? rcOld.left : rcNew.left) + 2;
        else
            rc.left = (rcOld.right < rcNew.right ? rcOld.right : rcNew.right) - 2;
        InvalidateRect(hGrid, &rc, FALSE);
    }
    if (rcNew.bottom != rcOld.bottom) {
        RECT rc = rcNew;
        // The band reaches up by the strip height as well, because the scroll strip moves with the
        // bottom. With old bottom 200, new bottom 250 and a 17 px strip it starts at 181.
        rc.top = (rcOld.bottom < rcNew.bottom ? rcOld.bottom : rcNew.bottom) - nStrip - 2;
        InvalidateRect(hGrid, &rc, FALSE);
    }
}

// The cells of the columns that the cell area's sides cut: their texts stand inside the part that
// shows (Paint), so a move of either side or a scroll repaints them whole.
CTableWindowArea::EDGES CTableWindowArea::EdgeCells() const
{
    EDGES edges = {};
    for (int i = 0; i < 2; ++i) {
        // The first pass probes the cell area's left edge and the second its last pixel column.
        const int nCol = ColumnFromX(i == 0 ? m_rcCells.left : m_rcCells.right - 1);
        RECT& rc = edges.rc[i];
        // No column under the edge, or a column wholly inside the cell area, needs no repaint.
        if (nCol < 0 || !ColumnBounds(nCol, &rc) || (rc.left >= m_rcCells.left && rc.right <= m_rcCells.right)) {
            SetRectEmpty(&rc);
            continue;
        }
        // Its title too: cut by the side, it is drawn cut with a mark, and whole once in view.
        const RECT rcColumns = {m_rcCells.left, m_rcTitle.top, m_rcCells.right, m_rcCells.bottom};
        rc.top = rcColumns.top;
        if (!IntersectRect(&rc, &rc, &rcColumns))
            SetRectEmpty(&rc);
    }
    return edges;
}

void CTableWindowArea::InvalidateEdgeCells(const EDGES& before)
{
    HWND hGrid = GridHwnd();
    if (!hGrid)
        return;
    const EDGES after = EdgeCells();
    // Both sets are repainted: cells that were cut and may now be whole, and cells the new sides
    // cut.
    for (const EDGES* pEdges : {&before, &after})
        for (const RECT& rc : pEdges->rc)
            if (!IsRectEmpty(&rc))
                InvalidateRect(hGrid, &rc, FALSE);
}

void CTableWindowArea::ReserveScrollStrip(BOOL bReserve)
{
    // The value is normalised so that any non-zero argument compares equal to a stored TRUE.
    bReserve = bReserve ? TRUE : FALSE;
    if (bReserve == m_bReserveStrip)
        return;
    // While the real bar is shown, the strip already takes its room, so only the flag changes.
    if (bReserve && m_bScrollable && m_bBarShown) {
        m_bReserveStrip = bReserve;
        return;
    }
    m_bReserveStrip = bReserve;
    // A forced pass recomputes the layout with or without the strip.
    SetRect(m_rcPane, TRUE);
    RECT rc = m_rcPane;
    rc.top = rc.bottom - GetSystemMetrics(SM_CYHSCROLL) - 2;
    if (rc.top < m_rcPane.top)
        rc.top = m_rcPane.top;
    Invalidate(&rc, FALSE);
}

// ---- Columns -----------------------------------------------------------------------------

int CTableWindowArea::GetColumnWidth(int nDisplayCol) const
{
    // -1 means the column is outside this pane or there is no grid; callers treat anything not
    // positive as no width.
    if (!m_pGrid || !ContainsColumn(nDisplayCol))
        return -1;
    return m_pGrid->GetColumnWidth(nDisplayCol);
}

void CTableWindowArea::StoreWidth(int nDisplayCol, int nWidth)
{
    // The bound is the grid's display column count, not this pane's run.
    if (!m_pGrid || nDisplayCol < 0 || nDisplayCol >= m_pGrid->GetDisplayColumnCount())
        return;
    m_pGrid->StoreColumnWidth(nDisplayCol, nWidth);
}

void CTableWindowArea::SetColumnWidthNow(int nDisplayCol, int nWidth)
{
    if (!ContainsColumn(nDisplayCol))
        return;
    StoreWidth(nDisplayCol, nWidth);
    RecalcTotalWidth();
    // No repaint here; callers invalidate what they need.
    RecalcLayout();
}

void CTableWindowArea::SetColumnWidth(int nDisplayCol, int nWidth, BOOL bAnimate)
{
    if (!ContainsColumn(nDisplayCol))
        return;
    if (bAnimate) {
        if (IsMirroredLayout())
            ResizeColumnRtl(nDisplayCol, nWidth);
        else
            ResizeColumn(nDisplayCol, nWidth);
    } else {
        SetColumnWidthNow(nDisplayCol, nWidth);
    }
    ClampScroll();
}

BOOL CTableWindowArea::RestoreColumnWidth(int nDisplayCol, BOOL bAnimate)
{
    // Only a column currently at width 0 is restored, to the column's own m_nWidth. Any other
    // width returns FALSE.
    if (!m_pGrid || !ContainsColumn(nDisplayCol) || GetColumnWidth(nDisplayCol) != 0)
        return FALSE;
    CViewTable* pView = m_pGrid->GetView();
    CTableColumn* pColumn = pView ? pView->GetColumnOrder().GetColumn(nDisplayCol) : nullptr;
    if (!pColumn)
        return FALSE;
    SetColumnWidth(nDisplayCol, pColumn->m_nWidth, bAnimate);
    return TRUE;
}

// What follows the column moves by the width difference: the column's title and everything
// from the column's changing edge to the pane's trailing edge is painted again.
void CTableWindowArea::ResizeColumn(int nDisplayCol, int nWidth)
{
    ResizeAndInvalidate(nDisplayCol, nWidth, FALSE);
}

void CTableWindowArea::ResizeColumnRtl(int nDisplayCol, int nWidth)
{
    ResizeAndInvalidate(nDisplayCol, nWidth, TRUE);
}

void CTableWindowArea::ResizeAndInvalidate(int nDisplayCol, int nWidth, BOOL bRtl)
{
    RECT rcOld;
    // The old bounds are taken first because the edge that moves is known only from them.
    BOOL bHad = ColumnBounds(nDisplayCol, &rcOld);
    SetColumnWidthNow(nDisplayCol, nWidth);
    RecalcLayout();
    UpdateScrollBar();
    // A column without bounds in this pane repaints nothing here.
    if (!bHad)
        return;
    RECT rc = m_rcPane;
    if (bRtl)
        rc.right = std::min(rcOld.right + 4, m_rcPane.right);
    else
        rc.left = std::max(rcOld.left - 4, m_rcPane.left);
    Invalidate(&rc, FALSE);
}

int CTableWindowArea::ColumnStartX() const
{
    // The leading x of the run. Non-mirrored, cells.left 10 and offset 50 give -40. Mirrored, the
    // run's end sits at cells.right + offset, so offset 0 aligns it with the right edge.
    return IsMirroredLayout() ? m_rcCells.right - m_nTotalWidth + m_nOffset : m_rcCells.left - m_nOffset;
}

BOOL CTableWindowArea::ColumnBounds(int nDisplayCol, RECT* pRect) const
{
    if (!ContainsColumn(nDisplayCol))
        return FALSE;
    int x = ColumnStartX();
    int nStep = StepOf(m_nFirst, m_nLast);
    for (int nCol = m_nFirst;; nCol += nStep) {
        int nWidth = GetColumnWidth(nCol);
        // Negative widths count as 0, so a zero-width column gets an empty rectangle at its place.
        if (nWidth < 0)
            nWidth = 0;
        if (nCol == nDisplayCol) {
            ::SetRect(pRect, x, m_rcCells.top, x + nWidth, m_rcCells.bottom);
            return TRUE;
        }
        x += nWidth;
        if (nCol == m_nLast)
            break;
    }
    return FALSE;
}

BOOL CTableWindowArea::GetColumnRect(int nDisplayCol, RECT* pRect) const
{
    if (!pRect)
        return FALSE;
    // A column outside the pane yields an empty rectangle.
    if (!ColumnBounds(nDisplayCol, pRect)) {
        SetRectEmpty(pRect);
        return FALSE;
    }
    // TRUE only for a column wholly inside the cell area; a partly shown column still gets its
    // rectangle.
    return pRect->left >= m_rcCells.left && pRect->right <= m_rcCells.right;
}

BOOL CTableWindowArea::IsColumnVisible(int nDisplayCol) const
{
    if (!m_pGrid || !ContainsColumn(nDisplayCol))
        return FALSE;
    CViewTable* pView = m_pGrid->GetView();
    CTableColumn* pColumn = pView ? pView->GetColumnOrder().GetColumn(nDisplayCol) : nullptr;
    // This is decided by the column's hidden flag, not by where the column lies.
    return pColumn && !pColumn->m_bHidden;
}

BOOL CTableWindowArea::EnsureColumnVisible(int nDisplayCol)
{
    if (!IsColumnVisible(nDisplayCol))
        return FALSE;
    // A pane that cannot scroll reports success without moving.
    if (!m_bScrollable)
        return TRUE;
    RECT rc;
    ColumnBounds(nDisplayCol, &rc);
    int nCellWidth = Width(m_rcCells);
    int nOffset = m_nOffset;
    // Offsets grow towards the trailing side: content moves left, or right when mirrored.
    int nSign = IsMirroredLayout() ? -1 : 1;
    BOOL bStartsBefore = IsMirroredLayout() ? rc.right > m_rcCells.right : rc.left < m_rcCells.left;
    BOOL bEndsAfter = IsMirroredLayout() ? rc.left < m_rcCells.left : rc.right > m_rcCells.right;
    // A column wider than the cells or starting before them aligns its leading edge. Otherwise one
    // ending after aligns its trailing edge: with cells 0 to 300, a column 280 to 380 adds 80 and
    // one from -50 to 30 adds -50.
    if (Width(rc) > nCellWidth || bStartsBefore)
        nOffset += nSign * (IsMirroredLayout() ? rc.right - m_rcCells.right : rc.left - m_rcCells.left);
    else if (bEndsAfter)
        nOffset += nSign * (IsMirroredLayout() ? rc.left - m_rcCells.left : rc.right - m_rcCells.right);
    ScrollToClamped(nOffset);
    return TRUE;
}

void CTableWindowArea::ScrollToClamped(int nOffset)
{
    const int nMax = GetMaxOffset();
    // The offset is clamped to 0..max, and ScrollTo runs only on a real change.
    nOffset = std::max(0, std::min(nOffset, nMax));
    if (nOffset != m_nOffset)
        ScrollTo(nOffset, TRUE);
}

// ---- Lines and hit tests -----------------------------------------------------------------

BOOL CTableWindowArea::GetLineRect(int nLine, RECT* pRect) const
{
    if (!pRect)
        return FALSE;
    // -2 names the append line. Without a grid it becomes -3, which fails below.
    if (nLine == -2)
        nLine = m_pGrid ? m_pGrid->GetAppendLineOffset() : -3;
    if (nLine < 0)
        return FALSE;
    int nTop = m_rcCells.top + GetRowHeight() * nLine;
    ::SetRect(pRect, m_rcCells.left, nTop, m_rcCells.right, nTop + GetRowHeight());
    if (pRect->bottom > m_rcCells.bottom)
        pRect->bottom = m_rcCells.bottom;
    // TRUE only when the line starts inside the cell area.
    return nTop < m_rcCells.bottom;
}

int CTableWindowArea::ColumnFromX(int x) const
{
    BOOL bMirrored = IsMirroredLayout();
    // -1 means before the leading edge: left of the cells, or right of them when mirrored.
    if (bMirrored ? x >= m_rcCells.right : x < m_rcCells.left)
        return -1;
    // -2 means past the trailing edge, an empty pane, or blank space after the last column.
    if (IsEmpty() || x < m_rcCells.left || x >= m_rcCells.right)
        return -2;
    int xCol = ColumnStartX();
    int nStep = StepOf(m_nFirst, m_nLast);
    for (int nCol = m_nFirst;; nCol += nStep) {
        int nWidth = GetColumnWidth(nCol);
        if (nWidth > 0 && x >= xCol && x < xCol + nWidth)
            return nCol;
        if (nWidth > 0)
            xCol += nWidth;
        if (nCol == m_nLast)
            break;
    }
    return -2;
}

int CTableWindowArea::RowFromY(int y) const
{
    // -3 means outside the pane's rows: above it, or at or below the cells' bottom, the scroll
    // strip included.
    if (y < m_rcPane.top || y >= m_rcCells.bottom)
        return -3;
    // -1 means the title.
    if (y < m_rcCells.top)
        return -1;
    int nLine = (y - m_rcCells.top) / GetRowHeight();
    int nAppend = m_pGrid ? m_pGrid->GetAppendLineOffset() : -3;
    if (nAppend >= 0 ? nLine >= nAppend : nLine >= m_nLinesFit)
        return -2;
    return nLine;
}

// ---- Invalidation ------------------------------------------------------------------------

HWND CTableWindowArea::GridHwnd() const
{
    HWND hWnd = m_pGrid ? m_pGrid->GetSafeHwnd() : nullptr;
    // Null unless the grid's window exists, so the invalidation helpers do nothing before creation
    // or after destruction.
    return hWnd && IsWindow(hWnd) ? hWnd : nullptr;
}

void CTableWindowArea::Invalidate(const RECT* pRect, BOOL bErase)
{
    HWND hGrid = GridHwnd();
    if (hGrid)
        InvalidateRect(hGrid, pRect ? pRect : &m_rcPane, bErase);
}

void CTableWindowArea::InvalidateCells(BOOL bUpdateNow)
{
    HWND hGrid = GridHwnd();
    if (!hGrid)
        return;
    InvalidateRect(hGrid, &m_rcCells, FALSE);
    // With bUpdateNow, the cells are painted before the call returns.
    if (bUpdateNow)
        UpdateWindow(hGrid);
}
