/*
 * Backs the table page of the print settings. The page reads and writes a shared
 * CTablePrintSettings: the colour mode through the radio table handed to the base page, the
 * background colour, and a font that is either the table's own or the window's. SetSample must
 * come before OnInitDialog, since an unset background (-1) takes the sample colour there. Colour
 * changes are also written into the printer's device mode while it is locked. m_nFontChoice (0
 * own, 1 window) decides which font the owner-drawn sample shows and whether the settings keep a
 * font at all.
 */
#include "framework/print/TPTableDlg.h"

#include <cstdio>

#include "framework/base/TB3DFrame.h"
#include "framework/base/TBApp.h"
#include "framework/print/PrinterInfo.h"
#include "framework/print/TablePrintSettings.h"
#include "framework/window/CellText.h"
#include "platform/win/spool/WinSpool.h"
#include "platform/win/user/CommonDialogs.h"
#include "platform/win/user/Controls.h"
#include "platform/win/user/Dialogs.h"
#include "platform/win/user/SysMetrics.h"

namespace {
// Each entry ties a radio button to the value it puts in m_nColorMode, so the three buttons share
// one field.
const PRINTCONTROL s_controls[] = {
    {.nId = IDC_TABLE_COLOR, .nKind = PCK_RADIO, .pField = &CTablePrintSettings::m_nColorMode, .nValue = PRINT_COLOR},
    {.nId = IDC_TABLE_GREY, .nKind = PCK_RADIO, .pField = &CTablePrintSettings::m_nColorMode, .nValue = PRINT_GREY},
    {.nId = IDC_TABLE_BLACKWHITE, .nKind = PCK_RADIO, .pField = &CTablePrintSettings::m_nColorMode,
     .nValue = PRINT_BLACKWHITE},
};

// The printer's device mode, locked for one look or change; null without one.
class CLockedDevMode
{
public:
    // Any step may leave it empty: no printer, no device mode, or a failed lock; the bool test
    // covers all three.
    explicit CLockedDevMode(CTablePrintSettings* pSettings)
    {
        CPrinterInfo* pPrinter = pSettings->GetPrinter();
        m_hDevMode = pPrinter ? pPrinter->GetDevMode() : nullptr;
        m_pDevMode = m_hDevMode ? static_cast<DEVMODEA*>(GlobalLock(m_hDevMode)) : nullptr;
    }
    ~CLockedDevMode()
    {
        // Only a handle that was locked is unlocked; copying is deleted so that this happens
        // exactly once.
        if (m_pDevMode)
            GlobalUnlock(m_hDevMode);
    }
    CLockedDevMode(const CLockedDevMode&) = delete;
    CLockedDevMode& operator=(const CLockedDevMode&) = delete;
    DEVMODEA* operator->() const { return m_pDevMode; }
    explicit operator bool() const { return m_pDevMode != nullptr; }

private:
    HGLOBAL m_hDevMode = nullptr;
    DEVMODEA* m_pDevMode = nullptr;
};

CTBString AppString(UINT nId)
{
    CTBString str;
    CTBApp* pApp = GetTBApp();
    // Without an application the string is loaded with a null module.
    str.LoadStringOrEmpty(pApp ? pApp->GetModule() : nullptr, nId);
    return str;
}
}  // namespace

// Builds "face - size points-word", then " - bold" and " - italic" words as they apply, e.g.
// "Arial - 10 pt - Bold"; empty text when there is no font or its description cannot be read.
CTBString FontSampleText(HFONT hFont, HDC hdc)
{
    LOGFONTA lf = {};
    if (!hFont || !GetObjectA(hFont, sizeof(lf), &lf))
        return CTBString("");
    char szText[160];
    snprintf(szText, sizeof(szText), "%s - %d %s", lf.lfFaceName, CTBFont::GetPointSizeOf(hFont, hdc),
             static_cast<const char*>(AppString(IDS_FONT_POINTS)));
    CTBString strText(szText);
    // Only weights of FW_BOLD (700) and above count, so a 600 semibold shows no bold word.
    if (lf.lfWeight >= FW_BOLD)
        strText += CTBString(" - ") + AppString(IDS_FONT_BOLD);
    if (lf.lfItalic)
        strText += CTBString(" - ") + AppString(IDS_FONT_ITALIC);
    return strText;
}

CTPTableDlg::CTPTableDlg(CTablePrintSettings* pSettings)
    : CTBPropertyPage(IDD_PAGE_TABLE, "TPTableDlg", pSettings, s_controls)
{
}

CTPTableDlg::~CTPTableDlg()
{
    // With the window's fonts chosen the table keeps no font of its own.
    if (m_nFontChoice == 1)
        m_pSettings->m_font.DeleteObject();
}

