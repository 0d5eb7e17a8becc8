/*
 * Shared helpers of the holdings and unrealized tables: currency rates, the closed-position test,
 * market name and code lookups, KSE stock names and the status and holding-type texts, cash tests,
 * the option-right view filter, the refresh question, column hiding, the menu's top items and the
 * US access check. Each function stands alone and keeps no state; those that need the application
 * or the globals give 0, FALSE or an empty text when these are missing.
 */
#include "account/HoldingsValuation.h"
#include <charconv>
#include <cstdlib>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include "app/TableFactory.h"
#include "app/TableMDIWnd.h"
#include "app/ZorvatApp.h"
#include "framework/base/NorvGlobals.h"
#include "framework/table/Table.h"
#include "framework/table/TableColumns.h"
#include "framework/table/TableFilters.h"
#include "framework/table/ViewTable.h"
#include "link/ServerMessage.h"
#include "market/DataArray.h"
#include "market/DataTable.h"
#include "market/QuotationKSETable.h"
#include "market/QuotationTable.h"
#include "market/StockListKSETable.h"
#include "market/TableLinks.h"
#include "refdata/RefDataRecords.h"
#include "refdata/ZorvatGlobals.h"
#include "platform/win/user/MessageBox.h"

#define IDS_STATUS_OTHER 57825          // a KSE position's status: other, 1, 2, 3
#define IDS_CASH_TYPE_0 56267           // holding types 0 to 2 of a cash line
#define IDS_STOCK_TYPE_0 56404          // and of a stock: 56404, 56912, 56403
#define IDS_STOCK_TYPE_1 56912
#define IDS_STOCK_TYPE_2 56403
#define IDS_HOLDING_TYPE_3 56270        // types 3 and 4, whatever the row
#define IDS_OPTION_HOLDING 57226        // "Option"
#define IDS_HOLDING_TYPE_4 56271

double RateToBase(LPCSTR pszCurrency)
{
    const CZORVAT32App* pApp = CZORVAT32App::Get();
    // A null currency also gives 0, so a caller cannot tell it from an unknown rate.
    return pApp != nullptr && pszCurrency != nullptr ? pApp->GetRates().GetCrossRate(pszCurrency) : 0.0;
}

BOOL IsClosedUsPosition(CServerMessage* pMsg)
{
    return pMsg->GetLong(1) == 0 && pMsg->GetLong(3) == 0 && pMsg->GetLong(15) == 0 && pMsg->GetLong(16) == 0;
}

CString MarketNameOf(long nMarketCode)
{
    const CZorvatGlobals* pGlobals = GetGlobals();
    return pGlobals != nullptr ? pGlobals->GetMarketName(nMarketCode) : CString();
}

long MarketCodeOf(LPCSTR pszMarketName)
{
    const CZorvatGlobals* pGlobals = GetGlobals();
    return pGlobals != nullptr ? pGlobals->GetMarketCode(pszMarketName) : 0;
}

CString KseStockName(long nStock, BOOL bInterface)
{
    // Any code of 0 or below is the cash line; the interface language is used only when asked for
    // and the interface is Arabic.
    if (nStock <= 0)
        return "=KWD";
    return GetKSEStockSymbol(nStock, bInterface && IsArabicInterface());
}

CString KseStatusText(long nStatus)
{
    // Codes 1 to 3 take the texts right after IDS_STATUS_OTHER; 0, negative codes and codes above
    // 3 all take the "other" text.
    return LoadMarketText(nStatus >= 1 && nStatus <= 3 ? IDS_STATUS_OTHER + static_cast<UINT>(nStatus) : IDS_STATUS_OTHER);
}

