/*
 * The application object keeps the data tables in two maps, by name and by name id, kept
 * consistent so that a table replaced or removed under one key is never left behind under the
 * other. It also loads and saves the workspace settings file. Loading reads the ".General" values
 * and colours, restores the bars, opens each table's windows as the ".Z-Order" entries ask, and
 * finally stacks the windows in the saved order. Saving writes the general values, the main
 * frame's settings and each table window's own settings. The busy flag wraps both so that the wait
 * cursor shows while they run.
 */
#include "app/NorvApp.h"

#include <algorithm>
#include <cstdio>
#include "app/DataTable.h"
#include "app/NorvMainFrame.h"
#include "app/RestoredPlacement.h"
#include "app/TableMDIWnd.h"
#include "framework/base/NorvGlobals.h"
#include "framework/base/SharedGlobals.h"
#include "framework/table/ViewTable.h"
#include "framework/window/CellText.h"
#include "framework/window/TableWindowProperties.h"
#include "platform/win/Windows.h"

#define IDS_WORKSPACE_LOADED 856        // followed by the workspace file's name

namespace {

// The colours of ".General": key, member, default when loading, written by a save.
const struct { const char* pszKey; COLORREF APP_COLORS::*pMember; COLORREF crDefault; BOOL bSaved; } s_colors[] = {
    {"ColorUp", &APP_COLORS::crUp, 0x008000, TRUE},
    {"ColorDown", &APP_COLORS::crDown, 0x0000FF, TRUE},
    {"ColorUnchanged", &APP_COLORS::crUnchanged, 0xFF0000, TRUE},
    {"ColorTickerDifferent", &APP_COLORS::crTickerDifferent, 0x008000, TRUE},
    {"ColorMarketMaker", &APP_COLORS::crMarketMaker, 0x008000, FALSE},
    {"ColorJuniorStock", &APP_COLORS::crJuniorStock, 0x008000, FALSE},
    {"ColorOddLot", &APP_COLORS::crOddLot, 0x008000, FALSE},
    {"ColorSegment1", &APP_COLORS::crSegment1, 0x80FF80, FALSE},
    {"ColorSegment2", &APP_COLORS::crSegment2, 0xFF8080, FALSE},
    {"ColorSegment3", &APP_COLORS::crSegment3, 0x8080FF, FALSE},
};

CSettingsFile& Settings()
{
    return GetSharedGlobals()->m_settings;
}

// Null for a window with no permanent MFC object, or for one that is not a table window, since the
// dynamic_cast fails there.
CTableMDIWnd* TableWindowOf(HWND hWnd)
{
    return dynamic_cast<CTableMDIWnd*>(CWnd::FromHandlePermanent(hWnd));
}

// The MDI client's children, top of the order first.
std::vector<HWND> MdiChildren(const CNorvMainFrame* pFrame)
{
    // Empty when there is no frame or it has no MDI client yet.
    std::vector<HWND> children;
    if (pFrame == nullptr || pFrame->m_hWndMDIClient == nullptr)
        return children;
    for (HWND hChild = GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    return children;
}

}  // namespace

#define TABLE_WINDOW_CLASS "NorvTableMDIWnd"
#define TREE_LIST_CLASS "QUEBROTREELISTCTRL"

// Registers a global class that runs DefWindowProcA and paints a light grey background; it returns
// 0 when RegisterClassA fails, for example when the class already exists.
ATOM RegisterTreeListClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = TREE_LIST_CLASS;
    return RegisterClassA(&wc);
}

// Nothing happens without the icon. A class already registered is reused as it stands, without
// taking this icon. m_strTableWindowClass is set only once the class is known to exist, so on
// failure it keeps its earlier value.
void CNorvApp::RegisterTableWindowClass(UINT nIconId)
{
    HICON hIcon = GetSharedGlobals()->LoadIcon(nIconId);
    if (hIcon == nullptr)
        return;
    WNDCLASSA wc = {};
    if (!GetClassInfoA(nullptr, TABLE_WINDOW_CLASS, &wc)) {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &DefWindowProcA;
        wc.hIcon = hIcon;
        wc.lpszClassName = TABLE_WINDOW_CLASS;
        if (RegisterClassA(&wc) == 0)
            return;
    }
    m_strTableWindowClass = TABLE_WINDOW_CLASS;
}

