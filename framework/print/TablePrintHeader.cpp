// Header and footer elements, their list layout and the page fields.
#include "framework/print/TablePrintHeader.h"

#include <cstdio>
#include <cstring>

#include "framework/base/NorvGlobals.h"
#include "framework/print/TablePrint.h"
#include "framework/window/CellText.h"

namespace {

// Millimetres become device pixels through the horizontal resolution at 0.03937 inches per
// millimetre. For example, 10 mm at 600 dpi gives 236. Zero or negative indents give 0.
int IndentToDevice(HDC hdc, int nIndentMm)
{
    return nIndentMm > 0 ? static_cast<int>(GetDeviceCaps(hdc, LOGPIXELSX) * nIndentMm * 0.03937) : 0;
}

// A text element holds its font as a point size, makes the real font for the run's DC in Prepare
// and frees it in Release. Measure and Draw both use that font when it exists.
class CTablePrintTextHeader : public CTablePrintHeader
{
public:
    CTablePrintTextHeader(const char* pszText, const LOGFONTA& lf, COLORREF crText, COLORREF crBack)
        : m_strText(pszText), m_logFont(lf), m_crBack(crBack), m_crText(crText) {}

    void Prepare(HDC hdc) override
    {
        LOGFONTA lf = m_logFont;
        // The stored point size is turned into a height for this DC, so the same element sizes
        // correctly on any printer.
        lf.lfHeight = CTBFont::PointSizeToHeight(m_logFont.lfHeight, hdc);
        m_font.CreateFontIndirect(lf);
    }
    void Release(HDC) override { m_font.DeleteObject(); }
    void Measure(HDC hdc, RECT* prc) override
    {
        HGDIOBJ hOld = m_font.GetSafeHandle() ? SelectObject(hdc, m_font.GetSafeHandle()) : nullptr;
        // Measuring keeps the offered width and lets DT_CALCRECT find the wrapped height. The
        // result is moved to the origin.
        RECT rc = {0, 0, prc->right - prc->left, 0};
        DrawTextA(hdc, m_strText, -1, &rc, TextFlags(m_strText) | DT_CALCRECT);
        if (hOld)
            SelectObject(hdc, hOld);
        *prc = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
    }
    // The whole placed rect is filled with the background first, and then the text draws
    // transparently over it.
    void Draw(HDC hdc, const RECT& rc, const CPrintPage&, CTablePrint* pPrint) override
    {
        // Without a print object, colours are mapped as PRINT_COLOR.
        int nMode = pPrint ? pPrint->GetSettings().m_nColorMode : PRINT_COLOR;
        HBRUSH hBrush = CreateSolidBrush(PrintBackColor(nMode, m_crBack));
        FillRect(hdc, &rc, hBrush);
        DeleteObject(hBrush);
        COLORREF crOld = SetTextColor(hdc, PrintTextColor(nMode, m_crText));
        int nOldMode = SetBkMode(hdc, TRANSPARENT);
        HGDIOBJ hOld = m_font.GetSafeHandle() ? SelectObject(hdc, m_font.GetSafeHandle()) : nullptr;
        // Page fields such as "<PAGE>" are replaced only here at draw time. Measure sizes the
        // unreplaced text.
        CTBString strText = pPrint ? pPrint->GetFields().Substitute(m_strText) : m_strText;
        RECT rcText = rc;
        DrawTextA(hdc, strText, -1, &rcText, TextFlags(strText));
        if (hOld)
            SelectObject(hdc, hOld);
        SetBkMode(hdc, nOldMode);
        SetTextColor(hdc, crOld);
    }

private:
    CTBString m_strText;
    LOGFONTA m_logFont;                 // lfHeight holds a point size
    COLORREF m_crBack;
    COLORREF m_crText;
    CTBFont m_font;                     // made for the run's DC
};

class CTablePrintBitmapHeader : public CTablePrintHeader
{
public:
    // A resolution of zero or less is taken as 300.
    CTablePrintBitmapHeader(HBITMAP hBitmap, int nResX, int nResY)
        : m_hBitmap(hBitmap), m_nResX(nResX > 0 ? nResX : 300), m_nResY(nResY > 0 ? nResY : 300) {}

