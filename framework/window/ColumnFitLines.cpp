// The lines a fit reads and each cell passed by what its column keeps: a whole fit of the view's
// rows, the rows a change names, a reply's held lines; a number's ceiling by its digits, a
// date's, a code's text, a text's characters, looked up without formatting the cell. A cell
// past all of them is read from its text (ColumnFitMeasure.cpp).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "framework/base/ColumnDataType.h"
#include "framework/base/DecimalDigits.h"
#include "framework/base/NorvGlobals.h"
#include "framework/base/NumberStyle.h"
#include "framework/table/CodeFormats.h"
#include "framework/table/TableColumn.h"
#include "framework/table/TableColumns.h"
#include "framework/table/ViewTable.h"
#include "framework/window/ColumnFit.h"
#include "framework/window/TableWindow.h"
#include "platform/win/user/Paint.h"
#include "platform/win/user/SysMetrics.h"

namespace {

// As narrow as the window lets a column be.
const int MIN_COLUMN_WIDTH = 10;

int Clamp(int n, int nLow, int nHigh) { return n < nLow ? nLow : (n > nHigh ? nHigh : n); }

// Whole digits of a magnitude (one for zero): from its bits, one power of ten compared.
int CountDigits(unsigned long long n)
{
    static constexpr unsigned long long POWERS[20] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
        10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL,
        10000000000000ULL, 100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
        1000000000000000000ULL, 10000000000000000000ULL};
    // 1233/4096 is just over log10(2): the estimate is the count or one short of it.
    const int nEstimate = (std::bit_width(n | 1) * 1233) >> 12;
    return nEstimate + ((n | 1) >= POWERS[nEstimate] ? 1 : 0);
}

// A number cell's whole digits as its ceiling counts them, and its sign; FALSE for one without
// (missing, not finite, past a double's exact digits). A double's rounding may carry into one more
// digit: it counts one more whenever the next integer has one more.
[[gnu::always_inline]] inline BOOL NumberDigits(int nType, const TBCellSlot& cell, int& nDigits, BOOL& bNegative, BOOL& bZero)
{
    if (nType == COLTYPE_INT64) {
        LONGLONG nValue;
        if (!cell.pData)
            return FALSE;
        memcpy(&nValue, cell.pData, sizeof(nValue));
        if (nValue == MISSING_INT64)
            return FALSE;
        bNegative = nValue < 0;
        bZero = nValue == 0;
        nDigits = CountDigits(bNegative ? 0ULL - static_cast<unsigned long long>(nValue) : static_cast<unsigned long long>(nValue));
    } else if (nType == COLTYPE_DOUBLE) {
        double dValue;
        if (!cell.pData)
            return FALSE;
        memcpy(&dValue, cell.pData, sizeof(dValue));
        if (dValue == MISSING_DOUBLE || !std::isfinite(dValue) || std::fabs(dValue) >= 1e15)
            return FALSE;
        bNegative = dValue < 0;
        bZero = dValue == 0;
        nDigits = CountDigits(static_cast<unsigned long long>(std::floor(std::fabs(dValue))) + 1);
    } else {
        if (cell.nValue == MISSING_INT32)
            return FALSE;
        bNegative = cell.nValue < 0;
        bZero = cell.nValue == 0;
        nDigits = CountDigits(bNegative ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(cell.nValue))
                                        : static_cast<unsigned long long>(cell.nValue));
    }
    return TRUE;
}

BOOL StartsWithDigits(const char* pszText, int nDigits)
{
    for (int i = 0; i < nDigits; ++i)
        if (pszText == nullptr || pszText[i] < '0' || pszText[i] > '9')
            return FALSE;
    return TRUE;
}

BOOL IsDateType(int nType)
{
    return (nType >= COLTYPE_PACKED_DATE && nType <= COLTYPE_PACKED_DATETIME)
           || (nType >= COLTYPE_DATE_TEXT && nType <= COLTYPE_DATETIME_TEXT);
}
}  // namespace

