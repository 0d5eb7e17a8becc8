// The print engine's run: printer DC and printable area, document start, scaling into column
// bands, pagination into page records and the page loop. Drawing is in TablePrintDraw.cpp.
#include "framework/print/TablePrint.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "framework/base/NorvGlobals.h"
#include "framework/print/PrinterInfo.h"
#include "framework/table/TableColumn.h"
#include "framework/table/TableColumnsMap.h"
#include "framework/table/TableGroups.h"
#include "framework/table/ViewRow.h"
#include "framework/table/ViewTable.h"
#include "framework/table/TreeNode.h"
#include "framework/table/RowPosition.h"

namespace {

// Euclid's algorithm; the result is never below 1, so SetScaleMapping can divide by it. Example:
// Gcd(75, 100) steps through (100, 75), (75, 25), (25, 0) and returns 25.
int Gcd(int a, int b)
{
    while (b != 0) {
        int t = a % b;
        a = b;
        b = t;
    }
    return a < 1 ? 1 : a;
}

// Clamps a converted size to 1 so that an inset, a pixel step or a row height never becomes 0
// after scaling to the printer, and can still be used as a divisor.
int AtLeastOne(int n)
{
    return n < 1 ? 1 : n;
}

// A font of the same face and weight as hFont, nPoints high at 100 % on the printer: the
// scale's mapping then shrinks text and columns alike.
BOOL MakePrinterFont(CTBFont& font, const LOGFONTA& lfFrom, int nPoints, int nWeight, HDC hdc)
{
    LOGFONTA lf = lfFrom;
    // A negative lfHeight asks GDI for the character height rather than the cell height. Points
    // become printer pixels at 72 points to the inch: 10 pt at 600 dpi gives -(6000 / 72) = -83.
    // The product is taken in 64 bits before dividing.
    lf.lfHeight = -static_cast<LONG>(static_cast<long long>(nPoints) * GetDeviceCaps(hdc, LOGPIXELSY) / 72);
    // A width of 0 lets GDI choose the width that matches the height.
    lf.lfWidth = 0;
    lf.lfWeight = nWeight;
    return font.CreateFontIndirect(lf);
}

} // namespace

CTablePrint::CTablePrint() = default;

CTablePrint::~CTablePrint()
{
    DeletePens();
}

BOOL CTablePrint::SetView(CViewTable* pView)
{
    // The sort keys are copied here, not read at print time, so StartDocument resorts by the keys
    // the view had when it was set.
    m_pView = pView;
    if (pView)
        m_sortColumns.Assign(pView->GetSortColumns());
    else
        m_sortColumns.Clear();
    // IsSortMarked draws the sort mark only when this holds; with no view it is FALSE.
    m_bSortShown = pView && !pView->GetColumns().m_bDefaultOrder;
    return TRUE;
}

const CPrintPage* CTablePrint::GetPage(int nIndex) const
{
    // Null for any index outside 0 to GetPageCount() - 1, and so for every index before Paginate
    // has run.
    return nIndex >= 0 && nIndex < GetPageCount() ? &m_pages[static_cast<size_t>(nIndex)] : nullptr;
}

const CPrintBand* CTablePrint::GetBand(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_bands.size()) ? &m_bands[static_cast<size_t>(nIndex)] : nullptr;
}

CTableColumn* CTablePrint::GetPrintColumn(int nIndex, int* pnColumnIndex) const
{
    // Set to -1 first, so the caller sees -1 on every path that returns null.
    if (pnColumnIndex)
        *pnColumnIndex = -1;
    if (!m_pView || nIndex < 0 || nIndex >= m_pView->GetColumnCount())
        return nullptr;
    // In table order the print index is also the view's column index, so no lookup is needed.
    if (m_settings.m_bTableOrder) {
        if (pnColumnIndex)
            *pnColumnIndex = nIndex;
        return m_pView->GetColumns().GetColumn(nIndex);
    }
    CTableColumnsMap& order = m_pView->GetColumnOrder();
    // The order map may hold fewer entries than the view has columns; past its end the column
    // counts as absent.
    if (nIndex >= order.GetCount())
        return nullptr;
    if (pnColumnIndex)
        *pnColumnIndex = order.GetColumnIndex(nIndex);
    return order.GetColumn(nIndex);
}

int CTablePrint::GetColumnWidth(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_columnWidths.size()) ? m_columnWidths[static_cast<size_t>(nIndex)] : 0;
}

int CTablePrint::ToLogical(int nDeviceUnits) const
{
    // Device units become logical units at the run's scale: 4800 device units at 75 % give 4800 *
    // 100 / 75 = 6400 logical units. A scale of 0 or less counts as 100.
    int nScale = m_settings.m_nScale > 0 ? m_settings.m_nScale : 100;
    return static_cast<int>(static_cast<long long>(nDeviceUnits) * 100 / nScale);
}

void CTablePrint::SetScaleMapping(HDC hdc, int nScale) const
{
    // The window-to-viewport ratio is 100 : nScale, reduced by the common divisor to keep the
    // extents small. At 75 % the divisor is 25, so the window is 4 x 4 and the viewport 3 x 3:
    // four logical units draw as three device units on both axes.
    int nDivisor = Gcd(nScale, 100);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, 100 / nDivisor, 100 / nDivisor, nullptr);
    SetViewportExtEx(hdc, nScale / nDivisor, nScale / nDivisor, nullptr);
}

