// The order ticket under random sequences of the trader's actions and the server's replies: fields
// typed and chosen, markets, tickers chosen and typed, good-till dates, the ticket commands and a
// row's order command, Reset, Submit by a click, by Enter or by the ticket's own notification,
// reviews confirmed or left, reviews held open while another terminal of the trader places and
// cancels an order, quantities the server or the ticket refuses, and the replies taken only when
// the sequence lets the terminal read them (held meanwhile; keys typed then are typed while the
// check is held): the server holds the checks' answers and the orders' acknowledgements until a
// step lets them come, so a review opens, and an acknowledgement is read, in the step the sequence
// says, on any machine (a Reset may come after the answer was read and before its review opens); Ticker lookup > Order Ticket with the lookup's answer held by the
// server and read as late as the sequence says (before Submit, in the review, after the
// acknowledgement, after a Reset). After each step: no reply changed what the trader chose or
// typed, but for the fields of an order acknowledged that still showed it, untouched since its
// check (a Submit the ticket refused, or a review left, makes every field the trader's), and for an
// answer to the ticket's own lookup read before its order was submitted; a command keeps an order
// the trader began whole and drops the one just sent; a ticker typed stays where the market chosen
// lists it; no price typed for one kind of market stands on another's; a reply read while the keys
// stay in a field leaves its text as typed; no review opens after a Reset until the next Submit;
// what went out (its market too) is what the ticket showed at Submit, the order what its check
// carried; the order-status rows behind an open review follow the server's lines; and the keys are
// in the ticket's enabled field; each information line's time is no earlier than the one above.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "account/OrderStatusKSETable.h"
#include "account/OrderStatusTable.h"
#include "app/AppCommands.h"
#include "link/MessageTypes.h"
#include "orders/NewModifyOrderDlg.h"
#include "app/FormMDIWnd.h"
#include "app/NorvMainFrame.h"
#include "app/ZorvatApp.h"
#include "market/DataArray.h"
#include "market/DataTable.h"
#include "market/QuotationKSETable.h"
#include "market/StockListKSETable.h"
#include "market/TableLinks.h"
#include "orders/NewPlaceOrderDlg.h"
#include "orders/ReviewDialog.h"
#include "platform/win/user/DateTimePick.h"
#include "platform/win/user/Display.h"
#include "platform/win/kernel/Kernel.h"
#include "platform/win/user/Clipboard.h"
#include "platform/win/user/VirtualKeys.h"
#include "refdata/RefDataRecords.h"
#include "refdata/ZorvatGlobals.h"
#include "refdata/ZorvatTypes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/common/DialogSteps.h"
#include "tests/common/Property.h"
#include "tests/orders/OrderTestSupport.h"