BOOL CColumnFit::FitColumnsToContent(BOOL bExact, int nOnlyDisplayCol, BOOL bRows)
{
    CViewTable* const pView = m_pGrid->GetView();
    if (!m_pGrid->m_hWnd || !pView)
        return FALSE;
    CTableColumnsMap& order = pView->GetColumnOrder();
    std::vector<int> needed(static_cast<size_t>(order.GetCount()), -1);
    BOOL bAny = FALSE;
    for (int nPos = 0; nPos < order.GetCount(); ++nPos) {
        const CTableColumn* pColumn = order.GetColumn(nPos);
        const BOOL bThis = nOnlyDisplayCol < 0 ? pColumn && !pColumn->m_bHidden : nPos == nOnlyDisplayCol;
        if (pColumn && pColumn->m_bFitWidth && bThis)
            needed[static_cast<size_t>(nPos)] = 0, bAny = TRUE;
    }
    if (!bAny)
        return FALSE;
    // The DC only when a title or a text is new: a refresh mostly needs none.
    HDC hdc = nullptr;
    std::vector<CFitColumn>& fitted = m_fitColumns;
    fitted.clear();
    for (int nPos = 0; nPos < order.GetCount(); ++nPos)
        if (needed[static_cast<size_t>(nPos)] >= 0) {
            needed[static_cast<size_t>(nPos)] = MeasureTitleFit(hdc, order.GetColumnIndex(nPos), order.GetColumn(nPos));
            fitted.push_back({nPos, order.GetColumnIndex(nPos), order.GetColumn(nPos)});
        }
    for (CFitColumn& fit : fitted)
        if (bRows)
            PrepareBatchFit(fit);
    CViewRow row(pView);
    for (int nLine = 0; bRows && nLine < pView->GetRowCount(); ++nLine) {
        if (!pView->GetRow(row, nLine) || !row.GetNode())
            continue;
        CTableRow* pRow = row.GetNode();
        TBCellSlot* pValues = LockCeilingValues(pRow);
        const BOOL bDataRow = pValues && pRow->Kind() == NODE_ROW;
        for (CFitColumn& fit : fitted) {
            int& nNeeded = needed[static_cast<size_t>(fit.nPos)];
            if (!bDataRow || !FitsAtOnce(fit, pRow, pValues, nNeeded))
                nNeeded = std::max(nNeeded, CellFitPast(hdc, pRow, pValues, fit.nCol, fit.pColumn, nNeeded));
        }
        UnlockCeilingValues(pRow, pValues);
    }
    if (hdc)
        ReleaseDC(m_pGrid->m_hWnd, hdc);
    BOOL bChanged = FALSE;
    for (int nPos = 0; nPos < order.GetCount(); ++nPos) {
        if (needed[static_cast<size_t>(nPos)] < 0)
            continue;
        CTableColumn* pColumn = order.GetColumn(nPos);
        const int nFit = Clamp(needed[static_cast<size_t>(nPos)], MIN_COLUMN_WIDTH, GetFitBound());
        if (bExact ? nFit != pColumn->m_nWidth : nFit > pColumn->m_nWidth) {
            pColumn->m_nWidth = nFit;
            bChanged = TRUE;
        }
    }
    return bChanged;
}