void CTablePrint::DeletePens()
{
    if (m_hGridBrush)
        DeleteObject(m_hGridBrush);
    if (m_hThickBrush)
        DeleteObject(m_hThickBrush);
    // The handles are cleared so that a second call, for example from the destructor after
    // StartDocument, never frees a brush twice.
    m_hGridBrush = nullptr;
    m_hThickBrush = nullptr;
}

// ---- The run ------------------------------------------------------------------------------

int CTablePrint::Print()
{
    // Cleared so that StartDocument and EndDocument call StartDoc and EndDoc. The DC from
    // CreatePrinterDC already has its printable area and scale; the document is then paginated,
    // printed and ended in that order.
    m_bPreview = FALSE;
    HDC hdc = CreatePrinterDC();
    if (!hdc)
        return 0;
    int nResult = StartDocument(hdc);
    if (nResult == 1) {
        Paginate(hdc);
        PrintPages(hdc);
        EndDocument(hdc);
    }
    // The DC is deleted whether or not the document started.
    DeleteDC(hdc);
    return nResult;
}

HDC CTablePrint::BeginPreview()
{
    // In preview no print job is started. The caller owns the returned DC until EndPreview.
    m_bPreview = TRUE;
    HDC hdc = CreatePrinterDC();
    if (!hdc)
        return nullptr;
    if (StartDocument(hdc) != 1) {
        // On failure the DC is freed here, so the caller gets null and has nothing to release.
        DeleteDC(hdc);
        return nullptr;
    }
    Paginate(hdc);
    return hdc;
}

BOOL CTablePrint::DrawPreviewPage(int nPage, HDC hdc, const RECT* prcClip)
{
    const CPrintPage* pPage = GetPage(nPage);
    if (!pPage || !hdc)
        return FALSE;
    if (!prcClip)
        return PrintPage(hdc, *pPage, nullptr) != 0;
    // The clip arrives in device units, but PrintPage works in the DC's logical units. Both
    // corners are converted, then put in order so that left <= right and top <= bottom, whatever
    // the DC's mapping does to their order.
    POINT pts[2] = {{prcClip->left, prcClip->top}, {prcClip->right, prcClip->bottom}};
    DPtoLP(hdc, pts, 2);
    RECT rcClip = {pts[0].x < pts[1].x ? pts[0].x : pts[1].x, pts[0].y < pts[1].y ? pts[0].y : pts[1].y,
                   pts[0].x < pts[1].x ? pts[1].x : pts[0].x, pts[0].y < pts[1].y ? pts[1].y : pts[0].y};
    return PrintPage(hdc, *pPage, &rcClip) != 0;
}

void CTablePrint::EndPreview(HDC hdc)
{
    // Releases the header lists that StartDocument prepared. A null DC only resets the preview
    // flag.
    if (hdc) {
        EndDocument(hdc);
        DeleteDC(hdc);
    }
    m_bPreview = FALSE;
}

HDC CTablePrint::CreatePrinterDC()
{
    // Without a printer there is no DC, and Print and BeginPreview stop with 0 or null.
    if (!m_settings.HasPrinter())
        return nullptr;
    HDC hdc = m_settings.GetPrinter()->CreateDC();
    if (!hdc)
        return nullptr;
    // Every printer DC has its printable area and scaling computed before it is returned, so
    // StartDocument and Paginate can rely on the band, font and row sizes.
    PreparePrinterDC(hdc);
    return hdc;
}