    // The size scales the bitmap's pixels by the device's resolution over the bitmap's own. For
    // example, a 600 by 300 bitmap at 300 dpi on a 600 dpi printer measures 1200 by 600. An
    // unreadable bitmap measures empty.
    void Measure(HDC hdc, RECT* prc) override
    {
        BITMAP bm = {};
        if (!m_hBitmap || !GetObjectA(m_hBitmap, sizeof(bm), &bm)) {
            *prc = RECT{0, 0, 0, 0};
            return;
        }
        *prc = RECT{0, 0, static_cast<LONG>(bm.bmWidth * GetDeviceCaps(hdc, LOGPIXELSX) / m_nResX),
                    static_cast<LONG>(bm.bmHeight * GetDeviceCaps(hdc, LOGPIXELSY) / m_nResY)};
    }
    void Draw(HDC hdc, const RECT& rc, const CPrintPage&, CTablePrint*) override
    {
        BITMAP bm = {};
        if (!m_hBitmap || !GetObjectA(m_hBitmap, sizeof(bm), &bm))
            return;
        // The bitmap is stretched into the placed rect through a memory DC, which is released on
        // every path after it is made.
        HDC hdcMem = CreateCompatibleDC(hdc);
        if (!hdcMem)
            return;
        HGDIOBJ hOld = SelectObject(hdcMem, m_hBitmap);
        StretchBlt(hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hdcMem, 0, 0, bm.bmWidth,
                   bm.bmHeight, SRCCOPY);
        SelectObject(hdcMem, hOld);
        DeleteDC(hdcMem);
    }

private:
    HBITMAP m_hBitmap;                  // not owned
    int m_nResX;
    int m_nResY;
};

class CTablePrintSeparatorHeader : public CTablePrintHeader
{
public:
    CTablePrintSeparatorHeader(int nPoints, COLORREF crColor) : m_nPoints(nPoints), m_crColor(crColor) {}

    // The separator is as tall as a line of Arial at m_nPoints, and it stays 0 high if the font
    // cannot be made.
    void Prepare(HDC hdc) override
    {
        CTBFont font;
        m_nHeight = 0;
        if (!font.CreatePointFont("Arial", m_nPoints, FALSE, hdc))
            return;
        LOGFONTA lf;
        font.GetLogFont(&lf);
        // The font is made again from its own LOGFONT with the height converted for this DC, as
        // text elements do.
        lf.lfHeight = CTBFont::PointSizeToHeight(m_nPoints, hdc);
        font.CreateFontIndirect(lf);
        HGDIOBJ hOld = SelectObject(hdc, font.GetSafeHandle());
        SIZE size = {0, 0};
        // The sample has tall and descending letters, so the extent covers a full line height.
        GetTextExtentPoint32A(hdc, "MWXYygq", 7, &size);
        SelectObject(hdc, hOld);
        m_nHeight = size.cy;
    }
    // A separator keeps the offered width and takes the height found in Prepare, so Prepare must
    // run before it is measured.
    void Measure(HDC, RECT* prc) override { *prc = RECT{0, 0, prc->right - prc->left, m_nHeight}; }
    void Draw(HDC hdc, const RECT& rc, const CPrintPage&, CTablePrint* pPrint) override
    {
        // The band is filled with the background colour mapping. Without a print object the colour
        // mode is 0.
        HBRUSH hBrush = CreateSolidBrush(PrintBackColor(pPrint ? pPrint->GetSettings().m_nColorMode : 0, m_crColor));
        FillRect(hdc, &rc, hBrush);
        DeleteObject(hBrush);
    }

private:
    int m_nPoints;
    COLORREF m_crColor;
    int m_nHeight = 0;
};

class CTablePrintLineHeader : public CTablePrintHeader
{
public:
    CTablePrintLineHeader(int nThickness, COLORREF crColor) : m_nThickness(nThickness), m_crColor(crColor) {}