// The rows nFirst.. of a change, one cell of each or (nCol -1) the whole row: a fitted column
// whose new text is wider grows, so that a value never turns into '#' nor a name is cut. Live
// values change many times a second: a number within its column's width is not measured, and
// the changed row's node, when known, is not looked up again.
BOOL CColumnFit::GrowColumnsToRows(int nFirst, int nLines, int nCol, CTableRow* pNode)
{
    CViewTable* const pView = m_pGrid->GetView();
    if (!m_pGrid->m_hWnd || !pView || nFirst < 0 || nLines < 1)
        return FALSE;
    // A change names its row's node: the view's row is made only to look one up.
    std::optional<CViewRow> row;
    return GrowColumnsToLines(nLines, nCol, nLines == 1 && pNode && pNode->Kind() == NODE_SUM, [&](int i) -> CTableRow* {
        const int nLine = nFirst + i;
        if (nLine >= pView->GetRowCount())
            return nullptr;
        if (nLines == 1)
            return pNode ? pNode : (pView->GetRow(row.emplace(pView), nLine) ? row->GetNode() : nullptr);
        return pView->GetRow(row ? *row : row.emplace(pView), nLine) ? row->GetNode() : nullptr;
    });
}

// The lines of a load held for their fit, each still in the view.
BOOL CColumnFit::GrowHeldLines()
{
    CViewTable* const pView = m_pGrid->GetView();
    if (m_fitHeld.empty() || !m_pGrid->m_hWnd || !pView)
        return FALSE;
    std::vector<CTableRow*>& nodes = m_fitHeldNodes;
    nodes.clear();
    for (const TBCellSlot* pBlock : m_fitHeld)
        if (CTableRow* pNode = pView->GetRowTree().FindByBlock(pBlock))
            nodes.push_back(pNode);
    m_fitHeld.clear();
    return !nodes.empty()
           && GrowColumnsToLines(static_cast<int>(nodes.size()), -1, FALSE, [&](int i) { return nodes[static_cast<size_t>(i)]; });
}

template <class TLineAt>
BOOL CColumnFit::GrowColumnsToLines(int nLines, int nCol, BOOL bSumLine, TLineAt&& lineAt)
{
    CViewTable* const pView = m_pGrid->GetView();
    CTableColumnsMap& order = pView->GetColumnOrder();
    const int nFrom = nCol >= 0 ? order.FindPosition(nCol) : 0;
    const int nTo = nCol >= 0 ? nFrom : order.GetCount() - 1;
    if (nFrom < 0)
        return FALSE;
    // The screen's share is read only for a column already as wide as the least bound.
    int nBound = -1;
    const auto bound = [&] { return nBound >= 0 ? nBound : (nBound = GetFitBound()); };
    // A total line's other columns are empty: only its sums are read. A sum line of its own is
    // read whole.
    const BOOL bCustomSums = pView->HasCustomGroupSumLine();
    const BOOL bOnlySums = bSumLine && !bCustomSums;
    const CTableColumns& columns = pView->GetColumns();
    std::vector<CFitColumn>& fitted = m_fitColumns;
    fitted.clear();
    for (int nPos = nFrom; nPos <= nTo; ++nPos) {
        const int nIndex = nCol >= 0 ? nCol : order.GetColumnIndex(nPos);
        CTableColumn* pColumn = columns.GetColumn(nIndex);
        if (pColumn && pColumn->m_bFitWidth && !pColumn->m_bHidden && (!bOnlySums || pColumn->m_bSummed)
            && (pColumn->m_nWidth < MIN_FIT_BOUND || pColumn->m_nWidth < bound()))
            fitted.push_back({nPos, nIndex, pColumn});
    }
    if (fitted.empty())
        return FALSE;
    const BOOL bBatch = nLines >= FIT_BATCH_LINES;
    for (CFitColumn& fit : fitted)
        if (bBatch)
            PrepareBatchFit(fit);
    HDC hdc = nullptr;
    BOOL bChanged = FALSE;
    for (int i = 0; i < nLines; ++i) {
        CTableRow* pRow = lineAt(i);
        if (!pRow)
            continue;
        const BOOL bSumsOnly = pRow->Kind() == NODE_SUM && !bCustomSums;
        TBCellSlot* pValues = LockCeilingValues(pRow);
        const BOOL bDataRow = bBatch && pValues && pRow->Kind() == NODE_ROW;
        for (CFitColumn& fit : fitted) {
            CTableColumn* pColumn = fit.pColumn;
            if ((bSumsOnly && !pColumn->m_bSummed) || (pColumn->m_nWidth >= MIN_FIT_BOUND && pColumn->m_nWidth >= bound())
                || (bDataRow && FitsAtOnce(fit, pRow, pValues, pColumn->m_nWidth)))
                continue;
            const int nFit = CellFitPast(hdc, pRow, pValues, fit.nCol, pColumn, pColumn->m_nWidth);
            if (nFit > pColumn->m_nWidth && std::min(nFit, bound()) > pColumn->m_nWidth) {
                pColumn->m_nWidth = std::min(nFit, bound());
                bChanged = TRUE;
            }
        }
        UnlockCeilingValues(pRow, pValues);
    }
    if (hdc)
        ReleaseDC(m_pGrid->m_hWnd, hdc);
    return bChanged;
}