void CTablePrint::PreparePrinterDC(HDC hdc)
{
    SetBkMode(hdc, TRANSPARENT);
    // 25 millimetres to the inch, in floating point: 20 mm is 0.8 inch.
    double dInches[4];
    for (int i = 0; i < 4; ++i) {
        double dMargin = m_settings.m_dMargins[i];
        // Margins are truncated before conversion: millimetres to hundredths, inches to
        // thousandths. 12.349 mm becomes 1234 / 2500 = 0.4936 inch, and 0.7569 inch becomes 0.756.
        dInches[i] = m_settings.m_nUnits == PRINT_UNITS_MM ? static_cast<long long>(dMargin * 100) / 2500.0
                                                           : static_cast<long long>(dMargin * 1000) / 1000.0;
    }
    // HORZRES and VERTRES give the printable area in device pixels. The physical offsets give the
    // unprintable strip at the left and top of the paper.
    int nHorz = GetDeviceCaps(hdc, HORZRES);
    int nVert = GetDeviceCaps(hdc, VERTRES);
    int nOffX = GetDeviceCaps(hdc, PHYSICALOFFSETX);
    int nOffY = GetDeviceCaps(hdc, PHYSICALOFFSETY);
    int nDpiX = GetDeviceCaps(hdc, LOGPIXELSX);
    int nDpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    m_rcPage = RECT{0, 0, nHorz, nVert};
    // A margin is measured from the paper edge, so the offset is subtracted to get coordinates
    // within the printable area. Example: 600 dpi, a 0.8 inch left margin and an offset of 100
    // give 480 - 100 = 380. With a printable width of 4800 and the same right margin, the right
    // edge is 100 + 4800 - 480 = 4420.
    double dLeft = nDpiX * dInches[PRINT_MARGIN_LEFT] - nOffX;
    double dTop = nDpiY * dInches[PRINT_MARGIN_TOP] - nOffY;
    double dRight = nOffX + nHorz - nDpiX * dInches[PRINT_MARGIN_RIGHT];
    double dBottom = nOffY + nVert - nDpiY * dInches[PRINT_MARGIN_BOTTOM];
    // Each edge is held at or inside the offset from its side: the left and top at least nOffX and
    // nOffY, the right and bottom at most the resolution less the offset.
    m_rcPrintable.left = static_cast<int>(dLeft > nOffX ? dLeft : nOffX);
    m_rcPrintable.top = static_cast<int>(dTop > nOffY ? dTop : nOffY);
    m_rcPrintable.right = static_cast<int>(dRight < nHorz - nOffX ? dRight : nHorz - nOffX);
    m_rcPrintable.bottom = static_cast<int>(dBottom < nVert - nOffY ? dBottom : nVert - nOffY);
    // Margins that meet or cross leave no page to print on (negative bands, a page per line):
    // the page as far as the printer reaches takes their place.
    if (m_rcPrintable.right <= m_rcPrintable.left) {
        m_rcPrintable.left = nOffX;
        m_rcPrintable.right = nHorz - nOffX;
    }
    if (m_rcPrintable.bottom <= m_rcPrintable.top) {
        m_rcPrintable.top = nOffY;
        m_rcPrintable.bottom = nVert - nOffY;
    }
    // Needs m_rcPrintable set just above, since the scale and the bands are fitted to it.
    SetupScaling(hdc);
}

void CTablePrint::MeasureInsets(HDC hdc)
{
    // Screen pixel sizes for the cell inset, the sort mark and the 1-, 2-, 4- and 6-pixel steps
    // become printer pixels. Each is at least 1, so no inset or line disappears at high
    // resolutions.
    m_nCellInset = AtLeastOne(ScreenToPrinterX(hdc, 3));
    m_nArrowWidth = AtLeastOne(ScreenToPrinterX(hdc, 12));
    m_nPx1 = AtLeastOne(ScreenToPrinterX(hdc, 1));
    m_nPx2 = AtLeastOne(ScreenToPrinterX(hdc, 2));
    m_nPx4 = AtLeastOne(ScreenToPrinterX(hdc, 4));
    m_nPy1 = AtLeastOne(ScreenToPrinterY(hdc, 1));
    m_nPy2 = AtLeastOne(ScreenToPrinterY(hdc, 2));
    m_nPy6 = AtLeastOne(ScreenToPrinterY(hdc, 6));
    m_nGridPenWidth = LineWidthToPrinter(hdc, m_settings.m_nGridWidth);
    // With group line style 3 the thick lines take the grid width rather than the separate line
    // width.
    m_nThickPenWidth = LineWidthToPrinter(hdc, m_settings.m_nGroupLineStyle == 3 ? m_settings.m_nGridWidth
                                                                                 : m_settings.m_nLineWidth);
}

int CTablePrint::StartDocument(HDC hdc)
{
    // Without a view nothing is touched, and the run ends with 0.
    if (!m_pView)
        return 0;
    // The row selection picks the row and the view's sum mode picks the column. A selection
    // outside 0 to 3 leaves the row tree's groups as they are.
    static const int s_masks[4][2] = {{0, 1}, {0, 0}, {2, 2}, {2, 1}};   // by selection: without, with sum mode
    int nSelection = m_settings.m_nRowSelection;
    if (nSelection >= 0 && nSelection <= 3)
        m_pView->GetRowTree().RecalcTableGroupsByMask(s_masks[nSelection][m_pView->GetSumMode() ? 1 : 0]);
    if (m_settings.m_bNoSort) {
        // Printing without sorting resorts by an empty key list of the same capacity as
        // m_sortColumns.
        CSortColumns none(30);
        m_pView->Resort(none);
    } else {
        m_pView->Resort(m_sortColumns);
    }

    // Measured again here, because the pen widths decide below whether each brush is created.
    MeasureInsets(hdc);
    // Brushes from an earlier run, such as a preview before printing, are freed before new ones
    // are made.
    DeletePens();
    int nMode = m_settings.m_nColorMode;
    // A pen width of 0 leaves its brush null, which is the header's rule for lines that are not
    // drawn.
    if (m_nGridPenWidth != 0)
        m_hGridBrush = CreateSolidBrush(PrintTextColor(nMode, m_properties.GetFaceColor()));
    if (m_nThickPenWidth != 0)
        m_hThickBrush = CreateSolidBrush(PrintTextColor(nMode, m_properties.GetShadowColor()));
    // The frame line is the mean of the one-pixel steps on the two axes: 6 and 8 give 7.
    int nFrameWidth = (m_nPx1 + m_nPy1) / 2;
    if (nMode == PRINT_COLOR)
        m_frame.Create3D(nFrameWidth);
    else
        m_frame.CreateMono(nFrameWidth);
    m_frame.SetFlat(TRUE);

    if (!m_bPreview) {
        DOCINFOA docInfo = {};
        docInfo.cbSize = sizeof(docInfo);
        // lpszDocName points into strTitle, which must live until StartDocA returns.
        CTBString strTitle = m_pView->GetTitle();
        docInfo.lpszDocName = strTitle;
        docInfo.lpszOutput = m_strOutput.IsBlank() ? nullptr : static_cast<const char*>(m_strOutput);
        // StartDocA returns a job identifier above 0 on success. The early 0 comes before the
        // header lists are prepared, and Print then skips EndDocument.
        if (StartDocA(hdc, &docInfo) < 1)
            return 0;
    }
    // Only the enabled lists are prepared. EndDocument releases them by the same four flags, so
    // the flags must not change between the two calls.
    if (m_settings.m_bReportHeader)
        CTablePrintHeader::PrepareList(m_reportHeader, hdc);
    if (m_settings.m_bReportFooter)
        CTablePrintHeader::PrepareList(m_reportFooter, hdc);
    if (m_settings.m_bPageHeader)
        CTablePrintHeader::PrepareList(m_pageHeader, hdc);
    if (m_settings.m_bPageFooter)
        CTablePrintHeader::PrepareList(m_pageFooter, hdc);
    return 1;
}

