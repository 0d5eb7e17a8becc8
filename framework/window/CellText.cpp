#include "framework/window/CellText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/base/ColumnDataType.h"
#include "framework/base/NorvGlobals.h"
#include "framework/table/TableColumn.h"
#include "platform/win/kernel/CodePage.h"

namespace {

// Digits with nothing but signs, separators, per cent, brackets, blanks and the date and
// time separators: cut at its start it still reads as a value.
BOOL ReadsAsValue(const char* pszText)
{
    BOOL bDigit = FALSE;
    for (const char* p = pszText; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            bDigit = TRUE;
        else if (!strchr(" +-.,%()/:", *p))
            return FALSE;
    }
    return bDigit;
}

// The code page a DC's font draws its bytes in.
UINT CodePageOf(HDC hdc)
{
    TEXTMETRICA tm;
    if (!hdc || !GetTextMetricsA(hdc, &tm))
        return CP_ACP;
    return tm.tmCharSet == ARABIC_CHARSET ? 1256 : tm.tmCharSet == ANSI_CHARSET ? 1252 : CP_ACP;
}

int TextWidth(HDC hdc, const char* pszText, int nLength)
{
    SIZE size = {0, 0};
    if (nLength <= 0 || !GetTextExtentPoint32A(hdc, pszText, nLength, &size))
        return 0;
    return size.cx;
}

// A text laid out at rc that the pane's edge cuts (rc passes nLow..nHigh): what of it is in
// view with the cut mark where the edge cuts it, so that "13,888,887.750" cut at its end never
// reads as 13,888,887.7 nor cut at its start as 87.750, nor "Regular" as "Regul". Cut at both
// ends only a mark says so. Read right to left, the left edge cuts the text's end.
void MarkCutValue(HDC hdc, char* pszText, size_t nSize, RECT* prc, int nLow, int nHigh, UINT* puAlign, BOOL bRtlReading = FALSE)
{
    const BOOL bCutStart = prc->left < nLow, bCutEnd = prc->right > nHigh;
    const int nRoom = std::min<int>(prc->right, nHigh) - std::max<int>(prc->left, nLow);
    const std::string strShown = CutToRoom(hdc, bCutStart && bCutEnd ? "" : pszText, nRoom, bRtlReading ? bCutEnd : bCutStart);
    snprintf(pszText, nSize, "%s", strShown.c_str());
    prc->left = std::max<int>(prc->left, nLow);
    prc->right = std::min<int>(prc->right, nHigh);
    *puAlign = bCutStart ? DT_RIGHT : DT_LEFT;
}

}  // namespace

