/*
 * CAccountTable turns an ACCOUNT_DESC into a data table's behaviour. SendRequest sends the
 * description's requests for the logged-in user. CreateContextMenu and OnInitMenuPopup build and
 * trim the context menu. OnCmdMsg routes the description's commands through FindCommand,
 * IsCommandEnabled and RunCommand, and leaves every other id to CDataTable. The filter actions go
 * through FilterMainWindow, and GetCodeText turns codes into the texts their column shows.
 * OnCellClick and OnDoubleClick share m_pActedRow, m_nActedCol and m_bDoubleOfAct, so the click
 * that ends a double click on a cell that already acted is swallowed. FillOrAddRow merges a server
 * line into the stored row with its key, or adds it as a new row.
 */
#include "account/AccountTable.h"

#include <memory>
#include <vector>
#include "app/TableMDIWnd.h"
#include "app/ZorvatApp.h"
#include "framework/base/TBString.h"
#include "framework/table/TableFilters.h"
#include "framework/table/ViewRow.h"
#include "framework/table/ViewTable.h"
#include "link/ServerMessage.h"
#include "market/DataArray.h"
#include "market/TableLinks.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/user/Menu.h"
#include "platform/win/user/MessageBox.h"

#define INFO_PRIORITY_NOTICE 1
// GetKseCodeTextId adds codes 1 to 3 to this id: code 2 gives 57827, any other code gives 57825
// itself.
#define IDS_KSE_CODE_TEXT_DEFAULT 57825

// m_account is a reference, so the description passed here must outlive the table.
CAccountTable::CAccountTable(const ACCOUNT_DESC& desc, CZorvatMessageSource* pSource)
    : CDataTable(desc.table, pSource), m_account(desc)
{
}

BOOL CAccountTable::SendRequest()
{
    CZORVAT32App* pApp = CZORVAT32App::Get();
    if (pApp == nullptr)
        return FALSE;
    const CUser user = pApp->GetUser();
    BOOL bSent = FALSE;
    for (const ACCOUNT_REQUEST& request : m_account.requests) {
        CString strBody;
        // The body is a printf format taking the user number and then the account text; the cast
        // hands Format a plain char pointer through its variadic arguments.
        strBody.Format(request.pszBody, user.GetUserNumber(), static_cast<LPCSTR>(user.GetAccountText()));
        // The send comes before the || so a success already recorded never skips a later request;
        // the result is TRUE if any one request went out.
        bSent = pApp->SendRequest(request.nType, strBody) != 0 || bSent;
    }
    return bSent;
}

void CAccountTable::SetColumnsHidden(BOOL bHidden)
{
    // Nothing happens without option columns or when the table is too short: columns 5 to 7 need
    // at least 8 columns.
    if (m_account.nFirstOptionColumn < 0 || m_table.GetColumnCount() <= m_account.nLastOptionColumn)
        return;
    // Hidden, the column chooser cannot bring them back either.
    for (int nCol = m_account.nFirstOptionColumn; nCol <= m_account.nLastOptionColumn; ++nCol) {
        CColumn column = m_table.GetColumn(nCol);
        column.SetUserSwitchable(!bHidden);
        column.SetHidden(bHidden);
    }
}

HMENU CAccountTable::CreateContextMenu()
{
    // The description's items are inserted by position from 0, so they stand above the items
    // loaded from IDR_TABLE_MENU, in the description's order.
    HMENU hMenu = LoadPopupMenu(IDR_TABLE_MENU);
    if (hMenu == nullptr)
        return nullptr;
    UINT nPos = 0;
    for (const ACCOUNT_MENU_ITEM& item : m_account.menu) {
        // A popup title wins over nId; an item with neither is a separator.
        if (item.nPopupTitleId != 0) {
            HMENU hPopup = CreatePopupMenu();
            for (UINT nId : item.popup)
                AppendMenuA(hPopup, MF_STRING, nId, LoadMenuItemText(nId));
            InsertMenuA(hMenu, nPos++, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup),
                        LoadMenuItemText(item.nPopupTitleId));
        } else if (item.nId == 0) {
            InsertMenuA(hMenu, nPos++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        } else {
            InsertMenuA(hMenu, nPos++, MF_BYPOSITION | MF_STRING, item.nId, LoadMenuItemText(item.nId));
        }
    }
    // Only the last menu made is remembered, and it is not owned here.
    m_hPopup = hMenu;
    return hMenu;
}

void CAccountTable::OnInitMenuPopup(HMENU hMenu, UINT /*nIndex*/, BOOL bSysMenu)
{
    if (bSysMenu || hMenu == nullptr)
        return;
    // The popups of the table's own menu hold its filter commands too.
    for (const ACCOUNT_COMMAND& command : m_account.commands)
        if (command.rule == RULE_REMOVED)
            RemoveCommandItem(hMenu, command.nId, REMOVE_ITEM);
}

const ACCOUNT_COMMAND* CAccountTable::FindCommand(UINT nId) const
{
    // A linear search, so with duplicate ids the first listed command is the one used.
    for (const ACCOUNT_COMMAND& command : m_account.commands)
        if (command.nId == nId)
            return &command;
    return nullptr;
}