void CTablePrint::EndDocument(HDC hdc)
{
    if (m_settings.m_bReportHeader)
        CTablePrintHeader::ReleaseList(m_reportHeader, hdc);
    if (m_settings.m_bReportFooter)
        CTablePrintHeader::ReleaseList(m_reportFooter, hdc);
    if (m_settings.m_bPageHeader)
        CTablePrintHeader::ReleaseList(m_pageHeader, hdc);
    if (m_settings.m_bPageFooter)
        CTablePrintHeader::ReleaseList(m_pageFooter, hdc);
    // EndDoc is paired with the StartDocA of a real print only; a preview never started a
    // document.
    if (!m_bPreview)
        EndDoc(hdc);
}

// ---- Scaling and bands ----------------------------------------------------------------------

int CTablePrint::SetupScaling(HDC hdc)
{
    // A column is as wide as its texts with the insets and lines the cells draw them in, at
    // the printer's sizes: measured with the screen's, a code lost its end on a page with room.
    MeasureInsets(hdc);
    // Without a page count across, the user's scale is kept, capped at 200. With a count, the
    // widths are measured at 100 % and the scale is set so that their total spans that many
    // printable widths, capped at 100. Example: a printable width of 4600, 2 pages across and
    // 11500 in total give 4600 * 2 * 100 / 11500 = 80 %.
    int nScale = m_settings.m_nScale;
    int nBandLimit = INT_MAX;
    int nColumns = m_pView ? m_pView->GetColumnCount() : 0;
    // Resized and zeroed on every call, so a column removed from the view leaves no stale width.
    m_columnWidths.assign(static_cast<size_t>(nColumns), 0);
    // A hidden column is 0 wide. A fit-width column takes the largest of its screen width in
    // printer pixels, its widest cell and its widest title line.
    auto measureColumns = [&]() {
        for (int i = 0; i < nColumns; ++i) {
            int nCol = -1;
            CTableColumn* pColumn = GetPrintColumn(i, &nCol);
            m_columnWidths[static_cast<size_t>(i)] =
                pColumn && !pColumn->m_bHidden ? ScreenToPrinterX(hdc, pColumn->m_nWidth) : 0;
            // A column that fits what it holds does so in the printer's fonts too.
            if (pColumn && !pColumn->m_bHidden && pColumn->m_bFitWidth)
                m_columnWidths[static_cast<size_t>(i)] = std::max({m_columnWidths[static_cast<size_t>(i)], MeasurePrintedFit(hdc, pColumn, nCol),
                                                                   MeasurePrintedTitle(hdc, pColumn, nCol)});
        }
    };

    if (m_settings.m_nPagesWide < 1) {
        if (nScale > 200)
            nScale = 200;
    } else {
        // At 100 % logical and device units are equal, so the total compares directly with the
        // printable width.
        SetScaleMapping(hdc, 100);
        measureColumns();
        long long nTotal = 0;
        if (m_settings.m_bRowTitles) {
            // The fonts must exist before GetRowHeight, whose width is the row-title column.
            CreateFonts(hdc);
            GetRowHeight(hdc, &m_sizeRow);
            nTotal += m_sizeRow.cx;
        }
        for (int nWidth : m_columnWidths)
            nTotal += nWidth;
        // A table without any width has nothing to fit: it prints at its scale.
        if (nTotal > 0) {
            long long nFit = static_cast<long long>(m_rcPrintable.right - m_rcPrintable.left) * m_settings.m_nPagesWide * 100 / nTotal;
            nScale = nFit > 100 ? 100 : static_cast<int>(nFit);
        } else if (nScale > 200) {
            nScale = 200;
        }
        nBandLimit = m_settings.m_nPagesWide;
    }
    if (nScale < 10)
        nScale = 10;

    // Each pass stores the scale in the settings, remaps the DC, rebuilds the logical area, fonts,
    // heights and widths, and packs the bands. It stops once the bands fit the page count or the
    // scale reaches 10, lowering it by 3 each time: 80, 77, 74, and so on. Without a page count
    // across, the limit is INT_MAX and one pass is made.
    for (;;) {
        m_settings.m_nScale = nScale;
        SetScaleMapping(hdc, nScale);
        m_rcLogical = RECT{ToLogical(m_rcPrintable.left), ToLogical(m_rcPrintable.top), ToLogical(m_rcPrintable.right),
                           ToLogical(m_rcPrintable.bottom)};
        CreateFonts(hdc);
        GetRowHeight(hdc, &m_sizeRow);
        GetTitleRowHeight(hdc, &m_sizeTitle);
        measureColumns();
        int nBands = BuildColumnBands();
        if (nBands <= nBandLimit || nScale <= 10)
            break;
        nScale = nScale - 3 < 10 ? 10 : nScale - 3;
    }
    // GetPageNumber multiplies by this count, so it must match the bands Paginate pages through.
    m_nBands = static_cast<int>(m_bands.size());
    return 1;
}

