/*
 * Describes and feeds the market schedule table: one row per market and state, keyed by both, with
 * the market column holding the code and showing the market's name. RequestSchedule asks the
 * server for the schedule. OnRecord turns each reply line into a row and, when the globals let
 * that market's state be told, first writes the state's description to the information window.
 * ShowMarket, FilterByMarket and OnCellClick narrow a window to one market by replacing any filter
 * on the market column.
 */
#include "market/InternationalMarketScheduleTable.h"

#include <memory>
#include "app/TableMDIWnd.h"
#include "app/ZorvatApp.h"
#include "framework/base/TBString.h"
#include "framework/table/CriteriaParser.h"
#include "framework/table/TableFilters.h"
#include "framework/table/ViewRow.h"
#include "framework/table/ViewTable.h"
#include "link/ServerMessage.h"
#include "market/DataArray.h"
#include "market/TableLinks.h"
#include "refdata/ZorvatGlobals.h"

namespace {
// SC_TEXT takes SCHEDULE_COL_TEXT, the index CZorvatInfoTable::OnBM reads a row's description by,
// so the description column must stay at that place in s_columns.
enum SCHEDULE_COLUMN { SC_MARKET = 0, SC_STATE = 1, SC_TIME = 2, SC_TEXT = SCHEDULE_COL_TEXT };

// Lines: 0 market, 1 state, 2 time, 3 description, 4 its Arabic. The market column holds the
// code and shows the market's whole name.
const TABLE_COLUMN s_columns[] = {
    {.nTitleId = 57402, .nType = COLTYPE_COMPUTED, .nWidth = MARKET_COLUMN_WIDTH, .nSize = MARKET_COLUMN_SIZE, .nField = 0,
     .pfnFormat = CZorvatGlobals::FormatMarketColumn, .nFormatValue = SC_MARKET},
    {.nTitleId = 57403, .nSize = 50, .nFlags = COLF_HIDDEN, .nField = 1},
    {.nTitleId = 57404, .nType = COLTYPE_TIME_TEXT, .nWidth = TIME_WIDTH, .nAlign = ALIGN_RIGHT, .nFlags = COLF_SERVER_DATE,
     .nField = 2},
    {.nTitleId = 57405, .nWidth = 300, .nSize = 100, .nField = 3, .nArabicField = 4},   // a sentence
};
// Rows run by market, then by time within a market, with the state breaking ties.
const TABLE_SORT_KEY s_sort[] = {{SC_MARKET, SORT_ASCENDING}, {SC_TIME, SORT_ASCENDING}, {SC_STATE, SORT_ASCENDING}};
// OnBM finds a row by {market code text, state text}, so this key order must match that lookup.
const int s_keys[] = {SC_MARKET, SC_STATE};
}  // namespace

// The request and the reply are both MSG_VS, and TABLEF_QUIET_REPLY lets the reply run without the
// busy flag and its wait cursor.
const TABLE_DESC g_marketScheduleTable = {
    .nNameId = IDS_TABLE_MARKET_SCHEDULE, .nTitleId = IDS_TITLE_MARKET_SCHEDULE, .nFixedColumns = 1,
    .columns = s_columns, .sort = s_sort, .keys = s_keys, .nRequestType = MSG_VS, .nReplyType = MSG_VS,
    .nFlags = TABLEF_QUIET_REPLY};

// The request body is the user's number in decimal (user 1234 sends "1234"). FALSE without an
// application, else whether SendRequest returned nonzero.
BOOL CInternationalMarketScheduleTable::RequestSchedule()
{
    CZORVAT32App* pApp = CZORVAT32App::Get();
    if (pApp == nullptr)
        return FALSE;
    CString strBody;
    strBody.Format("%ld", static_cast<long>(pApp->GetUser().GetUserNumber()));
    return CDataTable::SendRequest(strBody) != 0;
}