// The row's values, read for the numbers' ceilings while the fonts keep them; null otherwise.
TBCellSlot* CColumnFit::LockCeilingValues(CTableRow* pRow)
{
    if (FitFontsChanged() || !m_bFitCeilingHolds)
        return nullptr;
    ITreeAlloc* pAlloc = m_pGrid->GetView()->GetAllocator();
    return pAlloc ? pAlloc->LockValues(pRow) : pRow->GetData();
}

void CColumnFit::UnlockCeilingValues(CTableRow* pRow, TBCellSlot* pValues)
{
    if (ITreeAlloc* pAlloc = pValues ? m_pGrid->GetView()->GetAllocator() : nullptr)
        pAlloc->UnlockValues(pRow, pValues);
}

// Whether a fitted column's cells can be passed by a lookup through a fit of many lines, and
// which lookup: checked once, not at each line.
void CColumnFit::PrepareBatchFit(CFitColumn& fit)
{
    CViewTable* const pView = m_pGrid->GetView();
    fit.nFast = FIT_FAST_NONE;
    fit.nGeneration = m_nFitGeneration;
    const CTableColumn* pColumn = fit.pColumn;
    const int nCol = fit.nCol;
    if (FitFontsChanged() || !m_bFitCeilingHolds || nCol < 0 || nCol >= pView->GetColumnCount()
        || pColumn->m_nUnitColumn >= pView->GetColumnCount())
        return;
    fit.nType = pColumn->GetDataType();
    fit.bUnit = pColumn->m_nUnitColumn >= 0;
    fit.bBlankZero = pColumn->GetBlankZero();
    switch (fit.nType) {
    case COLTYPE_STRING:
        fit.nFast = fit.bUnit ? FIT_FAST_NONE : FIT_FAST_TEXT;
        break;
    case COLTYPE_COMPUTED:
        if (pColumn->m_pfnFormat) {
            fit.nFast = IsKnownCodeColumn(nCol, pColumn) ? FIT_FAST_CODE : FIT_FAST_NONE;
            break;
        }
        [[fallthrough]];
    case COLTYPE_INT32:
    case COLTYPE_INT64:
    case COLTYPE_DOUBLE:
        if (fit.bUnit || pColumn->GetDecimals(FALSE) != DECIMALS_64THS) {
            KeepFitBoundFormat(FitBoundOf(nCol), fit.nType, pColumn);
            fit.nFast = FIT_FAST_NUMBER;
        }
        break;
    default:
        if (IsDateType(fit.nType) && !fit.bUnit) {
            const BYTE plain[3] = {0, 0, 0};
            fit.nDateCeiling = DateFitCeiling(FitBoundOf(nCol), fit.nType, plain, pColumn);
            fit.nFast = fit.nDateCeiling >= 0 ? FIT_FAST_DATE : FIT_FAST_NONE;
        }
        break;
    }
}