namespace {
using TicketProperty = COrderStatusSession;

enum STEP_KIND {
    TYPE_QUANTITY, TYPE_LIMIT, CHOOSE_SIDE, CHOOSE_TYPE, CHOOSE_MARKET, CHOOSE_TICKER, TICKET_COMMAND, RESET,
    SUBMIT_NOTIFIED, SUBMIT_CLICKED, SUBMIT_ENTER, TAKE_REPLIES, FILL_ORDER, ROW_ORDER, CHOOSE_DATE, REVIEW_HELD,
    CLICK_TYPE, MODIFY_HELD, LOOKUP, ANSWER_LOOKUP, REVIEW_ANSWERS_LOOKUP, TYPE_TICKER, NEXT_FIELD,
    STEP_KINDS
};
const char* const STEP_NAMES[] = {"type quantity", "type limit", "side", "type", "market", "ticker", "command",
                                  "reset", "submit", "click submit", "enter", "replies", "fill", "row's order", "date",
                                  "review held", "click and type", "modify held", "lookup", "answer lookup",
                                  "review answers lookup", "type ticker", "next field"};
// Quantities: the fourth the server refuses for its cash, the last the ticket itself (above the
// largest quantity an order carries).
const char* const QUANTITIES[] = {"7", "500", "1000", "99999999", "3000000000"};
const char* const LIMITS[] = {"842", "850", "73.3", "48.5"};
// Typed right after a click on the field: by the digit keys, as characters without a key of their
// own (an Arabic keyboard's digits and decimal separator, as xdotool or an on-screen keyboard type
// them), or pasted; the field holds the first text of each pair.
const char* const CLICKED_QUANTITIES[][2] = {{"846", "\u0668\u0664\u0666"}, {"1500", "\u0661\u0665\u0660\u0660"}};
const char* const CLICKED_LIMITS[][2] = {{"846.0", "\u0668\u0664\u0666\u066B\u0660"}, {"48.5", "\u0664\u0668\u066B\u0665"}};
enum { BY_KEY_CODE, BY_CHARACTER, BY_PASTE, INPUT_PATHS };

struct STEP
{
    STEP() = default;
    STEP(int nKindIn, int nArgIn) : nKind(nKindIn), nArg(nArgIn) {}
    int nKind = 0;
    int nArg = 0;
};

std::ostream& operator<<(std::ostream& os, const STEP& step)
{
    return os << STEP_NAMES[step.nKind] << " " << step.nArg;
}

// The fields the trader chooses and types, as the ticket shows them.
const int FIELDS[] = {IDC_TICKET_MARKET, IDC_TICKET_SIDE, IDC_TICKET_TYPE, IDC_TICKET_VALIDITY, IDC_TICKET_TICKER,
                      IDC_TICKET_QUANTITY, IDC_TICKET_LIMIT, IDC_TICKET_GOOD_TILL};

std::string FieldText(HWND hDlg, int nId)
{
    std::string strText = nId == IDC_TICKET_TICKER || nId == IDC_TICKET_QUANTITY || nId == IDC_TICKET_LIMIT ||
                                  nId == IDC_TICKET_GOOD_TILL
                              ? ControlText(hDlg, nId)
                              : BoxSelection(hDlg, nId);
    if (nId == IDC_TICKET_TICKER)
        strText = strText.substr(0, strText.find('/'));     // the name a reply adds is the symbol's
    if (nId == IDC_TICKET_QUANTITY || nId == IDC_TICKET_LIMIT) {
        std::string strPlain;
        for (char ch : strText)
            if (ch != ',')
                strPlain += ch;
        strText = strPlain.empty() ? "" : std::to_string(atof(strPlain.c_str()));
    }
    return strText;
}

size_t FieldIndex(int nId)
{
    return static_cast<size_t>(std::find(std::begin(FIELDS), std::end(FIELDS), nId) - std::begin(FIELDS));
}

int FamilyOf(const std::string& strMarket)
{
    MarketDetail market;
    return GetGlobals()->LookupMarket(GetGlobals()->GetMarketCode(strMarket.c_str()), market) ? ReadMarketChoices(market).nFamily
                                                                                              : MARKET_FAMILY_NONE;
}

// The KSE stocks as the stock list names them: number, symbol, Arabic symbol.
std::vector<std::vector<std::string>> KseStocks()
{
    std::vector<std::vector<std::string>> stocks;
    CDataTable* pList = FindDataTable(IDS_TABLE_STOCK_LIST_KSE);
    for (int i = 0; pList != nullptr && pList->GetRows() != nullptr && i < pList->GetRows()->GetCount(); ++i)
        if (const CDataBuffer* pRow = pList->GetRows()->GetAt(i))
            stocks.push_back({static_cast<LPCSTR>(pRow->GetText(SLC_ID)), static_cast<LPCSTR>(pRow->GetText(SLC_SYMBOL)),
                              static_cast<LPCSTR>(pRow->GetText(SLC_SYMBOL_AR))});
    return stocks;
}

// The stock a ticker names, upper case: a KSE stock by its number whichever way it was typed.
std::string StockNamed(const std::string& strTicker)
{
    std::string strUpper = strTicker;
    for (char& ch : strUpper)
        ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    for (const auto& stock : KseStocks())
        if (strUpper == stock[0] || strUpper == stock[1] || strUpper == stock[2])
            return stock[0];
    return strUpper;
}

// Whether the market's symbols hold the ticker (the KSE's: its stocks by number or symbol).
bool Lists(const std::string& strMarket, const std::string& strTicker)
{
    const long nCode = GetGlobals()->GetMarketCode(strMarket.c_str());
    CStringArray symbols;
    GetGlobals()->GetMarketSymbols(nCode, symbols);
    for (int i = 0; i < symbols.GetSize(); ++i)
        if (StockNamed(static_cast<LPCSTR>(symbols[i])) == StockNamed(strTicker))
            return true;
    return false;
}

// The other terminal's order, and the trader's own KSE order that a modify form changes: no ticket
// of the sequences sends 100 at 30 or at 800.
const char OTHER_ORDER[] = "1002|10020|1|ALPN|100|0|30.00||0|||secret";
const char OWN_KSE_ORDER[] = "||1002|10020|1|1|101|100|0|800||0|||secret";
// The changes the other terminal makes to an order of 100 so that the book fills it at once (a
// KSE buy's with its side option, as a terminal sends it).
const char FILLING_KSE_CHANGE[] = "||1002|10020|1|101|100|0|870||0|||#|secret|||||1";
const char FILLING_US_CHANGE[] = "1002|10020|1|ALPN|100|0|49.50||0|||#|secret";
enum { KC_STATUS = 19, OC_STATUS = 12 };
// The quantity the trader's change asks for.
const char CHANGED_QUANTITY[] = "150";

std::string WithNumber(std::string strBody, const std::string& strOrder)
{
    strBody.replace(strBody.find('#'), 1, strOrder);
    return strBody;
}

const std::vector<std::string> CHECKS = {"KV", "OV", "KU", "KJ"}, ORDERS = {"KR", "OR", "KA", "KQ"};

// The body fields of side, symbol, quantity and limit of a check or order request.
std::vector<std::string> OrderFields(const std::string& strLine)
{
    const std::vector<std::string> body = BodyOf(strLine);
    const std::string strType = strLine.substr(1, 2);
    // And the market of a US order (the KSE's orders name none).
    std::vector<int> at;
    if (strType == "OV")
        at = {2, 3, 4, 6, 12};
    else if (strType == "OR")
        at = {2, 3, 4, 6, 16};
    else if (strType == "KV" || strType == "KR")
        at = {5, 6, 7, 9, -1};
    else
        return {};
    std::vector<std::string> fields;
    for (int n : at)
        fields.push_back(n >= 0 && static_cast<size_t>(n) < body.size() ? body[static_cast<size_t>(n)] : "");
    fields[3] = fields[3].empty() ? "" : std::to_string(atof(fields[3].c_str()));
    return fields;
}

// Waits for what the server logs without letting the terminal read a reply meanwhile.
template <typename Pred>
bool WaitUnread(Pred pred, int nMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The ticker lookups' answers the terminal read: the server holds them until the terminal asks
// for the announcements, so that an answer comes as late as a sequence lets it.
struct CLookupAnswers : CZorvatMessageSink
{
    CLookupAnswers() : CZorvatMessageSink({MSG_RN}) {}
    void OnRN(CServerMessage*) override { ++nRead; }
    size_t nRead = 0;
};
// The checks' answers the terminal read: the server holds them too, until the terminal asks for
// the KSE stories, and the acknowledgements of orders until it asks for an announcement's text,
// so that no answer comes sooner or later than the sequence says, however fast the machine.
struct CCheckAnswers : CZorvatMessageSink
{
    CCheckAnswers() : CZorvatMessageSink({MSG_KV, MSG_OV, MSG_KU, MSG_KJ}) {}
    void OnKV(CServerMessage*) override { ++nRead; }
    void OnOV(CServerMessage*) override { ++nRead; }
    void OnKU(CServerMessage*) override { ++nRead; }
    void OnKJ(CServerMessage*) override { ++nRead; }
    size_t nRead = 0;
};
const char ANSWERS_HELD[] = "hold=RN:NY,KV:NZ,OV:NZ,KU:NZ,KJ:NZ,KR:ND,OR:ND,KA:ND,KQ:ND";
// A step's argument from this on first lets the held acknowledgements and checks' answers come:
// their reviews open in the step.
const int ANSWERS_FIRST = 24;

struct CTicketRun
{
    explicit CTicketRun(TicketProperty& sIn) : s(sIn) {}
    TicketProperty& s;
    CNewPlaceOrderDlg* pTicket = nullptr;
    HWND hDlg = nullptr;
    std::vector<std::string> markets;
    // The fields the trader touched since the last order went out, and since the last check left.
    std::vector<int> touched;
    // When each field was last touched, by the count of touches; per check sent, that count as it
    // left and the fields as the ticket read then (the ticker's text whole at the end); the check
    // of the order sent last, -1 before one.
    int nTouches = 0;
    std::map<int, int> lastTouch;
    std::vector<int> checkTouches;
    std::vector<std::vector<std::string>> readAtSubmit;
    int nSentCheck = -1;
    // The ticker the trader typed last, while it stands.
    std::string strTickerTyped;
    // Another terminal of the trader; what the order-status table showed of its order behind a review.
    COtherTerminal other;
    std::vector<std::string> behind;
    int nReviewsAnswered = 0;
    // The trader's orders the server ended while their change was under review ("KSE 3").
    std::vector<std::string> ended;
    size_t nOrdersSeen = 0;
    // The orders the server logged by the end of the last step.
    size_t nOrdersCounted = 0;
    // Per check sent: what the ticket showed at its Submit.
    std::vector<std::vector<std::string>> submitted;
    size_t nChecksSeen = 0;
    // The information lines whose time was read, and the latest time among them.
    size_t nLinesTimed = 0;
    CString strLastTime;
    CLookupAnswers lookups;
    CCheckAnswers checkAnswers;
    // How the last Submit answers its reviews, whenever they open.
    struct { bool bOk = true, bHold = false, bFill = false, bLookups = false; } answer;
    // A lookup of the ticket unanswered and its order not submitted since: its answer may move
    // the ticket to the symbol's market. Once submitted (or the ticket reset) it changes nothing.
    bool bLookupMayApply = false;
    // The symbol looked up last, while nothing since can have asked for another.
    std::string strLookedUp;
    bool bLookupFresh = false;
    // A lookup unanswered when the ticket was reset, no order submitted since: its answer is
    // neither applied nor told as the submitted order's, which is gone.
    bool bLookupWithdrawn = false;
    // A check left since the last Reset: its review may open.
    bool bReviewsDue = false;
    // Whose the limit shown is. It may be the trader's once he typed one, until it reads empty;
    // it surely is when typed while the ticket had given no price since a market chosen emptied
    // the field (on the KSE, a ticker naming no stock gets none).
    bool bLimitMayBeTyped = false;
    bool bLimitSurelyTyped = false;
    bool bNoPriceGiven = false;
    size_t nChecksBeforeSubmit = 0;

    void Touch(int nId)
    {
        touched.push_back(nId);
        lastTouch[nId] = ++nTouches;
    }
    // A Submit the ticket refused, or a review left: every field is the order being mended.
    void TouchAll()
    {
        for (int nId : FIELDS)
            Touch(nId);
    }
    bool Touched(int nId) const { return std::find(touched.begin(), touched.end(), nId) != touched.end(); }
    // Touched since the check of the order sent last (since the start before one).
    bool TouchedSinceSent(int nId) const
    {
        const auto it = lastTouch.find(nId);
        return it != lastTouch.end() && it->second > (nSentCheck >= 0 ? checkTouches[static_cast<size_t>(nSentCheck)] : 0);
    }
    // What the ticket showed of the field at the Submit of the order sent last, untouched since
    // (the ticker's whole text: a name a reply added after the check is no part of the order).
    bool ShowsAsSent(size_t nField, const std::vector<std::string>& reading, const std::string& strTicker) const
    {
        const std::vector<std::string>* pSent = nSentCheck >= 0 ? &readAtSubmit[static_cast<size_t>(nSentCheck)] : nullptr;
        return pSent != nullptr && !TouchedSinceSent(FIELDS[nField]) && !reading[nField].empty() &&
               reading[nField] == (*pSent)[nField] && (FIELDS[nField] != IDC_TICKET_TICKER || strTicker == pSent->back());
    }

    // Keys typed into the field with the caret in it, each as the display delivers a character to
    // the focus, without letting the terminal read a reply meanwhile.
    void Type(int nId, const char* pszKeys)
    {
        if ((GetWindowLongA(GetDlgItem(hDlg, nId), GWL_STYLE) & ES_READONLY) != 0 || !IsWindowEnabled(GetDlgItem(hDlg, nId)))
            return;
        ::SetFocus(GetDlgItem(hDlg, nId));
        SendDlgItemMessageA(hDlg, nId, EM_SETSEL, 0, -1);
        for (const char* p = pszKeys; *p != '\0'; ++p)
            SendDlgItemMessageA(hDlg, nId, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*p)), 0);
        Touch(nId);
    }
    // A click on the field as the display delivers it, Ctrl+A and the keys at once after it, all
    // delivered before the terminal reads any: the keys are the clicked field's. Returns the text
    // the field holds then, "" when it takes no keys.
    std::string ClickAndType(int nId, int nArg)
    {
        const HWND hField = GetDlgItem(hDlg, nId);
        if ((GetWindowLongA(hField, GWL_STYLE) & ES_READONLY) != 0 || !IsWindowEnabled(hField) || !IsWindowVisible(hField))
            return "";
        const auto& typed = nId == IDC_TICKET_QUANTITY ? CLICKED_QUANTITIES[nArg / INPUT_PATHS % 2]
                                                       : CLICKED_LIMITS[nArg / INPUT_PATHS % 2];
        POINT pt = {3, 3};
        ClientToScreen(hField, &pt);
        TbDisplayMouse(hField, WM_LBUTTONDOWN, MK_LBUTTON, pt);
        TbDisplayMouse(hField, WM_LBUTTONUP, 0, pt);
        PressCtrlKey('A');
        switch (nArg % INPUT_PATHS) {
        case BY_KEY_CODE: TypeText(typed[0]); break;
        case BY_CHARACTER:
            for (const char* p = typed[1]; *p != '\0';) {
                size_t n = 1;
                while ((static_cast<unsigned char>(p[n]) & 0xC0) == 0x80)
                    ++n;
                TbDisplayKeyText(WM_KEYDOWN, VK_PACKET, MAKELPARAM(1, 0), std::string(p, n).c_str());
                TbDisplayKey(WM_KEYUP, VK_PACKET, MAKELPARAM(1, KF_UP | KF_REPEAT), nullptr);
                p += n;
            }
            break;
        default:
            if (OpenClipboard(nullptr)) {
                EmptyClipboard();
                const size_t nLen = strlen(typed[0]) + 1;
                if (const HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, nLen)) {
                    memcpy(GlobalLock(hText), typed[0], nLen);
                    GlobalUnlock(hText);
                    SetClipboardData(CF_TEXT, hText);
                }
                CloseClipboard();
            }
            PressCtrlKey('V');
            break;
        }
        PumpPending();
        Touch(nId);
        return std::to_string(atof(typed[0]));
    }
    void Choose(int nId, int nArg)
    {
        const std::vector<std::string> items = BoxItems(hDlg, nId);
        if (items.empty() || !IsWindowEnabled(GetDlgItem(hDlg, nId)))
            return;
        ChooseItem(hDlg, nId, items[static_cast<size_t>(nArg) % items.size()]);
        Touch(nId);
    }
    // Keys typed into the ticker's own field: the symbol looked up last, nothing, a KSE stock's
    // symbol or a symbol of a market's list.
    void TypeTicker(int nArg)
    {
        std::vector<std::string> tickers = {strLookedUp, ""};
        for (const auto& stock : KseStocks())
            tickers.push_back(stock[1]);
        for (const std::string& strMarket : markets) {
            CStringArray symbols;
            GetGlobals()->GetMarketSymbols(GetGlobals()->GetMarketCode(strMarket.c_str()), symbols);
            for (int i = 0; i < symbols.GetSize() && i < 3; ++i)
                tickers.push_back(static_cast<LPCSTR>(symbols[i]));
        }
        const HWND hEdit = GetWindow(GetDlgItem(hDlg, IDC_TICKET_TICKER), GW_CHILD);
        if (hEdit == nullptr || !IsWindowEnabled(GetDlgItem(hDlg, IDC_TICKET_TICKER)))
            return;
        strTickerTyped = tickers[static_cast<size_t>(nArg) % tickers.size()];
        ::SetFocus(hEdit);
        SendMessageA(hEdit, EM_SETSEL, 0, -1);
        SendMessageA(hEdit, WM_CHAR, VK_BACK, 0);
        for (char ch : strTickerTyped)
            SendMessageA(hEdit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 0);
        Touch(IDC_TICKET_TICKER);
    }
    std::vector<std::string> Reading() const
    {
        std::vector<std::string> texts;
        for (int nId : FIELDS)
            texts.push_back(FieldText(hDlg, nId));
        return texts;
    }
    std::vector<std::string> Shown() const
    {
        const ORDER_TICKET_SNAPSHOT shot = pTicket->TakeSnapshot();
        CString strSymbol = shot.strTicker;
        if (strSymbol.Find('/') >= 0)
            strSymbol = strSymbol.Left(strSymbol.Find('/'));
        strSymbol.Trim();
        return {std::to_string(shot.nSide), static_cast<LPCSTR>(strSymbol), static_cast<LPCSTR>(shot.strQuantity),
                shot.strLimitPrice.IsEmpty() || (shot.nOrderType != 0 && shot.nOrderType != 2)
                    ? ""
                    : std::to_string(atof(shot.strLimitPrice)),
                shot.nKseMarketType == -1 ? std::to_string(shot.nMarketCode) : ""};
    }
    // The orders the ticket sent (the other terminal's are its own).
    std::vector<std::string> Orders() const
    {
        std::vector<std::string> orders;
        for (const std::string& strLine : s.Requests(ORDERS))
            if (strLine.find(OTHER_ORDER) == std::string::npos && strLine.find(OWN_KSE_ORDER) == std::string::npos)
                orders.push_back(strLine);
        return orders;
    }
    // The status the order-status table shows for the order, "" while it has no row.
    std::string Status(const std::string& strOrder, bool bKse = false) const
    {
        const CDataBuffer* pRow = s.Row(bKse ? IDS_TABLE_KSE_ORDERS : IDS_TABLE_US_ORDERS, strOrder);
        return pRow != nullptr ? std::string(pRow->GetText(bKse ? KC_STATUS : OC_STATUS, TRUE)) : std::string();
    }
    std::string UsStatus(const std::string& strOrder) const { return Status(strOrder); }
    // While the review is open, the other terminal places an order and cancels it, or moves its
    // limit to where the book fills it: its row and its end, as the table behind the review shows
    // them within a few seconds.
    void MoveBehindReview(bool bFill)
    {
        std::string strOrder;
        // Its order's number from the status line the other terminal has of it: the server holds
        // the order's own answer, as it holds the terminal's.
        for (const std::string& strLine : other.Send("OR", OTHER_ORDER))
            if (strLine.rfind("~NO|", 0) == 0 && strOrder.empty() && !BodyOf(strLine).empty())
                strOrder = BodyOf(strLine)[0];
        PumpUntil([&] { return !UsStatus(strOrder).empty(); }, 5000);
        const std::string strOpen = UsStatus(strOrder);
        if (bFill)
            other.Send("OM", WithNumber(FILLING_US_CHANGE, strOrder));
        else
            other.Send("OC", "1002|10020|" + strOrder + "|secret");
        PumpUntil([&] { return UsStatus(strOrder) != strOpen; }, 5000);
        behind.push_back(strOrder + ": " + strOpen + ", then " + UsStatus(strOrder));
        if (strOpen.empty() || UsStatus(strOrder) == strOpen)
            behind.push_back("stale");
    }
    // The review answered: with the password and OK, or left; bHold: after the other terminal's
    // lines came behind it.
    // The lookups' answers the server held come, and are read; in a review (bInReview) the ticket
    // behind it changes nothing when its lookup's order was submitted.
    void AnswerLookups(bool bInReview)
    {
        const bool bMayApply = bLookupMayApply && !(bInReview && s.Requests(CHECKS).size() > nChecksBeforeSubmit);
        const std::vector<std::string> before = Reading();
        const size_t nInfo = s.pRun->InfoText().size();
        const size_t nAnnouncements = s.Count("NY");
        s.App().SendRequest(MSG_NY, "");
        // The lookups asked before this announcement, as the server received them: counted before
        // it was sent, the last may not have reached the server yet; an answer read may ask again.
        const auto AskedBefore = [&] {
            size_t nAnnounced = 0, nLookups = 0;
            for (const std::string& strLine : s.Requests({"RN", "NY"})) {
                nAnnounced += strLine.rfind("&NY|", 0) == 0 ? 1 : 0;
                if (nAnnounced > nAnnouncements)
                    return nLookups;
                nLookups += strLine.rfind("&RN|", 0) == 0 ? 1 : 0;
            }
            return SIZE_MAX;
        };
        const bool bRead = PumpUntil([&] { return lookups.nRead >= AskedBefore(); }, 10000);
        const size_t nAsked = AskedBefore();
        RC_LOG() << "lookups answered: " << lookups.nRead << " of " << nAsked << (bMayApply ? "" : ", changing nothing") << "\n";
        RC_ASSERT(bRead);
        if (bInReview && !bMayApply) {
            const bool bUnchanged = Reading() == before;
            RC_ASSERT(bUnchanged);
            // The answer to the lookup of the order submitted is told.
            if (bLookupFresh) {
                const bool bTold = s.pRun->InfoText().find(ToldAfterSubmit(), nInfo) != std::string::npos;
                RC_ASSERT(bTold);
            }
        }
        bLookupMayApply = bLookupMayApply && !bInReview;
        bLookupFresh = false;
    }
    // How the answer to the lookup of an order submitted is told, as far as it names the symbol.
    std::string ToldAfterSubmit() const
    {
        CString strTold = LoadMarketText(IDS_TICKET_LOOKUP_AFTER_SUBMIT);
        strTold = strTold.Left(strTold.Find("%2"));
        strTold.Replace("%1", strLookedUp.c_str());
        return static_cast<LPCSTR>(strTold);
    }
    void AnswerReviews(bool bOk, bool bHold, bool bFill = false, bool bLookups = false)
    {
        ClearDialogSteps();
        std::vector<DIALOG_STEP> steps;
        for (int n = 0; n < 3; ++n)
            steps.push_back({IDC_REVIEW_PASSWORD, [this, bOk, bHold, bFill, bLookups](HWND h) {
                                 ++nReviewsAnswered;
                                 if (!bOk)
                                     TouchAll();
                                 if (bLookups)
                                     AnswerLookups(true);
                                 if (bHold)
                                     MoveBehindReview(bFill);
                                 SetDlgItemTextA(h, IDC_REVIEW_PASSWORD, "secret");
                                 ClickControl(h, bOk ? IDOK : IDCANCEL);
                             }});
        RunDialogSteps(steps);
    }
    // A review, whenever it opens, is answered as the last Submit said.
    void ArmReviews() { AnswerReviews(answer.bOk, answer.bHold, answer.bFill, answer.bLookups); }
    // The acknowledgements the server held come and are read; then the checks' answers, each
    // read, until every check sent has its answer read (the wait looks after every message): a
    // review its line calls for is not open yet, it opens from the next message on, and the
    // acknowledgement of the order it sends waits for the next release.
    void ReleaseAnswers()
    {
        if (pTicket->GetPending().IsOrderPending()) {
            s.App().SendRequest(MSG_ND, "");
            const bool bAcknowledged = PumpUntil([&] { return !pTicket->GetPending().IsOrderPending(); }, 10000);
            RC_LOG() << "acknowledgements read: " << bAcknowledged << "\n";
            RC_ASSERT(bAcknowledged);
        }
        const size_t nChecks = s.Requests(CHECKS).size();
        if (checkAnswers.nRead >= nChecks)
            return;
        s.App().SendRequest(MSG_NZ, "");
        const bool bRead = PumpUntil([&] { return checkAnswers.nRead >= nChecks; }, 10000);
        RC_LOG() << "checks answered: " << checkAnswers.nRead << " of " << nChecks << "\n";
        RC_ASSERT(bRead);
    }
    void Submit(int nKind, int nArg)
    {
        if (!IsWindowEnabled(GetDlgItem(hDlg, IDC_TICKET_SUBMIT)))
            return;
        answer = {nArg % 3 != 0, nKind == REVIEW_HELD, nArg % 2 == 1, nKind == REVIEW_ANSWERS_LOOKUP};
        ArmReviews();
        submitted.push_back(Shown());
        readAtSubmit.push_back(Reading());
        readAtSubmit.back().push_back(ControlText(hDlg, IDC_TICKET_TICKER));
        checkTouches.push_back(nTouches);
        const size_t nChecks = s.Requests(CHECKS).size();
        nChecksBeforeSubmit = nChecks;
        if (nKind == SUBMIT_NOTIFIED || nKind == REVIEW_HELD || nKind == REVIEW_ANSWERS_LOOKUP) {
            NotifyControl(hDlg, IDC_TICKET_SUBMIT, BN_CLICKED);
        } else if (nKind == SUBMIT_ENTER) {
            ::SetFocus(GetDlgItem(hDlg, IDC_TICKET_QUANTITY));
            s.pRun->TypeKey(VK_RETURN, [&] { return s.Requests(CHECKS).size() > nChecks; });
        } else {
            const HWND hSubmit = GetDlgItem(hDlg, IDC_TICKET_SUBMIT);
            POINT pt = {3, 3};
            ClientToScreen(hSubmit, &pt);
            TbDisplayMouse(hSubmit, WM_LBUTTONDOWN, MK_LBUTTON, pt);
            TbDisplayMouse(hSubmit, WM_LBUTTONUP, 0, pt);
            PumpPending();
        }
        // A check under way reaches the server, however slow the machine; one refused at once
        // sends nothing.
        const bool bUnderWay = pTicket->GetPending().IsCheckPending() != FALSE;
        const bool bArrived = PumpUntil([&] { return s.Requests(CHECKS).size() > nChecks; }, bUnderWay ? 10000 : 1000);
        RC_ASSERT(bArrived || !bUnderWay);
        if (!bArrived) {
            submitted.pop_back();
            readAtSubmit.pop_back();
            checkTouches.pop_back();
            TouchAll();
        } else {
            // The order submitted takes the lookup with it.
            bLookupMayApply = false;
            bLookupWithdrawn = false;
            bReviewsDue = true;
        }
    }
    // Ticker lookup > Order Ticket: a symbol of a US-type market (of another market than the
    // ticket shows, for an even nArg), looked up on whichever market lists it; its answer is held.
    void LookUp(int nArg)
    {
        std::vector<std::string> symbols;
        const std::string strShown = BoxSelection(hDlg, IDC_TICKET_MARKET);
        for (const std::string& strMarket : markets) {
            const long nCode = GetGlobals()->GetMarketCode(strMarket.c_str());
            MarketDetail market;
            if (!GetGlobals()->LookupMarket(nCode, market) || ReadMarketChoices(market).nFamily == MARKET_FAMILY_KSE ||
                (nArg % 2 == 0 && strMarket == strShown))
                continue;
            CStringArray list;
            GetGlobals()->GetMarketSymbols(nCode, list);
            for (int i = 0; i < list.GetSize(); ++i)
                if (!list[i].IsEmpty() && list[i][0] != '.')
                    symbols.push_back(static_cast<LPCSTR>(list[i]));
        }
        RC_ASSERT(!symbols.empty());
        strLookedUp = symbols[static_cast<size_t>(nArg / 2) % symbols.size()];
        s.App().OpenOrderTicket(0, strLookedUp.c_str(), 0.0, nullptr, nullptr, 0);
        PumpPending();
        bLookupMayApply = true;
        bLookupFresh = true;
        bLookupWithdrawn = false;
    }
    // The trader's own order placed by the terminal, its acknowledgement let come at once (with any
    // the server held): its number from field nNumberField, once its row is in the table.
    std::string PlaceOwn(int nPlace, const char* pszBody, int nNumberField, UINT nTable)
    {
        const long nLink = s.App().SendRequest(nPlace, pszBody);
        s.App().SendRequest(MSG_ND, "");
        const std::string strHead = std::string("> ~") + GetMessageMnemonic(nPlace) + "|" + std::to_string(nLink) + "|";
        std::string strOrder;
        PumpUntil([&] {
            for (const std::string& strLine : s.server.Log())
                if (strLine.rfind(strHead, 0) == 0)
                    strOrder = BodyOf(strLine.substr(2))[static_cast<size_t>(nNumberField)];
            return !strOrder.empty() && s.Row(nTable, strOrder) != nullptr;
        }, 5000);
        return strOrder;
    }
    // The trader's own resting order (KSE or US), placed by the terminal; its modify form asks for
    // a quantity of 150; while the change's review is open, the other terminal on the account
    // cancels the order or moves its limit to where the book fills it; the trader reads the review
    // until the row behind it moves, then confirms or leaves it; or (bAtOnce) confirms it in the
    // instant the end's line is handled, before anything else queued. The review and the form end
    // by themselves or by the refusal, the end told.
    void ModifyWhileOrderEnds(int nArg)
    {
        const bool bKse = nArg % 2 == 0, bFill = nArg / 2 % 2 == 1, bOk = nArg / 4 % 2 == 0, bAtOnce = nArg / 8 % 2 == 1;
        const std::string strOrder = bKse ? PlaceOwn(MSG_KR, OWN_KSE_ORDER, 17, IDS_TABLE_KSE_ORDERS)
                                          : PlaceOwn(MSG_OR, OTHER_ORDER, 11, IDS_TABLE_US_ORDERS);
        RC_ASSERT(!strOrder.empty());
        const std::string strOpen = Status(strOrder, bKse);
        if (bKse)
            s.App().OpenModifyOrderKSE(atol(strOrder.c_str()));
        else
            s.App().OpenModifyOrderUS(atol(strOrder.c_str()));
        PumpPending();
        CFormMDIWnd* pFrame = s.App().GetModifyOrderForm();
        const bool bFormOpen = pFrame != nullptr && pFrame->GetView() != nullptr;
        RC_ASSERT(bFormOpen);
        const HWND hForm = pFrame->GetView()->m_hWnd;
        EnterText(hForm, IDC_MODIFY_QUANTITY, CHANGED_QUANTITY);
        ended.push_back((bKse ? "KSE " : "US ") + strOrder);
        const size_t nToldBefore = s.pRun->InfoText().size();
        bool bReviewed = false;
        std::string strBehind;
        ClearDialogSteps();
        RunDialogSteps({{IDC_REVIEW_PASSWORD, [&](HWND h) {
                             bReviewed = true;
                             if (bFill)
                                 other.Send(bKse ? "KM" : "OM", WithNumber(bKse ? FILLING_KSE_CHANGE : FILLING_US_CHANGE, strOrder));
                             else if (bKse)
                                 other.Send("KC", "||1002|10020|" + strOrder + "||||||||||||||||||||secret");
                             else
                                 other.Send("OC", "1002|10020|" + strOrder + "|secret");
                             if (bAtOnce) {
                                 const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                                 MSG msg;
                                 while (Status(strOrder, bKse) == strOpen && std::chrono::steady_clock::now() < end)
                                     if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                                         TranslateMessage(&msg);
                                         DispatchMessageA(&msg);
                                     }
                             } else {
                                 PumpUntil([&] { return Status(strOrder, bKse) != strOpen; }, 5000);
                             }
                             strBehind = Status(strOrder, bKse);
                             if (IsWindow(h)) {
                                 SetDlgItemTextA(h, IDC_REVIEW_PASSWORD, "secret");
                                 ClickControl(h, bOk ? IDOK : IDCANCEL);
                             }
                         }}});
        NotifyControl(hForm, IDC_MODIFY_MODIFY, BN_CLICKED);
        const bool bFormClosed = PumpUntil([&] { return s.App().GetModifyOrderForm() == nullptr; }, 5000);
        ClearDialogSteps();
        const bool bTold = s.pRun->InfoText().find(strOrder, nToldBefore) != std::string::npos;
        RC_LOG() << "modify " << (bKse ? "KSE " : "US ") << strOrder << (bFill ? " filled" : " cancelled") << " behind its review: "
                 << strOpen << ", then " << strBehind << (bOk ? ", OK" : ", left") << (bAtOnce ? " at once" : "") << "\n";
        RC_LOG() << "changes: " << s.Lines(bKse ? "KM" : "OM") << "\n";
        RC_ASSERT(bReviewed);
        behind.push_back(strOrder + ": " + strOpen + ", then " + strBehind);
        if (strOpen.empty() || strBehind == strOpen)
            behind.push_back("stale");
        RC_ASSERT(bFormClosed);
        RC_ASSERT(bTold);
    }
    // The trader's changes the server received for an order it had ended ("KSE 3", "US 4").
    std::vector<std::string> ChangesOfEnded() const
    {
        std::vector<std::string> sent;
        for (const std::string& strLine : s.Requests({"KM", "OM"})) {
            const bool bKse = strLine.substr(1, 2) == "KM";
            const std::vector<std::string> body = BodyOf(strLine);
            const size_t nQty = bKse ? 6 : 4, nOrder = bKse ? 13 : 11;
            if (body.size() <= nOrder || body[nQty] != CHANGED_QUANTITY)
                continue;
            const std::string strKey = (bKse ? "KSE " : "US ") + body[nOrder];
            if (std::find(ended.begin(), ended.end(), strKey) != ended.end())
                sent.push_back(strLine);
        }
        return sent;
    }
    // The replies read until nothing of the ticket is under way, or (bHold) until an order leaves:
    // its acknowledgement is then held until the terminal reads again.
    void TakeReplies(bool bHold)
    {
        ReleaseAnswers();
        // Each order sent meanwhile has its acknowledgement let come, unless it is to wait.
        size_t nReleasedAt = 0;
        const bool bSettled = PumpUntil([&] {
            if (bHold && pTicket->GetPending().IsOrderPending() && !pTicket->IsReviewing())
                return true;
            if (pTicket->GetPending().IsOrderPending() && !pTicket->IsReviewing() && s.Requests(ORDERS).size() != nReleasedAt) {
                nReleasedAt = s.Requests(ORDERS).size();
                s.App().SendRequest(MSG_ND, "");
            }
            return !pTicket->GetPending().IsCheckPending() && !pTicket->GetPending().IsOrderPending() &&
                   !pTicket->IsReviewing();
        }, 10000);
        const bool bCheckPending = pTicket->GetPending().IsCheckPending() != FALSE;
        const bool bOrderPending = pTicket->GetPending().IsOrderPending() != FALSE;
        const bool bReviewing = pTicket->IsReviewing();
        RC_LOG() << "replies: settled " << bSettled << ", check pending " << bCheckPending << ", order pending "
                 << bOrderPending << ", reviewing " << bReviewing << "\n";
        RC_ASSERT(bSettled);
        if (bHold)
            return;
        PumpFor(30);
        ClearDialogSteps();
    }
};