void LayOutCellText(HDC hdc, char* pszText, size_t nSize, const CELL_ROOM& room, RECT* prcText, UINT* puFormat)
{
    const RECT& rcCell = room.rcCell;
    // The text's room inside the margins, and where anything may stand: the cell short of its
    // gap, and never beyond the part that shows.
    const int nLow = std::max(rcCell.left + room.nGap, room.rcShown.left);
    const int nHigh = std::min(rcCell.right - room.nGap, room.rcShown.right);
    RECT rc = {std::max(rcCell.left + room.nMargin, nLow), rcCell.top, std::min(rcCell.right - room.nMargin, nHigh),
               rcCell.bottom};
    UINT uAlign = room.uAlign;
    if (pszText && nSize >= 2 && ReadsAsValue(pszText)) {
        // A value stands in its whole cell; only a column too narrow for it turns it into '#'.
        const int nWidth = TextWidth(hdc, pszText, static_cast<int>(strlen(pszText)));
        const int nCellLow = rcCell.left + room.nGap, nCellHigh = rcCell.right - room.nGap;
        RECT rcValue = {rcCell.left + room.nMargin, rcCell.top, rcCell.right - room.nMargin, rcCell.bottom};
        const int nRoom = rcValue.right - rcValue.left;
        if (nWidth <= nRoom) {
            rcValue.right -= std::min(room.nInset, nRoom - nWidth);
            rc = rcValue;
        } else if (nWidth <= rcCell.right - rcCell.left) {
            // Into the margins, from the side the column aligns to; a pixel clear of the cell's
            // lines where the value leaves room for it, up to them where it does not, so that a
            // value as wide as its column was made for shows whole.
            const bool bClear = nWidth <= nCellHigh - nCellLow;
            const int nMin = bClear ? nCellLow : rcCell.left;
            const int nMax = bClear ? nCellHigh : rcCell.right;
            const int nLeft = uAlign == DT_RIGHT    ? rcValue.right - nWidth
                              : uAlign == DT_CENTER ? (rcValue.left + rcValue.right - nWidth) / 2
                                                    : rcValue.left;
            rc.left = std::clamp(nLeft, nMin, nMax - nWidth);
            rc.right = rc.left + nWidth;
        }
        if (nWidth <= rcCell.right - rcCell.left) {
            // Where the text itself stands: the pane's edge that cuts it leaves another figure.
            const int xText = uAlign == DT_RIGHT ? rc.right - nWidth : uAlign == DT_CENTER ? (rc.left + rc.right - nWidth) / 2 : rc.left;
            if (xText < room.rcShown.left || xText + nWidth > room.rcShown.right) {
                rc.left = xText;
                rc.right = xText + nWidth;
                MarkCutValue(hdc, pszText, nSize, &rc, room.rcShown.left, room.rcShown.right, &uAlign);
            }
        } else if (room.bGivesWay) {
            // A date that gave its room to the figures keeps its start in the part that shows.
            rc = {std::max<int>(rcValue.left, nLow), rcCell.top, std::min<int>(rcValue.right, nHigh), rcCell.bottom};
            const std::string strKept = CutToRoom(hdc, pszText, rc.right - rc.left, /*bCutStart=*/FALSE);
            snprintf(pszText, nSize, "%s", strKept.c_str());
            uAlign = DT_LEFT;
        } else {
            const int nMark = TextWidth(hdc, "#", 1);
            const int nSpace = std::max(nHigh - nLow, 0);
            size_t nCount = nMark > 0 && nSpace > nMark ? static_cast<size_t>(nSpace / nMark) : 1;
            nCount = std::min(nCount, nSize - 1);
            memset(pszText, '#', nCount);
            pszText[nCount] = '\0';
            rc.left = std::min(rc.left, nLow);
            rc.right = std::max(rc.right, nHigh);
        }
    } else {
        // A text wider than its cell (a name or a code's word narrowed to give its room) keeps
        // its start and shows the cut mark at its end, so that "Regular board" never reads as
        // "Regula"; its whole text is in the cell's tip.
        const RECT rcWhole = {rcCell.left + room.nMargin, rcCell.top, rcCell.right - room.nMargin, rcCell.bottom};
        // Measured once: a text cell's width is read at every paint of every line.
        const UINT uReading = CellReadingFlag(pszText, CodePageOf(hdc));
        int nWidth = pszText ? TextWidth(hdc, pszText, static_cast<int>(strlen(pszText))) : 0;
        const BOOL bCut = pszText && nSize >= 2 && nWidth > rcWhole.right - rcWhole.left;
        if (bCut) {
            const std::string strKept = CutToRoom(hdc, pszText, rcWhole.right - rcWhole.left, /*bCutStart=*/FALSE);
            snprintf(pszText, nSize, "%s", strKept.c_str());
            nWidth = TextWidth(hdc, pszText, static_cast<int>(strlen(pszText)));
        }
        // A text wider than the part of its cell that shows stands at its place in the cell (the
        // pane clips it), so that scrolling brings the rest of it into view; one that fits the
        // part that shows moves into it whole.
        if (pszText && (rc.left > rcWhole.left || rc.right < rcWhole.right) && nWidth > rc.right - rc.left)
            rc = rcWhole;
        // A cut text, or one wider than its room, stands at its reading start.
        if (bCut || (hdc && pszText && nWidth > rc.right - rc.left))
            uAlign = (uReading & DT_RTLREADING) ? DT_RIGHT : DT_LEFT;
        const int xText = uAlign == DT_RIGHT ? rc.right - nWidth : uAlign == DT_CENTER ? (rc.left + rc.right - nWidth) / 2 : rc.left;
        if (pszText && nSize >= 2 && (xText < room.rcShown.left || xText + nWidth > room.rcShown.right)) {
            rc.left = xText;
            rc.right = xText + nWidth;
            MarkCutValue(hdc, pszText, nSize, &rc, room.rcShown.left, room.rcShown.right, &uAlign, uReading & DT_RTLREADING);
        }
    }
    *prcText = rc;
    *puFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | uAlign | CellReadingFlag(pszText, CodePageOf(hdc));
}