CNorvApp::CNorvApp() = default;

CNorvApp::~CNorvApp()
{
    RemoveAllTables();
}

// Null when the running application object is not a CNorvApp.
CNorvApp* CNorvApp::Get()
{
    return dynamic_cast<CNorvApp*>(CTWApp::Get());
}

// The CTBApp layer sees the message first; MFC's own translation runs only when that layer
// declines it.
BOOL CNorvApp::PreTranslateMessage(MSG* pMsg)
{
    if (CTBApp::PreTranslateMessage(pMsg))
        return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

int CNorvApp::ExitInstance()
{
    DeleteSharedSingletons();
    return CWinApp::ExitInstance();
}

// Redraw is off while the workspace loads, so its windows appear together once it is turned back
// on. The same static document is returned for every file, and the file's name is stored in the
// profile as ".General" "Workspace".
CDocument* CNorvApp::OpenDocumentFile(LPCSTR pszFileName)
{
    // The class library only asks whether the file opened.
    static CDocument s_opened;
    if (CWnd* pMain = m_pMainFrame)
        pMain->SendMessage(WM_SETREDRAW, FALSE);
    LoadWorkspace(pszFileName, TRUE);
    WriteProfileString(".General", "Workspace", m_strWorkspaceFile);
    if (CWnd* pMain = m_pMainFrame) {
        pMain->SendMessage(WM_SETREDRAW, TRUE);
        pMain->Invalidate();
    }
    return &s_opened;
}

IDataTable* CNorvApp::FindTable(UINT nNameId) const
{
    const auto it = m_tablesById.find(nNameId);
    return it == m_tablesById.end() ? nullptr : it->second;
}

// A null or unknown name gives null.
IDataTable* CNorvApp::FindTableByName(LPCSTR pszName) const
{
    IDataTable* pTable = nullptr;
    if (pszName == nullptr || !m_tables.Lookup(pszName, pTable))
        return nullptr;
    return pTable;
}

// A table with id 0 is found by name only. Example: A ("Quotes", id 5) is listed and B ("Quotes",
// id 7) is added; A's id 5 entry goes, "Quotes" and 7 both lead to B, and A itself is neither
// destroyed nor deleted.
void CNorvApp::AddTable(IDataTable* pTable)
{
    if (pTable == nullptr)
        return;
    // The table it replaces under that name is no longer found by its id either.
    IDataTable* pReplaced = FindTableByName(pTable->GetName());
    if (pReplaced != nullptr && pReplaced != pTable)
        ForgetTableId(pReplaced);
    m_tables.SetAt(pTable->GetName(), pTable);
    if (pTable->GetNameId() != 0)
        m_tablesById[pTable->GetNameId()] = pTable;
}

// The entry is erased only while it still points at this table, so a table that has since taken
// over the id keeps it.
void CNorvApp::ForgetTableId(IDataTable* pTable)
{
    const auto it = m_tablesById.find(pTable->GetNameId());
    if (it != m_tablesById.end() && it->second == pTable)
        m_tablesById.erase(it);
}

// The table is unlisted, destroyed and deleted, and the caller's slot is nulled. Its name entry is
// removed only when the name still leads to this very table.
void CNorvApp::RemoveTable(IDataTable** ppSlot)
{
    if (ppSlot == nullptr || *ppSlot == nullptr)
        return;
    IDataTable* pTable = *ppSlot;
    IDataTable* pListed = nullptr;
    if (m_tables.Lookup(pTable->GetName(), pListed) && pListed == pTable)
        m_tables.RemoveKey(pTable->GetName());
    ForgetTableId(pTable);
    pTable->Destroy();
    delete pTable;
    *ppSlot = nullptr;
}

// It walks a snapshot because RemoveTable changes the map; each call nulls only the loop's copy of
// the pointer. The maps are cleared afterwards for anything left in them.
void CNorvApp::RemoveAllTables()
{
    for (IDataTable* pTable : GetTables())
        RemoveTable(&pTable);
    m_tables.RemoveAll();
    m_tablesById.clear();
}

// A snapshot in the map's own order, which is not the order the tables were added.
std::vector<IDataTable*> CNorvApp::GetTables() const
{
    std::vector<IDataTable*> tables;
    POSITION pos = m_tables.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        IDataTable* pTable = nullptr;
        m_tables.GetNextAssoc(pos, strName, pTable);
        tables.push_back(pTable);
    }
    return tables;
}