void RunSequence(TicketProperty& s, std::vector<STEP> steps, bool bArabic = false)
{
    // The replies still held are taken at the end.
    steps.push_back({TAKE_REPLIES, 0});
    // A failed step ends the sequence: the session ends with it, for the next one to start afresh.
    struct CEnd
    {
        TicketProperty& s;
        ~CEnd()
        {
            ClearDialogSteps();
            s.TearDown();
        }
    } end{s};
    s.Start(bArabic, {"--rate", "0", "--scenario", ANSWERS_HELD});
    const bool bStarted = !::testing::Test::HasFatalFailure() && s.pRun != nullptr;
    RC_ASSERT(bStarted);
    CTicketRun run{s};
    const bool bOtherOpen = run.other.Open(s.server.Port());
    RC_ASSERT(bOtherOpen);
    // The KSE quotations open, as on a trader's screen: a KSE stock gets the board's price.
    SendMessageA(s.App().GetMainFrame()->m_hWnd, WM_COMMAND, ID_APP_KSE_QUOTES, 0);
    const bool bBoard = PumpUntil([] {
        CDataTable* pBoard = FindDataTable(IDS_TABLE_QUOTATIONS_KSE);
        return pBoard != nullptr && pBoard->GetRows() != nullptr && pBoard->GetRows()->FindRow({"101"}) != nullptr;
    }, 10000);
    RC_ASSERT(bBoard);
    run.pTicket = s.Command(33049);
    const bool bOpened = run.pTicket != nullptr;
    RC_ASSERT(bOpened);
    run.hDlg = run.pTicket->m_hWnd;
    run.markets = BoxItems(run.hDlg, IDC_TICKET_MARKET);
    const bool bListening = s.App().AddSink(run.lookups.GetSinkRecord()) != FALSE &&
                            s.App().AddSink(run.checkAnswers.GetSinkRecord()) != FALSE;
    RC_ASSERT(bListening);
    const std::vector<UINT> commands = CZORVAT32App::GetOrderTicketCommands();
    for (const STEP& step : steps) {
        // A failing sequence tells each step with the fields as they read before it.
        RC_LOG() << step;
        const std::vector<std::string> before = run.Reading();
        const HWND hFocusBefore = GetFocus();
        for (const std::string& strField : before)
            RC_LOG() << " |" << strField;
        RC_LOG() << "\n";
        const bool bOrderPendingBefore = run.pTicket->GetPending().IsOrderPending() != FALSE;
        const int nReviewsAtStart = run.nReviewsAnswered;
        const bool bReviewsDueBefore = run.bReviewsDue;
        bool bLookupMayApplyBefore = false;
        // The field the keys are in, as it reads.
        const HWND hKeysBefore = GetFocus();
        const int nKeysField = IsChild(run.hDlg, hKeysBefore) ? GetDlgCtrlID(hKeysBefore) : 0;
        const std::string strKeysField = nKeysField != 0 ? ControlText(run.hDlg, nKeysField) : "";
        const std::string strSideBefore = BoxSelection(run.hDlg, IDC_TICKET_SIDE);
        const size_t nInfoBefore = s.pRun->InfoText().size();
        const int nLimitTouchBefore = run.lastTouch.count(IDC_TICKET_LIMIT) != 0 ? run.lastTouch[IDC_TICKET_LIMIT] : 0;
        const std::string strTickerBefore = ControlText(run.hDlg, IDC_TICKET_TICKER);
        int nClicked = 0, nReviewsBefore = 0;
        // A ticker, market, command or Reset may have asked for another symbol since the lookup.
        for (int nKind : {CHOOSE_TICKER, CHOOSE_MARKET, TICKET_COMMAND, ROW_ORDER, FILL_ORDER, RESET})
            if (step.nKind == nKind)
                run.bLookupFresh = false;
        std::string strClickedTyped;
        // A review that opens in the step is answered as the last Submit said. Before a click,
        // and before any step of a high argument, the checks' answers come: their reviews open
        // in the step, a click's under the click.
        run.ArmReviews();
        if (step.nKind == CLICK_TYPE ||
            (step.nArg >= ANSWERS_FIRST && step.nKind != TAKE_REPLIES && step.nKind != RESET))
            run.ReleaseAnswers();
        switch (step.nKind) {
        case TYPE_QUANTITY: run.Type(IDC_TICKET_QUANTITY, QUANTITIES[step.nArg % std::size(QUANTITIES)]); break;
        case TYPE_TICKER: run.TypeTicker(step.nArg); break;
        case TYPE_LIMIT: run.Type(IDC_TICKET_LIMIT, LIMITS[step.nArg % 4]); break;
        case NEXT_FIELD:
            // The field left for the next, as Tab moves the keys, before a reply is read.
            if (IsChild(run.hDlg, GetFocus())) {
                HWND hField = GetFocus();
                while (GetParent(hField) != run.hDlg)
                    hField = GetParent(hField);
                ::SetFocus(GetNextDlgTabItem(run.hDlg, hField, FALSE));
            }
            break;
        case CHOOSE_SIDE: run.Choose(IDC_TICKET_SIDE, step.nArg); break;
        case CHOOSE_TYPE: run.Choose(IDC_TICKET_TYPE, step.nArg); break;
        case CHOOSE_MARKET: {
            run.Choose(IDC_TICKET_MARKET, step.nArg);
            // The side chosen stays where the market offers it.
            const std::vector<std::string> sides = BoxItems(run.hDlg, IDC_TICKET_SIDE);
            if (!strSideBefore.empty() && std::find(sides.begin(), sides.end(), strSideBefore) != sides.end()) {
                const std::string strSide = BoxSelection(run.hDlg, IDC_TICKET_SIDE);
                RC_ASSERT(strSide == strSideBefore);
            }
            // A ticker the trader typed stays where the market chosen lists it, by number or symbol.
            if (!run.strTickerTyped.empty() && !before[FieldIndex(IDC_TICKET_TICKER)].empty() &&
                Lists(BoxSelection(run.hDlg, IDC_TICKET_MARKET), run.strTickerTyped)) {
                const std::string strShown = FieldText(run.hDlg, IDC_TICKET_TICKER);
                RC_LOG() << "typed " << run.strTickerTyped << ", shown " << strShown << "\n";
                RC_ASSERT(StockNamed(strShown) == StockNamed(run.strTickerTyped));
            }
            break;
        }
        case CLICK_TYPE:
            nClicked = step.nArg % 2 == 0 ? IDC_TICKET_QUANTITY : IDC_TICKET_LIMIT;
            nReviewsBefore = run.nReviewsAnswered;
            strClickedTyped = run.ClickAndType(nClicked, step.nArg / 2);
            break;
        case CHOOSE_TICKER: run.Choose(IDC_TICKET_TICKER, step.nArg); break;
        case TICKET_COMMAND: {
            // An order the trader began (a ticker, quantity or limit touched since the last order's
            // check) stays whole. Without one, the order sent last, shown untouched while its
            // acknowledgement is awaited, is none of the command's: its quantity goes.
            bool bBegun = false;
            for (int nId : {IDC_TICKET_TICKER, IDC_TICKET_QUANTITY, IDC_TICKET_LIMIT})
                bBegun |= !before[FieldIndex(nId)].empty() && run.TouchedSinceSent(nId);
            const bool bSentShown = bOrderPendingBefore && run.nSentCheck + 1 == static_cast<int>(run.submitted.size()) &&
                                    run.ShowsAsSent(FieldIndex(IDC_TICKET_QUANTITY), before, strTickerBefore) &&
                                    run.ShowsAsSent(FieldIndex(IDC_TICKET_TICKER), before, strTickerBefore);
            const bool bSame = s.Command(commands[static_cast<size_t>(step.nArg) % commands.size()]) == run.pTicket;
            RC_ASSERT(bSame);
            RC_LOG() << (bBegun ? "  begun" : "") << (bSentShown ? "  the order sent shown" : "") << "\n";
            if (bBegun) {
                // A KSE stock typed by its symbol is shown by its number once the ticker is left.
                std::vector<std::string> kept = run.Reading(), begun = before;
                for (std::vector<std::string>* pFields : {&kept, &begun})
                    (*pFields)[FieldIndex(IDC_TICKET_TICKER)] = StockNamed((*pFields)[FieldIndex(IDC_TICKET_TICKER)]);
                for (const std::string& strField : kept)
                    RC_LOG() << " |" << strField;
                RC_LOG() << " after the command\n";
                const bool bWhole = kept == begun;
                RC_ASSERT(bWhole);
            } else if (bSentShown) {
                RC_ASSERT(FieldText(run.hDlg, IDC_TICKET_QUANTITY).empty());
            }
            run.touched.clear();        // the command's ticket: only what it keeps is the trader's
            run.TouchAll();
            break;
        }
        case RESET:
            // Clicked, or at once, before the terminal reads an answer held meanwhile, or at once
            // after it read the checks' answers and before the review one calls for opens.
            if (step.nArg % 3 == 2)
                run.ReleaseAnswers();
            if (step.nArg % 3 == 0) {
                ClickControl(run.hDlg, IDC_TICKET_RESET);
                PumpPending();
            } else {
                NotifyControl(run.hDlg, IDC_TICKET_RESET, BN_CLICKED);
            }
            // The order thrown away takes its check and its lookup with it.
            run.bReviewsDue = false;
            run.bLookupMayApply = false;
            run.bLookupWithdrawn = !run.strLookedUp.empty() && run.lookups.nRead < s.Count("RN");
            break;
        case LOOKUP:
            run.LookUp(step.nArg);
            run.touched.clear();        // the command's ticket: only what it keeps is the trader's
            run.TouchAll();
            break;
        case ANSWER_LOOKUP: {
            bLookupMayApplyBefore = run.bLookupMayApply;
            const bool bWithdrawn = run.bLookupWithdrawn;
            run.AnswerLookups(false);
            run.bLookupMayApply = false;
            run.bLookupWithdrawn = false;
            if (bWithdrawn) {
                const bool bNotTold = s.pRun->InfoText().find(run.ToldAfterSubmit(), nInfoBefore) == std::string::npos;
                RC_ASSERT(bNotTold);
            }
            break;
        }
        case TAKE_REPLIES: run.TakeReplies(step.nArg % 2 == 1); break;
        case MODIFY_HELD: run.ModifyWhileOrderEnds(step.nArg); break;
        case ROW_ORDER:
            // A row's order command: a KSE stock of the market's list, or a US quotation's symbol.
            if (step.nArg % 2 == 0)
                s.App().OpenOrderTicketKSE(1 + step.nArg % 4 / 2, "101", 0.0, 0, 1);
            else
                s.App().OpenOrderTicket(0, "ALPN", 0.0, static_cast<LPCSTR>(GetGlobals()->GetMarketName(8)), nullptr, 0);
            PumpPending();
            run.touched.clear();
            run.TouchAll();
            break;
        case CHOOSE_DATE: {
            // The dated validity and a date a few days on, as the picker tells its change.
            for (const std::string& strValidity : BoxItems(run.hDlg, IDC_TICKET_VALIDITY))
                if (COrderDur::GetCodeByText(strValidity.c_str()) == 1 && IsWindowEnabled(GetDlgItem(run.hDlg, IDC_TICKET_VALIDITY))) {
                    ChooseItem(run.hDlg, IDC_TICKET_VALIDITY, strValidity);
                    run.Touch(IDC_TICKET_VALIDITY);
                }
            const HWND hPicker = GetDlgItem(run.hDlg, IDC_TICKET_GOOD_TILL);
            if (!IsWindowEnabled(hPicker))
                break;
            const COleDateTime picked = run.pTicket->TakeSnapshot().goodTill + COleDateTimeSpan(1 + step.nArg % 5, 0, 0, 0);
            NMDATETIMECHANGE change = {};
            if (!picked.GetAsSystemTime(change.st))
                break;
            SendMessageA(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&change.st));
            change.nmhdr.hwndFrom = hPicker;
            change.nmhdr.idFrom = IDC_TICKET_GOOD_TILL;
            change.nmhdr.code = DTN_DATETIMECHANGE;
            SendMessageA(run.hDlg, WM_NOTIFY, IDC_TICKET_GOOD_TILL, reinterpret_cast<LPARAM>(&change));
            run.Touch(IDC_TICKET_GOOD_TILL);
            break;
        }
        case FILL_ORDER:
            // A whole order as the trader fills one: side, ticker, the first order type (a limit),
            // quantity and price.
            run.Choose(IDC_TICKET_SIDE, step.nArg % 3 == 2 ? step.nArg : 0);     // mostly bought: none is held
            run.Choose(IDC_TICKET_TICKER, 0);
            run.Choose(IDC_TICKET_TYPE, 0);
            run.Type(IDC_TICKET_QUANTITY, QUANTITIES[step.nArg % 4]);
            // Or the price the ticket gives.
            if (step.nArg / 4 % 2 == 0)
                run.Type(IDC_TICKET_LIMIT, LIMITS[step.nArg % 4]);
            break;
        default: run.Submit(step.nKind, step.nArg); break;
        }
        // An order that went out starts the fields the trader touches afresh. The server logs it
        // a moment after it leaves: it counts in the step it left in, not in a later one.
        if (run.pTicket->GetPending().IsOrderPending() && !bOrderPendingBefore) {
            const bool bLogged = WaitUnread([&] { return run.Orders().size() > run.nOrdersCounted; }, 10000);
            RC_ASSERT(bLogged);
        }
        const size_t nOrders = run.Orders().size();
        const bool bOrderWent = nOrders > run.nOrdersCounted;
        run.nOrdersCounted = nOrders;
        // Each order is the last check's that carried it: checks leave one at a time.
        const std::vector<std::string> checks = s.Requests(CHECKS);
        const std::vector<std::string> orders = run.Orders();
        for (; run.nOrdersSeen < orders.size(); ++run.nOrdersSeen) {
            const std::vector<std::string> order = OrderFields(orders[run.nOrdersSeen]);
            int nCheck = static_cast<int>(std::min(checks.size(), run.readAtSubmit.size())) - 1;
            while (nCheck >= 0 && OrderFields(checks[static_cast<size_t>(nCheck)]) != order)
                --nCheck;
            RC_ASSERT(nCheck >= 0);
            run.nSentCheck = nCheck;
        }
        for (int nKind : {CHOOSE_TICKER, CHOOSE_MARKET, TICKET_COMMAND, ROW_ORDER, FILL_ORDER, RESET, LOOKUP, ANSWER_LOOKUP})
            if (step.nKind == nKind)
                run.strTickerTyped.clear();
        RC_LOG() << "  orders " << nOrders << ", checks " << s.Requests(CHECKS).size() << (bOrderWent ? ", an order went" : "")
                 << "\n";
        const std::vector<std::string> after = run.Reading();
        // The keys typed at once after a click are the clicked field's, whatever path they took.
        if (!strClickedTyped.empty()) {
            const std::string strClicked = FieldText(run.hDlg, nClicked);
            RC_LOG() << "clicked field " << nClicked << " reads '" << strClicked << "'\n";
            // A review that opened over the ticket before the click was read took the click and
            // the keys, as the screen would have: the field is left as it was.
            const size_t nField = static_cast<size_t>(std::find(std::begin(FIELDS), std::end(FIELDS), nClicked) - std::begin(FIELDS));
            if (run.nReviewsAnswered == nReviewsBefore || strClicked != before.at(nField)) {
                RC_ASSERT(strClicked == strClickedTyped);
                const bool bKeysThere = GetFocus() == GetDlgItem(run.hDlg, nClicked);
                RC_ASSERT(bKeysThere);
            } else {
                // The keys are back where they were before the review. Keys that typed what the
                // field held already do not tell whether the click came before the review: then
                // they are the clicked field's.
                const bool bClickFirst = strClickedTyped == before.at(nField) && GetFocus() == GetDlgItem(run.hDlg, nClicked);
                const bool bKeysBack = bClickFirst ||
                                       (IsChild(run.hDlg, hFocusBefore) ? GetFocus() == hFocusBefore : IsChild(run.hDlg, GetFocus()) != FALSE);
                RC_ASSERT(bKeysBack);
            }
        }
        // A review opens only for a check that left since the last Reset: one withdrawn opens none.
        if (!bReviewsDueBefore && step.nKind != SUBMIT_NOTIFIED && step.nKind != SUBMIT_CLICKED && step.nKind != SUBMIT_ENTER &&
            step.nKind != REVIEW_HELD && step.nKind != REVIEW_ANSWERS_LOOKUP)
            RC_ASSERT(run.nReviewsAnswered == nReviewsAtStart);
        // Replies read while the keys stay in a field leave it as typed, a review opened and closed
        // over it too: the next key goes on from what the trader sees.
        if ((step.nKind == TAKE_REPLIES || step.nKind == SUBMIT_NOTIFIED || step.nKind == REVIEW_HELD ||
             step.nKind == ANSWER_LOOKUP) &&
            nKeysField != 0 && GetFocus() == hKeysBefore) {
            const size_t nField = static_cast<size_t>(std::find(std::begin(FIELDS), std::end(FIELDS), nKeysField) - std::begin(FIELDS));
            if (nField < std::size(FIELDS) && before[nField] == after[nField]) {
                RC_LOG() << "field " << nKeysField << " with the keys: '" << strKeysField << "', then '"
                         << ControlText(run.hDlg, nKeysField) << "'\n";
                RC_ASSERT(ControlText(run.hDlg, nKeysField) == strKeysField);
            }
        }
        if ((step.nKind == TAKE_REPLIES || step.nKind == SUBMIT_CLICKED || step.nKind == SUBMIT_ENTER ||
             step.nKind == CLICK_TYPE || step.nKind == MODIFY_HELD || step.nKind == ANSWER_LOOKUP) &&
            !bLookupMayApplyBefore) {
            // No reply changed a choice or a key, but for an untouched field of an order sent
            // emptied by its acknowledgement; no key went into a field it was not typed in.
            for (size_t i = 0; i < before.size(); ++i) {
                if (before[i] == after[i] || FIELDS[i] == nClicked)
                    continue;
                RC_LOG() << "field " << FIELDS[i] << " went from '" << before[i] << "' to '" << after[i] << "'"
                         << (run.Touched(FIELDS[i]) ? ", touched" : "") << (bOrderWent ? ", an order went" : "") << "\n";
                RC_ASSERT(after[i].empty());
                RC_ASSERT(bOrderWent || !run.Touched(FIELDS[i]));
                // Only a field that still shows the order sent, untouched since its check, is emptied:
                // what the trader typed or chose after it, or the ticket put there, is the next order's.
                RC_ASSERT(run.ShowsAsSent(i, before, strTickerBefore));
                RC_ASSERT(FIELDS[i] != IDC_TICKET_MARKET && FIELDS[i] != IDC_TICKET_TYPE && FIELDS[i] != IDC_TICKET_VALIDITY &&
                          FIELDS[i] != IDC_TICKET_GOOD_TILL);
            }
        }
        if (bOrderWent)
            run.touched.clear();
        // Behind every review held open, the other terminal's order appeared and ended.
        for (const std::string& strSeen : run.behind)
            RC_LOG() << "behind the review: " << strSeen << "\n";
        RC_ASSERT(std::find(run.behind.begin(), run.behind.end(), "stale") == run.behind.end());
        run.behind.clear();
        // No change went out for an order the server had ended.
        for (const std::string& strLine : run.ChangesOfEnded())
            RC_LOG() << "a change of an ended order went out: " << strLine << "\n";
        RC_ASSERT(run.ChangesOfEnded().empty());
        // A price typed on one kind of market never stands on another's (fils are no dollars).
        const size_t nMarket = FieldIndex(IDC_TICKET_MARKET), nLimit = FieldIndex(IDC_TICKET_LIMIT);
        if (step.nKind != ROW_ORDER && FamilyOf(before[nMarket]) != FamilyOf(after[nMarket]) && !before[nLimit].empty())
            RC_ASSERT(after[nLimit] != before[nLimit]);
        // A lookup's answer that moves the ticket to the symbol's market tells that something
        // was left out exactly when something the trader had is gone: a side, type or validity
        // the market does not offer, the quantity, or a limit he typed; a price the ticket gave
        // is no choice of his.
        if (step.nKind == ANSWER_LOOKUP && bLookupMayApplyBefore && after[nMarket] != before[nMarket]) {
            CString strLeftOut = LoadMarketText(IDS_TICKET_SYMBOLS_MARKET);
            strLeftOut.Replace("%1", run.strLookedUp.c_str());
            strLeftOut.Replace("%2", after[nMarket].c_str());
            const bool bTold = s.pRun->InfoText().find(static_cast<LPCSTR>(strLeftOut), nInfoBefore) != std::string::npos;
            bool bChoiceGone = false;
            for (int nId : {IDC_TICKET_SIDE, IDC_TICKET_TYPE, IDC_TICKET_VALIDITY}) {
                const std::vector<std::string> items = BoxItems(run.hDlg, nId);
                const std::string& strBefore = before[FieldIndex(nId)];
                bChoiceGone |= !strBefore.empty() && std::find(items.begin(), items.end(), strBefore) == items.end();
            }
            const size_t nQuantity = FieldIndex(IDC_TICKET_QUANTITY);
            const bool bQuantityGone = !before[nQuantity].empty() && after[nQuantity] != before[nQuantity];
            const bool bLimitGone = !before[nLimit].empty() && after[nLimit] != before[nLimit];
            RC_LOG() << "moved to " << after[nMarket] << (bTold ? ", told what was left out" : "") << (bChoiceGone ? ", a choice gone" : "")
                     << (bQuantityGone ? ", the quantity gone" : "") << (bLimitGone ? ", the limit gone" : "")
                     << (run.bLimitSurelyTyped ? ", typed" : run.bLimitMayBeTyped ? ", perhaps typed" : ", given") << "\n";
            const bool bToldWhatWasLeftOut = bTold;
            if (bChoiceGone || bQuantityGone || (bLimitGone && run.bLimitSurelyTyped))
                RC_ASSERT(bToldWhatWasLeftOut);
            const bool bNoWordWhenNothingOfHisWent = !bTold;
            if (!bChoiceGone && !bQuantityGone && !(bLimitGone && run.bLimitMayBeTyped))
                RC_ASSERT(bNoWordWhenNothingOfHisWent);
        }
        // Whose the limit is after the step.
        const bool bLimitTyped = (step.nKind == TYPE_LIMIT || step.nKind == FILL_ORDER ||
                                  (step.nKind == CLICK_TYPE && nClicked == IDC_TICKET_LIMIT)) &&
                                 run.lastTouch.count(IDC_TICKET_LIMIT) != 0 && run.lastTouch[IDC_TICKET_LIMIT] != nLimitTouchBefore;
        bool bNoPriceSince = step.nKind == TYPE_QUANTITY || step.nKind == TYPE_LIMIT;
        if (step.nKind == TYPE_TICKER) {
            // Typed key by key: neither the ticker nor a part of it names a KSE stock.
            bool bNoStock = FamilyOf(after[nMarket]) == MARKET_FAMILY_KSE;
            for (size_t n = 1; n <= run.strTickerTyped.size(); ++n)
                for (const auto& stock : KseStocks())
                    bNoStock &= StockNamed(run.strTickerTyped.substr(0, n)) != stock[0];
            bNoPriceSince = run.strTickerTyped.empty() || bNoStock;
        }
        run.bNoPriceGiven = (run.bNoPriceGiven && bNoPriceSince) ||
                            (step.nKind == CHOOSE_MARKET && after[nMarket] != before[nMarket] && !after[nMarket].empty() &&
                             after[nLimit].empty() && after[FieldIndex(IDC_TICKET_TICKER)].empty());
        run.bLimitSurelyTyped = !after[nLimit].empty() && ((step.nKind == TYPE_LIMIT && bLimitTyped && run.bNoPriceGiven) ||
                                                          (run.bLimitSurelyTyped && bNoPriceSince && !bLimitTyped));
        run.bLimitMayBeTyped = !after[nLimit].empty() && (run.bLimitMayBeTyped || bLimitTyped);
        // What went out is what the ticket showed at its Submit.
        for (; run.nChecksSeen < checks.size() && run.nChecksSeen < run.submitted.size(); ++run.nChecksSeen) {
            const std::vector<std::string> sent = OrderFields(checks[run.nChecksSeen]);
            if (!sent.empty())
                RC_ASSERT(sent == run.submitted[run.nChecksSeen]);
        }
        // Each information line is stamped no earlier than the line above it, a line told after a
        // review as well (a time the server's message brought along is its own).
        const std::vector<INFO_LINE> lines = s.App().GetInfoTable()->GetLines();
        for (; run.nLinesTimed < lines.size(); ++run.nLinesTimed) {
            const INFO_LINE& line = lines[run.nLinesTimed];
            if (line.strTime.IsEmpty() || line.bTimeColored || line.nMachineSeconds >= 0)
                continue;
            RC_LOG() << "line " << run.nLinesTimed << " at " << static_cast<LPCSTR>(line.strTime) << ": "
                     << static_cast<LPCSTR>(line.strText) << "\n";
            const bool bPastMidnight = run.strLastTime.Left(2) == "23" && line.strTime.Left(2) == "00";
            RC_ASSERT(line.strTime.Compare(run.strLastTime) >= 0 || bPastMidnight);
            run.strLastTime = line.strTime;
        }
        // The keys are in the ticket, in a control that takes them.
        const HWND hFocus = GetFocus();
        const HWND hClient = s.App().GetMainFrame()->m_hWndMDIClient;
        if (reinterpret_cast<HWND>(SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0)) == GetParent(run.hDlg) &&
            !run.pTicket->IsReviewing()) {
            const bool bInTicket = hFocus != nullptr && (IsChild(run.hDlg, hFocus) || hFocus == run.hDlg);
            const bool bTakesKeys = bInTicket && IsWindowEnabled(hFocus) != FALSE;
            RC_ASSERT(bInTicket);
            RC_ASSERT(bTakesKeys);
        }
    }
}
// A kept sequence run on its own: a failed check tells what it saw.
void RunKept(TicketProperty& s, std::vector<STEP> steps, bool bArabic = false)
{
    try {
        RunSequence(s, std::move(steps), bArabic);
    } catch (const rc::detail::CaseResult& failure) {
        ADD_FAILURE() << failure.description;
    }
}
}  // namespace

