#pragma once
// The columns of a grid window whose width follows what they hold (CTableColumn::m_bFitWidth):
// each as wide as its widest text, the total lines' too, or its title, within GetFitBound. The
// grid window owns one and tells it what its view writes and moves, what a reply brings, when it
// paints and when its fonts or its view change; it widens the view's columns (m_nWidth) and has
// the window lay them out again.
//
// The width is the widest text written: a value is checked when its row event comes, first
// against what its column keeps (a number's ceiling by its digits, a date's, a code's text, a
// text's characters) and measured only when that could pass the column. A refresh reads no row
// unless rows came while the window was not told of each. A long reply's rows are held by their
// blocks and read a batch at a time, at a paint and at the reply's end.
//
// The implementation is split by concern: ColumnFit.cpp (what the window tells it, a reply's held
// lines), ColumnFitLines.cpp (the lines read and each cell passed by what its column keeps),
// ColumnFitMeasure.cpp (texts and titles measured, ceilings made).
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/table/TableColumn.h"
#include "platform/win/Windows.h"

class CTableWindow;
class CTableRow;
struct CRowPosition;
struct CNumberStyle;

class CColumnFit
{
public:
    explicit CColumnFit(CTableWindow* pGrid) : m_pGrid(pGrid) {}
    CColumnFit(const CColumnFit&) = delete;
    CColumnFit& operator=(const CColumnFit&) = delete;

    // What the window tells it. A new view: the next refresh sets every width, and no reply's
    // lines are held. The view gone: nothing it held is read.
    void OnViewAttached();
    void OnViewGone() { m_fitHeld.clear(); }
    // The next refresh sets the widths, shrinking too (new fonts, formats, titles or language).
    void FitAnew() { m_bFitExact = TRUE; }
    // Rows may hold texts no fit has seen (they came while the window was not told of each):
    // the next refresh reads every row. Otherwise a refresh reads none, as a column's width
    // already holds the widest text written into it.
    void MarkRowsUnseen() { m_bFitUnseen = TRUE; }
    void OnFontsMeasured();             // the window's fonts changed: titles measure again
    // A write into the row at nIndex, one cell or (nCol -1) the whole row, while the window is
    // not locked. TRUE when a column grew: the window lays its widths out.
    BOOL OnRowWritten(int nIndex, int nCol, CTableRow* pNode);
    // A row that came, or an update moved (nNewLines > 0). TRUE when a column grew. Through a
    // long reply both hold the rows for a batch, unless the trader drags over the row headers
    // (the grid's header pane): then each line is painted as it comes, its held lines read first.
    BOOL OnRowMoved(const CRowPosition* pOld, const CRowPosition* pNew, int nNewLines);
    // A paint, or a reply's end: the lines the reply changed that no fit has read (its held rows
    // and the total line) are read first; widths that grew are laid out and painted at the paint.
    void OnPaint();
    void OnReplyEnded();
    BOOL HasHeldLines() const { return !m_fitHeld.empty(); }
    // TRUE while those widths are laid out: the window leaves the painting to its next paint.
    BOOL PaintsLater() const { return m_bFitPaintsLater; }
    // Another column's decimals follow this column's text (a row's unit): a write into it
    // changes the whole row.
    BOOL IsUnitColumn(int nCol) const;