// The WM_SIZE sent afterwards makes the main frame lay itself out again once the window is active.
void CNorvApp::ShowTable(IDataTable* pTable)
{
    CTableMDIWnd* pWindow = pTable != nullptr ? pTable->GetMainWindow() : nullptr;
    if (pWindow == nullptr)
        return;
    // A hidden or minimised window comes up normal; one on view keeps its state, so a maximised
    // window stays maximised, and the activation carries the client's maximised mode over.
    pWindow->FitBeforeShowing();
    if (!pWindow->IsWindowVisible() || pWindow->IsIconic())
        pWindow->ShowWindow(SW_SHOWNORMAL);
    pWindow->MDIActivate();
    if (CMDIFrameWnd* pFrame = pWindow->GetMDIFrame())
        pFrame->SendMessage(WM_SIZE, 0, 0);
}

// Every table is tried even after one fails, because the call stands before the && so it is always
// evaluated. Only the settings file's first section has its font keys rewritten, and only keys it
// already holds. The result is FALSE when the file has no section at all, whatever the tables
// returned.
BOOL CNorvApp::SetFontCharset(BYTE nCharset)
{
    BOOL bAll = TRUE;
    for (IDataTable* pTable : GetTables())
        bAll = pTable->SetWindowsCharset(nCharset) && bAll;
    CSettingsFile& settings = Settings();
    int nPos = 0;
    CTBString strSection;
    if (settings.GetNextSection(nPos, strSection) == nullptr)
        return FALSE;
    settings.SetSection(strSection);
    for (UINT nKey : {IDS_GRID_FONT, IDS_GRID_BOLDFONT}) {
        const CTBString strKey = GetAppString(nKey);
        if (settings.GetValue(strSection, strKey) == nullptr)
            continue;
        LOGFONTA lf{};
        settings.GetLogFont(&lf, strKey, nullptr);
        lf.lfCharSet = nCharset;
        settings.WriteLogFont(strKey, &lf);
    }
    return bAll;
}

// Gives 0 while no MDI child is active, even if table windows are on view; other MDI children are
// never counted.
short CNorvApp::CountVisibleTableWindows() const
{
    if (m_pMainFrame == nullptr || m_pMainFrame->MDIGetActive() == nullptr)
        return 0;
    short nCount = 0;
    for (HWND hChild : MdiChildren(m_pMainFrame))
        if (TableWindowOf(hChild) != nullptr && IsWindowVisible(hChild))
            ++nCount;
    return nCount;
}

// -1 without a main frame.
int CNorvApp::NextZOrderIndex()
{
    return m_pMainFrame != nullptr ? m_pMainFrame->NextZOrderIndex() : -1;
}

// The cursor changes at once rather than waiting for the next WM_SETCURSOR.
void CNorvApp::SetBusyFlag(BOOL bBusy)
{
    m_nBusy = bBusy ? 1 : 0;
    SetCursor(LoadCursorA(nullptr, bBusy ? IDC_WAIT : IDC_ARROW));
}

// CloseOnSysMenu keeps its current value when the key is absent; a missing ClientWidth is passed
// on as 0, and each missing colour takes its default from s_colors.
void CNorvApp::ReadGeneralSettings()
{
    CSettingsFile& settings = Settings();
    settings.SetSection(".General");
    CSharedGlobals* pShared = GetSharedGlobals();
    pShared->m_bCloseOnSysMenu = settings.GetBool("CloseOnSysMenu", pShared->m_bCloseOnSysMenu);
    m_bShowTimeOnMenuBar = settings.GetBool("ShowTimeOnMenuBar", FALSE);
    m_bAutoSave = settings.GetBool("AutoSave", TRUE);
    NoteWorkspaceClientWidth(settings.GetInt("ClientWidth", 0));
    for (const auto& color : s_colors)
        m_colors.*color.pMember = static_cast<COLORREF>(settings.GetLong(color.pszKey, static_cast<LONG>(color.crDefault)));
}