TEST_F(TicketProperty, NoReplyChangesTheTradersOrderAndWhatGoesOutIsWhatTheTicketShows)
{
    TB_CHECK_PROPERTY(30, [this] {
        const int nLength = *rc::gen::inRange(8, 40);
        const auto steps = *rc::gen::container<std::vector<STEP>>(
            static_cast<size_t>(nLength),
            rc::gen::construct<STEP>(rc::gen::weightedOneOf<int>({{4, rc::gen::inRange(0, static_cast<int>(STEP_KINDS))},
                                                                   {1, rc::gen::just(static_cast<int>(FILL_ORDER))},
                                                                   {1, rc::gen::just(static_cast<int>(SUBMIT_NOTIFIED))},
                                                                   {1, rc::gen::just(static_cast<int>(REVIEW_HELD))},
                                                                   {2, rc::gen::just(static_cast<int>(TAKE_REPLIES))}}),
                                     rc::gen::inRange(0, 32)));
        RunSequence(*this, steps, *rc::gen::arbitrary<bool>());
    });
}

// Sequences the property found, shrunk. A review left re-enables Submit after a Reset emptied the
// ticket; Submit clicked there is refused and keeps the keys; a side then chosen disables it under
// them: the keys go back to the ticket's field.
TEST_F(TicketProperty, ASubmitDisabledUnderTheKeysGivesThemBackToTheTicket)
{
    RunKept(*this, {{TYPE_QUANTITY, 0}, {TYPE_LIMIT, 0}, {CHOOSE_TICKER, 0}, {SUBMIT_NOTIFIED, 0}, {RESET, 0}, {SUBMIT_CLICKED, 0}, {CHOOSE_SIDE, 0}});
}

