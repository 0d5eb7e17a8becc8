// A fit's measuring: a cell's text in both fonts, known again by its text or its code, a title
// with its margins and sort mark, the characters of plain texts, and the ceilings a column keeps
// for a number's layout and a date's patterns, made once and read by every cell of that layout.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "framework/base/ColumnDataType.h"
#include "framework/base/DateTime.h"
#include "framework/base/DecimalDigits.h"
#include "framework/base/NumberStyle.h"
#include "framework/table/TableColumn.h"
#include "framework/table/TableColumns.h"
#include "framework/table/ViewTable.h"
#include "framework/window/ColumnFit.h"
#include "framework/window/TableWindow.h"
#include "platform/win/user/Paint.h"

namespace {
// Besides its text a title takes its margins and a little air, and beside the sort mark 12
// pixels more (a cell's room: CELL_FIT_ROOM).
const int TITLE_FIT_ROOM = 8;
const int SORT_MARK_ROOM = 12;
// The characters of numbers, dates and times: they take no ligatures and do not kern apart.
const char FIT_NUMBER_CHARS[] = "0123456789.,:-+%/() ";
// Plain texts' characters, measured alone and FIT_ROW_CHARS in a row.
const unsigned char FIT_FIRST_CHAR = 32, FIT_LAST_CHAR = 126;
const size_t FIT_TEXTS_KEPT = 4096;

int TextExtent(HDC hdc, const char* pszText, size_t nLength)
{
    SIZE size = {0, 0};
    if (nLength == 0 || !GetTextExtentPoint32A(hdc, pszText, static_cast<int>(nLength), &size))
        return 0;
    return size.cx;
}
}  // namespace

// A text's widths in the plain and the bold font, measured once per pair of fonts.
std::pair<int, int> CColumnFit::MeasureFitText(HDC& hdc, const char* pszText)
{
    if (FitFontsChanged())
        m_fitTexts.clear();
    auto it = m_fitTexts.find(pszText);
    if (it == m_fitTexts.end()) {
        if (!GetFitDC(hdc))
            return {0, 0};
        if (FitFontsChanged())
            MeasureFitChars(hdc);
        // In the bold font too, whichever is wider, so that a cell turning bold keeps its room.
        const int nWidth = TextExtent(hdc, pszText, strlen(pszText));
        HGDIOBJ hOld = m_pGrid->GetBoldFont() ? SelectObject(hdc, m_pGrid->GetBoldFont()) : nullptr;
        const int nBold = hOld ? TextExtent(hdc, pszText, strlen(pszText)) : nWidth;
        if (hOld)
            SelectObject(hdc, hOld);
        if (m_fitTexts.size() >= FIT_TEXTS_KEPT)
            m_fitTexts.clear();
        it = m_fitTexts.emplace(pszText, std::make_pair(nWidth, nBold)).first;
    }
    return it->second;
}

int CColumnFit::FitOfWidths(CTableRow* pRow, int nCol, const CTableColumn* pColumn, const char* pszText,
                            std::pair<int, int> widths) const
{
    const auto [nWidth, nBold] = widths;
    BYTE attrs[3];
    for (int i = 0; i < 3; ++i)
        attrs[i] = pRow->GetAttr(nCol, i);
    const BOOL bBold = nBold > nWidth;
    return std::max(nWidth, nBold) + m_pGrid->GetScrollPane().GetDecimalPadding(pColumn, attrs, pszText, bBold)
           + CELL_FIT_ROOM;
}

int CColumnFit::MeasureCellFit(HDC& hdc, CTableRow* pRow, int nCol, const CTableColumn* pColumn, const char* pszText)
{
    if (!pszText[0])
        return 0;
    const int nFit = FitOfWidths(pRow, nCol, pColumn, pszText, MeasureFitText(hdc, pszText));
    // A font that kerns a number's characters apart has every cell measured.
    const int nCeiling = CellFitCeiling(pRow, nCol, pColumn, pszText);
    if (nCeiling >= 0 && nFit > nCeiling)
        m_bFitCeilingHolds = FALSE;
    return nFit;
}