// TRUE when a data row's cell is within what its column keeps: a number's ceiling of its digits
// (a 32-bit one without the fraction mark), a date's ceiling, a known code's text, a text's
// characters. Any other answer is left to the whole check.
[[gnu::always_inline]] inline BOOL CColumnFit::FitsAtOnce(CFitColumn& fit, CTableRow* pRow, const TBCellSlot* pValues, int nRoom)
{
    if (fit.nGeneration != m_nFitGeneration)
        PrepareBatchFit(fit);
    if (fit.nFast == FIT_FAST_NONE)
        return FALSE;
    const size_t nCol = static_cast<size_t>(fit.nCol);
    const TBCellSlot& cell = pValues[nCol];
    switch (fit.nFast) {
    case FIT_FAST_DATE:
        return fit.nDateCeiling <= nRoom;
    case FIT_FAST_TEXT: {
        const BYTE plain[3] = {0, 0, 0};
        const int nCeiling = cell.pData ? TextFitCeiling(static_cast<const char*>(cell.pData), plain, fit.pColumn, FALSE) : -1;
        return nCeiling >= 0 && nCeiling <= nRoom;
    }
    case FIT_FAST_CODE: {
        const int nCode = pValues[fit.pColumn->m_nUserValue].nValue;
        for (const CFitKnownCode& code : m_fitNumbers[nCol].codes)
            if (code.nCode == nCode)
                return code.nMost >= 0 && code.nMost <= nRoom;
        return FALSE;
    }
    default: {
        if (fit.nType == COLTYPE_INT32 && (pRow->GetAttr(fit.nCol, 2) & CELL_FRACTION))
            return FALSE;
        int nDigits = 0;
        BOOL bNegative = FALSE, bZero = FALSE;
        if (!NumberDigits(fit.nType, cell, nDigits, bNegative, bZero) || nDigits >= FIT_NUMBER_DIGITS)
            return FALSE;
        CFitNumberBound& bound = m_fitNumbers[nCol];
        const int* pCeilings = bound.nCeiling[0][bNegative ? 1 : 0];
        if (fit.bUnit) {
            // An amount in its row's unit: that unit's ceilings.
            const int nDecimals = fit.pColumn->GetRowDecimals(pValues, FALSE);
            if (nDecimals == DECIMALS_64THS)
                return FALSE;
            const int* pUnit = bound.UnitCeilings(nDecimals * 2);
            if (!pUnit)
                return FALSE;
            pCeilings = pUnit + (bNegative ? FIT_NUMBER_DIGITS : 0);
        }
        // A zero the column leaves blank shows nothing.
        if (bZero && fit.bBlankZero)
            return TRUE;
        const int nCeiling = pCeilings[nDigits];
        return nCeiling >= 0 && nCeiling <= nRoom;
    }
    }
}

// A code's or a name's text repeats down a column, and its widest may pass its ceiling: a code
// table's text is known again by its code, the texts measured last by their characters, without
// formatting, measuring or hashing. Every fitted cell of a new row takes this check: it is made
// part of the fit's loops.
inline int CColumnFit::CellFitPast(HDC& hdc, CTableRow* pRow, const TBCellSlot* pValues, int nCol,
                                   const CTableColumn* pColumn, int nRoom)
{
    // A column of its own format shows its callback's text: no ceiling of its value holds.
    const BOOL bFormatted = pColumn->GetDataType() == COLTYPE_COMPUTED && pColumn->m_pfnFormat;
    if (pValues && !bFormatted) {
        const int nValueCeiling = CellValueCeiling(pRow, pValues, nCol, pColumn);
        if (nValueCeiling >= 0 && nValueCeiling <= nRoom)
            return -1;
    }
    CFitKnownCode* pCode = pValues && bFormatted ? KnownCodeOf(pRow, pValues, nCol, pColumn) : nullptr;
    if (pCode && pCode->nMost >= 0) {
        if (pCode->nMost <= nRoom)
            return -1;
        if (pCode->bExact)
            return pCode->nMost;
    }
    return CellFitByText(hdc, pRow, pValues, nCol, pColumn, nRoom, pCode);
}