// An order sent, its acknowledgement held, the quantity typed again meanwhile: the
// acknowledgement leaves it.
TEST_F(TicketProperty, AQuantityTypedWhileTheAcknowledgementIsHeldStays)
{
    RunKept(*this, {{FILL_ORDER, 0}, {SUBMIT_NOTIFIED, 1}, {TAKE_REPLIES, 1}, {TYPE_QUANTITY, 2}, {TAKE_REPLIES, 0}});
}

// An order confirmed while the replies are held (a side and a ticker chosen while its check was
// under way), a quantity typed before its acknowledgement is read: the acknowledgement empties
// the order's fields and leaves the quantity.
TEST_F(TicketProperty, AnAcknowledgementReadAfterAQuantityTypedEmptiesOnlyTheOrdersFields)
{
    RunKept(*this, {{CHOOSE_MARKET, 1}, {FILL_ORDER, 5}, {TICKET_COMMAND, 4}, {FILL_ORDER, 2}, {TYPE_QUANTITY, 1},
                    {CHOOSE_TICKER, 4}, {FILL_ORDER, 4}, {TAKE_REPLIES, 3}, {CHOOSE_SIDE, 4}, {TAKE_REPLIES, 0},
                    {SUBMIT_NOTIFIED, 5}, {CHOOSE_TICKER, 1}, {TAKE_REPLIES, 5}, {TYPE_QUANTITY, 0}});
}