// Past every ceiling of its value: the cell's text, known again or measured.
int CColumnFit::CellFitByText(HDC& hdc, CTableRow* pRow, const TBCellSlot* pValues, int nCol,
                              const CTableColumn* pColumn, int nRoom, CFitKnownCode* pCode)
{
    char* pszText = FitTextBuffer(pColumn);
    pRow->GetCellText(pszText, pColumn->GetFullTextSize(), nCol, pColumn, m_pGrid->GetView());
    if (!pszText[0]) {
        if (pCode)
            *pCode = {pCode->nCode, 0, TRUE};
        return -1;
    }
    const BOOL bKept = !FitFontsChanged();
    if (bKept && nCol >= 0 && static_cast<size_t>(nCol) < m_fitNumbers.size())
        for (const CFitKnownText& known : m_fitNumbers[static_cast<size_t>(nCol)].known)
            if (known.strText == pszText) {
                const int nFit = FitOfWidths(pRow, nCol, pColumn, pszText, known.widths);
                if (pCode)
                    *pCode = {pCode->nCode, nFit, TRUE};
                return nFit <= nRoom ? -1 : nFit;
            }
    const int nCeiling = CellFitCeiling(pRow, nCol, pColumn, pszText);
    if (nCeiling >= 0 && nCeiling <= nRoom) {
        if (pCode)
            *pCode = {pCode->nCode, nCeiling, FALSE};
        return -1;
    }
    const int nFit = MeasureCellFit(hdc, pRow, nCol, pColumn, pszText);
    // Measuring may have found new fonts and let every kept bound go.
    if (!FitFontsChanged() && nCol >= 0 && nCol < m_pGrid->GetView()->GetColumnCount()) {
        CFitNumberBound& bound = FitBoundOf(nCol);
        const std::pair<int, int> widths = MeasureFitText(hdc, pszText);
        if (bound.known.size() < FIT_KNOWN_TEXTS)
            bound.known.push_back({pszText, widths});
        else
            bound.known[bound.nNextKnown++ % FIT_KNOWN_TEXTS] = {pszText, widths};
        if (CFitKnownCode* pKnown = bKept && pCode ? KnownCodeOf(pRow, pValues, nCol, pColumn) : nullptr)
            *pKnown = {pKnown->nCode, nFit, TRUE};
    }
    return nFit;
}

// A number's characters take no ligatures and do not kern apart, so their advances added up are
// the most the number takes. A row of each finds the fraction of a pixel that rounding hides in
// one character alone; the one alone, a character that kerns closer to itself. A letter may
// kern apart from another: a quarter of a pixel more each covers that.
void CColumnFit::MeasureFitChars(HDC hdc)
{
    std::fill(std::begin(m_fitChars), std::end(m_fitChars), 0);
    const HFONT fonts[2] = {m_pGrid->GetFont(), m_pGrid->GetBoldFont()};
    const int nFonts = fonts[1] && fonts[1] != fonts[0] ? 2 : 1;
    for (int nFont = 0; nFont < nFonts; ++nFont) {
        HGDIOBJ hOld = nFont > 0 ? SelectObject(hdc, fonts[nFont]) : nullptr;
        for (unsigned char ch = FIT_FIRST_CHAR; ch <= FIT_LAST_CHAR; ++ch) {
            const char c = static_cast<char>(ch);
            const std::string strRow(FIT_ROW_CHARS, c);
            const int nAlone = TextExtent(hdc, &c, 1) * FIT_UNITS_PER_PIXEL;
            const int nInRow = TextExtent(hdc, strRow.data(), strRow.size()) * 2 + 1;
            const int nApart = strchr(FIT_NUMBER_CHARS, c) ? 0 : FIT_UNITS_PER_PIXEL / 4;
            int& nChar = m_fitChars[ch];
            nChar = std::max({nChar, nAlone + nApart, nInRow + nApart});
        }
        if (hOld)
            SelectObject(hdc, hOld);
    }
    // Each font's widest digit, by a long row of each: its advance to a 512th of a pixel.
    for (int nFont = 0; nFont < 2; ++nFont) {
        HGDIOBJ hOld = nFont > 0 && nFonts > 1 ? SelectObject(hdc, fonts[nFont]) : nullptr;
        int nWidest = -1;
        for (char ch = '0'; ch <= '9'; ++ch) {
            const std::string strRow(512, ch);
            const int nWidth = TextExtent(hdc, strRow.data(), strRow.size());
            if (nWidth > nWidest)
                nWidest = nWidth, m_chWidestDigit[nFont] = ch;
        }
        if (hOld)
            SelectObject(hdc, hOld);
    }
    m_hFitFonts[0] = fonts[0];
    m_hFitFonts[1] = fonts[1];
    m_bFitFontsMeasured = TRUE;
    m_bFitCeilingHolds = TRUE;
    m_fitTexts.clear();
    m_fitNumbers.clear();
    ++m_nFitGeneration;
}