void CInternationalMarketScheduleTable::OnRecord(CServerMessage* pMsg)
{
    // A line is dropped while the table is not receiving, and when a source is set and is not
    // restricted.
    if (!IsReceiving() || pMsg == nullptr || (GetSource() != nullptr && !GetSource()->IsRestricted()))
        return;
    CZorvatGlobals* pGlobals = GetGlobals();
    const long nMarket = pMsg->GetLong(0);
    // Without globals the name is empty, and an announcement would name no market.
    const CString strMarket = pGlobals != nullptr ? pGlobals->GetMarketName(nMarket) : CString();
    CDataArray* pRows = GetRows();
    std::unique_ptr<CDataBuffer> pRow(pRows->NewRow());
    FillRow(pMsg, pRow.get(), FALSE);
    // The rows a new session asks for come after its announcements, which the last session's
    // rows may have told already.
    if (pGlobals != nullptr && pGlobals->TakeMarketStateToTell(nMarket, static_cast<int>(pMsg->GetLong(1)))) {
        CString strText;
        // Field 3 is the description that feeds the text column, so the announcement quotes the
        // row's own words.
        strText.FormatMessage(IDS_MARKET_STATE_NOW, static_cast<LPCSTR>(strMarket), pMsg->GetFieldText(3));
        if (CZORVAT32App* pApp = CZORVAT32App::Get()) {
            pApp->AddInfoText(strText);
            pApp->BringInfoWindowToTop(INFO_PRIORITY_NOTICE);
        }
    }
    // The row is stored only after the announcement, and whether or not one was made.
    pRows->AddRow(pRow.get(), TRUE);
}

// Starts from the view's present filters, so other columns' filters stay. bClearRange also drops
// the row range. A null or empty name only removes the market filter, which shows every market.
// Without a window or a view nothing changes.
void CInternationalMarketScheduleTable::ShowMarket(CTableMDIWnd* pWindow, LPCSTR pszMarket, BOOL bClearRange)
{
    CViewTable* pView = pWindow != nullptr ? pWindow->GetView() : nullptr;
    if (pView == nullptr)
        return;
    CTableFilters* pFilters = new CTableFilters;
    pFilters->Init(pView, pView->GetFilters());
    if (bClearRange)
        pFilters->ClearRowRange();
    pFilters->RemoveColumnFilters(SC_MARKET);
    // Quoted: the name shown is matched whole, whatever criteria signs it holds.
    if (pszMarket != nullptr && *pszMarket != '\0')
        pFilters->AddFilter(SC_MARKET, QuoteCriteriaText(pszMarket), /*bFlag=*/FALSE, /*nGroup=*/0);
    SetViewFilter(pWindow, pFilters);
}

// Uses the active window, else the main window. Code 0 or missing globals give an empty name,
// which clears the market filter. The row range is always cleared.
void CInternationalMarketScheduleTable::FilterByMarket(long nMarketCode)
{
    CTableMDIWnd* pWindow = GetActiveWindow();
    if (pWindow == nullptr)
        pWindow = GetMainWindow();
    CZorvatGlobals* pGlobals = GetGlobals();
    const CString strMarket = nMarketCode != 0 && pGlobals != nullptr ? pGlobals->GetMarketName(nMarketCode) : CString();
    ShowMarket(pWindow, strMarket, TRUE);
}

// Only a data row's market cell with text filters the view. The row range is kept here, unlike in
// FilterByMarket.
void CInternationalMarketScheduleTable::OnCellClick(CViewRow* pRow, int nCol, int* /*pnHandled*/)
{
    CTBString strMarket;
    if (pRow == nullptr || !pRow->IsDataRow() || nCol != SC_MARKET || !pRow->GetText(strMarket, SC_MARKET) ||
        strMarket.GetLength() == 0)
        return;
    CTableMDIWnd* pWindow = GetActiveWindow();
    ShowMarket(pWindow != nullptr ? pWindow : GetMainWindow(), strMarket, FALSE);
}