BOOL CTablePrint::IsSortMarked(int nCol) const
{
    // Only the first sort key is marked, and never when the print is unsorted or the view is in
    // its default order.
    return m_bSortShown && !m_settings.m_bNoSort && m_sortColumns.GetCount() > 0 && m_sortColumns.GetAt(0).m_nColumn == nCol;
}

int CTablePrint::MeasurePrintedTitle(HDC hdc, const CTableColumn* pColumn, int nCol)
{
    // Returns 0 until CreateFonts has made both fonts, for example on a measuring pass made before
    // any fonts exist.
    if (!m_fontData.GetSafeHandle() || !m_fontTitle.GetSafeHandle())
        return 0;
    // The title font is used only when m_nBoldTitles is 1; any other value measures in the data
    // font.
    HGDIOBJ hOld = SelectObject(hdc, (m_settings.m_nBoldTitles == 1 ? m_fontTitle : m_fontData).GetSafeHandle());
    int nWidest = 0;
    const char* pszLine = pColumn->GetTitle();
    // Each line between '\n' separators is measured, the last one ending at the terminator.
    // "Last\nprice" yields the wider of "Last" and "price".
    for (const char* p = pszLine;; ++p)
        if (*p == '\n' || *p == '\0') {
            SIZE size = {0, 0};
            GetTextExtentPoint32A(hdc, pszLine, static_cast<int>(p - pszLine), &size);
            nWidest = std::max(nWidest, static_cast<int>(size.cx));
            if (*p == '\0')
                break;
            pszLine = p + 1;
        }
    SelectObject(hdc, hOld);
    // As DrawColumnTitle lays it out: the insets, the mark's room and the line the cell ends with.
    const int nLine = ToLogical(m_nGridPenWidth > 0 ? m_nGridPenWidth : m_nPx1);
    // Example: a widest line of 200, an inset of 25, a mark of 100, a line of 10 and m_nPx1 of 8
    // give 200 + 50 + 100 + 10 + 8 = 368. An empty title gives 0, so the column keeps its other
    // widths.
    return nWidest > 0 ? nWidest + 2 * m_nCellInset + (IsSortMarked(nCol) ? m_nArrowWidth : 0) + nLine + m_nPx1 : 0;
}

int CTablePrint::MeasurePrintedFit(HDC hdc, const CTableColumn* pColumn, int nCol)
{
    // Returns 0 without a view, without a column index or before the fonts exist.
    if (!m_pView || nCol < 0 || !m_fontData.GetSafeHandle() || !m_fontTitle.GetSafeHandle())
        return 0;
    // The buffer is sized by the column's full text size, so GetCellText writes into a buffer of
    // that length.
    std::vector<char> text(static_cast<size_t>(pColumn->GetFullTextSize()));
    int nWidest = 0;
    // As DrawRow and DrawCell choose the font: a total line and a bold cell in the title's.
    const auto Measure = [&](CTableRow* pRow, BOOL bTotal) {
        pRow->GetCellText(text.data(), static_cast<int>(text.size()), nCol, pColumn, m_pView);
        // An empty cell adds nothing and keeps the widest width unchanged.
        if (!text[0])
            return TRUE;
        // All three attribute bytes are read because DecimalInset takes them; the bold flag is in
        // the second.
        BYTE attrs[3];
        for (int i = 0; i < 3; ++i)
            attrs[i] = pRow->GetAttr(nCol, i);
        const BOOL bTitleFont = bTotal || (attrs[1] & CELL_BOLD) != 0;
        HGDIOBJ hOld = SelectObject(hdc, (bTitleFont ? m_fontTitle : m_fontData).GetSafeHandle());
        SIZE size = {0, 0};
        GetTextExtentPoint32A(hdc, text.data(), static_cast<int>(strlen(text.data())), &size);
        SelectObject(hdc, hOld);
        // The decimal inset is measured in the same font as the text, so aligned numbers are
        // measured at their drawn position.
        nWidest = std::max(nWidest, static_cast<int>(size.cx) + DecimalInset(pColumn, attrs, text.data(), bTitleFont));
        return TRUE;
    };
    // Every row, also one the row selection of the print shows and the window does not, and
    // the sum and total lines the view has.
    m_pView->GetRowTree().ForEachRow([&](CTableRow* pRow) { return Measure(pRow, FALSE); });
    // The second pass walks the display lines and measures only lines that are not data rows,
    // since data rows were measured in the tree walk above. Only the total line is measured in the
    // title font by default.
    CViewRow row(m_pView);
    for (int nLine = 0; nLine < m_pView->GetRowCount(); ++nLine)
        if (m_pView->GetRow(row, nLine) && row.GetNode() && !row.IsDataRow())
            Measure(row.GetNode(), row.GetPosition().m_nKind == LINE_TOTAL);
    // Its insets and the line the cell ends with, as DrawCell lays it out.
    const int nLine = ToLogical(m_nGridPenWidth > 0 ? m_nGridPenWidth : m_nPx1);
    return nWidest > 0 ? nWidest + 2 * m_nCellInset + nLine + m_nPx1 : 0;
}