int CColumnFit::CellFitCeiling(CTableRow* pRow, int nCol, const CTableColumn* pColumn, const char* pszText) const
{
    if (FitFontsChanged() || !m_bFitCeilingHolds)
        return -1;
    BYTE attrs[3];
    for (int i = 0; i < 3; ++i)
        attrs[i] = pRow->GetAttr(nCol, i);
    return TextFitCeiling(pszText, attrs, pColumn, FALSE);
}

int CColumnFit::MakeDateCeiling(int nType, const BYTE* pAttrs, const CTableColumn* pColumn, const char* pszDate,
                                const char* pszTime)
{
    char szDate[128] = "", szTime[128] = "";
    const BOOL bDate = nType != COLTYPE_PACKED_TIME && nType != COLTYPE_TIME_TEXT;
    const BOOL bTime = nType != COLTYPE_PACKED_DATE && nType != COLTYPE_DATE_TEXT;
    if (bDate)
        FormatDate(szDate, sizeof szDate, pszDate, 2000, 12, 28);
    if (bTime)
        FormatTime(szTime, sizeof szTime, pszTime, 23, 59, 59);
    const std::string strText = std::string(szDate) + (bDate && bTime ? " " : "") + szTime;
    const BYTE plain[3] = {0, 0, pAttrs[2]};
    // A pattern too long for these buffers is left to the exact way.
    const BOOL bCut = strlen(szDate) + 8 >= sizeof szDate || strlen(szTime) + 8 >= sizeof szTime;
    return bCut ? -1 : TextFitCeiling(strText.c_str(), plain, pColumn, TRUE);
}

int CColumnFit::MakeNumberCeiling(int nType, BOOL bNegative, int nDigits, int nDecimals, BOOL bUnit, const BYTE* pAttrs,
                                  const CTableColumn* pColumn)
{
    const CNumberStyle style = GetDisplayStyle(*pColumn);
    // The formatter's own layout of the widest such text; an integer's fixed point keeps one
    // whole digit.
    const int nFractionDigits = nDecimals < 0 ? std::min(-nDecimals, static_cast<int>(CDecimalDigits::MAX_FRACTION)) : 0;
    const int nWhole = nType == COLTYPE_DOUBLE || nDecimals >= 0 ? nDigits : std::max(1, nDigits - nFractionDigits);
    const std::string strWhole(static_cast<size_t>(nWhole), '9');
    std::string strTail;
    if (nFractionDigits > 0)
        strTail = style.chDecimal + std::string(static_cast<size_t>(nFractionDigits), '9');
    std::vector<char> text(static_cast<size_t>(pColumn->GetFullTextSize()));
    LayOutNumber(text.data(), static_cast<int>(text.size()), style, bNegative, strWhole.c_str(),
                 nDecimals > 0 ? nDecimals : 0, strTail.c_str());
    BYTE plain[3] = {0, 0, pAttrs[2]};
    int nKept = text[0] == '#' ? -1 : TextFitCeiling(text.data(), plain, pColumn, TRUE);
    // A unit's amount keeps every fraction digit; the column's own may be trimmed.
    if (nKept >= 0)
        nKept = MeasuredNumberCeiling(style, bNegative, nWhole, nFractionDigits, bUnit ? nFractionDigits : 0, nDecimals,
                                      pColumn, plain, nKept);
    return nKept;
}