// ClientWidth and the colours marked FALSE in s_colors are never written, so a save keeps whatever
// the file holds for them.
void CNorvApp::WriteGeneralSettings()
{
    CSettingsFile& settings = Settings();
    settings.SetSection(".General");
    settings.WriteBool("CloseOnSysMenu", GetSharedGlobals()->m_bCloseOnSysMenu);
    settings.WriteBool("ShowTimeOnMenuBar", m_bShowTimeOnMenuBar);
    settings.WriteBool("AutoSave", m_bAutoSave);
    for (const auto& color : s_colors)
        if (color.bSaved)
            settings.WriteLong(color.pszKey, static_cast<LONG>(m_colors.*color.pMember));
}

// The placing object lives through the whole load. The settings file is reopened only when the
// name changes, and a null name stands for "".
void CNorvApp::LoadWorkspace(LPCSTR pszFile, BOOL bCloseFirst)
{
    const CWorkspacePlacing placing(m_pMainFrame != nullptr ? m_pMainFrame->m_hWndMDIClient : nullptr);
    SetBusyFlag(TRUE);
    if (bCloseFirst)
        for (IDataTable* pTable : GetTables())
            pTable->CloseAllWindows();
    CSettingsFile& settings = Settings();
    const CString strFile = pszFile != nullptr ? pszFile : "";
    if (strFile != m_strWorkspaceFile) {
        m_strWorkspaceFile = strFile;
        settings.Open(strFile);
    }
    if (IInfoWindow* pInfo = GetSharedGlobals()->m_pInfoWindow) {
        CString strLine;
        GetSharedGlobals()->LoadString(strLine, IDS_WORKSPACE_LOADED);
        pInfo->AddText(strLine + m_strWorkspaceFile);
    }
    ReadGeneralSettings();
    if (m_pMainFrame != nullptr)
        m_pMainFrame->RestoreBars();

    // The windows of each table, up to the highest number an entry gives one of its views
    // (a table's third window may be on view without its second).
    settings.SetSection(".Z-Order");
    // Without a "NumTables" key, 100 entries are tried.
    const short nEntries = static_cast<short>(settings.GetInt("NumTables", 100));
    std::vector<std::pair<CString, int>> counts;
    for (int i = 0; i < nEntries; ++i) {
        const auto [strName, nNumber] = ZOrderEntry(i);
        if (strName.IsEmpty())
            continue;
        // Examples: "Quotes:3" asks for 3 windows when MAX_TABLE_WINDOWS is at least 3, while
        // "Quotes" with no colon gives 0 and so 1; a number above the maximum also falls back to
        // 1.
        const int nWindow = nNumber > 1 && nNumber <= MAX_TABLE_WINDOWS ? nNumber : 1;
        bool bSeen = false;
        // Names keep the order they first appear in, each with the highest window number found for
        // it.
        for (auto& count : counts)
            if (count.first == strName) {
                count.second = std::max(count.second, nWindow);
                bSeen = true;
            }
        if (!bSeen)
            counts.emplace_back(strName, nWindow);
    }
    for (const auto& count : counts)
        if (!RestoreTableWindows(count.first, count.second))
            ReportLeftOutTable(count.first);
    for (IDataTable* pTable : GetTables())
        pTable->ReloadHiddenWindows();

    // The order: the last entry raised first, so that entry 0 ends on top. The order lists only
    // windows that were on view: one whose place was saved under another name (a file of the
    // other language or the previous version) shows all the same.
    const std::vector<HWND> order = SavedTableOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (::IsWindowVisible(*it) ? 0 : SWP_SHOWWINDOW));
    SetBusyFlag(FALSE);
}

// The key is the entry's decimal index and the value reads "name" or "name:number". An empty value
// gives an empty name and 0; a value without a colon, or with a number atoi cannot read, gives 0.
// It leaves the settings file on ".Z-Order".
std::pair<CString, int> CNorvApp::ZOrderEntry(int nIndex) const
{
    char szKey[16];
    snprintf(szKey, sizeof szKey, "%d", nIndex);
    CSettingsFile& settings = Settings();
    settings.SetSection(".Z-Order");
    const CString strValue = static_cast<const char*>(settings.GetString(szKey, ""));
    if (strValue.IsEmpty())
        return {};
    const int nColon = strValue.Find(':');
    const CString strName = WorkspaceTableName(nColon >= 0 ? strValue.Left(nColon) : strValue);
    return {strName, nColon >= 0 ? atoi(strValue.Mid(nColon + 1)) : 0};
}