    // What it answers. Refit: the fit a refresh asks for; TRUE when a width changed.
    BOOL Refit();
    // Every fitted column (or nOnlyDisplayCol alone, hidden or not) as wide as its widest text
    // or its title, within GetFitBound. bExact fits them to that width; otherwise a column only
    // grows. bRows FALSE: the titles alone. TRUE when a width changed.
    BOOL FitColumnsToContent(BOOL bExact, int nOnlyDisplayCol = -1, BOOL bRows = TRUE);
    int  GetFitBound() const;           // the widest a fit makes a column: a share of the screen
    // A title's width with its margins and its sort mark, measured once per font; hdc is got
    // and prepared on the first need.
    int  MeasureTitleFit(HDC& hdc, int nCol, const CTableColumn* pColumn);

private:
    static constexpr int MIN_FIT_BOUND = 400;   // the least GetFitBound answers
    // Per column, a number's ceiling by fraction mark, sign and count of whole digits, read from
    // the widest text of that many digits; valid while the format's settings stay those kept.
    static constexpr int FIT_NUMBER_DIGITS = 20;
    static constexpr size_t FIT_KNOWN_TEXTS = 8;
    struct CFitKnownText
    {
        std::string strText;
        std::pair<int, int> widths;
    };
    static constexpr size_t FIT_KNOWN_CODES = 64;
    struct CFitKnownCode
    {
        int nCode;
        int nMost;      // the most its text needs, -1 not yet known
        BOOL bExact;    // nMost measured, not a ceiling
    };
    struct CFitNumberBound
    {
        int nType = 0, nDecimals[2] = {0, 0};
        BOOL bGroup = FALSE;
        char chDecimal = 0, chThousands = 0;
        int nCeiling[2][2][FIT_NUMBER_DIGITS];    // -2 not yet made, -1 none
        // An amount in its row's unit: by the unit's decimals and the fraction mark, its ceilings
        // by sign and count of whole digits.
        std::vector<std::pair<int, std::array<int, 2 * FIT_NUMBER_DIGITS>>> units;
        // A unit's ceilings by its key (its decimals twice, and the fraction mark), null before made.
        int* UnitCeilings(int nKey)
        {
            for (auto& unit : units)
                if (unit.first == nKey)
                    return unit.second.data();
            return nullptr;
        }
        // A date's or a time's: its patterns' widest text, by fraction mark.
        std::string strDatePattern, strTimePattern;
        int nDateCeiling[2] = {-2, -2};
        // The texts measured last in the column, with their widths in the two fonts.
        std::vector<CFitKnownText> known;
        size_t nNextKnown = 0;
        // A code table's column: what each code's text needs, while the code tables stand.
        unsigned nCodeStamp = ~0u;
        TBCOLUMNFORMAT pfnCodeFormat = nullptr;
        BOOL bCodeText = FALSE;
        std::vector<CFitKnownCode> codes;
    };
    // The fitted columns a fit reads, in display order, gathered once per fit.
    // A fit of many lines passes a data row's cell within what its column keeps of it (a
    // number's ceiling by its digits, a date's, a code's text, a text's characters) by a lookup:
    // what holds for every line is checked once, for the bounds of one generation.
    enum { FIT_FAST_NONE, FIT_FAST_NUMBER, FIT_FAST_DATE, FIT_FAST_CODE, FIT_FAST_TEXT };
    struct CFitColumn
    {
        int nPos;
        int nCol;
        CTableColumn* pColumn;
        int nFast = FIT_FAST_NONE;
        int nType = 0;
        int nDateCeiling = -1;
        BOOL bUnit = FALSE, bBlankZero = FALSE;
        unsigned nGeneration = 0;
    };
    static constexpr int FIT_BATCH_LINES = 8;
    // Besides its text a cell takes its margins (3 pixels a side) and its line.
    static constexpr int CELL_FIT_ROOM = 7;
    // A plain text's characters are kept in 1/FIT_UNITS_PER_PIXEL pixel, measured alone and
    // FIT_ROW_CHARS in a row.
    static constexpr int FIT_ROW_CHARS = 64;
    static constexpr int FIT_UNITS_PER_PIXEL = FIT_ROW_CHARS * 2;
    static constexpr int FIT_DEFER_LINES = 256;
    static constexpr size_t FIT_HELD_LINES = 256;