// A quantity and a limit typed while the order's check is held: the review shows the order as
// submitted, OK sends it, and its acknowledgement leaves what was typed meanwhile.
TEST_F(TicketProperty, KeysTypedWhileTheCheckIsHeldStayAfterTheAcknowledgement)
{
    RunKept(*this, {{FILL_ORDER, 0}, {SUBMIT_NOTIFIED, 1}, {TYPE_QUANTITY, 2}, {TYPE_LIMIT, 1}, {TAKE_REPLIES, 0}});
}

// An order sent, the next quantity typed while its check was held, then an order command on the
// ticket: the command keeps the order begun, and the acknowledgement empties none of its fields.
TEST_F(TicketProperty, AnOrderBegunAndKeptByACommandKeepsItsSideAfterTheAcknowledgement)
{
    RunKept(*this, {{REVIEW_HELD, 0}, {TYPE_QUANTITY, 0}, {SUBMIT_NOTIFIED, 0}, {FILL_ORDER, 0}, {FILL_ORDER, 0}, {TYPE_QUANTITY, 0},
                    {TYPE_QUANTITY, 0}, {FILL_ORDER, 0}, {TAKE_REPLIES, 0}, {TAKE_REPLIES, 0}, {TYPE_QUANTITY, 0},
                    {REVIEW_HELD, 2}, {TYPE_QUANTITY, 0}, {TICKET_COMMAND, 1}});
}