// A number of a layout is at most as wide as the same layout of the font's widest digit: measured
// once in each font, with each count of fraction digits its trimming may leave and the padding
// that lines it up, it is the ceiling to the pixel, so that the widest value of a column fitted
// to it is not measured again at each change. A ceiling counted by characters is never passed:
// past it the font kerns, and the counted ceilings hold no longer.
int CColumnFit::MeasuredNumberCeiling(const CNumberStyle& style, BOOL bNegative, int nWhole, int nFractionDigits,
                                      int nLeastKept, int nDecimals, const CTableColumn* pColumn, const BYTE* pAttrs,
                                      int nCounted)
{
    HDC hdc = nullptr;
    std::vector<char> text(static_cast<size_t>(std::max(1, pColumn->GetFullTextSize())));
    int nCeiling = 0;
    for (int nKeep = nLeastKept; nKeep <= nFractionDigits && nCeiling >= 0; ++nKeep) {
        // The plain font's widest digit for its width, the bold font's for its.
        int nWidths[2] = {0, 0};
        for (int nFont = 0; nFont < 2; ++nFont) {
            const char chDigit = m_chWidestDigit[nFont];
            const std::string strWhole(static_cast<size_t>(nWhole), chDigit);
            const std::string strTail = nKeep > 0 ? style.chDecimal + std::string(static_cast<size_t>(nKeep), chDigit) : "";
            LayOutNumber(text.data(), static_cast<int>(text.size()), style, bNegative, strWhole.c_str(),
                         nDecimals > 0 ? nDecimals : 0, strTail.c_str());
            const std::pair<int, int> widths = text[0] == '#' ? std::make_pair(0, 0) : MeasureFitText(hdc, text.data());
            nWidths[nFont] = nFont == 0 ? widths.first : widths.second;
        }
        const int nPadding = std::max(m_pGrid->GetScrollPane().GetDecimalPadding(pColumn, pAttrs, text.data(), FALSE),
                                      m_pGrid->GetScrollPane().GetDecimalPadding(pColumn, pAttrs, text.data(), TRUE));
        const int nFit = std::max(nWidths[0], nWidths[1]) + nPadding + CELL_FIT_ROOM;
        if (nWidths[0] <= 0 || nFit > nCounted) {
            m_bFitCeilingHolds = m_bFitCeilingHolds && nWidths[0] <= 0;
            nCeiling = -1;
        }
        nCeiling = nCeiling >= 0 ? std::max(nCeiling, nFit) : -1;
    }
    if (hdc)
        ReleaseDC(m_pGrid->m_hWnd, hdc);
    return nCeiling >= 0 ? nCeiling : nCounted;
}

// Grown to the longest column's text once, not cleared for each cell: the format ends its text.
char* CColumnFit::FitTextBuffer(const CTableColumn* pColumn)
{
    const size_t nSize = static_cast<size_t>(std::max(1, pColumn->GetFullTextSize()));
    if (m_fitText.size() < nSize)
        m_fitText.resize(nSize);
    return m_fitText.data();
}

HDC CColumnFit::GetFitDC(HDC& hdc)
{
    if (!hdc) {
        hdc = GetDC(m_pGrid->m_hWnd);
        if (hdc)
            m_pGrid->PrepareDC(hdc);
    }
    return hdc;
}

int CColumnFit::MeasureTitleFit(HDC& hdc, int nCol, const CTableColumn* pColumn)
{
    if (m_hFitTitleFont != m_pGrid->GetFont()) {
        m_fitTitles.clear();
        m_hFitTitleFont = m_pGrid->GetFont();
    }
    const char* pszTitle = pColumn->GetTitle();
    auto it = m_fitTitles.find(pszTitle);
    if (it == m_fitTitles.end()) {
        if (!GetFitDC(hdc))
            return 0;
        int nWidest = 0;
        const char* pszLine = pszTitle;
        for (const char* p = pszLine;; ++p)
            if (*p == '\n' || *p == '\0') {
                nWidest = std::max(nWidest, TextExtent(hdc, pszLine, static_cast<size_t>(p - pszLine)));
                if (*p == '\0')
                    break;
                pszLine = p + 1;
            }
        if (m_fitTitles.size() >= FIT_TEXTS_KEPT)
            m_fitTitles.clear();
        it = m_fitTitles.emplace(pszTitle, nWidest).first;
    }
    const int nWidest = it->second;
    const CSortColumns& keys = m_pGrid->GetView()->GetSortColumns();
    const BOOL bMarked =
        keys.GetCount() > 0 && keys.GetAt(0).m_nColumn == nCol && !m_pGrid->GetView()->GetColumns().m_bDefaultOrder;
    return nWidest + TITLE_FIT_ROOM + (bMarked ? SORT_MARK_ROOM : 0);
}