    // A reply's lines and the rows a change names, read for the fit (ColumnFit.cpp).
    void GrowStaleLines(BOOL bLoadEnded);
    BOOL HoldLoadLineFit(CTableRow* pNode, int nNewLines);
    BOOL GrowMovedRow(const CRowPosition* pOld, const CRowPosition* pNew, int nNewLines);
    BOOL GrowComputedColumns(int nIndex, CTableRow* pNode);
    // The lines read (ColumnFitLines.cpp).
    BOOL GrowColumnsToRows(int nFirst, int nLines, int nCol, CTableRow* pNode = nullptr);
    template <class TLineAt> BOOL GrowColumnsToLines(int nLines, int nCol, BOOL bSumLine, TLineAt&& lineAt);
    BOOL GrowHeldLines();
    TBCellSlot* LockCeilingValues(CTableRow* pRow);
    void UnlockCeilingValues(CTableRow* pRow, TBCellSlot* pValues);
    void PrepareBatchFit(CFitColumn& fit);
    BOOL FitsAtOnce(CFitColumn& fit, CTableRow* pRow, const TBCellSlot* pValues, int nRoom);
    // The width a cell needs when that may pass nRoom, -1 when it surely does not: read from its
    // value (pValues, null when no ceiling holds), else from its text, measured only past both.
    int  CellFitPast(HDC& hdc, CTableRow* pRow, const TBCellSlot* pValues, int nCol, const CTableColumn* pColumn,
                     int nRoom);
    // Without measuring, from the cell's value (a number by its sign and its count of digits, a
    // stored text as it stands): a width the cell's fit surely does not pass, or -1 when none is known.
    int  CellValueCeiling(CTableRow* pRow, const TBCellSlot* pValues, int nCol, const CTableColumn* pColumn);
    int  TextFitCeiling(const char* pszText, const BYTE* pAttrs, const CTableColumn* pColumn, BOOL bWidestDigits) const;
    void KeepFitBoundFormat(CFitNumberBound& bound, int nType, const CTableColumn* pColumn);
    int  DateFitCeiling(CFitNumberBound& bound, int nType, const BYTE* pAttrs, const CTableColumn* pColumn);
    CFitKnownCode* KnownCodeOf(CTableRow* pRow, const TBCellSlot* pValues, int nCol, const CTableColumn* pColumn);
    BOOL IsKnownCodeColumn(int nCol, const CTableColumn* pColumn);
    BOOL FitFontsChanged() const;
    // Every cell of a fit asks: the vector grows to the view's columns once.
    CFitNumberBound& FitBoundOf(int nCol)
    {
        return static_cast<size_t>(nCol) < m_fitNumbers.size() ? m_fitNumbers[static_cast<size_t>(nCol)] : GrowFitBounds(nCol);
    }
    CFitNumberBound& GrowFitBounds(int nCol);
    // Texts measured and ceilings made (ColumnFitMeasure.cpp). A cell's text measures once per
    // pair of fonts; hdc is got and prepared on the first need.
    int  CellFitByText(HDC& hdc, CTableRow* pRow, const TBCellSlot* pValues, int nCol, const CTableColumn* pColumn,
                       int nRoom, CFitKnownCode* pCode);
    int  MeasureCellFit(HDC& hdc, CTableRow* pRow, int nCol, const CTableColumn* pColumn, const char* pszText);
    std::pair<int, int> MeasureFitText(HDC& hdc, const char* pszText);
    int  FitOfWidths(CTableRow* pRow, int nCol, const CTableColumn* pColumn, const char* pszText,
                     std::pair<int, int> widths) const;
    // Without measuring: a width the cell's fit surely does not pass, or -1 when none is known.
    int  CellFitCeiling(CTableRow* pRow, int nCol, const CTableColumn* pColumn, const char* pszText) const;
    // A ceiling made once and kept: every cell of that layout reads it.
    int  MakeNumberCeiling(int nType, BOOL bNegative, int nDigits, int nDecimals, BOOL bUnit, const BYTE* pAttrs,
                           const CTableColumn* pColumn);
    int  MeasuredNumberCeiling(const CNumberStyle& style, BOOL bNegative, int nWhole, int nFractionDigits, int nLeastKept,
                               int nDecimals, const CTableColumn* pColumn, const BYTE* pAttrs, int nCounted);
    int  MakeDateCeiling(int nType, const BYTE* pAttrs, const CTableColumn* pColumn, const char* pszDate,
                         const char* pszTime);
    void MeasureFitChars(HDC hdc);
    HDC  GetFitDC(HDC& hdc);            // the window's prepared DC, got on the first need
    char* FitTextBuffer(const CTableColumn* pColumn);

    CTableWindow* const m_pGrid;        // not owned: the grid owns us
    BOOL m_bFitExact = FALSE;           // the next fit sets the widths, shrinking too (a new view)
    BOOL m_bFitUnseen = FALSE;
    // A reply's lines counted until they are many; then its rows are held, by their blocks, and
    // read for the fit a batch at a time.
    int  m_nFitLoadLines = 0;
    BOOL m_bFitLoadDeferred = FALSE;
    BOOL m_bFitTotalStale = FALSE;      // the total line a reply changed is not read for the fit yet
    BOOL m_bFitPaintsLater = FALSE;
    std::vector<const TBCellSlot*> m_fitHeld;
    std::vector<CTableRow*> m_fitHeldNodes;
    // Texts measured in both fonts (plain, bold), bounded; a live value mostly repeats one.
    std::unordered_map<std::string, std::pair<int, int>> m_fitTexts;
    // Titles' widths in the data font, kept until the font changes: a refresh measures none.
    std::unordered_map<std::string, int> m_fitTitles;
    HFONT m_hFitTitleFont = nullptr;
    std::vector<char> m_fitText;        // a cell's text, formatted for its check
    // The characters of plain texts, each as wide as the wider font makes it, in 1/128 pixel
    // and a little over: most values need no measuring. 0 for the others.
    int   m_fitChars[128] = {};
    HFONT m_hFitFonts[2] = {nullptr, nullptr};
    BOOL  m_bFitFontsMeasured = FALSE;
    BOOL  m_bFitCeilingHolds = TRUE;    // FALSE once a number measured past its ceiling
    char  m_chWidestDigit[2] = {'0', '0'};  // in the data font and the bold font
    std::vector<CFitNumberBound> m_fitNumbers;
    std::vector<CFitColumn> m_fitColumns;
    unsigned m_nFitGeneration = 0;      // counts the times the kept bounds were let go
};