// A number's text holds its sign, its whole digits with their separators and at most its
// decimals' fraction digits: the same layout of as many nines with every fraction digit is as
// wide as any of them, counted at the widest digit. A double's rounding may carry into one more
// digit: it counts one more whenever the next integer has one more.
int CColumnFit::CellValueCeiling(CTableRow* pRow, const TBCellSlot* pValues, int nCol, const CTableColumn* pColumn)
{
    CViewTable* const pView = m_pGrid->GetView();
    const int nType = pColumn->GetDataType();
    const int nKind = pRow->Kind();
    const int nColumns = pView->GetColumnCount();
    // An amount in its row's unit shows that unit's decimals, every one: a data row's is read.
    const BOOL bUnit = pColumn->m_nUnitColumn >= 0;
    if (nCol < 0 || nCol >= nColumns || (bUnit && (nKind != NODE_ROW || pColumn->m_nUnitColumn >= nColumns)))
        return -1;
    // A total line shows the sums of its summed columns alone, a 32-bit one's sum kept aside;
    // a custom line's texts are read.
    if (nKind == NODE_SUM) {
        if (pView->HasCustomGroupSumLine())
            return -1;
        if (!pColumn->m_bSummed)
            return 0;       // an empty text takes no room
        if (nType == COLTYPE_INT32 || nType == COLTYPE_INT)
            return -1;
    } else if (nKind != NODE_ROW) {
        return -1;
    }
    const TBCellSlot& cell = pValues[nCol];
    // The fraction mark turns a 32-bit integer's decimals into sixty-fourths and changes no other
    // type's: the padding reads those decimals alone, so no other cell's mark is read.
    BYTE attrs[3] = {0, 0, 0};
    BOOL bNegative = FALSE, bZero = FALSE;
    int nDigits = -1;
    switch (nType) {
    case COLTYPE_STRING:
        // Cut to its room at most: never wider than it stands.
        return cell.pData ? TextFitCeiling(static_cast<const char*>(cell.pData), attrs, pColumn, FALSE) : -1;
    case COLTYPE_COMPUTED:
        if (pColumn->m_pfnFormat)
            return -1;
        [[fallthrough]];
    case COLTYPE_INT32:
    case COLTYPE_INT64:
    case COLTYPE_DOUBLE:
        if (nType == COLTYPE_INT32)
            attrs[2] = pRow->GetAttr(nCol, 2);
        if (!NumberDigits(nType, cell, nDigits, bNegative, bZero))
            return -1;
        break;
    default: {
        if (!IsDateType(nType))
            return -1;
        // A date's or a time's text without its digits (one not given) shows nothing; a date and
        // time shows its time behind a date it cannot read, so only an empty one does.
        const char* pszStamp = static_cast<const char*>(cell.pData);
        if ((nType == COLTYPE_DATE_TEXT && !StartsWithDigits(pszStamp, 8))
            || (nType == COLTYPE_TIME_TEXT && !StartsWithDigits(pszStamp, 6))
            || (nType == COLTYPE_DATETIME_TEXT && (pszStamp == nullptr || *pszStamp == '\0')))
            return 0;
        return DateFitCeiling(FitBoundOf(nCol), nType, attrs, pColumn);
    }
    }
    if (nDigits >= FIT_NUMBER_DIGITS)
        return -1;
    CFitNumberBound& bound = FitBoundOf(nCol);
    const int nFraction = (attrs[2] & CELL_FRACTION) ? 1 : 0;
    const int nDecimals = bUnit ? pColumn->GetRowDecimals(pValues, nFraction != 0) : pColumn->GetDecimals(nFraction != 0);
    if (nDecimals == DECIMALS_64THS)
        return -1;
    // A zero the column leaves blank shows nothing (a total line's sums are its own).
    if (bZero && pColumn->GetBlankZero() && nKind == NODE_ROW)
        return 0;
    KeepFitBoundFormat(bound, nType, pColumn);
    int* pKept = &bound.nCeiling[nFraction][bNegative ? 1 : 0][nDigits];
    if (bUnit) {
        // By the unit's decimals and the fraction mark, which the padding reads.
        const int nKey = nDecimals * 2 + nFraction;
        int* pUnit = bound.UnitCeilings(nKey);
        if (!pUnit) {
            bound.units.emplace_back(nKey, std::array<int, 2 * FIT_NUMBER_DIGITS>{});
            bound.units.back().second.fill(-2);
            pUnit = bound.units.back().second.data();
        }
        pKept = pUnit + (bNegative ? FIT_NUMBER_DIGITS : 0) + nDigits;
    }
    if (*pKept == -2)
        *pKept = MakeNumberCeiling(nType, bNegative, nDigits, nDecimals, bUnit, attrs, pColumn);
    return *pKept;
}

