// The print engine's drawing: a page's headers, footer, body, column titles, lines and cells.
// Everything is in logical units of the run's scale; columns run from the reading start.
#include "framework/print/TablePrint.h"

#include <cstdio>
#include <cstring>

#include "framework/base/NorvGlobals.h"
#include "framework/table/RowPosition.h"
#include "framework/table/TableColumn.h"
#include "framework/table/TreeNode.h"
#include "framework/table/ViewRow.h"
#include "framework/table/ViewTable.h"
#include "framework/window/CellText.h"

namespace {

BOOL IsRtl()
{
    return GetNorvGlobals().m_bRightToLeft;
}

// The cell of width nWidth at the running edge x, which moves on along the reading direction.
RECT NextCell(int* px, int nWidth, const RECT& rcLine)
{
    RECT rc;
    if (IsRtl()) {
        rc = RECT{*px - nWidth, rcLine.top, *px, rcLine.bottom};
        *px -= nWidth;
    } else {
        rc = RECT{*px, rcLine.top, *px + nWidth, rcLine.bottom};
        *px += nWidth;
    }
    return rc;
}

int StartEdge(const RECT& rc)
{
    return IsRtl() ? rc.right : rc.left;
}

UINT AlignFlags(int nAlign)
{
    static const UINT s_flags[] = {DT_LEFT, DT_CENTER, DT_RIGHT, DT_LEFT, DT_CENTER};
    return nAlign >= 0 && nAlign < 5 ? s_flags[nAlign] : DT_LEFT;
}

} // namespace

// Nothing is drawn without a brush or with a width of zero or less. The width is turned into
// logical units and kept at least 1, so a thin pen on a coarse scale still leaves a mark.
void CTablePrint::DrawHLine(HDC hdc, HBRUSH hBrush, int nWidth, int x1, int x2, int y) const
{
    if (!hBrush || nWidth <= 0)
        return;
    int nLogical = ToLogical(nWidth) > 0 ? ToLogical(nWidth) : 1;
    // The band lies just above y, from y minus the width up to y, and the x ends are sorted so
    // either order works. For example, a width of 3 at y 200 fills 197 to 200; callers add one
    // width to y when the line must sit inside a top edge.
    RECT rc = {x1 < x2 ? x1 : x2, y - nLogical, x1 < x2 ? x2 : x1, y};
    FillRect(hdc, &rc, hBrush);
}

void CTablePrint::DrawVLine(HDC hdc, HBRUSH hBrush, int nWidth, int x, int y1, int y2) const
{
    if (!hBrush || nWidth <= 0)
        return;
    // The band is centred on x with any odd unit to the right. For example, a width of 3 at x 100
    // fills 99 to 102, and a width of 4 fills 98 to 102.
    int nLogical = ToLogical(nWidth) > 0 ? ToLogical(nWidth) : 1;
    // The line lies inside the edge it marks, on the side of the cell it closes.
    RECT rc = {x - nLogical / 2, y1, x - nLogical / 2 + nLogical, y2};
    FillRect(hdc, &rc, hBrush);
}

// A page whose logical rect misses the clip is skipped but still counts as printed (1). Otherwise
// the data font, a transparent background and a clip to the page rect are set on a saved DC, and
// all of it is restored at the end.
int CTablePrint::PrintPage(HDC hdc, const CPrintPage& page, const RECT* prcClip)
{
    if (prcClip && !RectsMeet(*prcClip, m_rcLogical))
        return 1;
    int nSaved = SaveDC(hdc);
    SelectObject(hdc, m_fontData.GetSafeHandle());
    SetBkMode(hdc, TRANSPARENT);
    IntersectClipRect(hdc, m_rcLogical.left, m_rcLogical.top, m_rcLogical.right, m_rcLogical.bottom);
    // The page number is stored before any header draws, so "<PAGE>" in a header or footer text
    // prints this page's number.
    m_fields.SetNumber(CTablePrintFields::FIELD_PAGE, GetPageNumber(page));
    int nHeaders = DrawPageHeaders(hdc, page, prcClip);
    // The body draws on its own saved DC, so fonts, colours or clipping it leaves behind cannot
    // reach the footer.
    int nBodySaved = SaveDC(hdc);
    int nBody = DrawBody(hdc, page, prcClip);
    RestoreDC(hdc, nBodySaved);
    int nFooter = DrawPageFooter(hdc, page, prcClip);
    RestoreDC(hdc, nSaved);
    // The page counts as printed only if all three parts return nonzero. The header, footer and
    // body drawers here return 1 each time.
    return nHeaders && nBody && nFooter ? 1 : 0;
}

