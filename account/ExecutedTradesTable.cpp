/*
 * Describes the US executed-trades table: its columns, sort, key, "ET" request, live "NT" lines
 * and menu commands, and how reply records and live lines become rows. Both kinds of line go
 * through FillOrAddRow and then get the market name from field 16 and, for a reply record or a new
 * live row, the company name in the interface language. A new live trade is announced with a sound
 * and a notice unless the order status table says it holds the fill. A click on a row's order cell
 * finds that order in the order status table's view, marks and selects it, and brings that table
 * forward.
 */
#include "account/ExecutedTradesTable.h"

#include <cstdlib>
#include "account/HoldingsValuation.h"
#include "account/OrderStatusTable.h"
#include "app/NorvApp.h"
#include "app/TableMDIWnd.h"
#include "framework/base/NorvGlobals.h"
#include "framework/table/ViewRow.h"
#include "framework/table/ViewTable.h"
#include "framework/window/TableWindow.h"
#include "link/MessageSource.h"
#include "link/ServerMessage.h"
#include "market/DataArray.h"
#include "market/TableLinks.h"
#include "refdata/RefDataRecords.h"
#include "refdata/ServerDateFields.h"
#include "refdata/ZorvatGlobals.h"
#include "refdata/ZorvatTypes.h"

#define IDS_NOTICE_TRADE 55321
// The column of the order status table's rows that GoToOrder compares with the order number.
#define ORDERS_ORDER_COLUMN 1

namespace {
// Column indexes in the order of s_columns (19 entries each): a column added to one must be added
// to the other at the same place.
enum {
    TC_TIME, TC_TRADE, TC_SIDE, TC_SYMBOL, TC_QUANTITY, TC_PRICE, TC_AMOUNT_1, TC_VALUE, TC_AMOUNT_3, TC_ORDER,
    TC_STATUS, TC_OPTION, TC_RIGHT, TC_EXPIRY, TC_STRIKE, TC_MARKET, TC_CURRENCY, TC_SYMBOL_TEXT, TC_AMOUNT_4
};
// Field numbers of a trade line as these functions read it; the option columns take fields 12 to
// 15 straight from the column table.
enum { TF_SIDE = 2, TF_SYMBOL = 3, TF_QUANTITY = 4, TF_PRICE = 5, TF_ORDER = 9, TF_UNDERLYING = 12, TF_RIGHT = 13,
       TF_STRIKE = 14, TF_EXPIRY = 15, TF_MARKET = 16 };

// A money column: thousands grouped, summed into the totals, two decimals at money width; further
// flags such as UNNAMED are OR'ed in.
constexpr TABLE_COLUMN Amount(UINT nTitleId, int nField, UINT nFlags = 0)
{
    return AccountNumber(nTitleId, -2, nField, COLF_THOUSANDS | COLF_SUMMED | COLF_MONEY | nFlags, 2, MONEY_WIDTH);
}
// The server's amounts that no line of ours gives a meaning: kept, never shown.
const UINT UNNAMED = COLF_HIDDEN;

// TC_MARKET has no field of its own and TC_SYMBOL_TEXT none given here: OnRecord and ApplyLive
// write both from the line's market code and symbol.
const TABLE_COLUMN s_columns[] = {
    AccountDateTime(51131, 1),
    AccountId(51132, 0),
    AccountCode(51133, SIDE_WIDTH, 2, CTransactionType::FormatCodeColumn, TC_SIDE),
    AccountText(51108, 6, 3),
    AccountNumber(51135, 0, 4),
    AccountNumber(51136, -4, 5, COLF_THOUSANDS | COLF_OMIT_ZERO_FRACTION, 2, PRICE_WIDTH),
    Amount(51137, 7, UNNAMED),
    Amount(56600, 6),                   // the fill's value, quantity times price
    Amount(51141, 8, UNNAMED),
    AccountId(51139, 9),
    AccountCode(51123, 90, 10, CTradeStatus::FormatCodeColumn, TC_STATUS),
    AccountText(57162, 6, 12),
    AccountCode(57163, OPTION_RIGHT_WIDTH, 13, COptionRight::FormatCodeColumn, TC_RIGHT),
    AccountDate(57164, 15),
    AccountNumber(57165, -4, 14, COLF_THOUSANDS | COLF_OMIT_ZERO_FRACTION, 2, PRICE_WIDTH),
    AccountText(57377, MARKET_COLUMN_SIZE, FIELD_NONE, MARKET_COLUMN_WIDTH),
    AccountText(57210, 6, 17),
    AccountName(51134),
    Amount(42269, 18, UNNAMED),
};
// Oldest first; fills with the same time show the higher trade number first.
const TABLE_SORT_KEY s_sort[] = {{TC_TIME, SORT_ASCENDING}, {TC_TRADE, SORT_DESCENDING}};
const int s_keys[] = {TC_TRADE};
const int s_live[] = {MSG_NT};
const ACCOUNT_REQUEST s_requests[] = {{MSG_ET, "%d|%s|0|0|0"}};
const int s_quickFilters[] = {TC_SIDE, TC_SYMBOL, TC_MARKET, TC_CURRENCY, TC_SYMBOL_TEXT};
// The option popup's items: 33563 clears the option-right filter, 33565 keeps rows whose right is
// 0, 33564 rows whose right is above 0.
const UINT s_optionItems[] = {33563, 33565, 33564};
const ACCOUNT_MENU_ITEM s_menu[] = {{.nId = ID_ACCOUNT_REFRESH}, {}, {.nPopupTitleId = 33558, .popup = s_optionItems},
                                    {}, {.nId = ID_ACCOUNT_ALERT_SOUND}, {}};
const ACCOUNT_COMMAND s_commands[] = {
    {ID_ACCOUNT_REFRESH, RULE_ALWAYS, ACTION_REFRESH_ASKED},
    {ID_ACCOUNT_ALERT_SOUND, RULE_ALWAYS, ACTION_DIALOG},
    {33563, RULE_US, ACTION_CLEAR_FILTER, TC_RIGHT},
    {33564, RULE_REMOVED, ACTION_CRITERIA_FILTER, TC_RIGHT, ">0"},
    {33565, RULE_US, ACTION_CRITERIA_FILTER, TC_RIGHT, "=0"},
};
}  // namespace