    // The thickness is in screen pixels and is turned into printer units on the vertical axis.
    void Measure(HDC hdc, RECT* prc) override
    {
        *prc = RECT{0, 0, prc->right - prc->left, ScreenToPrinterY(hdc, m_nThickness)};
    }
    void Draw(HDC hdc, const RECT& rc, const CPrintPage&, CTablePrint* pPrint) override
    {
        // Unlike the separator, a line is coloured through the text colour mapping.
        HBRUSH hBrush = CreateSolidBrush(PrintTextColor(pPrint ? pPrint->GetSettings().m_nColorMode : 0, m_crColor));
        FillRect(hdc, &rc, hBrush);
        DeleteObject(hBrush);
    }

private:
    int m_nThickness;                   // screen pixels
    COLORREF m_crColor;
};

CTablePrintHeader* Append(CTablePrintHeaderList& list, CTablePrintHeader* pHeader)
{
    list.Add(pHeader);
    return pHeader;
}

} // namespace

// ---- Page fields --------------------------------------------------------------------------

const char* const CTablePrintFields::s_names[FIELD_COUNT] = {"PAGE", "LASTPAGE", "COLUMNS", "ROWS", "GROUPS"};

CTablePrintFields::CTablePrintFields() = default;

// Indexes outside the field range are ignored, and a null text is stored as an empty one.
void CTablePrintFields::SetValue(int nIndex, const char* pszText)
{
    if (nIndex >= 0 && nIndex < FIELD_COUNT)
        m_values[nIndex] = pszText ? pszText : "";
}

void CTablePrintFields::SetNumber(int nIndex, long nValue)
{
    char szNumber[32];
    snprintf(szNumber, sizeof(szNumber), "%ld", nValue);
    SetValue(nIndex, szNumber);
}

// Names match exactly, case included. An unknown or null name gives null.
const char* CTablePrintFields::Lookup(const char* pszName) const
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (pszName && strcmp(pszName, s_names[i]) == 0)
            return m_values[i];
    return nullptr;
}

// Known fields are replaced and everything else is copied. For example, with PAGE set to 3,
// "a<b<PAGE>c" gives "a<b3c". "<X>" stays as it is, and a "<" with no ">" after it copies the rest
// unchanged.
CTBString CTablePrintFields::Substitute(const char* pszText) const
{
    CTBString strOut;
    if (!pszText)
        return strOut;
    const char* p = pszText;
    while (*p) {
        const char* pOpen = strchr(p, '<');
        const char* pClose = pOpen ? strchr(pOpen, '>') : nullptr;
        // A ">" before any "<" is copied as plain text, because the search for ">" starts at the
        // "<".
        if (!pOpen || !pClose) {
            strOut += p;
            break;
        }
        // The last "<" before the ">" opens the name; what lies before it is plain text.
        const char* pName = pOpen;
        for (const char* q = pOpen; q < pClose; ++q)
            if (*q == '<')
                pName = q;
        strOut += CTBString(p, static_cast<int>(pName - p));
        CTBString strName(pName + 1, static_cast<int>(pClose - pName - 1));
        const char* pszValue = Lookup(strName);
        if (pszValue)
            strOut += pszValue;
        else
            strOut += CTBString(pName, static_cast<int>(pClose - pName + 1));
        p = pClose + 1;
    }
    return strOut;
}

// ---- Elements and lists -------------------------------------------------------------------

int CTablePrintHeader::GetEffectiveAlign() const
{
    // In right-to-left, left and right swap. Centre, full and other values stay as set.
    if (GetNorvGlobals().m_bRightToLeft) {
        if (m_nAlign == PRINT_ALIGN_LEFT)
            return PRINT_ALIGN_RIGHT;
        if (m_nAlign == PRINT_ALIGN_RIGHT)
            return PRINT_ALIGN_LEFT;
    }
    return m_nAlign;
}