// An entry's number n names view n-1, so 0 and 1 both name the first view. Names with no table are
// skipped, and a window listed twice keeps its first place.
std::vector<HWND> CNorvApp::SavedTableOrder() const
{
    std::vector<HWND> order;
    Settings().SetSection(".Z-Order");
    const short nEntries = static_cast<short>(Settings().GetInt("NumTables", 100));
    for (int i = 0; i < nEntries; ++i) {
        const auto [strName, nNumber] = ZOrderEntry(i);
        IDataTable* pTable = strName.IsEmpty() ? nullptr : FindTableByName(strName);
        CTableMDIWnd* pWindow = pTable != nullptr ? pTable->FindWindowByView(nNumber > 0 ? nNumber - 1 : 0) : nullptr;
        if (pWindow != nullptr && pWindow->m_hWnd != nullptr &&
            std::find(order.begin(), order.end(), pWindow->m_hWnd) == order.end())
            order.push_back(pWindow->m_hWnd);
    }
    return order;
}

// Nothing happens without the info window.
void CNorvApp::ReportLeftOut(LPCSTR pszName, UINT nLineId)
{
    IInfoWindow* pInfo = GetSharedGlobals()->m_pInfoWindow;
    if (pInfo == nullptr)
        return;
    CString strLine;
    GetSharedGlobals()->LoadString(strLine, nLineId);
    // A damaged file's name could be a page long; the line shows its start.
    CString strName = pszName != nullptr ? pszName : "";
    if (strName.GetLength() > 64)
        strName = strName.Left(64) + "...";
    // A line holding right-to-left letters reads right to left: in a left-to-right interface the
    // name of the other language goes on a line of its own, so that neither loses the other.
    if (!GetNorvGlobals().m_bRightToLeft && CellReadingFlag(strName) != 0) {
        strLine.Replace("%1", "");
        pInfo->AddText(strLine);
        pInfo->AddText(strName);
        return;
    }
    strLine.Replace("%1", strName);
    pInfo->AddText(strLine);
}

// FALSE only when the table is neither listed nor made. The main window is loaded and raised;
// extra windows from the second up to nCount follow, so nCount 1 opens none. The loop also stops
// once the table holds the maximum number of windows or one fails to open. OnStandingTableRestored
// runs only for a table that was already listed.
BOOL CNorvApp::RestoreTableWindows(LPCSTR pszName, int nCount)
{
    IDataTable* pTable = FindTableByName(pszName);
    const BOOL bStanding = pTable != nullptr;
    if (pTable == nullptr)
        pTable = MakeWorkspaceTable(pszName);
    if (pTable == nullptr)
        return FALSE;
    if (CTableMDIWnd* pMain = pTable->GetMainWindow()) {
        pMain->LoadSettings();
        ::SetWindowPos(pMain->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (bStanding)
        OnStandingTableRestored(pTable);
    // A file may ask for any number of windows; a table shows at most a few.
    const int nWindows = nCount < MAX_TABLE_WINDOWS ? nCount : MAX_TABLE_WINDOWS;
    for (int i = 2; i <= nWindows && pTable->GetWindowCount() < MAX_TABLE_WINDOWS; ++i) {
        CTableMDIWnd* pWindow = pTable->OpenWindow(FALSE);
        if (pWindow == nullptr)
            break;
        pWindow->ShowWindow(SW_SHOWNORMAL);
        pWindow->LoadSettings();
        OnExtraWindowRestored(pTable, pWindow);
    }
    return TRUE;
}

// Only table windows among the MDI children save here; form frames write their placement when they
// are destroyed.
void CNorvApp::SaveWorkspace()
{
    if (m_pMainFrame == nullptr || m_pMainFrame->m_hWnd == nullptr)
        return;
    SetBusyFlag(TRUE);
    WriteGeneralSettings();
    m_pMainFrame->SaveFrameSettings();
    for (HWND hChild : MdiChildren(m_pMainFrame))
        if (CTableMDIWnd* pWindow = TableWindowOf(hChild))
            pWindow->SaveSettings();
    SetBusyFlag(FALSE);
}