void CTPTableDlg::SetSample(HFONT hFont, COLORREF crSample)
{
    // The window's font is kept for the window choice and as the starting point when the own font
    // is picked with none set aside.
    m_fontWindow.CreateFromHandle(hFont);
    m_crSample = crSample;
}

HFONT CTPTableDlg::GetShownFont() const
{
    // May be null when the own font is chosen and the settings hold none; the sample then draws
    // only its frame.
    return m_nFontChoice == 1 ? m_fontWindow.GetSafeHandle() : m_pSettings->m_font.GetSafeHandle();
}

BOOL CTPTableDlg::PrinterHasColor() const
{
    CPrinterInfo* pPrinter = m_pSettings->GetPrinter();
    // The lock goes through the same printer as pPrinter, so a locked mode means pPrinter is not
    // null below.
    CLockedDevMode devMode(m_pSettings);
    if (!devMode || !(devMode->dmFields & DM_COLOR))
        return FALSE;
    const CTBString strName = pPrinter->GetPrinterName(), strPort = pPrinter->GetPortName();
    // Both the device mode and the driver must claim colour.
    return DeviceCapabilitiesA(strName, strPort, DC_COLORDEVICE, nullptr, nullptr) == 1;
}

BOOL CTPTableDlg::OnInitDialog()
{
    // A printer without colour cannot keep colour mode: it drops to grey and the colour controls
    // are disabled.
    if (m_pSettings->HasPrinter() && !PrinterHasColor()) {
        if (m_pSettings->m_nColorMode == PRINT_COLOR)
            m_pSettings->m_nColorMode = PRINT_GREY;
        EnableItem(IDC_TABLE_COLOR, FALSE);
        EnableItem(IDC_TABLE_BACKGROUND, FALSE);
    }
    // -1 marks a background never chosen.
    if (m_pSettings->m_crBackground == static_cast<COLORREF>(-1))
        m_pSettings->m_crBackground = m_crSample;
    CTBPropertyPage::OnInitDialog();
    // A font in the settings means the table's own font; none means the window's.
    m_nFontChoice = m_pSettings->m_font.GetSafeHandle() ? 0 : 1;
    CheckRadioButton(m_hWnd, IDC_TABLE_OWNFONT, IDC_TABLE_WINDOWFONT,
                     m_nFontChoice == 0 ? IDC_TABLE_OWNFONT : IDC_TABLE_WINDOWFONT);
    return TRUE;
}

void CTPTableDlg::Redraw(int nId)
{
    HWND hItem = GetDlgItem(m_hWnd, nId);
    if (hItem)
        InvalidateRect(hItem, nullptr, TRUE);
}

void CTPTableDlg::ApplyColorMode()
{
    CLockedDevMode devMode(m_pSettings);
    if (devMode && (devMode->dmFields & DM_COLOR))
        devMode->dmColor = m_pSettings->m_nColorMode == PRINT_COLOR ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
}

void CTPTableDlg::ChooseBackground()
{
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = m_hWnd;
    cc.rgbResult = m_pSettings->m_crBackground;
    cc.lpCustColors = m_crCustom;
    cc.Flags = CC_RGBINIT;
    if (ChooseColorA(&cc)) {
        m_pSettings->m_crBackground = cc.rgbResult;
        Redraw(IDC_TABLE_BACKGROUND);
    }
}

