// The grid window's geometry: panes and divider, row and title heights, the vertical scroll
// bar and the top row, column widths, and the user's column resize and move.
#include <algorithm>
#include <cstring>

#include "framework/base/NorvGlobals.h"
#include "framework/table/TableColumn.h"
#include "framework/table/TableColumns.h"
#include "framework/table/ViewTable.h"
#include "framework/window/CellText.h"
#include "framework/window/TableWindow.h"
#include "platform/win/user/Controls.h"
#include "platform/win/user/Cursor.h"
#include "platform/win/user/Message.h"
#include "platform/win/user/Paint.h"
#include "platform/win/user/ScrollBars.h"
#include "platform/win/user/SysMetrics.h"

namespace {

// Pixels of the strip between the fixed and scrolling panes; LayoutPanes and YieldTextColumns
// reserve it only when the view has fixed columns.
const int DIVIDER_WIDTH = 5;
// Lower bound for SetColumnWidth and AutoFitColumn; their upper bound is the screen width.
const int MIN_COLUMN_WIDTH = 10;
// A text giving its room to the figures keeps this much of it.
const int YIELD_FLOOR = 80;
// Below its title a column giving its room keeps a few characters beside the cut mark.
const int CUT_FLOOR = 28;
// Milliseconds between the timer messages StartAutoScrollTimer asks for.
const UINT AUTO_SCROLL_PERIOD = 30;

// Expects nLow <= nHigh, which is why callers pass std::max(0, ...) as the top: Clamp(5, 0, 3)
// gives 3, Clamp(-2, 0, 3) gives 0.
int Clamp(int n, int nLow, int nHigh) { return n < nLow ? nLow : (n > nHigh ? nHigh : n); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Counts and ranges

int CTableWindow::GetRowCount() const
{
    // With no view the grid has no rows, so the range helpers below yield -1 or 0 instead of
    // reaching through a null view.
    return m_pView ? m_pView->GetRowCount() : 0;
}

int CTableWindow::GetWholeLines() const
{
    return m_scrollPane.GetWholeLines();
}

int CTableWindow::GetLinesThatFit() const
{
    return m_scrollPane.GetLinesThatFit();
}

int CTableWindow::GetLastShownRow() const
{
    // Counts the line just past the whole ones, which may be only partly shown: top 10, 5 whole
    // lines, 100 rows gives 15; 12 rows gives 11; no rows gives -1.
    return std::min(m_nTopRow + GetWholeLines(), GetRowCount() - 1);
}

int CTableWindow::GetLastFullyShownRow() const
{
    // The same example gives 14, the last row whose line is fully visible.
    return std::min(m_nTopRow + GetWholeLines() - 1, GetRowCount() - 1);
}

int CTableWindow::GetMaxTopRow() const
{
    // 100 rows and 5 whole lines give 95; fewer rows than whole lines give 0, so the top never
    // goes negative.
    return std::max(0, GetRowCount() - GetWholeLines());
}

int CTableWindow::GetAppendLineOffset() const
{
    const int nOffset = GetRowCount() - m_nTopRow;
    // Line offset where a row appended after the last would appear, only if that line is on
    // screen: 20 rows, top 15, 8 lines that fit gives 5; top 10 gives 10, past the lines, so
    // TW_NO_ROW.
    return nOffset >= 0 && nOffset < GetLinesThatFit() ? nOffset : TW_NO_ROW;
}

// Both outputs are written even on failure; it returns FALSE without a window or when the view has
// no rows, since the last shown row is then -1.
BOOL CTableWindow::GetVisibleRowRange(int* pFirst, int* pLast) const
{
    int nFirst = -1, nLast = -1;
    if (m_hWnd) {
        nFirst = m_nTopRow;
        nLast = GetLastShownRow();
    }
    if (pFirst)
        *pFirst = nFirst;
    if (pLast)
        *pLast = nLast;
    return nFirst >= 0 && nLast >= 0;
}

// ---------------------------------------------------------------------------------------------
// Measuring

void CTableWindow::MeasureHeights()
{
    int nHeight = 0;
    // A memory DC compatible with the screen is enough for text metrics; without one the fallback
    // heights of 20 are used.
    HDC hdc = CreateCompatibleDC(nullptr);
    if (hdc) {
        HFONT fonts[] = {GetFont(), GetBoldFont()};
        for (HFONT hFont : fonts) {
            // A null font leaves the DC's default font to be measured; hOld stays null then, so
            // nothing is restored.
            HGDIOBJ hOld = hFont ? SelectObject(hdc, hFont) : nullptr;
            TEXTMETRICA tm;
            if (GetTextMetricsA(hdc, &tm))
                nHeight = std::max(nHeight, static_cast<int>(tm.tmHeight));
            if (hOld)
                SelectObject(hdc, hOld);
        }
        DeleteDC(hdc);
    }
    // The taller of the normal and bold fonts plus 5 pixels of padding: tmHeight 16 gives a row
    // height of 21.
    m_nRowHeight = nHeight > 0 ? nHeight + 5 : 20;
    const int nLines = m_pView ? std::max(1, m_pView->GetColumns().GetMaxTitleLines()) : 1;
    // Titles get one font height per title line of the column with the most lines, at least one:
    // height 16 and 2 title lines give 37.
    m_nTitleHeight = nHeight > 0 ? nHeight * nLines + 5 : 20;
}

void CTableWindow::MeasureDigitWidths()
{
    HDC hdc = CreateCompatibleDC(nullptr);
    // Without a DC the previous widths stay and the fit is not told anything.
    if (!hdc)
        return;
    // A one-character string with the decimal separator from the globals, measured with length 1
    // below.
    const char szSep[2] = {GetNorvGlobals().m_chDecimal, 0};
    struct { HFONT hFont; int* pDigit; int* pSep; } fonts[] = {
        {GetFont(), &m_nDigitWidth, &m_nSepWidth},
        {GetBoldFont(), &m_nDigitWidthBold, &m_nSepWidthBold},
    };
    for (const auto& f : fonts) {
        HGDIOBJ hOld = f.hFont ? SelectObject(hdc, f.hFont) : nullptr;
        SIZE size;
        // A failed measurement leaves that font's earlier width in place.
        if (GetTextExtentPoint32A(hdc, "0", 1, &size))
            *f.pDigit = size.cx;
        if (GetTextExtentPoint32A(hdc, szSep, 1, &size))
            *f.pSep = size.cx;
        if (hOld)
            SelectObject(hdc, hOld);
    }
    DeleteDC(hdc);
    // Called after both fonts are measured so the fit works from the new digit and separator
    // widths.
    m_fit.OnFontsMeasured();
}

// ---------------------------------------------------------------------------------------------
// Column widths

void CTableWindow::RebuildWidthTable()
{
    // One entry per position in the column order, hidden columns as 0, so an index into m_widths
    // is a display position.
    m_widths.clear();
    if (!m_pView)
        return;
    CTableColumnsMap& order = m_pView->GetColumnOrder();
    for (int nPos = 0; nPos < order.GetCount(); ++nPos) {
        const CTableColumn* pColumn = order.GetColumn(nPos);
        m_widths.push_back(pColumn && !pColumn->m_bHidden ? std::max(0, pColumn->m_nWidth) : 0);
    }
    // The sum of the visible columns' stored widths, taken before any yielding, so it is what the
    // columns ask for rather than what they get.
    const int nWanted = GetWantedColumnsWidth();
    // Posted, not sent: the parent may resize the window, which lays the grid out again.
    if (nWanted != m_nWantedWidth && m_hWnd && GetParent(m_hWnd))
        PostMessageA(GetParent(m_hWnd), GetColumnsWidthMessage(), static_cast<WPARAM>(nWanted), 0);
    // Stored even without a window or parent, so the next rebuild posts only on a real change.
    m_nWantedWidth = nWanted;
    // Yielding comes before the panes total their widths, so the panes see the narrowed columns.
    YieldTextColumns();
    m_fixedPane.RecalcTotalWidth();
    m_scrollPane.RecalcTotalWidth();
}

int CTableWindow::GetWantedColumnsWidth() const
{
    // Reads the columns' own m_nWidth, not m_widths, so yielding never lowers the wanted width.
    int nWanted = 0;
    CTableColumnsMap* pOrder = m_pView ? &m_pView->GetColumnOrder() : nullptr;
    for (int nPos = 0; pOrder && nPos < pOrder->GetCount(); ++nPos)
        if (const CTableColumn* pColumn = pOrder->GetColumn(nPos); pColumn && !pColumn->m_bHidden)
            nWanted += std::max(0, pColumn->m_nWidth);
    return nWanted;
}

// Where the window is too narrow for its columns, the fitted texts that yield (names, markets'
// names, sentences) give their room, the widest first, down to YIELD_FLOOR each; where that is
// not enough, the fitted words (codes' texts) give theirs, then the texts and then the dates a
// table lets give way, each down to its title; and in a window with such dates, where it brings
// every column into view, all of them below their titles, down to CUT_FLOOR, so that the figures
// beside them stand in view. What they cut shows the cut mark; their whole texts show in the tips.
void CTableWindow::YieldTextColumns()
{
    // The room comes from the client rectangle; without a window the stored widths stand.
    if (!m_hWnd)
        return;
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    // The vertical bar's width is taken off whether or not the bar is shown. Example: client 800,
    // bar 17, row header 21, fixed columns present gives 800 - 17 - 21 - 5 = 757.
    const int nRoom = rc.right - rc.left - GetSystemMetrics(SM_CXVSCROLL) - (m_pView->GetShowHeader() ? m_nRowHeight : 0)
                      - (m_pView->GetFixedColumnCount() > 0 ? DIVIDER_WIDTH : 0);
    int nTotal = 0;
    for (const int nWidth : m_widths)
        nTotal += nWidth;
    // Nothing yields when the columns already fit or when there is no room at all.
    if (nRoom <= 0 || nTotal <= nRoom)
        return;
    CTableColumnsMap& order = m_pView->GetColumnOrder();
    std::vector<size_t> texts, words, dates;
    // The first matching test wins, so a fitted, yielding column is a text even if it would also
    // give way as a value; columns in no group never shrink.
    for (size_t nPos = 0; nPos < m_widths.size(); ++nPos) {
        const CTableColumn* pColumn = order.GetColumn(static_cast<int>(nPos));
        if (pColumn && pColumn->m_bFitWidth && pColumn->m_bFitYields)
            texts.push_back(nPos);
        else if (GivesWayAsValue(pColumn))
            dates.push_back(nPos);
        else if (pColumn && pColumn->m_bFitWidth && pColumn->m_bFitYieldsLast)
            words.push_back(nPos);
    }
    // The columns give up to the overflow, each kept at the widest cap at which they give it all
    // (never below its floor), or at its floor when they cannot.
    std::vector<int> floors(m_widths.size(), YIELD_FLOOR);
    // Finds by binary search the largest cap at which the group gives at least the overflow; a
    // column narrower than the cap or its floor gives nothing. Example: widths 200 and 150, floors
    // 80, overflow 100: cap 125 gives 75 + 25 = 100, cap 126 only 98, so both end at 125. When
    // even cap 0 falls short, the search ends at 0 and every column drops to its floor.
    const auto Give = [&](const std::vector<size_t>& yielding) {
        const int nOver = nTotal - nRoom;
        const auto Given = [&](int nCap) {
            int nGiven = 0;
            for (const size_t nPos : yielding)
                nGiven += std::max(0, m_widths[nPos] - std::max(nCap, floors[nPos]));
            return nGiven;
        };
        int nLow = 0, nHigh = 0;
        for (const size_t nPos : yielding)
            nHigh = std::max(nHigh, m_widths[nPos]);
        while (nLow < nHigh) {
            // The upper midpoint makes nLow = nMid progress; with the lower one, nHigh = nLow + 1
            // would loop forever.
            const int nMid = (nLow + nHigh + 1) / 2;
            if (Given(nMid) >= nOver)
                nLow = nMid;
            else
                nHigh = nMid - 1;
        }
        // Takes off what the chosen cap gives, which can pass the overflow by a little when
        // several columns share the cap.
        nTotal -= Given(nLow);
        // std::min keeps a column already narrower than its cap from being widened.
        for (const size_t nPos : yielding)
            m_widths[nPos] = std::min(m_widths[nPos], std::max(nLow, floors[nPos]));
    };
    // First only the texts give, down to YIELD_FLOOR each.
    Give(texts);
    if (nTotal <= nRoom)
        return;
    // Each keeps its title whole.
    if (HDC hdc = GetDC(m_hWnd)) {
        // From here each yielding column's floor is the width its title needs, measured in a DC
        // prepared as for painting; if GetDC fails the floors stay at YIELD_FLOOR.
        PrepareDC(hdc);
        for (const std::vector<size_t>* pYielding : {&texts, &words, &dates})
            for (const size_t nPos : *pYielding)
                floors[nPos] = m_fit.MeasureTitleFit(hdc, order.GetColumnIndex(static_cast<int>(nPos)),
                                                     order.GetColumn(static_cast<int>(nPos)));
        ReleaseDC(m_hWnd, hdc);
    }
    // Words give first, then the texts again at their title floors, then the dates, each pass only
    // while an overflow remains.
    Give(words);
    if (nTotal > nRoom)
        Give(texts);
    if (nTotal > nRoom)
        Give(dates);
    // Below their titles only in a window whose dates give way (a report read for its figures),
    // and only where that brings every column into view (beside the vertical bar's strip, which
    // a short report does not show).
    if (nTotal <= nRoom || dates.empty())
        return;
    // Every column that yielded so far, in the same group order, for one last pass together.
    std::vector<size_t> all = texts;
    all.insert(all.end(), words.begin(), words.end());
    all.insert(all.end(), dates.begin(), dates.end());
    int nGivable = 0;
    for (const size_t nPos : all)
        nGivable += std::max(0, m_widths[nPos] - std::min(floors[nPos], CUT_FLOOR));
    // The room had the bar's width taken off, so the cut is allowed when the rest fits within the
    // room plus that strip. Example: room 757, bar 17, total 900: givable 150 leaves 750, within
    // 774, so they cut; givable 100 leaves 800 and nothing is cut.
    if (nTotal - nGivable > nRoom + GetSystemMetrics(SM_CXVSCROLL))
        return;
    for (const size_t nPos : all)
        floors[nPos] = std::min(floors[nPos], CUT_FLOOR);
    Give(all);
}

int CTableWindow::GetColumnWidth(int nDisplayCol) const
{
    // A position out of range reads as width 0 instead of indexing past m_widths.
    return nDisplayCol >= 0 && nDisplayCol < GetDisplayColumnCount() ? m_widths[static_cast<size_t>(nDisplayCol)] : 0;
}

void CTableWindow::StoreColumnWidth(int nDisplayCol, int nWidth)
{
    // Out-of-range positions are ignored without error.
    if (nDisplayCol >= 0 && nDisplayCol < GetDisplayColumnCount())
        m_widths[static_cast<size_t>(nDisplayCol)] = nWidth;
}

// Returns -1 for a bad position, 1 when only stored because there is no window, otherwise the
// width that took effect.
int CTableWindow::SetColumnWidth(int nDisplayCol, int nWidth, BOOL bAnimate)
{
    if (nDisplayCol < 0 || nDisplayCol >= GetDisplayColumnCount())
        return -1;
    // Example: a request of 4 becomes 10; one wider than the screen becomes the screen width.
    nWidth = Clamp(nWidth, MIN_COLUMN_WIDTH, GetSystemMetrics(SM_CXSCREEN));
    const int nOld = GetColumnWidth(nDisplayCol);
    if (nWidth == nOld)
        return nWidth;
    if (!m_hWnd) {
        StoreColumnWidth(nDisplayCol, nWidth);
        return 1;
    }
    if (m_fixedPane.ContainsColumn(nDisplayCol)) {
        // The divider and scrolling pane move before the fixed pane widens: 100 to 130 gives a
        // delta of -30, so the fixed pane grows by 30. A fixed column is always animated, whatever
        // bAnimate says.
        MoveDivider(nOld - nWidth);
        m_fixedPane.SetColumnWidth(nDisplayCol, nWidth, TRUE);
    } else if (bAnimate) {
        m_scrollPane.SetColumnWidth(nDisplayCol, nWidth, TRUE);
    } else {
        m_scrollPane.SetColumnWidthNow(nDisplayCol, nWidth);
        // Wider or narrower than the pane now: its scroll bar comes or goes with the width.
        if (m_scrollPane.IsScrollBarShown() || m_scrollPane.GetTotalWidth() > m_scrollPane.GetRect().right - m_scrollPane.GetRect().left)
            m_scrollPane.SetRect(m_scrollPane.GetRect(), TRUE);
    }
    return nWidth;
}

// The fixed pane's width changed by -nDelta: the divider and the scrolling pane follow.
void CTableWindow::MoveDivider(int nDelta)
{
    // A positive nDelta narrows the fixed pane; the mirrored layout moves its left edge instead of
    // its right.
    if (!m_hWnd || nDelta == 0)
        return;
    RECT rcFixed = m_fixedPane.GetRect();
    RECT rcScroll = m_scrollPane.GetRect();
    // The scrolling pane starts at the divider but never beyond the grid's edge: a fixed pane
    // wider than the window reaches under the vertical bar, as the full layout places it.
    if (IsMirrored()) {
        rcFixed.left += nDelta;
        OffsetRect(&m_rcDivider, nDelta, 0);
        rcScroll.right = std::max(m_rcGrid.left, m_rcDivider.left);
    } else {
        rcFixed.right -= nDelta;
        OffsetRect(&m_rcDivider, -nDelta, 0);
        rcScroll.left = std::min(m_rcDivider.right, m_rcGrid.right);
    }
    const BOOL bWasResizing = m_bResizing;
    // Held TRUE only across the two SetRect calls, then put back to its earlier value rather than
    // cleared, so a call during an ongoing resize leaves it set.
    m_bResizing = TRUE;
    m_fixedPane.SetRect(rcFixed, FALSE);
    m_scrollPane.SetRect(rcScroll, FALSE);
    m_bResizing = bWasResizing;
    m_rcFixed = rcFixed;
    m_rcScroll = rcScroll;
    // The panes were given FALSE, so only the divider's new place is invalidated here.
    InvalidateRect(m_hWnd, &m_rcDivider, FALSE);
}

int CTableWindow::AutoFitColumn(int nDisplayCol, BOOL bMeasureOnly)
{
    if (!m_pView || nDisplayCol < 0 || nDisplayCol >= GetDisplayColumnCount())
        return -1;
    CTableColumn* pColumn = m_pView->GetColumnOrder().GetColumn(nDisplayCol);
    if (!pColumn)
        return -1;
    // During a column drag or without a window the stored width is returned unmeasured, 0 for a
    // hidden column.
    if (IsColumnDragActive() || !m_hWnd)
        return pColumn->m_bHidden ? 0 : pColumn->m_nWidth;
    HDC hdc = GetDC(m_hWnd);
    if (!hdc)
        return pColumn->m_bHidden ? 0 : pColumn->m_nWidth;
    PrepareDC(hdc);
    const int nCol = m_pView->GetColumnOrder().GetColumnIndex(nDisplayCol);
    CTableRowCache& cache = GetShownRowCache();
    // Sized to the column's full text size, which bounds what GetCellText writes.
    std::vector<char> text(static_cast<size_t>(pColumn->GetFullTextSize()));
    int nWidest = 0;
    // Measures only the rows on the lines that fit now, not the whole view; a line without a row
    // measures the text "NULL".
    for (int nLine = 0; nLine < GetLinesThatFit(); ++nLine) {
        CTableRow* pRow = cache.GetLineRow(nLine);
        BOOL bBold = FALSE;
        const char* pszText = "NULL";
        BYTE attrs[3] = {0, 0, 0};
        if (pRow) {
            pRow->GetCellText(text.data(), static_cast<int>(text.size()), nCol, pColumn, m_pView);
            pszText = text.data();
            for (int i = 0; i < 3; ++i)
                attrs[i] = pRow->GetAttr(nCol, i);
            // The high bit of the second attribute makes the measurement use the bold font, which
            // also changes the decimal padding below.
            bBold = (attrs[1] & 0x80) != 0;
        }
        HGDIOBJ hOld = bBold && GetBoldFont() ? SelectObject(hdc, GetBoldFont()) : nullptr;
        SIZE size = {0, 0};
        GetTextExtentPoint32A(hdc, pszText, static_cast<int>(strlen(pszText)), &size);
        if (hOld)
            SelectObject(hdc, hOld);
        const int nWidth = size.cx + m_scrollPane.GetDecimalPadding(pColumn, attrs, pszText, bBold);
        nWidest = std::max(nWidest, nWidth);
    }
    ReleaseDC(m_hWnd, hdc);
    // Nine pixels of margin on the widest text: 57 becomes 66, then clamped to the same bounds as
    // SetColumnWidth.
    const int nFit = Clamp(nWidest + 9, MIN_COLUMN_WIDTH, GetSystemMetrics(SM_CXSCREEN));
    if (bMeasureOnly)
        return nFit;
    // The current row is parked across the width change and layout and restored after it; m_nWidth
    // is written too, so a later rebuild keeps the fitted width.
    ParkCurrentRow();
    SetColumnWidth(nDisplayCol, nFit, TRUE);
    pColumn->m_nWidth = nFit;
    m_scrollPane.ClampScroll();
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    RecalcLayout(rc);
    RestoreCurrentRow();
    return nFit;
}

namespace {
// TRUE for any visible fitted column that belongs to one of the yielding groups; OnSize rebuilds
// widths on resize only then.
BOOL HasYieldingColumns(CViewTable* pView)
{
    CTableColumnsMap& order = pView->GetColumnOrder();
    for (int nPos = 0; nPos < order.GetCount(); ++nPos) {
        const CTableColumn* pColumn = order.GetColumn(nPos);
        if (pColumn && pColumn->m_bFitWidth && (pColumn->m_bFitYields || pColumn->m_bFitYieldsLast || GivesWayAsValue(pColumn))
            && !pColumn->m_bHidden)
            return TRUE;
    }
    return FALSE;
}
}  // namespace

// Widths the fit changed, into the panes and the window.
void CTableWindow::ApplyFitWidths()
{
    RebuildWidthTable();
    m_scrollPane.ClampScroll();
    // Held TRUE only through Refresh, so its layout passes the flag to the panes' SetRect; Refresh
    // clears it itself, and it is cleared again here.
    m_bWidthsRefitted = TRUE;
    Refresh();
    m_bWidthsRefitted = FALSE;
}

// ---------------------------------------------------------------------------------------------
// Layout

void CTableWindow::SetPaneColumnRuns()
{
    if (!m_pView)
        return;
    const int nCount = GetDisplayColumnCount();
    // Fixed columns are capped at the column count: 8 fixed of 6 gives all to the fixed pane and
    // an empty run, -1 to -1, to the scrolling one.
    const int nFixed = std::min(m_pView->GetFixedColumnCount(), nCount);
    const BOOL bMirror = IsMirrored();
    if (nFixed > 0) {
        // Runs are given first-to-last, reversed when mirrored: 6 columns, 2 fixed gives 0..1 and
        // 2..5, mirrored 1..0 and 5..2.
        if (bMirror)
            m_fixedPane.Init(0, this, nFixed - 1, 0, FALSE);
        else
            m_fixedPane.Init(0, this, 0, nFixed - 1, FALSE);
    } else {
        m_fixedPane.Init(0, this, -1, -1, FALSE);
    }
    if (nFixed < nCount) {
        if (bMirror)
            m_scrollPane.Init(0, this, nCount - 1, nFixed, TRUE);
        else
            m_scrollPane.Init(0, this, nFixed, nCount - 1, TRUE);
    } else {
        m_scrollPane.Init(0, this, -1, -1, TRUE);
    }
    m_headerPane.InitHeader(0, this);
}

void CTableWindow::RecalcLayout(const RECT& rcClient)
{
    if (!m_pView)
        return;
    // A pane that shows or hides its bar while the panes take their rectangles is answered after
    // all of them have theirs: scrolling half-laid-out panes would move stale pixels.
    const BOOL bOuter = !m_bInLayout;
    m_bInLayout = TRUE;
    LayoutPanes(rcClient);
    if (!bOuter)
        return;
    m_bInLayout = FALSE;
    // At most two pending bar changes are answered per layout, and the panes lay out again only
    // when the vertical bar came or went; one still pending afterwards is cleared.
    for (int nPass = 0; nPass < 2 && m_pPendingBarPane; ++nPass) {
        CTableWindowArea* pPane = m_pPendingBarPane;
        m_pPendingBarPane = nullptr;
        const BOOL bVBar = m_bVBarShown;
        OnPaneScrollBarChanged(pPane, m_bPendingBarShown);
        if (bVBar != m_bVBarShown) {
            m_bInLayout = TRUE;
            LayoutPanes(rcClient);
            m_bInLayout = FALSE;
        }
    }
    m_pPendingBarPane = nullptr;
}

void CTableWindow::LayoutPanes(const RECT& rcClient)
{
    const BOOL bMirror = IsMirrored();
    const int nRowHeader = m_pView->GetShowHeader() ? m_nRowHeight : 0;
    const BOOL bFixed = !m_fixedPane.IsEmpty();
    const int nFixedWidth = bFixed ? m_fixedPane.GetTotalWidth() : 0;
    const int nGap = bFixed ? DIVIDER_WIDTH : 0;
    int L = rcClient.left, R = rcClient.right;
    const int T = rcClient.top, B = rcClient.bottom;
    const int nOldHeight = m_rcGrid.bottom - m_rcGrid.top;
    const int nOldRight = m_rcGrid.right;

    // The line count is taken on a trial rectangle without the header, fixed pane and divider,
    // because whether the vertical bar shows must be known before the final positions.
    RECT rcTrial = bMirror ? RECT{L, T, R - nRowHeader - nFixedWidth - nGap, B}
                           : RECT{L + nRowHeader + nFixedWidth + nGap, T, R, B};
    const int nLines = m_scrollPane.GetVisibleRowCount(rcTrial);
    // Two spare lines beyond those that fit, for partly shown rows.
    m_cache.SetCapacity(nLines + 2);    // every line that fits, however tall the window
    UpdateVScrollBar(nLines);
    // The bar takes its width from the left in a right-to-left window, otherwise from the right.
    if (m_bVBarShown) {
        if (IsRightToLeft())
            L += GetSystemMetrics(SM_CXVSCROLL);
        else
            R -= GetSystemMetrics(SM_CXVSCROLL);
    }
    if (bMirror) {
        m_rcHeader = {std::max(R - nRowHeader, L), T, R, B};
        m_rcFixed = {m_rcHeader.left - nFixedWidth, T, m_rcHeader.left, B};
        m_rcDivider = {m_rcFixed.left - nGap, T, m_rcFixed.left, B};
        m_rcScroll = {L, T, std::max(L, m_rcDivider.left), B};
    } else {
        // Example: client 0..800, header 21, fixed width 150, bar shown 17: header 0..21, fixed
        // 21..171, divider 171..176, scrolling 176..783.
        m_rcHeader = {L, T, std::min(L + nRowHeader, R), B};
        m_rcFixed = {m_rcHeader.right, T, m_rcHeader.right + nFixedWidth, B};
        m_rcDivider = {m_rcFixed.right, T, m_rcFixed.right + nGap, B};
        m_rcScroll = {std::min(m_rcDivider.right, R), T, R, B};
    }
    m_rcGrid = {L, T, R, B};
    UnionRect(&m_rcPanes, &m_rcHeader, &m_rcFixed);
    UnionRect(&m_rcPanes, &m_rcPanes, &m_rcScroll);
    if (bMirror) {
        m_headerPane.SetRect(m_rcHeader, FALSE);
        // The header pane always gets FALSE; the other two redraw their cells only when widths
        // were refitted.
        m_fixedPane.SetRect(m_rcFixed, m_bWidthsRefitted);
        m_scrollPane.SetRect(m_rcScroll, m_bWidthsRefitted);
    } else {
        m_scrollPane.SetRect(m_rcScroll, m_bWidthsRefitted);
        m_fixedPane.SetRect(m_rcFixed, m_bWidthsRefitted);
        m_headerPane.SetRect(m_rcHeader, FALSE);
    }
    if (!IsRectEmpty(&m_rcDivider) && m_hWnd) {
        const int nHeight = B - T;
        if (nHeight != nOldHeight) {
            // After a height change, a 2-pixel strip at the bottom of the shorter of the old and
            // new heights is redrawn: heights 300 to 400 with top 0 gives rows 298 to 300.
            const int nBottom = T + std::min(nHeight, nOldHeight);
            RECT rcStrip = {m_rcDivider.left, nBottom - 2, m_rcDivider.right, nBottom};
            InvalidateRect(m_hWnd, &rcStrip, FALSE);
        }
        // The whole divider is redrawn in right-to-left windows or when the old right edge fell
        // within it.
        if (IsRightToLeft() || (nOldRight >= m_rcDivider.left && nOldRight <= m_rcDivider.right))
            InvalidateRect(m_hWnd, &m_rcDivider, FALSE);
    }
}

void CTableWindow::UpdateVScrollBar(int nLines)
{
    // Cleared on every call, even without a window, so a stale bar is updated at most once.
    m_bVBarStale = FALSE;
    if (!m_hWnd)
        return;
    const int nRows = GetRowCount();
    const BOOL bRtl = IsRightToLeft();
    if (nRows > nLines) {
        RECT rcClient;
        GetClientRect(m_hWnd, &rcClient);
        const int cxBar = GetSystemMetrics(SM_CXVSCROLL);
        const int cyBar = GetSystemMetrics(SM_CYHSCROLL);
        const BOOL bHBar = m_scrollPane.IsScrollBarShown();
        // The bar and the size box are created on first need; the size box only when the
        // horizontal bar is shown.
        if (!m_vScrollBar.m_hWnd) {
            RECT rcNone = {0, 0, 0, 0};
            m_vScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | (bRtl ? SBS_LEFTALIGN : SBS_RIGHTALIGN), rcNone, this, 0);
        }
        if (bHBar && !m_sizeBox.m_hWnd) {
            RECT rcNone = {0, 0, 0, 0};
            m_sizeBox.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX, rcNone, this, 0);
        }
        const int x = bRtl ? rcClient.left : rcClient.right - cxBar;
        const int nHeight = rcClient.bottom - rcClient.top - (bHBar ? cyBar : 0);
        SetWindowPos(m_vScrollBar.m_hWnd, nullptr, x, rcClient.top, cxBar, std::max(0, nHeight),
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
        if (m_sizeBox.m_hWnd) {
            if (bHBar)
                SetWindowPos(m_sizeBox.m_hWnd, nullptr, x, rcClient.bottom - cyBar, cxBar, cyBar,
                             SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
            else
                ShowWindow(m_sizeBox.m_hWnd, SW_HIDE);
        }
        m_bVBarShown = TRUE;
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // Example: 100 rows, 20 lines: range 0..99, page 20, so the thumb's top positions run 0 to
        // 80.
        si.nMax = nRows - 1;
        si.nPage = static_cast<UINT>(std::max(0, nLines));
        si.nPos = m_nTopRow;
        SetScrollInfo(m_vScrollBar.m_hWnd, SB_CTL, &si, TRUE);
        return;
    }
    if (m_vScrollBar.m_hWnd)
        ShowWindow(m_vScrollBar.m_hWnd, SW_HIDE);
    if (m_sizeBox.m_hWnd)
        ShowWindow(m_sizeBox.m_hWnd, SW_HIDE);
    m_bVBarShown = FALSE;
    // With the bar gone every row fits, so the grid scrolls back to the top.
    if (m_nTopRow != 0)
        SetTopRow(0, TRUE, 0);
}

void CTableWindow::PullBackAtEnd(BOOL bAnimate)
{
    // Only when rows exist above and empty lines show below the last: 30 rows, 10 whole lines, top
    // 25 moves to 20.
    if (m_nTopRow > 0 && m_nTopRow + GetWholeLines() > GetRowCount()) {
        UpdateNow();
        SetTopRow(std::max(0, GetRowCount() - GetWholeLines()), bAnimate, 0);
    }
}

void CTableWindow::Refresh()
{
    if (!m_hWnd || !m_pView)
        return;
    // A Refresh inside a locked section leaves locking and unlocking to whoever locked.
    const BOOL bWasLocked = IsRedrawLocked();
    CloseEditor(TRUE);
    ParkCurrentRow();
    if (!bWasLocked)
        LockRedraw();
    // Fitted widths change the cells a pane's unchanged rectangle holds, and whether it needs
    // its bar: the panes lay out again, or a later partial paint shows the old cell area.
    if (m_fit.Refit()) {
        m_bWidthsRefitted = TRUE;
        RebuildWidthTable();
        m_scrollPane.ClampScroll();
    }
    // The row cache is emptied so rows are read from the view again.
    m_cache.Clear();
    InvalidateRect(m_hWnd, nullptr, FALSE);
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    RecalcLayout(rc);
    m_bWidthsRefitted = FALSE;
    PullBackAtEnd(FALSE);
    m_scrollPane.InvalidateCells(FALSE);
    m_fixedPane.InvalidateCells(FALSE);
    m_headerPane.InvalidateCells(FALSE);
    if (!bWasLocked) {
        UnlockRedraw();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        // A window taking a reply's rows paints them at its next paint, not at each widening,
        // nor at the widening its end or a paint brings.
        if (!m_pView->IsLoading() && !m_fit.PaintsLater())
            RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    RestoreCurrentRow();
}

void CTableWindow::OnSize(UINT nType, int cx, int cy)
{
    CTBWnd::OnSize(nType, cx, cy);
    if (!m_pView)
        return;
    // Read before the layout moves rows: a window following its last row keeps it in view after
    // the resize.
    const BOOL bOnLast = nType != SIZE_MINIMIZED && GetFollowLastRow() && GetRowCount() > 0
                         && GetCurrentRow() == GetRowCount() - 1;
    CloseEditor(TRUE);
    ParkCurrentRow();
    RECT rc = {0, 0, cx, cy};
    // Texts that gave their room take it back, or give more.
    const std::vector<int> before = m_widths;
    if (nType != SIZE_MINIMIZED && HasYieldingColumns(m_pView))
        RebuildWidthTable();
    m_bWidthsRefitted = before != m_widths;
    if (m_bWidthsRefitted)
        m_scrollPane.ClampScroll();
    RecalcLayout(rc);
    // Every cell right of a changed width moved, in the part of the window the resize kept too.
    if (m_bWidthsRefitted)
        InvalidateRect(m_hWnd, nullptr, FALSE);
    m_bWidthsRefitted = FALSE;
    PullBackAtEnd(TRUE);
    if (bOnLast && m_nTopRow != GetMaxTopRow())
        SetTopRow(GetMaxTopRow(), TRUE, 0);
    RestoreCurrentRow();
}

void CTableWindow::OnPaneScrollBarChanged(CTableWindowArea* pPane, BOOL bShown)
{
    if (!pPane || !m_pView)
        return;
    if (m_bInLayout) {
        // Deferred during layout; only the latest change is kept, and RecalcLayout answers it
        // afterwards.
        m_pPendingBarPane = pPane;
        m_bPendingBarShown = bShown;
        return;
    }
    // Parks only if no caller already parked, so nesting does not restore twice.
    const BOOL bPark = !m_bParked;
    if (bPark)
        ParkCurrentRow();
    // All three panes reserve or free the strip, so their rows stay aligned.
    m_headerPane.ReserveScrollStrip(bShown);
    m_fixedPane.ReserveScrollStrip(bShown);
    m_scrollPane.ReserveScrollStrip(bShown);
    UpdateVScrollBar(pPane->GetWholeLines());
    PullBackAtEnd(TRUE);
    // When a horizontal bar appeared and now covers part of the last row, one line is scrolled
    // down; source 2 skips both the current-row move and the offset adjustment in VScroll.
    if (bShown && GetLastShownRow() == GetRowCount() - 1 && GetLastShownRow() > GetLastFullyShownRow()
        && m_nTopRow >= 1) {
        UpdateNow();
        VScroll(SB_LINEDOWN, 0, 2);
        VScroll(SB_ENDSCROLL, 0, 2);
    }
    if (bPark)
        RestoreCurrentRow();
}

void CTableWindow::OnRowCountChanged(int nArrived, int nLeft, int nTopChange, BOOL bFollow)
{
    if (nTopChange != 0)
        StoreTopRow(std::max(0, m_nTopRow + nTopChange));
    const int nWhole = GetWholeLines();
    // A parked, following window keeps the last row's line offset: 50 rows, top 40, 12 whole lines
    // gives 9.
    if (m_bParked && GetFollowLastRow() && bFollow)
        m_nSavedOffset = Clamp(GetRowCount() - m_nTopRow - 1, 0, std::max(0, nWhole - 1));
    if (nArrived != nLeft) {
        // A full layout only when the vertical bar may come or go; during a load only a flag is
        // set and the bar is updated once later.
        if ((nArrived > nLeft && !m_bVBarShown) || (nArrived < nLeft && m_bVBarShown)) {
            RECT rc;
            GetClientRect(m_hWnd, &rc);
            RecalcLayout(rc);
        } else if (m_pView->IsLoading()) {
            m_bVBarStale = TRUE;        // set once, when the load ends
        } else {
            UpdateVScrollBar(nWhole);
        }
    } else if (nTopChange != 0) {
        UpdateVScrollBar(nWhole);
    }
    if (nArrived != nLeft || nTopChange != 0)
        PullBackAtEnd(TRUE);
    if (!m_bParked && GetFollowLastRow() && bFollow)
        SetCurrentRowOffset(Clamp(GetRowCount() - m_nTopRow - 1, 0, std::max(0, GetWholeLines() - 1)));
}

// ---------------------------------------------------------------------------------------------
// Vertical scrolling

void CTableWindow::SetTopRow(int nRow, BOOL bAnimate, int nUnused)
{
    (void)nUnused;
    // Parks unless already parked, or also when a drag track is drawn.
    const BOOL bPark = !m_bParked || m_bTrackDrawn;
    if (bPark)
        ParkCurrentRow();
    // While the current row is the followed last row, its saved offset is moved with the top: 50
    // rows, top 40, offset 9, new top 38 gives offset 11.
    if (GetFollowLastRow() && GetRowCount() > 0 && m_nTopRow + m_nSavedOffset == GetRowCount() - 1)
        m_nSavedOffset = GetRowCount() - 1 - nRow;
    const int nOld = m_nTopRow;
    // Paints still pending belong to the old top: do them before the pixels move.
    if (bAnimate && m_hWnd && nOld != nRow)
        UpdateNow();
    m_nTopRow = nRow;
    if (m_vScrollBar.m_hWnd)
        SetScrollPos(m_vScrollBar.m_hWnd, SB_CTL, nRow, TRUE);
    if (bAnimate && m_hWnd) {
        if (nOld != nRow) {
            // The pixels move by the line difference; an unchanged top with animation repaints all
            // three panes instead.
            SmoothScrollLines(nOld - nRow);
        } else {
            m_scrollPane.InvalidateCells(FALSE);
            m_fixedPane.InvalidateCells(FALSE);
            m_headerPane.InvalidateCells(FALSE);
            UpdateNow();
        }
    }
    if (bPark)
        RestoreCurrentRow();
}

BOOL CTableWindow::ScrollToRow(int nRow, int nPosition)
{
    const int nRows = GetRowCount();
    nRow = Clamp(nRow, 0, std::max(0, nRows - 1));
    const int nWhole = std::max(1, GetWholeLines());
    int nTop = m_nTopRow;
    // -3 scrolls as little as needed to show the row fully: top 10, 10 whole lines, row 25 gives
    // top 16; a row above the top becomes the top.
    if (nPosition == -3) {
        if (nRow < m_nTopRow)
            nTop = nRow;
        else if (nRow > GetLastFullyShownRow())
            nTop = nRow - nWhole + 1;
    } else {
        nPosition = Clamp(nPosition, 0, nWhole - 1);
        // Otherwise the row is put at line nPosition, any negative one being treated as 0: row 50,
        // position 3, max top 90 gives top 47. The return is always TRUE.
        nTop = Clamp(nRow - nPosition, 0, GetMaxTopRow());
    }
    nTop = std::max(0, nTop);
    if (nTop != m_nTopRow)
        SetTopRow(nTop, !IsRedrawLocked(), 0);
    return TRUE;
}

void CTableWindow::VScroll(UINT nCode, int nPos, int nSource)
{
    (void)nPos;
    // Source 0, as the wheel passes, first offers the code to MoveCurrentRow and stops if it takes
    // it; source 1 is the scroll bar.
    if (nSource == 0 && MoveCurrentRow(static_cast<int>(nCode)))
        return;
    if (!m_bVBarShown || !m_vScrollBar.m_hWnd)
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(m_vScrollBar.m_hWnd, SB_CTL, &si);
    // The largest top row: range end 99, page 20 gives 80; a zero page gives 0.
    const int nMax = si.nPage == 0 ? 0 : si.nMax - static_cast<int>(si.nPage) + 1;
    // The first code of a gesture paints pending updates before rows move; an SB_ENDSCROLL with no
    // gesture open is ignored.
    if (!m_bScrollGesture) {
        if (nCode == SB_ENDSCROLL)
            return;
        UpdateNow();
        m_bScrollGesture = TRUE;
    }
    const int nWhole = GetWholeLines();
    int nTop;
    switch (nCode) {
    case SB_LINEUP: nTop = si.nPos - 1; break;
    case SB_LINEDOWN: nTop = si.nPos + 1; break;
    case SB_PAGEUP: nTop = si.nPos - nWhole; break;
    case SB_PAGEDOWN: nTop = si.nPos + nWhole; break;
    // A thumb tracked to the end stays at the last top when released, whatever the final track
    // position reports.
    case SB_THUMBPOSITION: nTop = m_bThumbAtEnd ? nMax : si.nTrackPos; break;
    case SB_THUMBTRACK:
        nTop = si.nTrackPos;
        m_bThumbAtEnd = si.nTrackPos >= nMax;
        break;
    case SB_TOP: nTop = 0; break;
    case SB_BOTTOM: nTop = nMax; break;
    case SB_ENDSCROLL:
        m_bScrollGesture = FALSE;
        OnEndScrollGesture();
        return;
    default: return;
    }
    nTop = Clamp(nTop, 0, std::max(0, nMax));
    if (nTop == m_nTopRow) {
        // At either end no scroll happens, and the code is handed to MoveCurrentRow instead.
        if (nTop == 0 || nTop == nMax)
            MoveCurrentRow(static_cast<int>(nCode));
        return;
    }
    if (nSource == 1) {
        // The bar moves the rows under a current row that stays on its data row.
        int nOffset = GetCurrentOffset();
        // The current row's line moves against the scroll so it stays on its data row: offset 4
        // with a line up becomes 5; a thumb from 40 to 35 adds 5.
        if (nCode == SB_LINEUP && nOffset >= 0 && nOffset < nWhole - 1)
            ++nOffset;
        else if (nCode == SB_LINEDOWN && nOffset > 0)
            --nOffset;
        else if ((nCode == SB_THUMBPOSITION || nCode == SB_THUMBTRACK) && nOffset >= 0)
            nOffset = Clamp(nOffset + (m_nTopRow - nTop), 0, nWhole);
        // A following window at the end puts the current row on the last whole line.
        if (GetFollowLastRow() && nTop == nMax && nOffset >= 0)
            nOffset = nWhole - 1;
        if (nOffset >= 0 && nOffset != GetCurrentOffset()) {
            // While parked the offset is saved for the restore instead of moved now.
            if (m_bParked)
                m_nSavedOffset = nOffset;
            else
                SetCurrentRowOffset(nOffset);
        }
    }
    SetTopRow(nTop, TRUE, 0);
}

void CTableWindow::OnVScroll(UINT nCode, UINT nPos, CTBWnd* pScrollBar)
{
    (void)pScrollBar;
    TakeFocusFromEditor();
    VScroll(nCode, static_cast<int>(nPos), 1);
}

void CTableWindow::OnMouseWheel(UINT nKeys, short nDelta)
{
    (void)nKeys;
    TakeFocusFromEditor();
    // One line per message, whatever the delta: a fast wheel must not skip rows unseen.
    VScroll(nDelta < 1 ? SB_LINEDOWN : SB_LINEUP, 0, 0);
    VScroll(SB_ENDSCROLL, 0, 0);
}

void CTableWindow::TakeFocusFromEditor()
{
    // Focus goes to the grid only if neither it nor its editor holds it, before the editor is
    // closed.
    if (!HasFocusOrEditor())
        ::SetFocus(m_hWnd);
    CloseEditor(TRUE);
}

void CTableWindow::HScroll(UINT nCode)
{
    // Only an editor in the scrolling pane is closed; fixed columns do not move horizontally.
    if (IsEditorShowing() && m_scrollPane.ContainsColumn(m_nEditedCol))
        CloseEditor(TRUE);
    m_scrollPane.Scroll(nCode, 0);
}

void CTableWindow::OnHScroll(UINT nCode, UINT nPos, CTBWnd* pScrollBar)
{
    (void)pScrollBar;
    m_scrollPane.OnHScroll(nCode, nPos);
}

void CTableWindow::AutoScroll(int nDirection, int nMode)
{
    // A user's scroll gesture in progress takes precedence over auto-scroll steps.
    if (m_bScrollGesture)
        return;
    VScroll(static_cast<UINT>(nDirection), 0, nMode);
    VScroll(SB_ENDSCROLL, 0, nMode);
}

void CTableWindow::StartAutoScrollTimer(UINT_PTR nId)
{
    // The same timer id already running is left alone; another one is stopped first.
    if (m_nAutoTimer == nId)
        return;
    StopAutoScrollTimer();
    // m_nAutoTimer keeps 0, meaning no timer, unless SetTimer succeeds.
    if (m_hWnd && SetTimer(m_hWnd, nId, AUTO_SCROLL_PERIOD, nullptr))
        m_nAutoTimer = nId;
}

void CTableWindow::StopAutoScrollTimer()
{
    if (m_nAutoTimer && m_hWnd)
        KillTimer(m_hWnd, m_nAutoTimer);
    // Cleared even without a window, so a later start sets a new timer.
    m_nAutoTimer = 0;
}