// With bWidestDigits every digit counts as the widest: the ceiling of every text that has other
// digits in their places.
int CColumnFit::TextFitCeiling(const char* pszText, const BYTE* pAttrs, const CTableColumn* pColumn,
                               BOOL bWidestDigits) const
{
    int nDigit = 0;
    if (bWidestDigits)
        for (char ch = '0'; ch <= '9'; ++ch)
            nDigit = std::max(nDigit, m_fitChars[static_cast<unsigned char>(ch)]);
    int nUnits = 0;
    for (const char* p = pszText; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch >= 128 || !m_fitChars[ch])
            return -1;
        nUnits += bWidestDigits && ch >= '0' && ch <= '9' ? nDigit : m_fitChars[ch];
    }
    // The line's width rounds to the nearest pixel once more.
    const int nText = (nUnits + FIT_UNITS_PER_PIXEL / 2) / FIT_UNITS_PER_PIXEL;
    // Only a right-aligned number lines its fraction up with padding.
    const int nPadding = pColumn->GetEffectiveAlignment() != ALIGN_RIGHT
                             ? 0
                             : std::max(m_pGrid->GetScrollPane().GetDecimalPadding(pColumn, pAttrs, pszText, FALSE),
                                        m_pGrid->GetScrollPane().GetDecimalPadding(pColumn, pAttrs, pszText, TRUE));
    return nText + nPadding + CELL_FIT_ROOM;
}

// The format's settings read one by one: the whole style is made only for a new ceiling. A
// changed format lets the column's number ceilings go.
void CColumnFit::KeepFitBoundFormat(CFitNumberBound& bound, int nType, const CTableColumn* pColumn)
{
    static const CNorvGlobals& globals = GetNorvGlobals();
    if (bound.nType != nType || bound.nDecimals[0] != pColumn->GetDecimals(FALSE)
        || bound.nDecimals[1] != pColumn->GetDecimals(TRUE) || bound.bGroup != pColumn->GetThousands()
        || bound.chDecimal != globals.m_chDecimal || bound.chThousands != globals.GetThousandsSeparator()) {
        const CNumberStyle style = GetDisplayStyle(*pColumn);
        bound.nType = nType;
        bound.nDecimals[0] = pColumn->GetDecimals(FALSE);
        bound.nDecimals[1] = pColumn->GetDecimals(TRUE);
        bound.bGroup = style.bGroup;
        bound.chDecimal = style.chDecimal;
        bound.chThousands = style.chThousands;
        std::fill(&bound.nCeiling[0][0][0], &bound.nCeiling[0][0][0] + 2 * 2 * FIT_NUMBER_DIGITS, -2);
        bound.units.clear();
    }
}