// A review held open while another terminal places an order and the book fills it: the
// order-status table behind it shows both, and the order confirmed afterwards is the one
// reviewed. Then the trader's own KSE order cancelled, and a US one filled, while a change of it
// is reviewed: the rows behind show the end, the review and its form end, and no change goes out,
// confirmed or left.
TEST_F(TicketProperty, TheTablesBehindAnOpenReviewFollowTheServer)
{
    RunKept(*this, {{FILL_ORDER, 1}, {REVIEW_HELD, 1}, {TAKE_REPLIES, 0}, {MODIFY_HELD, 0}, {MODIFY_HELD, 7}, {MODIFY_HELD, 9}});
}

// Limit clicked and typed in, Quantity typed, Limit clicked again within a double click's time:
// the second press of the double click gives the keys back to Limit.
TEST_F(TicketProperty, AFieldClickedTwiceWithKeysBetweenTakesTheKeys)
{
    RunKept(*this, {{CLICK_TYPE, 3}, {TAKE_REPLIES, 0}, {TYPE_QUANTITY, 0}, {TYPE_QUANTITY, 0}, {TYPE_QUANTITY, 0},
                    {CLICK_TYPE, 3}, {TYPE_QUANTITY, 0}, {TYPE_QUANTITY, 0}});
}

