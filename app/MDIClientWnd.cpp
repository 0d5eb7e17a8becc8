#include "app/MDIClientWnd.h"

#include "app/NorvApp.h"
#include "framework/base/SharedGlobals.h"
#include "framework/window/TableWindow.h"
#include "platform/mfc/DC.h"
#include "platform/win/Windows.h"

namespace {
const UINT s_uColumnsWidth = GetColumnsWidthMessage();
}  // namespace

BEGIN_MESSAGE_MAP(CMDIClientWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CMDIClientWnd::~CMDIClientWnd()
{
    if (m_hBitmap != nullptr)
        DeleteObject(m_hBitmap);
}

void CMDIClientWnd::SetBackground(UINT nBitmapId)
{
    if (m_hBitmap != nullptr)
        DeleteObject(m_hBitmap);
    m_hBitmap = nBitmapId != 0 ? GetSharedGlobals()->LoadBitmap(nBitmapId) : nullptr;
}

BOOL CMDIClientWnd::OnEraseBkgnd(CDC* pDC)
{
    RECT rc;
    GetClientRect(&rc);
    HDC hdc = pDC->GetSafeHdc();
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    if (m_hBitmap != nullptr) {
        BITMAP bm{};
        GetObjectA(m_hBitmap, sizeof bm, &bm);
        HDC hdcMem = CreateCompatibleDC(hdc);
        HGDIOBJ hOld = SelectObject(hdcMem, m_hBitmap);
        BitBlt(hdc, (rc.right - bm.bmWidth) / 2, (rc.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, hdcMem, 0, 0,
               SRCCOPY);
        SelectObject(hdcMem, hOld);
        DeleteDC(hdcMem);
    }
    return TRUE;
}

void CMDIClientWnd::OnSize(UINT nType, int cx, int /*cy*/)
{
    Invalidate(TRUE);
    Default();
    // A minimised frame leaves its client no width; the windows keep their places.
    if (nType == SIZE_MINIMIZED || cx <= 0)
        return;
    // A wider client is room for the windows that follow their figures, as their figures growing
    // is (a window the trader sized keeps its width): each hears of it once the sizing is done.
    if (cx > m_cxPlaces)
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            ::PostMessageA(h, s_uColumnsWidth, 0, 0);
    m_cxPlaces = cx;
}

BOOL CMDIClientWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT uMessage)
{
    CNorvApp* pApp = CNorvApp::Get();
    if (pApp != nullptr && pApp->IsBusy()) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, uMessage);
}