int CTablePrint::DrawPageHeaders(HDC hdc, const CPrintPage& page, const RECT* prcClip)
{
    RECT rcArea = page.m_rcHeader;
    // The report header is drawn only on slice 1. The page header then moves down by its height,
    // whether or not the report header met the clip.
    if (page.m_nSlice == 1 && m_settings.m_bReportHeader) {
        RECT rcReport = {rcArea.left, rcArea.top, rcArea.right, rcArea.top + m_nReportHeaderHeight};
        if (!prcClip || RectsMeet(rcReport, *prcClip))
            CTablePrintHeader::DrawList(m_reportHeader, hdc, rcReport, page, this);
        rcArea.top += m_nReportHeaderHeight;
    }
    if (m_settings.m_bPageHeader) {
        RECT rcPage = {rcArea.left, rcArea.top, rcArea.right, rcArea.top + m_nPageHeaderHeight};
        if (!prcClip || RectsMeet(rcPage, *prcClip))
            CTablePrintHeader::DrawList(m_pageHeader, hdc, rcPage, page, this);
    }
    return 1;
}

// The footer list is drawn into the page's footer rect when footers are on and that rect meets the
// clip; it always reports success.
int CTablePrint::DrawPageFooter(HDC hdc, const CPrintPage& page, const RECT* prcClip)
{
    if (m_settings.m_bPageFooter && (!prcClip || RectsMeet(page.m_rcFooter, *prcClip)))
        CTablePrintHeader::DrawList(m_pageFooter, hdc, page.m_rcFooter, page, this);
    return 1;
}

int CTablePrint::DrawBody(HDC hdc, const CPrintPage& page, const RECT* prcClip)
{
    if (prcClip && !RectsMeet(page.m_rcBody, *prcClip))
        return 1;
    RECT rcRows = page.m_rcBody;
    // Column titles take the top m_sizeTitle.cy of the body, and the rows start below them.
    if (page.m_bTitles)
        rcRows.top += m_sizeTitle.cy;
    // The value -1 means no background. Otherwise only the lines on this page are filled, at one
    // row height each. An empty or inverted line range fills zero height, and the brush is made
    // and freed per page.
    if (m_settings.m_crBackground != static_cast<COLORREF>(-1)) {
        int nLines = page.m_nLastLine - page.m_nFirstLine + 1;
        RECT rcFill = {rcRows.left, rcRows.top, rcRows.right, rcRows.top + (nLines > 0 ? nLines : 0) * m_sizeRow.cy};
        HBRUSH hBrush = CreateSolidBrush(PrintBackColor(m_settings.m_nColorMode, m_settings.m_crBackground));
        FillRect(hdc, &rcFill, hBrush);
        DeleteObject(hBrush);
    }
    if (page.m_bTitles) {
        RECT rcTitles = {page.m_rcBody.left, page.m_rcBody.top, page.m_rcBody.right, page.m_rcBody.top + m_sizeTitle.cy};
        DrawColumnTitles(hdc, rcTitles, page);
    }
    DrawRows(hdc, rcRows, page, prcClip);
    return 1;
}