int CTablePrint::BuildColumnBands()
{
    // Bands are packed greedily from left to right: a column starts a new band when the current
    // band holds a column, has width beyond its start, and would overflow the printable width.
    // Example: with 1000 available and widths 400, 500 and 300, the bands are columns 0 to 1 (900)
    // and column 2 (300).
    m_bands.clear();
    const int nAvailable = m_rcLogical.right - m_rcLogical.left;
    CPrintBand band;
    band.m_nFirstColumn = 0;
    band.m_nLastColumn = -1;
    // Only the first band starts with the row-title width. Later bands start at 0 through the
    // CPrintBand{i, i - 1, 0} resets.
    band.m_nWidth = m_settings.m_bRowTitles ? m_sizeTitle.cx : 0;
    int nColumns = static_cast<int>(m_columnWidths.size());
    for (int i = 0; i < nColumns; ++i) {
        int nWidth = GetColumnWidth(i);
        // The baseline is the row-title width in the first band only, so a first band holding only
        // row titles and zero-width columns never breaks.
        BOOL bHasWidth = band.m_nWidth > (m_bands.empty() && m_settings.m_bRowTitles ? m_sizeTitle.cx : 0);
        if (band.m_nLastColumn >= band.m_nFirstColumn && bHasWidth && band.m_nWidth + nWidth > nAvailable) {
            m_bands.push_back(band);
            band = CPrintBand{i, i - 1, 0};
        }
        band.m_nLastColumn = i;
        band.m_nWidth += nWidth;
        // A column wider than the page gets a band of its own, clipped to the printable width;
        // the next column starts the next band.
        if (band.m_nWidth > nAvailable) {
            band.m_nWidth = nAvailable;
            m_bands.push_back(band);
            band = CPrintBand{i + 1, i, 0};
        }
    }
    // The last open band is kept if it holds a column. A band is also pushed when there are no
    // columns, so m_bands is never empty and Paginate makes a page for each slice.
    if (band.m_nLastColumn >= band.m_nFirstColumn || m_bands.empty())
        m_bands.push_back(band);
    return static_cast<int>(m_bands.size());
}

// ---- Fonts and heights ----------------------------------------------------------------------

void CTablePrint::CreateFonts(HDC hdc)
{
    // Called on every scaling pass, so the previous fonts are freed first. The font comes from the
    // print settings, else from the window's properties, else Times New Roman at 10 pt. An unknown
    // point size counts as 10.
    m_fontData.DeleteObject();
    m_fontTitle.DeleteObject();
    LOGFONTA lf = {};
    if (m_settings.m_font.GetSafeHandle()) {
        m_settings.m_font.GetLogFont(&lf);
        int nPoints = CTBFont::GetPointSizeOf(m_settings.m_font.GetSafeHandle(), nullptr);
        MakePrinterFont(m_fontData, lf, nPoints > 0 ? nPoints : 10, lf.lfWeight, hdc);
        MakePrinterFont(m_fontTitle, lf, nPoints > 0 ? nPoints : 10, FW_BOLD, hdc);
    } else if (m_properties.GetFont()) {
        LOGFONTA lfBold = {};
        GetObjectA(m_properties.GetFont(), sizeof(lf), &lf);
        int nPoints = CTBFont::GetPointSizeOf(m_properties.GetFont(), nullptr);
        HFONT hBold = m_properties.GetBoldFont();
        // Without a bold font, or when it cannot be read, the regular font with bold weight is
        // used for titles.
        if (!hBold || !GetObjectA(hBold, sizeof(lfBold), &lfBold)) {
            lfBold = lf;
            lfBold.lfWeight = FW_BOLD;
        }
        MakePrinterFont(m_fontData, lf, nPoints > 0 ? nPoints : 10, lf.lfWeight, hdc);
        MakePrinterFont(m_fontTitle, lfBold, nPoints > 0 ? nPoints : 10, lfBold.lfWeight, hdc);
    } else {
        snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", "Times New Roman");
        lf.lfCharSet = GetNorvGlobals().m_bRightToLeft ? ARABIC_CHARSET : DEFAULT_CHARSET;
        MakePrinterFont(m_fontData, lf, 10, FW_NORMAL, hdc);
        MakePrinterFont(m_fontTitle, lf, 10, FW_BOLD, hdc);
    }
    char szSeparator[2] = {GetNorvGlobals().m_chDecimal, '\0'};
    // The title font comes first, so index 0 and index 2 of m_nDigitWidth hold the title font's
    // widths.
    CTBFont* fonts[2] = {&m_fontTitle, &m_fontData};
    for (int i = 0; i < 2; ++i) {
        HGDIOBJ hOld = SelectObject(hdc, fonts[i]->GetSafeHandle());
        SIZE size = {0, 0};
        GetTextExtentPoint32A(hdc, "0", 1, &size);
        m_nDigitWidth[i] = size.cx;
        GetTextExtentPoint32A(hdc, szSeparator, 1, &size);
        m_nDigitWidth[2 + i] = size.cx;
        SelectObject(hdc, hOld);
    }
}