// The option columns run from TC_OPTION to TC_STRIKE (indexes 11 to 14); the company triple names
// the name, symbol and market columns.
const ACCOUNT_DESC g_executedTradesTable = {
    .table = {.nNameId = IDS_TABLE_US_TRADES, .nTitleId = 56726, .nFixedColumns = 2, .columns = s_columns,
              .sort = s_sort, .keys = s_keys, .nRequestType = MSG_ET, .nReplyType = MSG_ET, .liveTypes = s_live,
              .nFlags = TABLEF_LIVE_UNGATED, .nMoneyDecimals = 2, .company = {TC_SYMBOL_TEXT, TC_SYMBOL, TC_MARKET}},
    .requests = s_requests, .quickFilters = s_quickFilters, .menu = s_menu, .commands = s_commands,
    .nFirstOptionColumn = TC_OPTION, .nLastOptionColumn = TC_STRIKE};

// A reply record is dropped when the table is not receiving, or when a source exists and is not
// restricted; type 0 marks the line as a reply rather than a live type.
void CExecutedTradesTable::OnRecord(CServerMessage* pMsg)
{
    if (pMsg == nullptr || !IsReceiving() || (GetSource() != nullptr && !GetSource()->IsRestricted()))
        return;
    BOOL bNew = FALSE;
    CDataBuffer* pRow = FillOrAddRow(pMsg, 0, &bNew);
    if (pRow == nullptr)
        return;
    const long nMarket = pMsg->GetLong(TF_MARKET);
    pRow->SetText(TC_MARKET, GetGlobals()->GetMarketName(nMarket), TRUE);
    // The company's name in the interface's language, as the combined reports show it.
    const CString strName = CompanyNameOf(nMarket, pMsg->GetFieldText(TF_SYMBOL), /*bInterface=*/TRUE);
    // An unknown company leaves whatever name the row already had.
    if (!strName.IsEmpty())
        pRow->SetText(TC_SYMBOL_TEXT, strName, TRUE);
}

// Unlike OnRecord, the company name and the announcement happen only for a row this line created,
// so a repeated line for the same trade neither renames nor announces it again.
void CExecutedTradesTable::ApplyLive(CServerMessage* pMsg)
{
    BOOL bNew = FALSE;
    CDataBuffer* pRow = FillOrAddRow(pMsg, MSG_NT, &bNew);
    if (pRow == nullptr)
        return;
    const long nMarket = pMsg->GetLong(TF_MARKET);
    pRow->SetText(TC_MARKET, GetGlobals()->GetMarketName(nMarket), TRUE);
    if (!bNew)
        return;
    // The company's name in the interface's language, as the combined reports show it.
    const CString strName = CompanyNameOf(nMarket, pMsg->GetFieldText(TF_SYMBOL), /*bInterface=*/TRUE);
    if (!strName.IsEmpty())
        pRow->SetText(TC_SYMBOL_TEXT, strName, TRUE);
    // A trade whose order is not shown yet is told with its order, by the order status table.
    auto* pOrders = dynamic_cast<COrderStatusTable*>(FindDataTable(IDS_TABLE_US_ORDERS));
    if (pOrders == nullptr || !pOrders->HoldsFill(pMsg))
        AnnounceTradeLine(pMsg);
}

