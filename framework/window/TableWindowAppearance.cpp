// The grid window's appearance: colours, fonts and flags set through the grid, a copy of another
// grid's appearance, the stored placement, custom colours and context menu, the colour dialogs.
#include "framework/window/TableWindow.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "framework/base/Dictionary.h"
#include "framework/base/DrawUtils.h"
#include "framework/base/Ini.h"
#include "framework/base/NorvGlobals.h"
#include "framework/base/TBApp.h"
#include "framework/table/TBMenu.h"
#include "framework/table/TableColumn.h"
#include "framework/table/TableColumns.h"
#include "framework/table/TableKeys.h"
#include "framework/table/ViewTable.h"
#include "framework/window/TWApp.h"
#include "platform/win/user/Clipboard.h"
#include "platform/win/user/CommonDialogs.h"
#include "platform/win/user/Controls.h"
#include "platform/win/user/Cursor.h"
#include "platform/win/user/Menu.h"
#include "platform/win/user/Paint.h"
#include "platform/win/user/Sound.h"
#include "platform/win/user/SysMetrics.h"

namespace {

// The number of custom colour slots in m_crCustom. Each slot is copied by CopyAppearance and saved
// and loaded under its own key. The array is also passed to the colour dialog as its custom-colour
// table, which the dialog reads and writes as 16 entries.
const int CUSTOM_COLOR_COUNT = 16;

// Palette-relative: the colour dialog's choice is kept the way the grid's palette realises it.
COLORREF PaletteRelative(COLORREF cr) { return (cr & 0x00FFFFFF) | 0x02000000; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Appearance through the grid

void CTableWindow::RepaintAll()
{
    // Without a window there is nothing to paint. The setters still store their values.
    if (!m_hWnd)
        return;
    // The whole client area is invalidated without erasing the background, and UpdateNow then
    // paints it at once rather than on the next paint message.
    InvalidateRect(m_hWnd, nullptr, FALSE);
    UpdateNow();
}

// The common tail of the colour setters. Nothing happens unless the value really changed and the
// window exists. The drawing objects are rebuilt even while redraw is locked, but with
// bOnlyUnlocked the repaint is skipped until the lock is released.
void CTableWindow::AfterColorChange(BOOL bChanged, BOOL bOnlyUnlocked)
{
    if (!bChanged || !m_hWnd)
        return;
    CreateDrawingObjects();
    if (!bOnlyUnlocked || !IsRedrawLocked())
        RepaintAll();
}

void CTableWindow::SetBackgroundColor(COLORREF crColor)
{
    // The base setter changes the window background and cell background 0 together, so a
    // difference from either one counts as a change.
    const BOOL bChanged = crColor != GetWindowBackColor() || crColor != GetCellBackColor(0);
    CTableWindowProperties::SetBackgroundColor(crColor);
    AfterColorChange(bChanged, FALSE);
}

void CTableWindow::SetWindowBackColor(COLORREF crColor)
{
    const BOOL bChanged = crColor != GetWindowBackColor();
    CTableWindowProperties::SetWindowBackColor(crColor);
    AfterColorChange(bChanged, FALSE);
}

void CTableWindow::SetCellTextColor(COLORREF crColor, int nIndex)
{
    const BOOL bChanged = crColor != GetCellTextColor(nIndex);
    CTableWindowProperties::SetCellTextColor(crColor, nIndex);
    AfterColorChange(bChanged, FALSE);
}

void CTableWindow::SetCellBackColor(COLORREF crColor, int nIndex)
{
    const BOOL bChanged = crColor != GetCellBackColor(nIndex);
    CTableWindowProperties::SetCellBackColor(crColor, nIndex);
    // A cell background may change many times while redraw is locked. Passing TRUE defers the
    // repaint, but the brushes are still rebuilt.
    AfterColorChange(bChanged, TRUE);
}

void CTableWindow::SetFaceColor(COLORREF crColor)
{
    const BOOL bChanged = crColor != GetFaceColor();
    CTableWindowProperties::SetFaceColor(crColor);
    AfterColorChange(bChanged, FALSE);
}

void CTableWindow::SetShadowColor(COLORREF crColor)
{
    const BOOL bChanged = crColor != GetShadowColor();
    CTableWindowProperties::SetShadowColor(crColor);
    AfterColorChange(bChanged, FALSE);
}

// Order matters here: digit widths and heights are measured in the new font, the fitted widths are
// refitted from them, and the layout is then rebuilt for the current client rectangle before the
// refresh.
void CTableWindow::AfterFontChange()
{
    if (!m_hWnd)
        return;
    MeasureDigitWidths();
    MeasureHeights();
    // Fitted widths were measured in the old font.
    m_fit.FitAnew();
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    RecalcLayout(rc);
    Refresh();
}

void CTableWindow::SetFont(HFONT hFont)
{
    // Setting the same handle again skips the remeasure and relayout.
    if (hFont == GetFont())
        return;
    CTableWindowProperties::SetFont(hFont);
    AfterFontChange();
}

void CTableWindow::SetBoldFont(HFONT hFont)
{
    if (hFont == GetBoldFont())
        return;
    CTableWindowProperties::SetBoldFont(hFont);
    AfterFontChange();
}

void CTableWindow::SetFlag5(BOOL bGridLines)
{
    CTableWindowProperties::SetFlag5(bGridLines);
    Refresh();
}

void CTableWindow::SetFocusFrame(BOOL bOn)
{
    // The frame is an XOR figure: take the old one off before its shape changes.
    ParkCurrentRow();
    CTableWindowProperties::SetFocusFrame(bOn);
    RestoreCurrentRow();
    // The property change moves no pane geometry, so a refresh is enough.
    Refresh();
}

void CTableWindow::SetHighlightSeconds(int nSeconds)
{
    // Any value below 1, for example -5 or 0, is stored as 0 and turns highlighting off: the
    // once-a-second timer stops, AgeChangeHighlights runs and the header cells are repainted.
    if (nSeconds < 1) {
        CTableWindowProperties::SetHighlightSeconds(0);
        if (m_hWnd) {
            KillTimer(m_hWnd, TW_TIMER_HIGHLIGHT);
            AgeChangeHighlights();
            m_headerPane.InvalidateCells(TRUE);
        }
        return;
    }
    CTableWindowProperties::SetHighlightSeconds(nSeconds);
    if (m_hWnd) {
        m_headerPane.InvalidateCells(TRUE);
        // A positive value starts the highlight timer, which fires every 1000 ms. Without a window
        // only the property is stored.
        SetTimer(m_hWnd, TW_TIMER_HIGHLIGHT, 1000, nullptr);
    }
}

BOOL CTableWindow::SetFontFace(const CTBString& strFace, int nPoints)
{
    CTBFont font;
    CTBFont bold;
    // Both fonts must be created before anything is set. If either one fails, the old fonts stay
    // and FALSE is returned.
    if (!font.CreatePointFont(strFace, nPoints, FALSE, nullptr) || !bold.CreatePointFont(strFace, nPoints, TRUE, nullptr))
        return FALSE;
    // The handles are detached from the local wrappers and handed to the properties.
    // AfterFontChange then does one remeasure for both fonts.
    CTableWindowProperties::SetFont(font.Detach());
    CTableWindowProperties::SetBoldFont(bold.Detach());
    AfterFontChange();
    return TRUE;
}

void CTableWindow::CopyAppearance(CTableWindow* pOther)
{
    // A null or self source is ignored.
    if (!pOther || pOther == this)
        return;
    // Redraw stays locked while the many values change. The values go through the base-class
    // setters, which do no repaint of their own, so there is a single rebuild at the end.
    if (m_hWnd)
        LockRedraw();
    if (m_pView) {
        RebuildWidthTable();
        OnFixedColumnsChanged(m_pView->GetFixedColumnCount());
    }
    CTBFont font;
    CTBFont bold;
    font.CreateFromHandle(pOther->GetFont());
    bold.CreateFromHandle(pOther->GetBoldFont());
    // A source with no font handle leaves this grid's font in place.
    if (font.GetSafeHandle())
        CTableWindowProperties::SetFont(font.Detach());
    if (bold.GetSafeHandle())
        CTableWindowProperties::SetBoldFont(bold.Detach());
    CTableWindowProperties::SetWindowBackColor(pOther->GetWindowBackColor());
    CTableWindowProperties::SetFaceColor(pOther->GetFaceColor());
    CTableWindowProperties::SetShadowColor(pOther->GetShadowColor());
    for (int i = 0; i < COLOR_COUNT; ++i) {
        CTableWindowProperties::SetCellTextColor(pOther->GetCellTextColor(i), i);
        CTableWindowProperties::SetCellBackColor(pOther->GetCellBackColor(i), i);
    }
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
        m_crCustom[i] = pOther->m_crCustom[i];
    CTableWindowProperties::SetFollowLastRow(pOther->GetFollowLastRow());
    CTableWindowProperties::SetFlag5(pOther->GetFlag5());
    if (m_hWnd) {
        // The window-aware setter is used here so that the highlight timer starts or stops to
        // match. Drawing objects and measurements follow, and the lock is released before the
        // layout and the refresh.
        SetHighlightSeconds(pOther->GetHighlightSeconds());
        CreateDrawingObjects();
        MeasureDigitWidths();
        MeasureHeights();
        UnlockRedraw();
        RECT rc;
        GetClientRect(m_hWnd, &rc);
        RecalcLayout(rc);
        Refresh();
    } else {
        CTableWindowProperties::SetHighlightSeconds(pOther->GetHighlightSeconds());
    }
}

// ---------------------------------------------------------------------------------------------
// Stored placement, custom colours and the context menu

void CTableWindow::Save(CIni* pSection, CIni* pUnused)
{
    // A null section skips the placement and the colours, but the base properties are still saved.
    if (pSection) {
        // The stored placement is the fallback when there is no window or GetWindowRect fails. For
        // example, a window rectangle from (10,20) to (410,320) is written as "10,20,400,300".
        int x = m_nStoredX, y = m_nStoredY, cx = m_nStoredWidth, cy = m_nStoredHeight;
        RECT rc;
        if (m_hWnd && GetWindowRect(m_hWnd, &rc)) {
            x = rc.left;
            y = rc.top;
            cx = rc.right - rc.left;
            cy = rc.bottom - rc.top;
        }
        char szPlacement[64];
        snprintf(szPlacement, sizeof(szPlacement), "%d,%d,%d,%d", x, y, cx, cy);
        pSection->WriteString(IDS_GRID_PLACEMENT, szPlacement);
        for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
            pSection->WriteColor(CustomColorKey(i), m_crCustom[i]);
    }
    CTableWindowProperties::Save(pSection, pUnused);
}

// Each slot gets its own key, built from the custom-colour key and the slot index.
CTBString CTableWindow::CustomColorKey(int nIndex)
{
    return TableKey(IDS_GRID_CUSTOMCOLOR, nIndex);
}

void CTableWindow::Load(CIni* pSection, CIni* pFile)
{
    // The window state is captured once so that the lock and the unlock match even if loading
    // creates or destroys the window.
    const BOOL bWindow = m_hWnd != nullptr;
    if (bWindow)
        LockRedraw();
    // The width table is rebuilt only for an open view.
    if (m_pView && m_pView->IsOpen()) {
        RebuildWidthTable();
        OnFixedColumnsChanged(m_pView->GetFixedColumnCount());
    }
    if (pSection) {
        LoadPlacement(pSection->GetString(IDS_GRID_PLACEMENT, ""));
        for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
            m_crCustom[i] = pSection->GetColor(CustomColorKey(i), m_crCustom[i]);
    }
    if (pFile)
        LoadContextMenu(*pFile);
    CTableWindowProperties::Load(pSection, pFile);
    if (bWindow)
        UnlockRedraw();
}

void CTableWindow::LoadPlacement(const CTBString& strPlacement)
{
    // Unparsed parts stay -1 and fail the check below. For example, "10,20" leaves the width and
    // height at -1, and the whole placement is ignored.
    int nParts[4] = {-1, -1, -1, -1};
    const char* psz = strPlacement;
    for (int i = 0; i < 4 && psz && *psz; ++i) {
        // atoi reads the number up to the next comma; text that is not a number gives 0.
        nParts[i] = atoi(psz);
        psz = strchr(psz, ',');
        if (psz)
            ++psz;
    }
    // Negative coordinates and non-positive sizes reject the whole string, and the stored
    // placement stays unchanged.
    if (nParts[0] < 0 || nParts[1] < 0 || nParts[2] <= 0 || nParts[3] <= 0)
        return;
    m_nStoredX = nParts[0];
    m_nStoredY = nParts[1];
    m_nStoredWidth = nParts[2];
    m_nStoredHeight = nParts[3];
    // Only a top-level window that may be resized is moved. A child window keeps its parent's
    // layout, but the values are still stored for Save.
    if (m_hWnd && !(GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) && GetAllowResize())
        SetWindowPos(m_hWnd, nullptr, m_nStoredX, m_nStoredY, m_nStoredWidth, m_nStoredHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTableWindow::LoadContextMenu(CIni& file)
{
    CTBString strSection = TableKeyText(IDS_GRID_MENUSECTION);
    const int nLanguage = GetNorvGlobals().m_nLanguage;
    // Language 0 uses the plain section name. Any other language appends ".N", so language 2 reads
    // "<section>.2".
    if (nLanguage != 0) {
        char szSection[128];
        snprintf(szSection, sizeof(szSection), "%s.%d", static_cast<const char*>(strSection), nLanguage);
        strSection = szSection;
    }
    CIni menuSettings(file.GetFileName(), strSection);
    CTBMenu menu;
    // If the menu cannot be built from the section, the current context menu stays.
    if (!menu.LoadFromSettings(menuSettings))
        return;
    SetContextMenu(menu.Detach());
}

// ---------------------------------------------------------------------------------------------
// Colour dialogs

int CTableWindow::ChooseColor(COLORREF crStart, COLORREF* pResult)
{
    // The structure is zeroed so that every field not set below is null or 0.
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = m_hWnd;
    // The palette-relative flag is cleared so the dialog starts from a plain RGB value. The choice
    // is flagged again on return.
    cc.rgbResult = crStart & ~0x02000000u;
    // The dialog works directly on m_crCustom, so custom colours edited in it are kept for the
    // next dialog and for Save.
    cc.lpCustColors = m_crCustom;
    cc.Flags = CC_RGBINIT;
    // On cancel or failure, 0 is returned and *pResult is left untouched.
    if (!ChooseColorA(&cc))
        return 0;
    *pResult = PaletteRelative(cc.rgbResult);
    return 1;
}

// Each chooser starts the dialog from the colour it changes and stores a choice through the
// setter that repaints; cancelling changes nothing.
template <class TSet> int CTableWindow::ChooseAndSet(COLORREF crStart, TSet set)
{
    COLORREF cr;
    if (ChooseColor(crStart, &cr))
        set(cr);
    // 1 is returned whether the colour was chosen or cancelled.
    return 1;
}

int CTableWindow::ChooseBackgroundColor()
{
    // The dialog starts from the window background, and the choice sets both the window background
    // and cell background 0.
    return ChooseAndSet(GetWindowBackColor(), [this](COLORREF cr) { SetBackgroundColor(cr); });
}

int CTableWindow::ChooseWindowBackColor()
{
    return ChooseAndSet(GetWindowBackColor(), [this](COLORREF cr) { SetWindowBackColor(cr); });
}

int CTableWindow::ChooseCellBackColor(int nIndex)
{
    return ChooseAndSet(GetCellBackColor(nIndex), [this, nIndex](COLORREF cr) { SetCellBackColor(cr, nIndex); });
}

int CTableWindow::ChooseFaceColor()
{
    return ChooseAndSet(GetFaceColor(), [this](COLORREF cr) { SetFaceColor(cr); });
}

int CTableWindow::ChooseShadowColor()
{
    return ChooseAndSet(GetShadowColor(), [this](COLORREF cr) { SetShadowColor(cr); });
}

int CTableWindow::ChooseCellTextColor(int nIndex)
{
    return ChooseAndSet(GetCellTextColor(nIndex), [this, nIndex](COLORREF cr) { SetCellTextColor(cr, nIndex); });
}