// The same in Arabic, Limit clicked again after a row's order took the keys from it: the limit
// pasted after the click is Limit's.
TEST_F(TicketProperty, ALimitPastedAfterARowsOrderIsTheLimits)
{
    RunKept(*this, {{CLICK_TYPE, 5}, {ROW_ORDER, 0}, {CLICK_TYPE, 11}}, true);
}

// A review that a late check reply opens while the trader clicks Quantity and types in it, left
// without confirming: the keys go back to Quantity, not to the ticket's first field.
TEST_F(TicketProperty, AReviewLeftWhileTheTraderTypesGivesTheKeysBackToTheFieldTypedIn)
{
    RunKept(*this, {{TYPE_QUANTITY, 0}, {REVIEW_HELD, 0}, {TYPE_QUANTITY, 0}, {TAKE_REPLIES, 0}, {FILL_ORDER, 0},
                    {SUBMIT_NOTIFIED, 0}, {TYPE_QUANTITY, 0}, {TYPE_QUANTITY, 0}, {TYPE_QUANTITY, 0}, {TYPE_QUANTITY, 0},
                    {TYPE_QUANTITY, 0}, {REVIEW_HELD, 0}, {REVIEW_HELD, 0}, {FILL_ORDER, 0}, {TYPE_QUANTITY, 0},
                    {CLICK_TYPE, 0}});
}

// An order checked and its review not yet open when the trader resets the ticket, its answer
// still on its way or read with the review about to open: the check goes with the order thrown
// away, and its answer opens no review over the empty ticket.
TEST_F(TicketProperty, ResetWithTheCheckHeldOpensNoReview)
{
    RunKept(*this, {{FILL_ORDER, 0}, {SUBMIT_NOTIFIED, 1}, {RESET, 1}, {TAKE_REPLIES, 0}});
    RunKept(*this, {{FILL_ORDER, 0}, {SUBMIT_NOTIFIED, 1}, {RESET, 2}, {TAKE_REPLIES, 0}});
}

// Ticker lookup > Order Ticket, Reset clicked or at once before the answer comes, the symbol
// typed again on the emptied ticket: the lookup went with the order thrown away, and its late
// answer fills nothing in.
TEST_F(TicketProperty, ResetWithALookupInFlightLeavesTheEmptiedTicket)
{
    RunKept(*this, {{LOOKUP, 0}, {RESET, 0}, {TYPE_TICKER, 0}, {ANSWER_LOOKUP, 0}});
    RunKept(*this, {{LOOKUP, 0}, {RESET, 1}, {TYPE_TICKER, 0}, {ANSWER_LOOKUP, 0}});
    // The order submitted before the answer came, then thrown away: the answer is not told as
    // that order's.
    RunKept(*this, {{CHOOSE_MARKET, 0}, {LOOKUP, 0}, {TYPE_QUANTITY, 0}, {TYPE_LIMIT, 0}, {SUBMIT_NOTIFIED, 1}, {RESET, 1},
                    {ANSWER_LOOKUP, 0}});
}

// Ticker lookup > Order Ticket on a symbol of another market, the order typed and submitted on the
// ticket's market: the lookup's answer, read while the review is open, is told and moves nothing.
TEST_F(TicketProperty, ALookupAnsweredDuringTheReviewLeavesTheTicket)
{
    RunKept(*this, {{CHOOSE_MARKET, 0}, {LOOKUP, 0}, {TYPE_QUANTITY, 0}, {TYPE_LIMIT, 0}, {REVIEW_ANSWERS_LOOKUP, 1}});
}

// An order sent, its acknowledgement held, a quantity the ticket itself refuses: the late
// acknowledgement leaves the order being mended.
TEST_F(TicketProperty, ALateAcknowledgementLeavesTheOrderTheTicketRefused)
{
    RunKept(*this, {{FILL_ORDER, 0}, {SUBMIT_NOTIFIED, 1}, {TAKE_REPLIES, 1}, {TYPE_QUANTITY, 4}, {SUBMIT_CLICKED, 1}});
}

// A US symbol typed, its price given by the ticket and sent; another typed while the check is
// held, its price given: the acknowledgement leaves that price, which is the next order's.
TEST_F(TicketProperty, TheAcknowledgementLeavesAPriceTheTicketGaveSinceTheCheck)
{
    RunKept(*this, {{CHOOSE_MARKET, 0}, {TYPE_TICKER, 22}, {TYPE_QUANTITY, 0}, {SUBMIT_NOTIFIED, 1}, {TYPE_TICKER, 23},
                    {TYPE_QUANTITY, 1}, {TAKE_REPLIES, 1}});
}

// The next order's side chosen while the last one's acknowledgement is held stays, the same side too.
TEST_F(TicketProperty, TheAcknowledgementLeavesTheSideChosenForTheNextOrder)
{
    RunKept(*this, {{FILL_ORDER, 0}, {SUBMIT_NOTIFIED, 1}, {TAKE_REPLIES, 1}, {CHOOSE_SIDE, 0}, {TAKE_REPLIES, 0}});
}

// A command on the order just sent, its price left to its decimals by the review: the order goes;
// a limit typed meanwhile begins an order the command keeps whole.
TEST_F(TicketProperty, ACommandDropsTheOrderJustSentAndKeepsOneBegun)
{
    RunKept(*this, {{FILL_ORDER, 0}, {SUBMIT_NOTIFIED, 1}, {TAKE_REPLIES, 1}, {TICKET_COMMAND, 0}});
    RunKept(*this, {{FILL_ORDER, 0}, {SUBMIT_NOTIFIED, 1}, {TAKE_REPLIES, 1}, {TYPE_LIMIT, 1}, {TICKET_COMMAND, 0}});
}

// A KSE stock typed by its symbol, a quantity and a side chosen: a command keeps that order, its
// ticker shown by the stock's number once left. A review left opens as the trader clicks Limit
// and types the price it holds: the keys are in Limit or back where they were, whichever came
// first.
TEST_F(TicketProperty, ACommandKeepsAStockTypedByItsSymbolAndAReviewLeftGivesTheKeysBack)
{
    RunKept(*this, {{TYPE_QUANTITY, 0}, {TYPE_TICKER, 2}, {CHOOSE_SIDE, 0}, {TICKET_COMMAND, 0}});
    RunKept(*this, {{REVIEW_HELD, 0}, {TYPE_QUANTITY, 0}, {TYPE_QUANTITY, 0}, {REVIEW_HELD, 0}, {SUBMIT_NOTIFIED, 0}, {FILL_ORDER, 0},
                    {TYPE_QUANTITY, 0}, {SUBMIT_NOTIFIED, 0}, {TAKE_REPLIES, 0}, {TAKE_REPLIES, 0}, {TYPE_QUANTITY, 0}, {REVIEW_HELD, 0},
                    {TYPE_QUANTITY, 0}, {FILL_ORDER, 0}, {TAKE_REPLIES, 0}, {TYPE_QUANTITY, 0}, {FILL_ORDER, 0}, {TYPE_QUANTITY, 0},
                    {REVIEW_HELD, 0}, {TAKE_REPLIES, 0}, {FILL_ORDER, 0}, {TAKE_REPLIES, 0}, {SUBMIT_CLICKED, 0}, {TYPE_LIMIT, 3},
                    {FILL_ORDER, 6}, {CLICK_TYPE, 9}});
}

// A KSE stock typed by its symbol on a US market stays when the KSE is chosen; a limit or a
// quantity typed on the KSE is not carried to the US market a lookup's answer moves the ticket
// to, the field shows it gone and the trader is told; the board's price the ticket gave for a
// traded stock, left beside the looked-up symbol typed again, goes with no word: the trader chose
// no price.
TEST_F(TicketProperty, ATypedTickerAndLimitGoOnlyWhereTheMarketTakesThem)
{
    RunKept(*this, {{CHOOSE_MARKET, 0}, {TYPE_TICKER, 2}, {CHOOSE_MARKET, 2}});
    RunKept(*this, {{LOOKUP, 0}, {TYPE_TICKER, 1}, {CHOOSE_MARKET, 2}, {TYPE_TICKER, 0}, {TYPE_LIMIT, 0}, {ANSWER_LOOKUP, 0}});
    RunKept(*this, {{LOOKUP, 0}, {TYPE_TICKER, 1}, {CHOOSE_MARKET, 2}, {TYPE_TICKER, 0}, {TYPE_QUANTITY, 0}, {ANSWER_LOOKUP, 0}});
    RunKept(*this, {{MODIFY_HELD, 2}, {LOOKUP, 0}, {TYPE_TICKER, 1}, {CHOOSE_MARKET, 2}, {TYPE_TICKER, 2}, {NEXT_FIELD, 0}, {TYPE_TICKER, 0},
                    {ANSWER_LOOKUP, 0}});
}