UINT CellReadingFlag(const char* pszText, UINT nCodePage)
{
    if (!pszText)
        return 0;
    const char* p = pszText;
    while (*p && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    if (!*p)
        return 0;
    // Hebrew, Arabic and their presentation forms, and the right-to-left mark.
    const std::string strUtf8 = TbCodePageToUtf8(pszText, nCodePage);
    for (size_t i = 0; i < strUtf8.size();) {
        const unsigned char ch = static_cast<unsigned char>(strUtf8[i]);
        unsigned int nCode = ch;
        size_t nLength = 1;
        if (ch >= 0xF0 && i + 3 < strUtf8.size()) {
            nCode = ((ch & 0x07u) << 18) | ((strUtf8[i + 1] & 0x3Fu) << 12) | ((strUtf8[i + 2] & 0x3Fu) << 6) | (strUtf8[i + 3] & 0x3Fu);
            nLength = 4;
        } else if (ch >= 0xE0 && i + 2 < strUtf8.size()) {
            nCode = ((ch & 0x0Fu) << 12) | ((strUtf8[i + 1] & 0x3Fu) << 6) | (strUtf8[i + 2] & 0x3Fu);
            nLength = 3;
        } else if (ch >= 0xC0 && i + 1 < strUtf8.size()) {
            nCode = ((ch & 0x1Fu) << 6) | (strUtf8[i + 1] & 0x3Fu);
            nLength = 2;
        }
        if ((nCode >= 0x0590 && nCode <= 0x08FF) || (nCode >= 0xFB1D && nCode <= 0xFDFF) || (nCode >= 0xFE70 && nCode <= 0xFEFF)
            || nCode == 0x200F)
            return DT_RTLREADING;
        i += nLength;
    }
    return 0;
}

int CellDecimalInset(const CTableColumn* pColumn, BOOL bFraction, const char* pszText, int nDigit, int nSeparator)
{
    if (!pColumn || !pszText || pColumn->GetEffectiveAlignment() != ALIGN_RIGHT)
        return 0;
    const BOOL bTrims = pColumn->GetMinDecimals() >= 1 || pColumn->GetOmitZeroFraction() == 2;
    const int nDecimals = pColumn->GetDecimals(bFraction);
    if (!bTrims || nDecimals >= 0 || nDecimals == DECIMALS_64THS)
        return 0;
    const int nWanted = nDecimals == DECIMALS_CARRIED ? pColumn->GetMinDecimals() : -nDecimals;
    const char* pSep = strchr(pszText, GetNorvGlobals().m_chDecimal);
    if (!pSep)
        return nWanted * nDigit + nSeparator;
    int nHave = 0;
    for (const char* p = pSep + 1; *p >= '0' && *p <= '9'; ++p)
        ++nHave;
    return nHave < nWanted ? (nWanted - nHave) * nDigit : 0;
}

BOOL GivesWayAsValue(const CTableColumn* pColumn)
{
    if (!pColumn || !pColumn->m_bFitWidth || !pColumn->m_bFitYieldsLast)
        return FALSE;
    const int nType = pColumn->GetDataType();
    return (nType >= COLTYPE_PACKED_DATE && nType <= COLTYPE_PACKED_DATETIME)
           || (nType >= COLTYPE_DATE_TEXT && nType <= COLTYPE_DATETIME_TEXT);
}

std::string CutToRoom(HDC hdc, const char* pszText, int nRoom, BOOL bCutStart)
{
    const int nMark = TextWidth(hdc, CUT_MARK, 1);
    if (nRoom < nMark)
        return std::string();
    // The most characters that stand beside the mark, found by halving: a narrowed name is cut
    // at every paint of every line.
    const std::string strText = pszText ? pszText : "";
    const auto Kept = [&](size_t nKeep) {
        return bCutStart ? strText.substr(strText.size() - nKeep) : strText.substr(0, nKeep);
    };
    size_t nLow = 0, nHigh = strText.size();
    while (nLow < nHigh) {
        const size_t nMid = (nLow + nHigh + 1) / 2;
        const std::string strPart = Kept(nMid);
        if (TextWidth(hdc, strPart.c_str(), static_cast<int>(strPart.size())) + nMark <= nRoom)
            nLow = nMid;
        else
            nHigh = nMid - 1;
    }
    return bCutStart ? CUT_MARK + Kept(nLow) : Kept(nLow) + CUT_MARK;
}