void CTablePrint::GetRowHeight(HDC hdc, SIZE* pSize)
{
    // The height comes from the bold title font, so a bold cell fits the same row.
    HGDIOBJ hOld = SelectObject(hdc, m_fontTitle.GetSafeHandle());
    TEXTMETRICA tm = {};
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, hOld);
    int nText = tm.tmHeight + tm.tmExternalLeading;
    // About one millimetre (0.03937 inch) is added to the text height. At 600 dpi that is 23
    // pixels, so a tmHeight of 100 gives 123. The grid line is added to the height as well.
    pSize->cx = nText + static_cast<int>(GetDeviceCaps(hdc, LOGPIXELSX) * 0.03937);
    pSize->cy = nText + static_cast<int>(GetDeviceCaps(hdc, LOGPIXELSY) * 0.03937);
    if (m_settings.m_nGridWidth != 0)
        pSize->cy += LineWidthToPrinter(hdc, m_settings.m_nGridWidth);
}

void CTablePrint::GetTitleRowHeight(HDC hdc, SIZE* pSize)
{
    int nHeight = m_sizeRow.cy;
    int nLines = 1;
    if (m_pView && m_pView->IsOpen()) {
        for (int i = 0; i < m_pView->GetColumnCount(); ++i) {
            CTableColumn* pColumn = GetPrintColumn(i, nullptr);
            // The tallest multi-line title among the print columns sets the line count, which is
            // at least 1.
            if (pColumn && pColumn->GetTitleLines() > nLines)
                nLines = pColumn->GetTitleLines();
        }
    }
    pSize->cx = m_sizeRow.cx;
    // Style 1 adds one row above the title lines, style 2 uses one row, and style 3 uses one row
    // plus three grid widths. Any other style uses one row per title line. Example: two lines of
    // 123 give 246, or 369 with style 1.
    switch (m_settings.m_nTitleStyle) {
    case 1:
        pSize->cy = (nLines + 1) * nHeight;
        break;
    case 2:
        pSize->cy = nHeight;
        break;
    case 3:
        pSize->cy = nHeight + LineWidthToPrinter(hdc, 3 * m_settings.m_nGridWidth);
        break;
    default:
        pSize->cy = nLines * nHeight;
        break;
    }
}

// ---- Pagination ---------------------------------------------------------------------------

int CTablePrint::MeasureList(CTablePrintHeaderList& list, BOOL bEnabled, HDC hdc)
{
    // A disabled list takes no height.
    return bEnabled ? CTablePrintHeader::MeasureList(list, hdc) : 0;
}