void CTablePrint::DrawColumnTitles(HDC hdc, const RECT& rc, const CPrintPage& page)
{
    const CPrintBand* pBand = GetBand(page.m_nBand);
    if (!pBand)
        return;
    HGDIOBJ hOld = SelectObject(hdc, (m_settings.m_nBoldTitles == 1 ? m_fontTitle : m_fontData).GetSafeHandle());
    COLORREF crOld = SetTextColor(hdc, PrintTextColor(m_settings.m_nColorMode, GetSysColor(COLOR_WINDOWTEXT)));
    // The title strip is as tall as the most title lines of any column in the band, and at least
    // one line when rows have height.
    int nLines = m_sizeRow.cy > 0 ? 1 : 0;
    for (int i = pBand->m_nFirstColumn; i <= pBand->m_nLastColumn; ++i) {
        CTableColumn* pColumn = GetPrintColumn(i, nullptr);
        if (pColumn && pColumn->GetTitleLines() > nLines)
            nLines = pColumn->GetTitleLines();
    }
    // For example, a row height of 40 with a three-line title gives a text strip 120 high, cut
    // back to the title area's bottom if that is shorter.
    int nTextBottom = rc.top + m_sizeRow.cy * nLines;
    if (nTextBottom > rc.bottom)
        nTextBottom = rc.bottom;
    int x = StartEdge(rc);
    RECT rcStrip = {rc.left, rc.top, rc.right, nTextBottom};
    // xFirst keeps the starting edge, so after the loop the span from xFirst to x covers exactly
    // the cells drawn.
    int xFirst = x;
    DrawVLine(hdc, m_hGridBrush, m_nGridPenWidth, xFirst, rc.top, rc.bottom);
    // Only the first band carries the row-title cell, matching DrawRow.
    if (page.m_nBand == 0 && m_settings.m_bRowTitles) {
        // The row-title cell is closed towards the first column, as in the rows under it.
        const RECT rcTitle = NextCell(&x, m_sizeTitle.cx, rcStrip);
        DrawVLine(hdc, m_hGridBrush, m_nGridPenWidth, IsRtl() ? rcTitle.left : rcTitle.right, rc.top, rc.bottom);
    }
    for (int i = pBand->m_nFirstColumn; i <= pBand->m_nLastColumn; ++i) {
        int nWidth = GetColumnWidth(i);
        // Columns of zero or less width take no room and get no closing line.
        if (nWidth <= 0)
            continue;
        RECT rcCell = NextCell(&x, nWidth, rcStrip);
        DrawColumnTitle(hdc, i, rcCell);
        DrawVLine(hdc, m_hGridBrush, m_nGridPenWidth, IsRtl() ? rcCell.left : rcCell.right, rc.top, rc.bottom);
    }
    // The ends are sorted into left and right, since in right-to-left x ends below where it began.
    int xLeft = IsRtl() ? x : xFirst;
    int xRight = IsRtl() ? xFirst : x;
    HBRUSH hTop = m_hGridBrush;
    // The top line is drawn one pen width down because DrawHLine fills above its y, which keeps
    // the line inside the area.
    DrawHLine(hdc, hTop, m_nGridPenWidth, xLeft, xRight, rc.top + ToLogical(m_nGridPenWidth));
    // Style 1 rules under the text strip and at the bottom; style 3 does the same and also closes
    // both outer sides. Style 2 draws one thick line in the face colour under the text and none at
    // the bottom. Any other value rules only the bottom.
    switch (m_settings.m_nTitleStyle) {
    case 1:
        DrawHLine(hdc, m_hGridBrush, m_nGridPenWidth, xLeft, xRight, nTextBottom);
        DrawHLine(hdc, m_hGridBrush, m_nGridPenWidth, xLeft, xRight, rc.bottom);
        break;
    case 2: {
        HBRUSH hFace = CreateSolidBrush(PrintTextColor(m_settings.m_nColorMode, m_properties.GetFaceColor()));
        DrawHLine(hdc, hFace, m_nThickPenWidth, xLeft, xRight, nTextBottom);
        DeleteObject(hFace);
        break;
    }
    case 3:
        DrawHLine(hdc, m_hGridBrush, m_nGridPenWidth, xLeft, xRight, nTextBottom);
        DrawHLine(hdc, m_hGridBrush, m_nGridPenWidth, xLeft, xRight, rc.bottom);
        DrawVLine(hdc, m_hGridBrush, m_nGridPenWidth, xLeft, rc.top, rc.bottom);
        DrawVLine(hdc, m_hGridBrush, m_nGridPenWidth, xRight, rc.top, rc.bottom);
        break;
    default:
        DrawHLine(hdc, m_hGridBrush, m_nGridPenWidth, xLeft, xRight, rc.bottom);
        break;
    }
    SetTextColor(hdc, crOld);
    SelectObject(hdc, hOld);
}