// Only rights 1 and 2 are option series: the name is built from the underlying, the right, the
// strike and the expiry converted by ConvertServerDateField and read as a number; any other right
// uses the plain symbol field.
void AnnounceTradeLine(CServerMessage* pMsg)
{
    const CString strPrice = FormatPrice(pMsg->GetDouble(TF_PRICE, 0), US_PRICE_DECIMALS);
    // An option's trade names its series, as its order's other lines do.
    const long nRight = pMsg->GetLong(TF_RIGHT);
    const CString strName = nRight == 1 || nRight == 2
                                ? OptionSeriesName(pMsg->GetFieldText(TF_UNDERLYING), static_cast<int>(nRight),
                                                   pMsg->GetDouble(TF_STRIKE, 0),
                                                   atol(ConvertServerDateField(pMsg->GetFieldText(TF_EXPIRY), 24)))
                                : pMsg->GetField(TF_SYMBOL);
    AnnounceTrade(pMsg->GetField(TF_ORDER), CTransactionType::GetText(static_cast<int>(pMsg->GetLong(TF_SIDE))),
                  strName, pMsg->GetField(TF_QUANTITY), strPrice);
}

// Only the order column reacts; TRUE only when GoToOrder found and selected the order.
BOOL CExecutedTradesTable::OnOwnCellClick(CViewRow* pRow, int nCol)
{
    return nCol == TC_ORDER && GoToOrder(IDS_TABLE_US_ORDERS, GetRowNumber(pRow, TC_ORDER));
}

// The sound plays first, then the notice; its text takes %1 to %5 as order, side, symbol, grouped
// quantity and price.
void AnnounceTrade(const CString& strOrder, const CString& strSide, const CString& strSymbol,
                   const CString& strQuantity, const CString& strPrice)
{
    GetGlobals()->PlayAlertSound();
    // Grouped as the acknowledgements and the tables show a quantity.
    const CString strGrouped = GroupedNumber(static_cast<LPCSTR>(strQuantity)).c_str();
    const CString inserts[] = {strOrder, strSide, strSymbol, strGrouped, strPrice};
    CString strNotice;
    strNotice.FormatMessage(static_cast<LPCSTR>(LoadMarketText(IDS_NOTICE_TRADE)), inserts[0], inserts[1],
                            inserts[2], inserts[3], inserts[4]);
    ShowMarketInfo(strNotice, 0, 1);
}

// Fails early when the orders table has no window or view, or holds no row with that order id; the
// view scan then finds the first matching data row only.
BOOL GoToOrder(UINT nOrdersNameId, long nOrder)
{
    CDataTable* pOrders = FindDataTable(nOrdersNameId);
    CTableMDIWnd* pWindow = pOrders != nullptr ? pOrders->FindWindowByView(0) : nullptr;
    CViewTable* pView = pWindow != nullptr ? pWindow->GetView() : nullptr;
    if (pView == nullptr || pOrders->GetRows()->FindRowByIds({static_cast<LONG>(nOrder)}) == nullptr)
        return FALSE;
    // Group lines would stand between the rows: the search runs over the plain rows.
    const int nSumMode = pView->GetSumMode();
    // Only sum mode 1 is switched off, and it is switched back after the scan whether or not a row
    // was found; other modes are left as they are.
    if (nSumMode == 1)
        pView->SetSumMode(0);
    BOOL bFound = FALSE;
    for (int i = 0; i < pView->GetRowCount() && !bFound; ++i) {
        CViewRow row;
        if (!pView->GetRow(row, i) || !row.IsDataRow() ||
            CDataTable::GetCellValue(&row, ORDERS_ORDER_COLUMN).GetNumber() != nOrder)
            continue;
        bFound = TRUE;
        row.SetMarked(TRUE);
        // The -3 is passed to ScrollToRow as its second argument before the row is selected.
        pWindow->GetGrid().ScrollToRow(i, -3);
        pWindow->GetGrid().SelectRow(i, 0, FALSE);
    }
    if (nSumMode == 1)
        pView->SetSumMode(1);
    // The orders table is brought forward only on success.
    if (bFound)
        if (CNorvApp* pApp = CNorvApp::Get())
            pApp->ShowTable(pOrders);
    return bFound;
}