UINT CTablePrintHeader::TextFlags(const char* pszText) const
{
    int nAlign = GetEffectiveAlign();
    // Every value other than left and right, full width included, centres the text.
    UINT uAlign = nAlign == PRINT_ALIGN_LEFT ? DT_LEFT : nAlign == PRINT_ALIGN_RIGHT ? DT_RIGHT : DT_CENTER;
    // A text with letters reads in their direction ("=KWD" keeps its '=' in front in Arabic); one
    // of figures and separators alone (a date and a time) in the page's.
    BOOL bLetters = FALSE;
    // Any ASCII letter or any byte of 0x80 or above counts as a letter.
    for (const char* p = pszText ? pszText : ""; *p && !bLetters; ++p)
        bLetters = (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || static_cast<unsigned char>(*p) >= 0x80;
    const UINT uReading = bLetters ? CellReadingFlag(pszText) : GetNorvGlobals().GetRtlReadingFlag();
    // DT_NOCLIP lets the text draw past its placed rect.
    return uAlign | DT_NOCLIP | DT_EXTERNALLEADING | DT_NOPREFIX | uReading;
}

CTablePrintHeader* CTablePrintHeader::AddText(CTablePrintHeaderList& list, const char* pszText, const LOGFONTA& lf,
                                              int nAlign, COLORREF crText, COLORREF crBack, int nIndentMm)
{
    // Each Add function stores the alignment and the indent in millimetres. The device indent is
    // worked out later in MeasureList.
    CTablePrintHeader* p = new CTablePrintTextHeader(pszText, lf, crText, crBack);
    p->m_nAlign = nAlign;
    p->m_nIndentMm = nIndentMm;
    return Append(list, p);
}

CTablePrintHeader* CTablePrintHeader::AddBitmap(CTablePrintHeaderList& list, HBITMAP hBitmap, int nResX, int nResY,
                                                int nAlign, int nIndentMm)
{
    CTablePrintHeader* p = new CTablePrintBitmapHeader(hBitmap, nResX, nResY);
    p->m_nAlign = nAlign;
    p->m_nIndentMm = nIndentMm;
    return Append(list, p);
}

CTablePrintHeader* CTablePrintHeader::AddSeparator(CTablePrintHeaderList& list, int nPoints, int nAlign,
                                                   COLORREF crColor, int nIndentMm)
{
    CTablePrintHeader* p = new CTablePrintSeparatorHeader(nPoints, crColor);
    p->m_nAlign = nAlign;
    p->m_nIndentMm = nIndentMm;
    return Append(list, p);
}

CTablePrintHeader* CTablePrintHeader::AddLine(CTablePrintHeaderList& list, int nThickness, COLORREF crColor,
                                              int nAlign, int nIndentMm)
{
    CTablePrintHeader* p = new CTablePrintLineHeader(nThickness, crColor);
    p->m_nAlign = nAlign;
    p->m_nIndentMm = nIndentMm;
    return Append(list, p);
}

// PrepareList must come before MeasureList, since text fonts and separator heights are made here
// for the DC.
void CTablePrintHeader::PrepareList(CTablePrintHeaderList& list, HDC hdc)
{
    for (CTablePrintHeader* p : list)
        p->Prepare(hdc);
}

void CTablePrintHeader::ReleaseList(CTablePrintHeaderList& list, HDC hdc)
{
    for (CTablePrintHeader* p : list)
        p->Release(hdc);
}

// Elements stack in three columns, left, centre and right, by their effective alignment. The total
// height is the deepest column.
int CTablePrintHeader::MeasureList(CTablePrintHeaderList& list, HDC hdc)
{
    enum { LEFT, CENTER, RIGHT };
    int nBottom[3] = {0, 0, 0};
    int nBefore[3] = {0, 0, 0};         // a column's bottom before its last element was placed
    int nWidth[3] = {0, 0, 0};
    int nTotal = 0;
    for (CTablePrintHeader* p : list) {
        p->m_nIndent = IndentToDevice(hdc, p->m_nIndentMm);
        int nAlign = p->GetEffectiveAlign();
        int nColumn = nAlign == PRINT_ALIGN_LEFT ? LEFT : nAlign == PRINT_ALIGN_RIGHT ? RIGHT : CENTER;
        int nTop;
        RECT rc = {0, 0, 0, 0};
        // A full-width element starts below everything placed so far, and its offered width stays
        // 0.
        if (nAlign == PRINT_ALIGN_FULL) {
            nTop = nTotal;
        } else {
            // An indented side element stands beside the one placed before it.
            BOOL bBeside = nColumn != CENTER && p->m_nIndentMm >= 1;
            // An indented side element shares the top of the element before it in its column. For
            // example, after a 20-high left element at 0, a left element indented 5 mm and 10 high
            // also starts at 0, and the column's bottom stays 20.
            nTop = bBeside ? nBefore[nColumn] : nBottom[nColumn];
            rc.right = nWidth[nColumn];
        }
        p->Measure(hdc, &rc);
        p->m_rcPlaced = RECT{0, nTop, rc.right - rc.left, nTop + rc.bottom - rc.top};
        int nPlacedBottom = p->m_rcPlaced.bottom;
        // A full-width element pushes every column down to its bottom and records the old bottoms
        // as each column's last top.
        if (nAlign == PRINT_ALIGN_FULL) {
            for (int i = 0; i < 3; ++i) {
                nBefore[i] = nBottom[i];
                nBottom[i] = nPlacedBottom;
            }
        } else {
            // A side column's width counts its indent, and the largest width so far is the width
            // offered to the column's next element.
            int nElementWidth = p->m_rcPlaced.right + (nColumn == CENTER ? 0 : p->m_nIndent);
            if (nElementWidth > nWidth[nColumn])
                nWidth[nColumn] = nElementWidth;
            nBefore[nColumn] = nBottom[nColumn];
            // The centre column always moves to its latest element's bottom, while a side column
            // only grows deeper.
            if (nColumn == CENTER || nPlacedBottom > nBottom[nColumn])
                nBottom[nColumn] = nPlacedBottom;
        }
        nTotal = nBottom[0] > nBottom[1] ? nBottom[0] : nBottom[1];
        if (nBottom[2] > nTotal)
            nTotal = nBottom[2];
    }
    return nTotal;
}

void CTablePrintHeader::DrawList(CTablePrintHeaderList& list, HDC hdc, const RECT& rcArea, const CPrintPage& page,
                                 CTablePrint* pPrint)
{
    for (CTablePrintHeader* p : list) {
        // Measured heights are laid into the area from its top. Left and right elements sit their
        // indent in from their edge, and a centred one is centred and then shifted by its indent.
        int nWidth = p->m_rcPlaced.right - p->m_rcPlaced.left;
        RECT rc;
        rc.top = rcArea.top + p->m_rcPlaced.top;
        rc.bottom = rcArea.top + p->m_rcPlaced.bottom;
        // The alignment is read again at draw time, so it matches the column chosen in MeasureList
        // only if the right-to-left flag is unchanged between the two.
        switch (p->GetEffectiveAlign()) {
        case PRINT_ALIGN_LEFT:
            rc.left = rcArea.left + p->m_nIndent;
            rc.right = rc.left + nWidth;
            break;
        case PRINT_ALIGN_RIGHT:
            rc.right = rcArea.right - p->m_nIndent;
            rc.left = rc.right - nWidth;
            break;
        // A full-width element spans the area whatever width it measured.
        case PRINT_ALIGN_FULL:
            rc.left = rcArea.left;
            rc.right = rcArea.right;
            break;
        default:
            rc.left = rcArea.left + (rcArea.right - rcArea.left - nWidth) / 2 + p->m_nIndent;
            rc.right = rc.left + nWidth;
            break;
        }
        p->Draw(hdc, rc, page, pPrint);
    }
}