int CTablePrint::Paginate(HDC hdc)
{
    // Measured on every pagination, so edits to the lists after StartDocument are taken into
    // account.
    m_nPageHeaderHeight = MeasureList(m_pageHeader, m_settings.m_bPageHeader, hdc);
    m_nPageFooterHeight = MeasureList(m_pageFooter, m_settings.m_bPageFooter, hdc);
    m_nReportHeaderHeight = MeasureList(m_reportHeader, m_settings.m_bReportHeader, hdc);
    m_nReportFooterHeight = MeasureList(m_reportFooter, m_settings.m_bReportFooter, hdc);
    m_pages.clear();
    m_pages.reserve(64);
    const int nLines = m_pView ? m_pView->GetRowTree().GetCount() : 0;
    const int nRowHeight = AtLeastOne(m_sizeRow.cy);
    const RECT& rcL = m_rcLogical;
    int nResult = 1;
    int nFirst = 0;
    // Each slice is a vertical run of display lines and yields one page per band. Pages are
    // therefore ordered slice by slice, which is the order GetPageNumber counts in. The report
    // header takes room on the first slice only.
    for (int nSlice = 1;; ++nSlice) {
        int nTop = m_nPageHeaderHeight + (nSlice == 1 ? m_nReportHeaderHeight : 0);
        int nBottom = m_nPageFooterHeight;
        // With m_nTitleRows 2 every slice has titles; with 1 only the first slice does.
        BOOL bTitles = m_settings.m_nTitleRows == 2 || (m_settings.m_nTitleRows == 1 && nSlice == 1);
        int nTitle = bTitles ? m_sizeTitle.cy : 0;
        int nFree = (rcL.bottom - rcL.top) - nTitle - nBottom - nTop;
        // At least one line a page, so that pagination always advances.
        int nFit = AtLeastOne(nFree / nRowHeight);
        // Only the slice that would reach the last line checks room for the report footer.
        if (nFirst + nFit >= nLines) {
            int nRoom = nFree - m_nReportFooterHeight;
            // A report footer that can never fit ends the pages here; without one the forced
            // line above stands.
            if (m_nReportFooterHeight > 0 && nRoom < 1) {
                nResult = 0;
                break;
            }
            // The report footer goes under the last line: when it does not fit there, this
            // slice takes fewer lines and the rest go on the next one.
            if (nRoom / nRowHeight + nFirst < nLines)
                nFit = AtLeastOne(nRoom / nRowHeight);
        }
        CPrintPage page;
        page.m_nFirstLine = nFirst;
        page.m_nLastLine = nFirst + nFit - 1 < nLines - 1 ? nFirst + nFit - 1 : nLines - 1;
        page.m_nSlice = nSlice;
        page.m_bTitles = bTitles;
        page.m_rcHeader = RECT{rcL.left, rcL.top, rcL.right, rcL.top + nTop};
        page.m_rcFooter = RECT{rcL.left, rcL.bottom - nBottom, rcL.right, rcL.bottom};
        for (size_t b = 0; b < m_bands.size(); ++b) {
            page.m_nBand = static_cast<int>(b);
            int nWidth = m_bands[b].m_nWidth;
            page.m_rcBody = RECT{rcL.left, rcL.top + nTop, rcL.left + nWidth, rcL.bottom - nBottom};
            // The body is only as wide as its band. It is centred when at least two units are
            // spare.
            int nSpare = (rcL.right - rcL.left) - nWidth;
            if (m_settings.m_bCenter && nSpare > 1)
                OffsetRect(&page.m_rcBody, nSpare / 2, 0);
            m_pages.push_back(page);
        }
        // The next slice starts after this one, so the lines of each slice follow on without
        // overlap.
        nFirst = page.m_nLastLine + 1;
        if (nFirst >= nLines)
            break;
    }

    // These fields are set after the last page is known, so headers and footers can show the page
    // count and table counts.
    m_fields.SetNumber(CTablePrintFields::FIELD_LASTPAGE, m_pages.empty() ? 0 : GetPageNumber(m_pages.back()));
    int nShown = 0;
    for (int i = 0; m_pView && i < m_pView->GetColumnCount(); ++i) {
        CTableColumn* pColumn = GetPrintColumn(i, nullptr);
        if (pColumn && !pColumn->m_bHidden)
            ++nShown;
    }
    m_fields.SetNumber(CTablePrintFields::FIELD_COLUMNS, nShown);
    CRowStatistics stats;
    if (m_pView)
        m_pView->GetRowTree().CountRows(&stats);
    m_fields.SetNumber(CTablePrintFields::FIELD_ROWS, stats.nRows);
    m_fields.SetNumber(CTablePrintFields::FIELD_GROUPS, stats.nGroups);
    return nResult;
}

// ---- The page loop --------------------------------------------------------------------------

int CTablePrint::PrintPages(HDC hdc)
{
    const int nCount = GetPageCount();
    if (nCount == 0)
        return 1;
    // The page range is 1-based, and 0 leaves an end open. Example: 5 pages printed from page 3
    // give pages 3 to 5. A start of 7 makes the range 7 to 5, and nothing is printed.
    int nFirst = m_settings.m_nFromPage > 0 ? m_settings.m_nFromPage : 1;
    int nLast = m_settings.m_nToPage > 0 ? m_settings.m_nToPage : nCount;
    if (nLast < nFirst)
        nLast = nFirst;
    if (nLast > nCount)
        nLast = nCount;
    const int nPrinted = nLast - nFirst + 1;
    if (nPrinted < 1)
        return 1;
    // A sink that refuses 0 % stops the run before any page.
    if (m_pProgress && !m_pProgress->SetProgress(0))
        return 1;
    for (int nPage = nFirst, k = 1; nPage <= nLast; ++nPage, ++k) {
        StartPage(hdc);
        // The background mode and scale mapping are set on every page after StartPage, so each
        // page draws from the same DC state.
        SetBkMode(hdc, TRANSPARENT);
        SetScaleMapping(hdc, m_settings.m_nScale);
        // The range is 1-based and m_pages 0-based, hence the minus one.
        int nDrawn = PrintPage(hdc, m_pages[static_cast<size_t>(nPage - 1)], nullptr);
        EndPage(hdc);
        // The sink may end itself at 100 %: it is not asked again after that.
        IPrintProgressSink* pSink = m_pProgress;
        // The progress is the share of the range printed: with 3 pages it is 33, 66 and 100.
        if (pSink && !pSink->SetProgress(100 * k / nPrinted))
            break;
        // A page that drew nothing ends the loop, though the run still returns 1.
        if (!nDrawn)
            break;
    }
    return 1;
}