// Every field of a date's or a time's pattern takes at most as many digits as the last day of
// a year's last month at its last second: that text, each digit counted at the widest, is as
// wide as any the patterns make.
int CColumnFit::DateFitCeiling(CFitNumberBound& bound, int nType, const BYTE* pAttrs, const CTableColumn* pColumn)
{
    static const CNorvGlobals& globals = GetNorvGlobals();
    const char* pszDate = globals.m_strDatePattern;
    const char* pszTime = globals.m_strTimePattern;
    const auto differs = [](const std::string& strKept, const CTBString& strNow) {
        return strKept.size() != static_cast<size_t>(strNow.GetLength())
               || memcmp(strKept.data(), static_cast<const char*>(strNow), strKept.size()) != 0;
    };
    if (differs(bound.strDatePattern, globals.m_strDatePattern) || differs(bound.strTimePattern, globals.m_strTimePattern)) {
        bound.strDatePattern = pszDate;
        bound.strTimePattern = pszTime;
        bound.nDateCeiling[0] = bound.nDateCeiling[1] = -2;
    }
    int& nKept = bound.nDateCeiling[(pAttrs[2] & CELL_FRACTION) ? 1 : 0];
    if (nKept == -2)
        nKept = MakeDateCeiling(nType, pAttrs, pColumn, pszDate, pszTime);
    return nKept;
}

// The place a code table's column keeps what its code's text needs (left of its edge the text
// takes no decimal padding), null for another column; valid while the code tables and the
// fonts stand.
CColumnFit::CFitKnownCode* CColumnFit::KnownCodeOf(CTableRow* pRow, const TBCellSlot* pValues, int nCol,
                                                   const CTableColumn* pColumn)
{
    if (pRow->Kind() != NODE_ROW || !IsKnownCodeColumn(nCol, pColumn))
        return nullptr;
    CFitNumberBound& bound = m_fitNumbers[static_cast<size_t>(nCol)];
    const int nCode = pValues[pColumn->m_nUserValue].nValue;
    for (CFitKnownCode& code : bound.codes)
        if (code.nCode == nCode)
            return &code;
    // A code table holds a few dozen codes at most; a column of more keeps its first.
    if (bound.codes.size() >= FIT_KNOWN_CODES)
        return nullptr;
    bound.codes.push_back({nCode, -1, FALSE});
    return &bound.codes.back();
}

// A code table's column, its kept texts let go when the code tables changed.
BOOL CColumnFit::IsKnownCodeColumn(int nCol, const CTableColumn* pColumn)
{
    CViewTable* const pView = m_pGrid->GetView();
    if (pColumn->GetDataType() != COLTYPE_COMPUTED || !pColumn->m_pfnFormat
        || pColumn->GetEffectiveAlignment() == ALIGN_RIGHT || nCol < 0 || nCol >= pView->GetColumnCount()
        || pColumn->m_nUserValue < 0 || pColumn->m_nUserValue >= pView->GetColumnCount())
        return FALSE;
    CFitNumberBound& bound = FitBoundOf(nCol);
    if (bound.nCodeStamp != GetCodeFormatsStamp() || bound.pfnCodeFormat != pColumn->m_pfnFormat) {
        bound.nCodeStamp = GetCodeFormatsStamp();
        bound.pfnCodeFormat = pColumn->m_pfnFormat;
        bound.bCodeText = IsCodeFormat(pColumn->m_pfnFormat);
        bound.codes.clear();
    }
    return bound.bCodeText;
}

CColumnFit::CFitNumberBound& CColumnFit::GrowFitBounds(int nCol)
{
    const size_t nColumns = static_cast<size_t>(m_pGrid->GetView()->GetColumnCount());
    m_fitNumbers.resize(std::max(static_cast<size_t>(nCol) + 1, nColumns));
    return m_fitNumbers[static_cast<size_t>(nCol)];
}

BOOL CColumnFit::FitFontsChanged() const
{
    return !m_bFitFontsMeasured || m_hFitFonts[0] != m_pGrid->GetFont() || m_hFitFonts[1] != m_pGrid->GetBoldFont();
}