BOOL CAccountTable::IsCommandEnabled(const ACCOUNT_COMMAND& command) const
{
    COMMAND_CONTEXT context;
    // Without an application the context keeps its defaults, and the rule is judged on those.
    if (const CZORVAT32App* pApp = CZORVAT32App::Get()) {
        const CUser user = pApp->GetUser();
        context.nRole = user.GetRole();
        context.nUsLevel = user.GetUsAccessLevel();
        context.nKseLevel = user.GetKseAccessLevel();
    }
    return IsRuleMet(command.rule, context);
}

BOOL CAccountTable::OnCmdMsg(UINT nId, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const ACCOUNT_COMMAND* pCommand = FindCommand(nId);
    if (pCommand == nullptr)
        return CDataTable::OnCmdMsg(nId, nCode, pExtra, pHandlerInfo);
    // Enabling is recomputed on every routing; the lambda keeps a pointer into the description,
    // which lives as long as the table.
    return RouteOwnCommand(nCode, pExtra, pHandlerInfo, IsCommandEnabled(*pCommand),
                           [this, pCommand] { RunCommand(*pCommand); });
}

void CAccountTable::RunCommand(const ACCOUNT_COMMAND& command)
{
    switch (command.action) {
    case ACTION_NONE:
        break;
    case ACTION_REFRESH_ASKED: {
        // Any answer but Yes leaves the table as it is.
        if (MessageBoxA(nullptr, LoadMarketText(IDS_ACCOUNT_ASK_REFRESH), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
            break;
        SendRequest();
        break;
    }
    case ACTION_REFRESH:
        SendRequest();
        break;
    case ACTION_DIALOG:
        // A command with no registered dialog does nothing; the dialog's owner is the active table
        // window, or none.
        if (COMMAND_DIALOG_RUNNER pfnRun = FindCommandDialog(command.nId)) {
            CTableMDIWnd* pWindow = GetActiveWindow();
            pfnRun(pWindow != nullptr ? pWindow->m_hWnd : nullptr);
        }
        break;
    case ACTION_OWN:
        OnAccountCommand(command.nId);
        break;
    case ACTION_CODE_FILTER: {
        std::vector<CString> texts;
        // Each code becomes the text its column shows, so the filter matches what the cells
        // display.
        for (int nCode : command.codes)
            texts.push_back(GetCodeText(command.nColumn, nCode));
        FilterMainWindow(command.nColumn, texts, nullptr);
        break;
    }
    case ACTION_CRITERIA_FILTER:
        FilterMainWindow(command.nColumn, {}, command.pszCriteria);
        break;
    case ACTION_CLEAR_FILTER:
        FilterMainWindow(command.nColumn, {}, nullptr);
        break;
    }
}

BOOL CAccountTable::FilterMainWindow(int nCol, std::span<const CString> texts, LPCSTR pszCriteria)
{
    CTableMDIWnd* pWindow = GetMainWindow();
    CViewTable* pView = pWindow != nullptr ? pWindow->GetView() : nullptr;
    if (pView == nullptr)
        return FALSE;
    // The current filters carry over only while the view sums groups; otherwise the new set starts
    // empty.
    const BOOL bSums = pView->GetSumMode() != 0;
    CTableFilters* pFilters = new CTableFilters;
    pFilters->Init(pView, bSums ? pView->GetFilters() : nullptr);
    pFilters->ClearRowRange();
    // The column's earlier filters are dropped, so each action replaces rather than adds to them.
    pFilters->RemoveColumnFilters(nCol);
    if (bSums)
        pView->SetSumMode(0);
    // Any of the texts passes: they form the column's any-of group.
    for (const CString& strText : texts)
        pFilters->AddFilter(nCol, strText, /*bFlag=*/FALSE, /*nGroup=*/1, /*bQuote=*/TRUE);
    // The criteria go into group 0, apart from the any-of group 1 of the texts.
    if (pszCriteria != nullptr)
        pFilters->AddFilter(nCol, pszCriteria, /*bFlag=*/FALSE, /*nGroup=*/0);
    return SetViewFilter(pWindow, pFilters);
}

CString CAccountTable::GetCodeText(int nCol, int nCode) const
{
    const std::span<const TABLE_COLUMN> columns = m_account.table.columns;
    // An index out of range, or a column without a callback, gives an empty text.
    if (nCol < 0 || nCol >= static_cast<int>(columns.size()) || columns[static_cast<size_t>(nCol)].pfnFormat == nullptr)
        return CString();
    // The callback reads the slot at its column index, so only that slot is set: nCol 4 gives five
    // slots with slots[4] holding the code.
    std::vector<TBCellSlot> slots(static_cast<size_t>(nCol) + 1);
    slots[static_cast<size_t>(nCol)].nValue = nCode;
    char szText[128] = "";
    columns[static_cast<size_t>(nCol)].pfnFormat(szText, static_cast<int>(sizeof(szText)), slots.data(), nCol);
    return szText;
}

void CAccountTable::OnCellClick(CViewRow* pRow, int nCol, int* pnHandled)
{
    if (pRow == nullptr || !pRow->IsDataRow())
        return;
    // A double click is one act: the release that ends it acts no more than its first click did.
    const BOOL bDoubleOfAct = m_bDoubleOfAct && GetDataRow(pRow) == m_pActedRow && nCol == m_nActedCol;
    // The flag is cleared on every click, so it swallows one release at most.
    m_bDoubleOfAct = FALSE;
    if (bDoubleOfAct) {
        if (pnHandled != nullptr)
            *pnHandled = 1;
        return;
    }
    BOOL bTaken = FALSE;
    // With duplicate entries in quickFilters, the result of the last match decides.
    for (int nFilterCol : m_account.quickFilters)
        if (nFilterCol == nCol)
            bTaken = FilterViewOnCell(this, pRow, nCol, /*bWhileFiltered=*/TRUE);
    // Only a click taken by OnOwnCellClick arms the double-click guard; a quick filter or an
    // untaken click disarms it.
    m_pActedRow = nullptr;
    if (!bTaken && OnOwnCellClick(pRow, nCol)) {
        bTaken = TRUE;
        m_pActedRow = GetDataRow(pRow);
        m_nActedCol = nCol;
    }
    if (bTaken && pnHandled != nullptr)
        *pnHandled = 1;
}

void CAccountTable::OnDoubleClick(CViewRow* pRow, int nCol)
{
    // The flag is set only when the double click falls on the cell whose click acted.
    m_bDoubleOfAct = m_pActedRow != nullptr && pRow != nullptr && GetDataRow(pRow) == m_pActedRow && nCol == m_nActedCol;
}

long CAccountTable::GetRowNumber(CViewRow* pRow, int nCol)
{
    // The cell's number is truncated toward zero into a long.
    return static_cast<long>(GetCellValue(pRow, nCol).GetNumber());
}

CDataBuffer* CAccountTable::FillOrAddRow(CServerMessage* pMsg, int nType, BOOL* pbNew,
                                        const std::function<void(CDataBuffer*, BOOL)>& fillMore)
{
    *pbNew = FALSE;
    // The scratch line is filled first only to find the stored row with the same key.
    std::unique_ptr<CDataBuffer> pLine(GetRows()->NewRow());
    FillRow(pMsg, nType, pLine.get(), FALSE);
    SetKindKeys(pLine.get(), nType);
    const int nIndex = GetRows()->FindIndexOfRow(pLine.get());
    if (nIndex >= 0) {
        // The stored row takes the line's fields in one batch: one re-sort, one repaint.
        CDataBuffer* pRow = GetRows()->GetAt(nIndex);
        pRow->BeginChanges();
        pMsg->ResetOverrides();
        FillRow(pMsg, nType, pRow, TRUE);
        if (fillMore)
            fillMore(pRow, FALSE);
        pRow->Commit();
        return pRow;
    }
    if (fillMore)
        fillMore(pLine.get(), TRUE);
    const int nAdded = GetRows()->AddRow(pLine.get(), TRUE);
    *pbNew = nAdded >= 0;
    return nAdded >= 0 ? GetRows()->GetAt(nAdded) : nullptr;
}

void CAccountTable::SetNumber(CDataBuffer* pRow, int nCol, double dValue)
{
    CString strValue;
    // %f keeps six decimals between spaces: 1.5 becomes " 1.500000 ".
    strValue.Format(" %f ", dValue);
    pRow->SetText(nCol, strValue, TRUE);
}

void CAccountTable::PostNotice(UINT nFormatId, std::span<const CString> inserts)
{
    const CString strFormat = LoadMarketText(nFormatId);
    CString strNotice;
    // The inserts are the server's texts: they fill the notice's places, never format it.
    switch (inserts.size()) {
    case 3:
        strNotice.FormatMessage(static_cast<LPCSTR>(strFormat), inserts[0], inserts[1], inserts[2]);
        break;
    case 5:
        strNotice.FormatMessage(static_cast<LPCSTR>(strFormat), inserts[0], inserts[1], inserts[2], inserts[3],
                                inserts[4]);
        break;
    default:
        strNotice = strFormat;
        break;
    }
    ShowMarketInfo(strNotice, 0, INFO_PRIORITY_NOTICE);
}

CString GetKseStockName(long nStock, BOOL bSecond)
{
    CString strName = GetStockSymbolFrom(IDS_TABLE_KSE_STOCK_LIST, nStock, bSecond);
    // A stock missing from the list shows its number, 1234 as "1234".
    if (strName.IsEmpty())
        strName.Format("%ld", nStock);
    return strName;
}

UINT GetKseCodeTextId(long nCode)
{
    return nCode >= 1 && nCode <= 3 ? static_cast<UINT>(IDS_KSE_CODE_TEXT_DEFAULT + nCode) : IDS_KSE_CODE_TEXT_DEFAULT;
}