void CTablePrint::DrawColumnTitle(HDC hdc, int nIndex, const RECT& rc)
{
    int nCol = -1;
    CTableColumn* pColumn = GetPrintColumn(nIndex, &nCol);
    if (!pColumn)
        return;
    RECT rcText = {rc.left + m_nCellInset, rc.top, rc.right - m_nCellInset, rc.bottom};
    const CSortColumns& keys = m_sortColumns;
    // A sort arrow is drawn only when the cell is wider than the arrow. It is at most as tall as
    // the cell, centred vertically and set at the cell's end side, left in right-to-left and right
    // otherwise. The text rect then stops at the arrow.
    if (rc.right - rc.left > m_nArrowWidth && IsSortMarked(nCol)) {
        RECT rcArrow;
        int nArrowHeight = m_nArrowWidth < rc.bottom - rc.top ? m_nArrowWidth : rc.bottom - rc.top;
        int yArrow = rc.top + (rc.bottom - rc.top - nArrowHeight) / 2;
        if (IsRtl()) {
            rcArrow = RECT{rc.left + m_nPx2, yArrow, rc.left + m_nPx2 + m_nArrowWidth - m_nPx4, yArrow + nArrowHeight};
            rcText.left = rcArrow.right;
        } else {
            rcArrow = RECT{rc.right - m_nArrowWidth + m_nPx2, yArrow, rc.right - m_nPx2, yArrow + nArrowHeight};
            rcText.right = rcArrow.left;
        }
        // The arrow's flag is whether the first sort key's direction is zero or more.
        m_frame.DrawArrow(hdc, rcArrow, keys.GetAt(0).m_nDirection >= 0);
    }
    const CTBString& strTitle = pColumn->GetTitle();
    // With a grid, titles are centred. If the text is wider than its room, it goes to the starting
    // side instead, so its beginning stays in view. Without a grid, the column's own alignment is
    // used.
    UINT uAlign = m_hGridBrush ? DT_CENTER : AlignFlags(pColumn->GetEffectiveAlignment());
    if (m_hGridBrush) {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(hdc, strTitle, strTitle.GetLength(), &size);
        if (size.cx > rcText.right - rcText.left)
            uAlign = IsRtl() ? DT_RIGHT : DT_LEFT;
    }
    // A title of several lines drops single-line and vertical centring so DrawText can wrap it
    // over the lines.
    UINT uLines = pColumn->GetTitleLines() > 1 ? 0 : DT_SINGLELINE | DT_VCENTER;
    // In its own reading order, as on screen: a Latin title keeps a neutral start in front.
    DrawTextA(hdc, strTitle, -1, &rcText, uAlign | uLines | DT_NOPREFIX | CellReadingFlag(strTitle));
}

void CTablePrint::DrawRows(HDC hdc, const RECT& rc, const CPrintPage& page, const RECT* prcClip)
{
    int y = rc.top;
    // The loop stops at the page's last line or at the first negative line number.
    for (int nLine = page.m_nFirstLine; nLine <= page.m_nLastLine && nLine >= 0; ++nLine) {
        RECT rcLine = {rc.left, y, rc.right, y + m_sizeRow.cy};
        // A row is tested against the clip with half a row's size added on every side. For
        // example, a row from 100 to 140 with height 40 is tested as 80 to 160, so marks that
        // spill past the row are not lost at a clip edge.
        RECT rcGrown = {rcLine.left - m_sizeRow.cx / 2, rcLine.top - m_sizeRow.cy / 2, rcLine.right + m_sizeRow.cx / 2,
                        rcLine.bottom + m_sizeRow.cy / 2};
        if (!prcClip || RectsMeet(rcGrown, *prcClip))
            DrawRow(hdc, rcLine, nLine, page);
        // y moves on even for a row skipped by the clip, so later rows keep their places.
        y += m_sizeRow.cy;
    }
    // The report footer follows right after the last row, across the footer's width. It is drawn
    // only on pages of the same slice as the last page.
    BOOL bLastSlice = !m_pages.empty() && page.m_nSlice == m_pages.back().m_nSlice;
    if (bLastSlice && m_settings.m_bReportFooter && m_nReportFooterHeight > 0) {
        RECT rcFooter = {page.m_rcFooter.left, y, page.m_rcFooter.right, y + m_nReportFooterHeight};
        if (!prcClip || RectsMeet(rcFooter, *prcClip))
            CTablePrintHeader::DrawList(m_reportFooter, hdc, rcFooter, page, this);
    }
}

void CTablePrint::DrawMarkTriangle(HDC hdc, const RECT& rc) const
{
    // The triangle's height is the rect's height less m_nPy2 at top and bottom, rounded down to
    // even so its tip falls on a whole unit. For example, a rect 30 high with m_nPy2 of 2 gives a
    // height of 26 and a depth of 13.
    int nHeight = rc.bottom - rc.top - 2 * m_nPy2;
    nHeight -= nHeight & 1;
    if (nHeight <= 0)
        return;
    int nDepth = nHeight / 2;
    // The triangle is centred across its depth, with its flat side at the start and its tip
    // pointing along the reading direction.
    int xSide = rc.left + (rc.right - rc.left - nDepth) / 2;
    int yTop = rc.top + m_nPy2;
    POINT pts[3];
    if (IsRtl()) {
        xSide += nDepth;
        pts[0] = POINT{xSide, yTop};
        pts[1] = POINT{xSide, yTop + nHeight};
        pts[2] = POINT{xSide - nDepth, yTop + nDepth};
    } else {
        pts[0] = POINT{xSide, yTop};
        pts[1] = POINT{xSide, yTop + nHeight};
        pts[2] = POINT{xSide + nDepth, yTop + nDepth};
    }
    // The stock black pen and brush fill the triangle, and the previous pen and brush are put
    // back.
    HGDIOBJ hOldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Polygon(hdc, pts, 3);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
}