void CTPTableDlg::ChooseFont()
{
    LOGFONTA lf = {};
    HFONT hStart = m_pSettings->m_font.GetSafeHandle();
    // With no font yet the dialog starts from the system font's description.
    GetObjectA(hStart ? static_cast<HGDIOBJ>(hStart) : GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    CHOOSEFONTA cf = {};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = m_hWnd;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_NOVERTFONTS | CF_FORCEFONTEXIST | CF_INITTOLOGFONTSTRUCT;
    cf.nFontType = REGULAR_FONTTYPE;
    if (!ChooseFontA(&cf))
        return;
    // The settings' font is replaced by one made from the choice: one owner, nothing shared.
    m_pSettings->m_font.CreateFontIndirect(lf);
    // A font picked in the dialog always makes the own-font choice current.
    m_nFontChoice = 0;
    CheckRadioButton(m_hWnd, IDC_TABLE_OWNFONT, IDC_TABLE_WINDOWFONT, IDC_TABLE_OWNFONT);
    Redraw(IDC_TABLE_FONTSAMPLE);
}

BOOL CTPTableDlg::OnCmdMsg(UINT nId, int nCode)
{
    switch (nId) {
    case IDC_TABLE_COLOR:
    case IDC_TABLE_GREY:
    case IDC_TABLE_BLACKWHITE: {
        // The mode is read before the base page handles the click, so that a change into or out of
        // colour can be seen afterwards.
        const BOOL bWasColor = m_pSettings->m_nColorMode == PRINT_COLOR;
        CTBPropertyPage::OnCmdMsg(nId, nCode);
        if (bWasColor != (m_pSettings->m_nColorMode == PRINT_COLOR))
            Redraw(IDC_TABLE_BACKGROUND);
        ApplyColorMode();
        return TRUE;
    }
    case IDC_TABLE_BACKGROUND:
        // The background is only chosen in colour mode; the click is swallowed otherwise.
        if (nCode == BN_CLICKED && m_pSettings->m_nColorMode == PRINT_COLOR)
            ChooseBackground();
        return TRUE;
    case IDC_TABLE_OWNFONT:
        // The font set aside comes back; without one the table starts from the window's font.
        m_nFontChoice = 0;
        if (!m_pSettings->m_font.GetSafeHandle())
            m_pSettings->m_font.Copy(m_fontSpare.GetSafeHandle() ? m_fontSpare : m_fontWindow);
        Redraw(IDC_TABLE_FONTSAMPLE);
        return TRUE;
    case IDC_TABLE_WINDOWFONT:
        m_nFontChoice = 1;
        if (m_pSettings->m_font.GetSafeHandle()) {
            // The table's font is set aside in m_fontSpare before being dropped, so switching back
            // restores it.
            m_fontSpare.CreateFromHandle(m_pSettings->m_font.GetSafeHandle());
            m_pSettings->m_font.DeleteObject();
        }
        Redraw(IDC_TABLE_FONTSAMPLE);
        return TRUE;
    case IDC_TABLE_FONTSAMPLE:
        if (nCode == BN_CLICKED)
            ChooseFont();
        return TRUE;
    }
    return CTBPropertyPage::OnCmdMsg(nId, nCode);
}

void CTPTableDlg::OnDrawItem(int nIdCtl, tagDRAWITEMSTRUCT* pDraw)
{
    if (nIdCtl == IDC_TABLE_FONTSAMPLE) {
        DrawFontSample(pDraw);
        return;
    }
    if (nIdCtl != IDC_TABLE_BACKGROUND) {
        CTBPropertyPage::OnDrawItem(nIdCtl, pDraw);
        return;
    }
    const BOOL bPressed = (pDraw->itemState & ODS_SELECTED) != 0;
    CTB3DFrame frame;
    if (m_pSettings->m_nColorMode == PRINT_COLOR) {
        // The sample shows the background itself; in grey and black and white it looks inactive.
        HBRUSH hBrush = CreateSolidBrush(m_pSettings->m_crBackground);
        FillRect(pDraw->hDC, &pDraw->rcItem, hBrush);
        DeleteObject(hBrush);
        frame.CreateColored(m_pSettings->m_crBackground, 2);
    } else {
        FillRect(pDraw->hDC, &pDraw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
        frame.Create3D(2);
    }
    frame.DrawFrame(pDraw->hDC, pDraw->rcItem, bPressed);
}

void CTPTableDlg::DrawFontSample(tagDRAWITEMSTRUCT* pDraw)
{
    HDC hdc = pDraw->hDC;
    RECT rc = pDraw->rcItem;
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    CTB3DFrame frame;
    frame.Create3D(2);
    frame.DrawFrame(hdc, rc, (pDraw->itemState & ODS_SELECTED) != 0);
    HFONT hShown = GetShownFont();
    if (!hShown)
        return;
    const CTBString strText = FontSampleText(hShown, hdc);
    LOGFONTA lf = {};
    GetObjectA(hShown, sizeof(lf), &lf);
    // The sample font may not be taller than the control less 6 pixels; e.g. a 26-pixel control
    // and an lfHeight of -32 give -20. Both signs are clamped, since a positive height measures
    // the cell and a negative one the character.
    const int nMaxHeight = (rc.bottom - rc.top) - 6;
    if (lf.lfHeight > nMaxHeight)
        lf.lfHeight = nMaxHeight;
    else if (lf.lfHeight < -nMaxHeight)
        lf.lfHeight = -nMaxHeight;
    HFONT hFont = CreateFontIndirectA(&lf);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    const int nOldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF crOld = SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    rc.left += 5;
    rc.right -= 5;
    DrawTextA(hdc, strText, -1, &rc, DT_SINGLELINE | DT_VCENTER | CellReadingFlag(strText));
    SetTextColor(hdc, crOld);
    SetBkMode(hdc, nOldMode);
    // The old font is selected back before the temporary one is deleted, so no deleted font stays
    // in the DC.
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}