CString HoldingTypeText(int nType, BOOL bCash)
{
    // Stock type ids are not consecutive, hence the table; cash type ids are, so type 1 of a cash
    // line is IDS_CASH_TYPE_0 + 1. An unknown type gives an empty text.
    static const UINT s_stockTypes[] = {IDS_STOCK_TYPE_0, IDS_STOCK_TYPE_1, IDS_STOCK_TYPE_2};
    if (nType >= 0 && nType <= 2)
        return LoadMarketText(bCash ? IDS_CASH_TYPE_0 + static_cast<UINT>(nType) : s_stockTypes[nType]);
    if (nType == 3 || nType == 4)
        return LoadMarketText(nType == 3 ? IDS_HOLDING_TYPE_3 : IDS_HOLDING_TYPE_4);
    if (nType == HOLDING_TYPE_OPTION)
        return LoadMarketText(IDS_OPTION_HOLDING);
    return CString();
}

BOOL IsCashSymbol(LPCSTR pszSymbol)
{
    CurrencyDetail currency;
    const CZorvatGlobals* pGlobals = GetGlobals();
    return pszSymbol != nullptr && pGlobals != nullptr && pGlobals->LookupCurrency(pszSymbol, currency);
}

BOOL IsCashStock(LPCSTR pszStock)
{
    // A null text, "0", a negative code or text that is not a number (atol gives 0) all count as
    // cash.
    return pszStock == nullptr || atol(pszStock) <= 0;
}

// Builds a new filter set on the main window's view: every filter on nCol is removed first, so
// repeated commands replace each other rather than pile up.
BOOL FilterOptionRows(CDataTable* pTable, int nCol, OPTION_FILTER filter)
{
    CTableMDIWnd* pWindow = pTable != nullptr ? pTable->GetMainWindow() : nullptr;
    CViewTable* pView = pWindow != nullptr ? pWindow->GetView() : nullptr;
    if (pView == nullptr)
        return FALSE;
    // The window's other criteria stay while its sums are filtered; the option criterion is new.
    const BOOL bKeep = pView->GetSumMode() != 0;
    CTableFilters* pFilters = new CTableFilters;
    pFilters->Init(pView, bKeep ? pView->GetFilters() : nullptr);
    pFilters->ClearRowRange();
    pFilters->SetMode(1);
    pFilters->RemoveColumnFilters(nCol);
    if (bKeep)
        pView->SetSumMode(0);
    // OPTION_FILTER_ALL adds no criterion: removing the column's filters is the whole effect.
    if (filter != OPTION_FILTER_ALL)
        pFilters->AddFilter(nCol, filter == OPTION_FILTER_OPTIONS ? ">0" : "=0", FALSE, 0, FALSE);
    return CDataTable::SetViewFilter(pWindow, pFilters);
}

BOOL AskRefresh()
{
    return MessageBoxA(nullptr, LoadMarketText(IDS_REFRESH_QUESTION), nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL IsAlphanumeric(LPCSTR pszText)
{
    // A null or empty text gives TRUE; "AB-1" gives FALSE at the hyphen.
    for (const char* p = pszText; p != nullptr && *p != '\0'; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')))
            return FALSE;
    return TRUE;
}

// pTable must not be null. The loop stops at the first column past the table's column count, so
// any later columns in the list, even valid ones, are left as they were.
void SetColumnsHiddenOf(CDataTable* pTable, std::initializer_list<int> columns, BOOL bHidden)
{
    CTable* pEngine = pTable->GetTable();
    for (int nCol : columns) {
        if (pEngine == nullptr || nCol >= pEngine->GetColumnCount())
            return;
        CColumn column = pEngine->GetColumn(nCol);
        column.SetUserSwitchable(!bHidden);
        column.SetHidden(bHidden);
    }
}


// Each item goes in at position 0 and pushes the earlier ones down, so they are inserted bottom to
// top.
void InsertRefreshAndItem(HMENU hMenu, UINT nItemId, LPCSTR pszItemText)
{
    InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, nItemId, pszItemText);
    InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, ID_POSITIONS_REFRESH, LoadMenuItemText(ID_POSITIONS_REFRESH));
}

BOOL HasUsAccess()
{
    const CZORVAT32App* pApp = CZORVAT32App::Get();
    // No application means no access; otherwise the user's US access level must be at least 10.
    return pApp != nullptr && pApp->GetUser().GetUsAccessLevel() >= 10;
}