void CTablePrint::DrawRow(HDC hdc, const RECT& rc, int nLine, const CPrintPage& page)
{
    const CPrintBand* pBand = GetBand(page.m_nBand);
    CViewRow row(m_pView);
    // Nothing is drawn if the band, the view, the row fetch or the row's node is missing.
    if (!pBand || !m_pView || !m_pView->GetRow(row, nLine) || !row.GetNode())
        return;
    CTableRow* pRow = row.GetNode();
    int nKind = row.GetPosition().m_nKind;
    // Total lines print in the title font. hOldFont stays null otherwise, which is what decides
    // the restore at the end.
    HGDIOBJ hOldFont = nKind == LINE_TOTAL ? SelectObject(hdc, m_fontTitle.GetSafeHandle()) : nullptr;
    COLORREF crOld = SetTextColor(hdc, PrintTextColor(m_settings.m_nColorMode, m_properties.GetCellTextColor(0)));

    int x = StartEdge(rc);
    const int xStart = x;
    // In the first band, the row-title cell gets its opening line and then either the mark
    // triangle or the row's one-character status. A zero or blank status leaves the cell empty.
    if (page.m_nBand == 0 && m_settings.m_bRowTitles) {
        DrawVLine(hdc, m_hGridBrush, m_nGridPenWidth, x, rc.top, rc.bottom);
        RECT rcTitle = NextCell(&x, m_sizeTitle.cx, rc);
        if (pRow->IsMarked()) {
            DrawMarkTriangle(hdc, rcTitle);
        } else {
            char szStatus[2] = {pRow->GetStatus(), '\0'};
            if (szStatus[0] && szStatus[0] != ' ')
                DrawTextA(hdc, szStatus, 1, &rcTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    // The cells take the rest of the line from the edge where the row-title cell ended.
    RECT rcCells = rc;
    if (IsRtl())
        rcCells.right = x;
    else
        rcCells.left = x;
    DrawRowCells(hdc, *pBand, pRow, rcCells);

    // Row rules run the band's width from the starting edge. In right-to-left that span is
    // measured back from the line's right edge.
    int xLeft = IsRtl() ? rc.right - pBand->m_nWidth : xStart;
    int xRight = IsRtl() ? xStart : xStart + pBand->m_nWidth;
    BOOL bFirstOnPage = nLine == page.m_nFirstLine;
    // A top rule on the page's first line is added when m_nTitleRows is 0, or when it is 1 on a
    // slice other than 1.
    if (bFirstOnPage && (m_settings.m_nTitleRows == 0 || (m_settings.m_nTitleRows == 1 && page.m_nSlice != 1)))
        DrawHLine(hdc, m_hGridBrush, m_nGridPenWidth, xLeft, xRight, rc.top + ToLogical(m_nGridPenWidth));
    // In group header mode 1, group ends, group sums and totals close with the thick brush. Style
    // 3 adds a second thick line above that one, spaced by the grid pen, m_nPy2 and the thick pen.
    BOOL bGroupLine = m_pView->GetGroupHeaderMode() == 1
                      && (nKind == LINE_GROUP_END || nKind == LINE_GROUP_SUM || nKind == LINE_TOTAL);
    if (bGroupLine) {
        DrawHLine(hdc, m_hThickBrush, m_nThickPenWidth, xLeft, xRight, rc.bottom);
        if (m_settings.m_nGroupLineStyle == 3)
            DrawHLine(hdc, m_hThickBrush, m_nThickPenWidth, xLeft, xRight,
                      rc.bottom - ToLogical(m_nGridPenWidth) - m_nPy2 - ToLogical(m_nThickPenWidth));
    } else {
        DrawHLine(hdc, m_hGridBrush, m_nGridPenWidth, xLeft, xRight, rc.bottom);
    }
    SetTextColor(hdc, crOld);
    if (hOldFont)
        SelectObject(hdc, hOldFont);
}

void CTablePrint::DrawRowCells(HDC hdc, const CPrintBand& band, CTableRow* pRow, const RECT& rc)
{
    int x = StartEdge(rc);
    BOOL bFirst = TRUE;
    for (int i = band.m_nFirstColumn; i <= band.m_nLastColumn; ++i) {
        int nWidth = GetColumnWidth(i);
        if (nWidth <= 0)
            continue;
        // The opening line goes only before the first column with width, so a band whose columns
        // all have no width draws no lines.
        if (bFirst)
            DrawVLine(hdc, m_hGridBrush, m_nGridPenWidth, x, rc.top, rc.bottom);
        bFirst = FALSE;
        RECT rcCell = NextCell(&x, nWidth, rc);
        DrawCell(hdc, pRow, i, rcCell);
        DrawVLine(hdc, m_hGridBrush, m_nGridPenWidth, IsRtl() ? rcCell.left : rcCell.right, rc.top, rc.bottom);
    }
}

// Decimal points line up as on screen (CellDecimalInset), at the printer font's widths.
int CTablePrint::DecimalInset(const CTableColumn* pColumn, const BYTE* pAttrs, const char* pszText, BOOL bTitleFont) const
{
    // The fraction flag comes from the third attribute byte. Digit widths 0 and 2 serve the title
    // font, and 1 and 3 the data font.
    return CellDecimalInset(pColumn, pAttrs && (pAttrs[2] & CELL_FRACTION), pszText, m_nDigitWidth[bTitleFont ? 0 : 1],
                            m_nDigitWidth[bTitleFont ? 2 : 3]);
}

void CTablePrint::DrawCell(HDC hdc, CTableRow* pRow, int nIndex, const RECT& rc)
{
    int nCol = -1;
    CTableColumn* pColumn = GetPrintColumn(nIndex, &nCol);
    if (!pColumn)
        return;
    BYTE attrs[3] = {0, 0, 0};
    if (pRow) {
        // Each cell's text goes into the shared m_szCell buffer, overwriting the last cell. A null
        // row prints "NULL".
        pRow->GetCellText(m_szCell, sizeof(m_szCell), nCol, pColumn, m_pView);
        for (int i = 0; i < 3; ++i)
            attrs[i] = pRow->GetAttr(nCol, i);
    } else {
        snprintf(m_szCell, sizeof(m_szCell), "%s", "NULL");
    }
    // An empty cell returns before any font or colour changes, so there is nothing to undo.
    if (!m_szCell[0])
        return;
    // The second attribute byte holds the bold flag and a text colour index. Index 0 keeps the
    // row's colour and leaves crOld unused.
    BOOL bTitleFont = (attrs[1] & CELL_BOLD) != 0;
    HGDIOBJ hOldFont = bTitleFont ? SelectObject(hdc, m_fontTitle.GetSafeHandle()) : nullptr;
    int nColor = attrs[1] & CELL_TEXT_MASK;
    BOOL bColor = nColor != 0;
    COLORREF crOld = bColor ? SetTextColor(hdc, PrintCellTextColor(m_settings.m_nColorMode,
                                                                   m_properties.GetCellTextColor(nColor)))
                            : 0;
    // The text stays inside its cell, less the line at its end; a value that cannot print whole
    // prints as marks, and a text too wide loses its end in its own reading order.
    const int nLine = ToLogical(m_nGridPenWidth > 0 ? m_nGridPenWidth : m_nPx1);
    // The closing line is the grid pen, or m_nPx1 when there is no pen, in logical units. It is
    // taken off the cell's end side, the right in left-to-right and the left in right-to-left.
    const RECT rcCell = {IsRtl() ? rc.left + nLine : rc.left, rc.top, IsRtl() ? rc.right : rc.right - nLine, rc.bottom};
    const CELL_ROOM room = {rcCell, rcCell, m_nCellInset, m_nPx1, DecimalInset(pColumn, attrs, m_szCell, bTitleFont),
                            AlignFlags(pColumn->GetEffectiveAlignment())};
    RECT rcText;
    UINT uFormat;
    LayOutCellText(hdc, m_szCell, sizeof(m_szCell), room, &rcText, &uFormat);
    // A layout that leaves the text no width draws nothing.
    if (rcText.right > rcText.left)
        DrawTextA(hdc, m_szCell, -1, &rcText, uFormat);
    if (bColor)
        SetTextColor(hdc, crOld);
    if (hOldFont)
        SelectObject(hdc, hOldFont);
}
