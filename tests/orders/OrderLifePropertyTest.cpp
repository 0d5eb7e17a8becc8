// An order's life drawn at random: an order of each kind the order status tables take a line of
// (a US stock or option, a KSE regular-board order, a forward order), its fills, a change and its
// end, written by the server as a story; its lines delivered in any order, repeated, late and
// before the order's own line. After every line each window that shows the order agrees with
// what the delivered lines tell (a reply's row at as many fills as any line stands), a doubt
// stands only where the lines leave one, and nothing goes out for an ended order.
// Then the server's last word, drawn as a stateful property: orders whose lines come in the order
// the server acts, the trader's own changes acknowledged at once or late, after other lines,
// another desk's changes back to an earlier quantity, old lines told again, whole replies and
// log-ins at any point (LastWordProperty).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "account/AccountTable.h"
#include "account/ExecutedTradesKSETable.h"
#include "account/ExecutedTradesTable.h"
#include "account/OrderStatusKSETable.h"
#include "account/OrderStatusTable.h"
#include "app/FormMDIWnd.h"
#include "app/TableMDIWnd.h"
#include "framework/base/NorvGlobals.h"
#include "framework/base/TBString.h"
#include "framework/table/TreeNode.h"
#include "framework/table/ViewRow.h"
#include "framework/table/ViewTable.h"
#include "framework/window/TableWindow.h"
#include "link/MessageTypes.h"
#include "link/ServerMessage.h"
#include "market/DataArray.h"
#include "market/DataTable.h"
#include "market/TableLinks.h"
#include "orders/ModifyOrderForm.h"
#include "orders/NewModifyOrderDlg.h"
#include "orders/ReviewDialog.h"
#include "refdata/ZorvatTypes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/common/DialogSteps.h"
#include "tests/common/Property.h"
#include "tests/orders/OrderLifeSupport.h"

namespace {
constexpr int OC_QUANTITY = 4, OC_OPEN = 10, OC_FILLED = 11, OC_STATUS = 12;
constexpr int KC_QUANTITY = 9, KC_OPEN = 15, KC_FILLED = 16, KC_STATUS = 19;
constexpr int TC_ORDER = 9, EC_ORDER = 12;

// The types of the order lines the order status tables take: their live types less the trades
// the executed trades tables take and the status change.
std::vector<int> OrderLineTypes()
{
    std::set<int> others = {MSG_NC};
    for (const ACCOUNT_DESC* pDesc : {&g_executedTradesTable, &g_executedTradesKSETable})
        others.insert(pDesc->table.liveTypes.begin(), pDesc->table.liveTypes.end());
    std::vector<int> types;
    for (const ACCOUNT_DESC* pDesc : {&g_orderStatusTable, &g_orderStatusKSETable})
        for (int nType : pDesc->table.liveTypes)
            if (others.count(nType) == 0)
                types.push_back(nType);
    return types;
}

struct LIFE_LINE
{
    std::string strText;
    bool bOrderLine = false;
    long nQuantity = 0;         // an order line's quantity and filled count
    long nCount = 0;
    long nStatus = 0;           // an order line's or a status change's status
    long nTrade = 0;            // a trade's number and quantity
    long nTraded = 0;
};

struct ORDER_STORY
{
    int nType = 0;              // the type of its order lines
    bool bOption = false;
    long nOrder = 0;
    std::vector<LIFE_LINE> lines;   // as the server writes them
    size_t nReplyRow = 0;       // the order line the order-status reply shows it as, if one comes

    bool IsUs() const { return nType == MSG_NO; }
};

bool IsEnded(long nStatus)
{
    return nStatus == 3 || nStatus == 4 || nStatus == 5 || nStatus == 7 || nStatus == 8;
}

// The lines of one order's life, drawn: placed, changed once, filled in parts, then cancelled,
// expired or refused, or filled and then cancelled all the same; an end may count fewer fills
// than were made, its last trade crossing it.
ORDER_STORY DrawStory(int nType, long nOrder, long* pnTrade)
{
    ORDER_STORY story;
    story.nType = nType;
    story.bOption = story.nType == MSG_NO && *rc::gen::arbitrary<bool>();
    story.nOrder = nOrder;
    const auto orderLine = [&](long nQuantity, long nFilled, long nStatus) {
        LIFE_LINE line;
        line.bOrderLine = true;
        line.nQuantity = nQuantity;
        line.nCount = nFilled;
        line.nStatus = nStatus;
        const long nOpen = IsEnded(nStatus) ? 0 : nQuantity - nFilled;   // a forward line carries none
        line.strText = story.nType == MSG_NO   ? UsOrderLine(nOrder, nQuantity, nOpen, nFilled, nStatus, story.bOption)
                       : story.nType == MSG_NS ? KseOrderLine(nOrder, nQuantity, nOpen, nFilled, nStatus)
                                               : ForwardOrderLine(nOrder, nQuantity, nFilled, nStatus);
        story.lines.push_back(line);
    };
    const auto statusChange = [&](long nStatus) {
        if (story.nType != MSG_NO)
            return;
        LIFE_LINE change;
        change.nStatus = nStatus;
        change.strText = UsStatusLine(nOrder, nStatus);
        story.lines.push_back(change);
    };
    // A forward order rests as status 1.
    const long nResting = story.nType == MSG_NF ? 1 : 2;
    long nQuantity = *rc::gen::inRange(1, 21) * 10;
    long nFilled = 0;
    orderLine(nQuantity, 0, nResting);
    const long nEnd = *rc::gen::elementOf(std::vector<long>{0, 0, 3, 4, 5, 7, 8});
    if (nEnd == 4 || nEnd == 8) {
        // Refused before anything else happened.
        statusChange(nEnd);
        orderLine(nQuantity, 0, nEnd);
        return story;
    }
    const int nFills = *rc::gen::inRange(0, 4);
    const int nChangeAt = *rc::gen::inRange(-1, nFills + 1);
    std::vector<long> counts = {0};
    for (int i = 0; i <= nFills && nFilled < nQuantity; ++i) {
        if (i == nChangeAt)
            orderLine(nQuantity += *rc::gen::inRange(1, 6) * 10, nFilled, nFilled > 0 ? 6 : nResting);
        if (i == nFills)
            break;
        const long nLeft = nQuantity - nFilled;
        const long nTraded = *rc::gen::arbitrary<bool>() ? nLeft : *rc::gen::inRange(1L, nLeft + 1);
        LIFE_LINE trade;
        trade.nTrade = ++*pnTrade;
        trade.nTraded = nTraded;
        trade.strText = story.nType == MSG_NO   ? UsTradeLine(trade.nTrade, nOrder, nTraded, story.bOption)
                        : story.nType == MSG_NS ? KseTradeLine(trade.nTrade, nOrder, nTraded)
                                                : ForwardTradeLine(trade.nTrade, nOrder, nTraded);
        story.lines.push_back(trade);
        nFilled += nTraded;
        counts.push_back(nFilled);
        orderLine(nQuantity, nFilled, nFilled >= nQuantity ? 3 : 6);
    }
    // Filled, it may still be told cancelled; an end crossing the last trade counts fewer fills.
    if (nEnd == 5 || nEnd == 7 || (nEnd == 3 && nFilled >= nQuantity)) {
        const long nStatus = nEnd == 3 ? 5 : nEnd;
        statusChange(nStatus);
        orderLine(nQuantity, *rc::gen::arbitrary<bool>() ? nFilled : *rc::gen::elementOf(counts), nStatus);
    }
    return story;
}

// One thing delivered: a story's line, or the order-status reply of one market (every story of
// that market as one of its order lines).
struct DELIVERY
{
    int nStory = -1;            // -1 for a reply
    size_t nLine = 0;
    bool bUsReply = false;
};

struct ORDER_DAY
{
    std::vector<ORDER_STORY> stories;
    std::vector<DELIVERY> delivery;
};

// The reply as the server sends it: its header, each story's row, its end; the KSE orders in
// two replies, the forward orders in the second.
std::vector<std::string> ReplyLines(const ORDER_DAY& day, bool bUs)
{
    std::vector<std::string> lines;
    for (const auto& [pszHead, nType] : bUs ? std::vector<std::pair<const char*, int>>{{"~OS|0|XC||0|0|0|0|0|0|0|0|0", MSG_NO}}
                                            : std::vector<std::pair<const char*, int>>{{"~KS|0|XC||0", MSG_NS}, {"~KB|0|XC||0", MSG_NF}}) {
        lines.push_back(pszHead);
        const size_t nFirst = lines.size();
        for (const ORDER_STORY& story : day.stories)
            if (story.nType == nType) {
                const std::string& strLine = story.lines[story.nReplyRow].strText;
                lines.push_back(strLine.substr(strLine.find("|XC||") + 5));
            }
        lines.push_back("$EN|0|XC|0|" + std::to_string(lines.size() - nFirst));
    }
    return lines;
}

// Several orders of both markets at once, a US and a KSE order under one number, their lines
// mixed in any order, some twice, with the order-status reply of each market, written at any
// point of each order's life, delivered anywhere or not at all.
ORDER_DAY DrawDay(const std::vector<int>& types, long* pnOrder, long* pnTrade)
{
    ORDER_DAY day;
    const int nStories = *rc::gen::inRange(1, 5);
    const long nFirst = *pnOrder + 1;
    long nUs = nFirst, nKse = nFirst;
    for (int i = 0; i < nStories; ++i) {
        const int nType = *rc::gen::elementOf(types);
        long& nNumber = nType == MSG_NO ? nUs : nKse;
        day.stories.push_back(DrawStory(nType, nNumber++, pnTrade));
        *pnOrder = std::max(*pnOrder, nNumber);
    }
    std::vector<std::pair<int, DELIVERY>> keyed;
    for (size_t s = 0; s < day.stories.size(); ++s) {
        ORDER_STORY& story = day.stories[s];
        std::vector<size_t> rows;
        for (size_t i = 0; i < story.lines.size(); ++i) {
            if (story.lines[i].bOrderLine)
                rows.push_back(i);
            keyed.push_back({*rc::gen::inRange(0, 1000), {static_cast<int>(s), i}});
            if (*rc::gen::inRange(0, 4) == 0)
                keyed.push_back({*rc::gen::inRange(0, 1000), {static_cast<int>(s), i}});
        }
        story.nReplyRow = *rc::gen::elementOf(rows);
    }
    for (bool bUs : {true, false})
        if (*rc::gen::arbitrary<bool>())
            keyed.push_back({*rc::gen::inRange(0, 1000), {-1, 0, bUs}});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [nKey, item] : keyed)
        day.delivery.push_back(item);
    return day;
}

// What the lines delivered so far tell of one order, drawn from the story alone; nOtherQuantity
// may stand as well where the lines cannot tell which quantity is newer.
struct ORDER_TOLD
{
    bool bRow = false;
    long nFilled = 0, nEnd = 0, nQuantity = 0, nOtherQuantity = -1;
    // Lines of two quantities at the most fills told, since the server's last whole word: the
    // record may hold one in doubt. Else no doubt stands.
    bool bMayDoubt = false;
    size_t nTrades = 0, nFillsTold = 0, nEndsTold = 0;
};

ORDER_TOLD Told(const ORDER_DAY& day, size_t nStory, size_t nDelivered)
{
    const ORDER_STORY& story = day.stories[nStory];
    ORDER_TOLD told;
    std::map<long, long> trades;
    long nCount = 0, nEndLineQuantity = -1;
    size_t nNewest = 0;
    bool bEndChange = false, bEndLine = false;
    std::vector<size_t> lines;      // the story's order lines delivered, by index
    std::vector<size_t> since;      // those delivered since the server's last whole word on the order
    const auto orderLine = [&](size_t nIndex, bool bLive) {
        const LIFE_LINE& line = story.lines[nIndex];
        // A reply's row of an open order at as many fills as any line told is the server's word
        // on the order as it stands, whatever lines came before it.
        const bool bSure = !bLive && told.nEnd == 0 && !IsEnded(line.nStatus) && line.nCount >= nCount;
        told.bRow = true;
        lines.push_back(nIndex);
        if (bSure)
            since.clear();
        since.push_back(nIndex);
        nCount = std::max(nCount, line.nCount);
        if (told.nEnd == 0 && IsEnded(line.nStatus)) {
            told.nEnd = line.nStatus;
            nEndLineQuantity = line.nQuantity;
        }
        if (nEndLineQuantity < 0)
            nNewest = bSure ? nIndex : std::max(nNewest, nIndex);
        bEndLine = bEndLine || (bLive && line.nStatus == told.nEnd);
    };
    for (size_t n = 0; n < nDelivered; ++n) {
        const DELIVERY& item = day.delivery[n];
        if (item.nStory < 0) {
            if (item.bUsReply == story.IsUs())
                orderLine(story.nReplyRow, false);
            continue;
        }
        if (static_cast<size_t>(item.nStory) != nStory)
            continue;
        const LIFE_LINE& line = story.lines[item.nLine];
        if (line.bOrderLine)
            orderLine(item.nLine, true);
        if (line.nTrade != 0)
            trades[line.nTrade] = line.nTraded;
        if (!line.bOrderLine && line.nTrade == 0) {
            if (told.nEnd == 0 && IsEnded(line.nStatus))
                told.nEnd = line.nStatus;
            bEndChange = bEndChange || line.nStatus == told.nEnd;
        }
    }
    long nTraded = 0;
    for (const auto& [nTrade, nQuantity] : trades)
        nTraded += nQuantity;
    told.nTrades = trades.size();
    // The KSE order status counts its own lines' fills; a US order its trades too.
    told.nFilled = story.IsUs() ? std::max(nCount, nTraded) : nCount;
    told.nFillsTold = story.IsUs() && !told.bRow ? 0 : trades.size();
    // A cancel is told once, by the US status change or the KSE line that ended the order.
    const bool bCancel = told.nEnd == 5 || told.nEnd == 7;
    told.nEndsTold = bCancel && told.bRow && (story.IsUs() ? bEndChange : bEndLine) ? 1 : 0;
    if (!told.bRow)
        return told;
    // Trades past a line's quantity are of a change whose line has not come: they prove the order at least as large.
    if (nEndLineQuantity >= 0) {
        told.nQuantity = std::max(nEndLineQuantity, told.nFilled);
        return told;
    }
    // The newest open line's quantity, unless a line of as many fills showed another that no
    // line of fewer fills showed: then the lines cannot tell which came first.
    const LIFE_LINE& newest = story.lines[nNewest];
    told.nQuantity = newest.nQuantity;
    for (size_t nIndex : since) {
        const LIFE_LINE& line = story.lines[nIndex];
        if (IsEnded(line.nStatus) || line.nCount != newest.nCount || line.nQuantity == newest.nQuantity)
            continue;
        told.bMayDoubt = true;
        const bool bEarlier = std::any_of(lines.begin(), lines.end(), [&](size_t i) {
            return story.lines[i].nQuantity == line.nQuantity && story.lines[i].nCount < line.nCount;
        });
        if (!bEarlier)
            told.nOtherQuantity = std::max(line.nQuantity, told.nFilled);
    }
    told.nQuantity = std::max(told.nQuantity, told.nFilled);
    return told;
}

struct OrderLifeProperty : OrderLifeSession
{
    // The rows of the trades table that name the order.
    int TradeRows(bool bUs, long nOrder) const
    {
        CDataTable* pTrades = FindDataTable(bUs ? IDS_TABLE_US_TRADES : IDS_TABLE_KSE_TRADES);
        int nCount = 0;
        for (int i = 0; pTrades != nullptr && i < pTrades->GetRows()->GetCount(); ++i)
            if (pTrades->GetRows()->GetAt(i)->GetLong(bUs ? TC_ORDER : EC_ORDER) == nOrder)
                ++nCount;
        return nCount;
    }

    // The notices of the order number told since the day began (another account may have used
    // the number): fills, ends.
    size_t Notices(long nOrder, const std::string& strAfter)
    {
        const std::string strNotice = "Order " + std::to_string(nOrder) + strAfter;
        const size_t nNow = TimesIn(pRun->InfoText(), strNotice);
        return nNow - toldBefore.emplace(strNotice, nNow).first->second;
    }

    // What the delivered lines tell, against every window that shows the story's order; "" when they agree.
    std::string Disagreement(const ORDER_DAY& day, size_t nStory, size_t nDelivered)
    {
        const ORDER_STORY& story = day.stories[nStory];
        const ORDER_TOLD told = Told(day, nStory, nDelivered);
        const bool bUs = story.IsUs();
        std::ostringstream ss;
        ss << (bUs ? "US " : "KSE ") << story.nOrder << ": ";
        const size_t nLength = ss.str().size();
        // A number both markets use tells both orders' notices.
        size_t nFillsTold = 0, nEndsTold = 0;
        for (size_t s = 0; s < day.stories.size(); ++s)
            if (day.stories[s].nOrder == story.nOrder) {
                const ORDER_TOLD other = Told(day, s, nDelivered);
                nFillsTold += other.nFillsTold;
                nEndsTold += other.nEndsTold;
            }
        if (Notices(story.nOrder, ": ") != nFillsTold)
            ss << "fills told " << Notices(story.nOrder, ": ") << ", expected " << nFillsTold << "; ";
        // A modify form open on the order tells its end in its own words instead.
        if (nFormStory < 0 && Notices(story.nOrder, " (") != nEndsTold)
            ss << "ends told " << Notices(story.nOrder, " (") << ", expected " << nEndsTold << "; ";
        if (TradeRows(bUs, story.nOrder) != static_cast<int>(told.nTrades))
            ss << "trade rows " << TradeRows(bUs, story.nOrder) << ", expected " << told.nTrades << "; ";
        const UINT nTable = bUs ? IDS_TABLE_US_ORDERS : IDS_TABLE_KSE_ORDERS;
        const CDataBuffer* pRow = Row(nTable, std::to_string(story.nOrder));
        if ((pRow != nullptr) != told.bRow)
            ss << "row " << (pRow != nullptr) << ", expected " << told.bRow << "; ";
        if (pRow != nullptr && told.bRow) {
            const long nQuantity = pRow->GetLong(bUs ? OC_QUANTITY : KC_QUANTITY);
            const long nShownFilled = pRow->GetLong(bUs ? OC_FILLED : KC_FILLED);
            const long nShownOpen = pRow->GetLong(bUs ? OC_OPEN : KC_OPEN);
            const long nStatus = pRow->GetLong(bUs ? OC_STATUS : KC_STATUS);
            const bool bForward = story.nType == MSG_NF;
            if (nQuantity != told.nQuantity && nQuantity != told.nOtherQuantity)
                ss << "quantity " << nQuantity << ", expected " << told.nQuantity << "; ";
            const long nExpectStatus = told.nEnd != 0 ? told.nEnd : told.nFilled >= nQuantity ? 3
                                       : told.nFilled > 0                                    ? 6
                                       : bForward                                            ? 1
                                                                                             : 2;
            // A forward order shows what is left only while it rests unfilled.
            const long nExpectOpen =
                IsEnded(nExpectStatus) || (bForward && nExpectStatus != 1) ? 0 : nQuantity - told.nFilled;
            if (nShownFilled != told.nFilled)
                ss << "filled " << nShownFilled << ", expected " << told.nFilled << "; ";
            if (nShownFilled > nQuantity)
                ss << "filled more than the quantity; ";
            if (nShownOpen != nExpectOpen)
                ss << "open " << nShownOpen << ", expected " << nExpectOpen << "; ";
            if (nStatus != nExpectStatus)
                ss << "status " << nStatus << ", expected " << nExpectStatus << "; ";
            // What the modify form reads: a doubt only where the lines leave one.
            const double dDoubted = GetDoubtedQuantityFrom(nTable, std::to_string(story.nOrder).c_str());
            if (dDoubted != 0 && (!told.bMayDoubt || told.nEnd != 0))
                ss << "quantity " << dDoubted << " in doubt; ";
            // An open modify form reads the row; an ended order's form is gone.
            const HWND hForm = nFormStory == static_cast<int>(nStory) ? FormOf(story.nOrder) : nullptr;
            if (IsEnded(nExpectStatus) && hForm != nullptr)
                ss << "the form of an ended order is open; ";
            // The form groups its counts as the quantity beside them.
            const auto Plain = [hForm](int nId) {
                std::string strText = ControlText(hForm, nId);
                strText.erase(std::remove(strText.begin(), strText.end(), ','), strText.end());
                return strText;
            };
            if (hForm != nullptr && (Plain(IDC_MODIFY_OPEN) != std::to_string(nShownOpen) ||
                                     Plain(IDC_MODIFY_FILLED) != std::to_string(nShownFilled)))
                ss << "the form reads open " << ControlText(hForm, IDC_MODIFY_OPEN) << ", filled "
                   << ControlText(hForm, IDC_MODIFY_FILLED) << "; ";
        }
        return ss.str().size() == nLength ? std::string() : ss.str();
    }

    // The form opened for the story's order when it shows open and no form is open.
    void FollowWithForm(const ORDER_DAY& day, size_t nStory)
    {
        const ORDER_STORY& story = day.stories[nStory];
        if (story.nType == MSG_NF || App().GetModifyOrderForm() != nullptr)
            return;
        const bool bUs = story.IsUs();
        const CDataBuffer* pRow = Row(bUs ? IDS_TABLE_US_ORDERS : IDS_TABLE_KSE_ORDERS, std::to_string(story.nOrder));
        const long nStatus = pRow != nullptr ? pRow->GetLong(bUs ? OC_STATUS : KC_STATUS) : 0;
        if (nStatus != 2 && nStatus != 6)
            return;
        if (bUs)
            App().OpenModifyOrderUS(story.nOrder);
        else
            App().OpenModifyOrderKSE(story.nOrder);
        PumpPending();
        nFormStory = static_cast<int>(nStory);
    }

    // The day delivered; "" when every window agreed after each line, and a form opened for an
    // ended order sent nothing.
    std::string Live(const ORDER_DAY& day, bool bWithForm)
    {
        nFormStory = -1;
        toldBefore.clear();
        for (const ORDER_STORY& story : day.stories)
            for (const char* pszAfter : {": ", " ("})
                Notices(story.nOrder, pszAfter);
        for (size_t n = 0; n < day.delivery.size(); ++n) {
            const DELIVERY& item = day.delivery[n];
            if (item.nStory < 0) {
                for (const std::string& strLine : ReplyLines(day, item.bUsReply))
                    Line(strLine, 0);
            } else {
                Line(day.stories[item.nStory].lines[item.nLine].strText, 0);
            }
            for (size_t s = 0; s < day.stories.size(); ++s) {
                const std::string strWrong = Disagreement(day, s, n + 1);
                if (!strWrong.empty())
                    return "after delivery " + std::to_string(n + 1) + ": " + strWrong;
            }
            if (bWithForm)
                FollowWithForm(day, 0);
        }
        std::string strWrong;
        const ORDER_STORY& story = day.stories[0];
        const CDataBuffer* pRow = Row(story.IsUs() ? IDS_TABLE_US_ORDERS : IDS_TABLE_KSE_ORDERS, std::to_string(story.nOrder));
        if (bWithForm && story.IsUs() && pRow != nullptr && IsEnded(pRow->GetLong(OC_STATUS))) {
            // The trader opens the ended order's form anyway and asks a change: it ends at once.
            if (CFormMDIWnd* pFrame = App().GetModifyOrderForm()) {
                ClickControl(pFrame->GetView()->m_hWnd, IDC_MODIFY_CLOSE);
                PumpPending();
            }
            App().OpenModifyOrderUS(story.nOrder);
            PumpPending();
            if (const HWND hForm = FormOf(story.nOrder)) {
                const size_t nAsked = Count("OW");
                EnterText(hForm, IDC_MODIFY_QUANTITY, "500");
                NotifyControl(hForm, IDC_MODIFY_MODIFY, BN_CLICKED);
                PumpPending();
                if (FormOf(story.nOrder) != nullptr) {
                    // Its preview answered and its review left, so that the run goes on.
                    RunDialogSteps({{IDC_REVIEW_PASSWORD, [](HWND h) { ClickControl(h, IDCANCEL); }}});
                    PumpUntil([&] { return Count("OW") > nAsked; }, 2000);
                    PumpFor(300);
                    ClearDialogSteps();
                    strWrong = "a change went out for the ended order";
                }
            }
        }
        if (CFormMDIWnd* pFrame = App().GetModifyOrderForm()) {
            ClickControl(pFrame->GetView()->m_hWnd, IDC_MODIFY_CLOSE);
            PumpPending();
        }
        return strWrong;
    }

    int nFormStory = -1;        // the story whose order the open modify form was opened for
    std::map<std::string, size_t> toldBefore;   // each notice's count before the day
    long nNextOrder = 70000;
    long nNextTrade = 700000;
};

std::string Described(const ORDER_DAY& day)
{
    std::string strText = "delivered:\n";
    for (const DELIVERY& item : day.delivery) {
        if (item.nStory < 0) {
            for (const std::string& strLine : ReplyLines(day, item.bUsReply))
                strText += "  " + strLine + "\n";
        } else {
            strText += "  " + day.stories[item.nStory].lines[item.nLine].strText + "\n";
        }
    }
    return strText;
}
}  // namespace

// Orders of every kind at once, in two accounts that use the same numbers, their lines and the
// order-status replies in any order: the tables and the form agree after each.
TEST_F(OrderLifeProperty, EveryOrderOfLinesGivesOneRecord)
{
    ASSERT_NO_FATAL_FAILURE(StartLoaded());
    const std::vector<int> types = OrderLineTypes();
    ASSERT_EQ(3u, std::set<int>(types.begin(), types.end()).size()) << "US, KSE regular and forward order lines";
    for (const char* pszUser : {"trader", "margin"}) {
        SCOPED_TRACE(pszUser);
        if (std::string(pszUser) != "trader") {
            ASSERT_NO_FATAL_FAILURE(LogInAgain(pszUser, pszUser));
            ASSERT_EQ("10040", std::string(App().GetUser().GetAccountText()));
        }
        nNextOrder = 70000;
        nNextTrade = 700000;
        TB_CHECK_PROPERTY(100, [&] {
            const ORDER_DAY day = DrawDay(types, &nNextOrder, &nNextTrade);
            const std::string strWrong = Live(day, /*bWithForm=*/*rc::gen::inRange(0, 3) == 0);
            if (!strWrong.empty())
                RC_FAIL(strWrong + "\n" + Described(day));
        });
    }
}

namespace {
// The server's own lines of one order (its order lines and its trades), as it sent them.
struct SERVER_ORDER
{
    bool bUs = false;
    std::string strOrder;
    std::vector<std::string> lines;
    std::map<std::string, long> trades;     // by trade number: quantity
};

SERVER_ORDER ServerLinesOf(const CTestServer& server, bool bUs, const std::string& strOrder)
{
    SERVER_ORDER order;
    order.bUs = bUs;
    order.strOrder = strOrder;
    const std::string strOrderHead = bUs ? "> ~NO|" : "> ~NS|", strTradeHead = bUs ? "> ~NT|" : "> ~NX|";
    for (const std::string& strLog : server.Log()) {
        const bool bOrder = strLog.rfind(strOrderHead, 0) == 0, bTrade = strLog.rfind(strTradeHead, 0) == 0;
        if (!bOrder && !bTrade)
            continue;
        const std::vector<std::string> fields = BodyOf(strLog.substr(2));
        if (bOrder && fields.at(0) == strOrder)
            order.lines.push_back(strLog.substr(2));
        if (bTrade && fields.at(bUs ? 9 : 13) == strOrder) {
            order.lines.push_back(strLog.substr(2));
            order.trades[fields.at(bUs ? 0 : 1)] = atol(fields.at(bUs ? 4 : 5).c_str());
        }
    }
    return order;
}
}  // namespace

// Orders the simulator fills, their trades sent before their lines; its lines told again in any
// order: each order reads filled once, each fill told once.
TEST_F(OrderLifeProperty, ServerOrdersToldAgainInAnyOrder)
{
    ASSERT_NO_FATAL_FAILURE(Start(false, {"--rate", "0", "--scenario", "fill-first"}));
    // The placing roads of both markets, as the order ticket sends them.
    const std::vector<std::pair<int, const char*>> places = {{MSG_OR, "1002|10020|1|ALPN|%ld|3|0||0|||secret"},
                                                             {MSG_KR, "||1002|10020|1|1|101|%ld|3|0||0|||secret"}};
    TB_CHECK_PROPERTY(8, [&] {
        const size_t nPlace = *rc::gen::inRange<size_t>(0, places.size());
        const bool bUs = places[nPlace].first == MSG_OR;
        CString strBody;
        strBody.Format(places[nPlace].second, static_cast<long>(*rc::gen::inRange(1, 20) * 10));
        const std::string strOrder = Place(places[nPlace].first, strBody, bUs ? 11 : 17, bUs ? IDS_TABLE_US_ORDERS : IDS_TABLE_KSE_ORDERS);
        RC_ASSERT(!strOrder.empty());
        const SERVER_ORDER order = ServerLinesOf(server, bUs, strOrder);
        RC_ASSERT(!order.trades.empty());
        long nTraded = 0;
        for (const auto& [strTrade, nQuantity] : order.trades)
            nTraded += nQuantity;
        const size_t nTold = ToldFills(atol(strOrder.c_str()));
        std::vector<std::string> again = order.lines;
        for (size_t i = again.size(); i > 1; --i)
            std::swap(again[i - 1], again[*rc::gen::inRange<size_t>(0, i)]);
        again.resize(*rc::gen::inRange<size_t>(1, again.size() + 1));
        for (const std::string& strLine : again) {
            Line(strLine, 0);
            const UINT nTable = bUs ? IDS_TABLE_US_ORDERS : IDS_TABLE_KSE_ORDERS;
            const long nFilled = static_cast<long>(Number(nTable, atol(strOrder.c_str()), bUs ? OC_FILLED : KC_FILLED));
            const long nStatus = static_cast<long>(Number(nTable, atol(strOrder.c_str()), bUs ? OC_STATUS : KC_STATUS));
            if (nFilled != nTraded || nStatus != 3 || ToldFills(atol(strOrder.c_str())) != order.trades.size() ||
                TradeRows(bUs, atol(strOrder.c_str())) != static_cast<int>(order.trades.size()))
                RC_FAIL("after " + strLine + ": filled " + std::to_string(nFilled) + " of " + std::to_string(nTraded) +
                        ", status " + std::to_string(nStatus) + ", told " + std::to_string(nTold) + " then " +
                        std::to_string(ToldFills(atol(strOrder.c_str()))));
        }
    });
}

namespace {
// Orders of both markets whose lines the server writes in the order it acts: placed, filled in
// part or whole, changed by the trader (its acknowledgement before or after its line) or by
// another desk, to a new quantity or back to one the order had before, cancelled; the whole
// order-status reply of either market at any point; log-off and log-in at any point, after which
// the server tells every order again in its replies. The model is what the server said, never
// what the terminal shows.
struct SURE_ORDER
{
    bool bUs = false;
    long nOrder = 0;
    long nQuantity = 0;         // as the server holds it
    long nFilled = 0;
    long nStatus = 2;           // 2 open, 6 part filled, 3 filled, 5 cancelled
    std::vector<long> quantities;   // each quantity it had, the first first
    std::map<long, long> firstFilled;   // each quantity, the fills it first had them at
    std::vector<std::pair<long, long>> sent;    // each open line's quantity and fills, as sent
    // A line of another quantity at as many fills came last: it may read as an old line come
    // late, and the row may hold the quantity in doubt.
    bool bMayDoubt = false;
    // The quantity of the trader's change whose acknowledgement the server has not sent yet; 0: none.
    long nHeldAck = 0;
    // The quantities of the lines delivered since the trader's last change was acknowledged, or
    // since its line, when that came after the acknowledgement (nAwaited until then).
    std::vector<long> since;
    long nAwaited = 0;
    bool IsOpen() const { return !IsEnded(nStatus); }
};

void Delivered(SURE_ORDER& o, long nQuantity)
{
    if (nQuantity == o.nAwaited)
        o.since.clear();
    else
        o.since.push_back(nQuantity);
    if (nQuantity == o.nAwaited)
        o.nAwaited = 0;
}

// The trader's change to that quantity acknowledged, its line come or still to come. Where a line
// of another quantity came after a line of that quantity since the last acknowledgement, the
// terminal cannot tell which line was the change's, or whether it is still to come: the quantity
// may be in doubt.
void Acknowledged(SURE_ORDER& o, long nQuantity)
{
    bool bSeen = false, bAfter = false;
    for (long nSince : o.since) {
        bAfter = bAfter || (bSeen && nSince != nQuantity);
        bSeen = bSeen || nSince == nQuantity;
    }
    if (o.IsOpen())
        o.bMayDoubt = bAfter;
    o.nAwaited = bSeen ? 0 : nQuantity;
    o.since.clear();
    o.nHeldAck = 0;
}

struct SURE_MODEL
{
    std::vector<SURE_ORDER> orders;
    long nNextOrder = 0;
    int nLogIns = 0;
    // The order's dates as its row first showed them, by order and column: a line reads the same
    // however often it is shown. Kept by the test, not drawn.
    std::shared_ptr<std::map<std::pair<long, int>, std::string>> pDates = std::make_shared<std::map<std::pair<long, int>, std::string>>();
};

std::string SureOrderLine(const SURE_ORDER& o);
// The order's line as it stands, noted as sent.
std::string SentLine(SURE_ORDER& o)
{
    o.firstFilled.emplace(o.nQuantity, o.nFilled);
    if (o.IsOpen())
        o.sent.emplace_back(o.nQuantity, o.nFilled);
    Delivered(o, o.nQuantity);
    return SureOrderLine(o);
}

std::string SureOrderLine(const SURE_ORDER& o)
{
    const long nOpen = o.IsOpen() ? o.nQuantity - o.nFilled : 0;
    return o.bUs ? UsOrderLine(o.nOrder, o.nQuantity, nOpen, o.nFilled, o.nStatus, false)
                 : KseOrderLine(o.nOrder, o.nQuantity, nOpen, o.nFilled, o.nStatus);
}

// The market's whole order-status reply as the server holds its orders now: the KSE's in its
// two replies, the second (of forward orders) empty here.
std::vector<std::string> SureReply(const SURE_MODEL& m, bool bUs)
{
    std::vector<std::string> lines;
    for (const char* pszHead : bUs ? std::vector<const char*>{"~OS|0|XC||0|0|0|0|0|0|0|0|0"}
                                   : std::vector<const char*>{"~KS|0|XC||0", "~KB|0|XC||0"}) {
        lines.push_back(pszHead);
        size_t nRows = 0;
        if (std::string(pszHead).rfind("~KB", 0) != 0)
            for (const SURE_ORDER& o : m.orders)
                if (o.bUs == bUs) {
                    const std::string strLine = SureOrderLine(o);
                    lines.push_back(strLine.substr(strLine.find("|XC||") + 5));
                    ++nRows;
                }
        lines.push_back("$EN|0|XC|0|" + std::to_string(nRows));
    }
    return lines;
}

struct LastWordProperty : OrderLifeProperty
{
    long nNextNumbers = 80000;

    static UINT TableOf(const SURE_ORDER& o) { return o.bUs ? IDS_TABLE_US_ORDERS : IDS_TABLE_KSE_ORDERS; }

    // The order's line in the table's main window, as the trader sees it.
    bool ShownLine(UINT nTable, long nOrder, CViewRow* pLine)
    {
        CDataTable* pTable = FindDataTable(nTable);
        CTableMDIWnd* pWindow = pTable != nullptr ? pTable->GetMainWindow() : nullptr;
        CViewTable* pView = pWindow != nullptr ? pWindow->GetView() : nullptr;
        for (int i = 0; pView != nullptr && i < pView->GetRowCount(); ++i)
            if (pView->GetRow(*pLine, i) && pLine->IsDataRow() && CDataTable::GetCellValue(pLine, 1).GetNumber() == nOrder)
                return true;
        return false;
    }

    // What the row of the order shows against what the server last said; "" when it agrees.
    std::string Disagreement(SURE_MODEL& m, const SURE_ORDER& o)
    {
        const UINT nTable = TableOf(o);
        const int nQuantityCol = o.bUs ? OC_QUANTITY : KC_QUANTITY, nOpenCol = o.bUs ? OC_OPEN : KC_OPEN;
        const CDataBuffer* pRow = Row(nTable, std::to_string(o.nOrder));
        std::ostringstream ss;
        CViewRow line(nullptr);
        if (pRow == nullptr || !ShownLine(nTable, o.nOrder, &line))
            return (o.bUs ? "US " : "KSE ") + std::to_string(o.nOrder) + " not shown";
        const long nShown = pRow->GetLong(nQuantityCol);
        const long nDoubted = static_cast<long>(GetDoubtedQuantityFrom(nTable, std::to_string(o.nOrder).c_str()));
        const bool bMarked = line.GetNode() != nullptr && (line.GetNode()->GetAttr(nQuantityCol, 1) & CELL_TEXT_MASK) != 0;
        CTBString strTip;
        dynamic_cast<CTableWindowEventSink*>(FindDataTable(nTable))->OnCellTip(&line, nQuantityCol, &strTip);
        const std::string strDoubt = std::to_string(nShown) + (nDoubted != 0 ? " or " + std::to_string(nDoubted) : "") +
                                     (bMarked ? " marked" : " unmarked") + " \"" + static_cast<const char*>(strTip) + "\"";
        if (nDoubted == 0 || !o.IsOpen()) {
            // Told for sure: the server's quantity, as certain as it is.
            if (nShown != std::max(o.nQuantity, o.nFilled) || bMarked || strTip.GetLength() > 0 || nDoubted != 0)
                ss << "quantity " << strDoubt << ", the server said " << o.nQuantity << "; ";
        } else {
            // In doubt: both quantities told, marked, the server's among them unless the lines
            // told more quantities at as many fills than the two the row names.
            std::set<long> atFills;
            for (const auto& [nQuantity, nFilled] : o.sent)
                if (nFilled == o.nFilled)
                    atFills.insert(nQuantity);
            const std::string strTipText(static_cast<const char*>(strTip));
            if (!o.bMayDoubt || !bMarked || (nShown != o.nQuantity && nDoubted != o.nQuantity && atFills.size() < 3) ||
                strTipText.find(GroupedNumber(std::to_string(nShown))) == std::string::npos ||
                strTipText.find(GroupedNumber(std::to_string(nDoubted))) == std::string::npos)
                ss << "quantity " << strDoubt << ", the server said " << o.nQuantity
                   << (o.bMayDoubt ? " with another at as many fills" : " for sure") << "; ";
        }
        if (bMarked != ((line.GetNode()->GetAttr(nOpenCol, 1) & CELL_TEXT_MASK) != 0))
            ss << "open and quantity marked apart; ";
        const long nOpen = o.IsOpen() ? nShown - o.nFilled : 0;
        if (pRow->GetLong(o.bUs ? OC_FILLED : KC_FILLED) != o.nFilled || pRow->GetLong(nOpenCol) != nOpen ||
            pRow->GetLong(o.bUs ? OC_STATUS : KC_STATUS) != o.nStatus)
            ss << "filled " << pRow->GetLong(o.bUs ? OC_FILLED : KC_FILLED) << " open " << pRow->GetLong(nOpenCol) << " status "
               << pRow->GetLong(o.bUs ? OC_STATUS : KC_STATUS) << ", the server said " << o.nFilled << " " << nOpen << " "
               << o.nStatus << "; ";
        // Every date the row shows, as it first showed it.
        const ACCOUNT_DESC& desc = o.bUs ? g_orderStatusTable : g_orderStatusKSETable;
        for (size_t c = 0; c < desc.table.columns.size(); ++c) {
            if ((desc.table.columns[c].nFlags & COLF_SERVER_DATE) == 0)
                continue;
            const std::string strDate(pRow->GetText(static_cast<int>(c), TRUE));
            const std::string& strFirst = m.pDates->emplace(std::make_pair(o.nOrder * 2 + o.bUs, static_cast<int>(c)), strDate).first->second;
            // The server wrote the order on 9 December 2026, and no date of it else.
            const bool bBlank = strDate.find_first_not_of(' ') == std::string::npos;
            if (strDate != strFirst || (!bBlank && strDate.find("09/12/2026") != 0))
                ss << "column " << c << " reads " << strDate << ", first " << strFirst << "; ";
        }
        const std::string strWrong = ss.str();
        return strWrong.empty() ? strWrong : (o.bUs ? "US " : "KSE ") + std::to_string(o.nOrder) + ": " + strWrong;
    }

    void Check(SURE_MODEL& m, const std::string& strAfter)
    {
        for (const SURE_ORDER& o : m.orders) {
            const std::string strWrong = Disagreement(m, o);
            if (!strWrong.empty())
                RC_FAIL("after " + strAfter + ": " + strWrong);
        }
    }

    // The order's number double-clicked in its table's main window, as the display sends it.
    bool DoubleClickOrder(UINT nTable, long nOrder)
    {
        CTableMDIWnd* pWindow = FindDataTable(nTable)->GetMainWindow();
        CViewRow line(nullptr);
        for (int i = 0; i < pWindow->GetView()->GetRowCount(); ++i)
            if (pWindow->GetView()->GetRow(line, i) && line.IsDataRow() && CDataTable::GetCellValue(&line, 1).GetNumber() == nOrder &&
                pWindow->GetGrid().ScrollToRow(i, -3)) {
                MouseOnCell(pWindow, i - pWindow->GetGrid().GetTopRow(), 1, {{WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, MK_LBUTTON},
                            {WM_LBUTTONUP, 0}, {WM_LBUTTONDBLCLK, MK_LBUTTON}, {WM_LBUTTONUP, 0}});
                return true;
            }
        return false;
    }

    void Reply(const SURE_MODEL& m, bool bUs)
    {
        for (const std::string& strLine : SureReply(m, bUs))
            Line(strLine, 0);
    }
};

using SureCommand = rc::state::Command<SURE_MODEL, LastWordProperty>;

// A quantity the order may be changed to: one it had before (a change back), else a new one,
// a quarter less or some thousands more.
long ChangedQuantity(const SURE_ORDER& o, bool bBack, int nPick)
{
    std::vector<long> earlier;
    for (long nQuantity : o.quantities)
        if (nQuantity != o.nQuantity && nQuantity > o.nFilled)
            earlier.push_back(nQuantity);
    if (bBack && !earlier.empty())
        return earlier[static_cast<size_t>(nPick) % earlier.size()];
    if (nPick == 0 && o.nQuantity / 4 * 3 > o.nFilled)
        return o.nQuantity / 4 * 3;
    return o.nQuantity + 1000 * (nPick + 1);
}

struct Placed : SureCommand
{
    bool bUs;
    long nQuantity;
    Placed() : Placed(*rc::gen::arbitrary<bool>(), *rc::gen::element<long>(3000, 200000, 3000000)) {}
    Placed(bool bUsOrder, long nPlaced) : bUs(bUsOrder), nQuantity(nPlaced) {}
    void checkPreconditions(const SURE_MODEL& m) const override { RC_PRE(m.orders.size() < 4u); }
    void apply(SURE_MODEL& m) const override
    {
        SURE_ORDER o;
        o.bUs = bUs;
        o.nOrder = m.nNextOrder++;
        o.nQuantity = nQuantity;
        o.quantities = {nQuantity};
        SentLine(o);
        m.orders.push_back(o);
    }
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        SURE_MODEL after = m;
        apply(after);
        s.Line(SureOrderLine(after.orders.back()), 0);
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override { os << (bUs ? "US" : "KSE") << " order of " << nQuantity << " placed"; }
};

// A command on one of the open orders, drawn by its place among them.
struct OnOrder : SureCommand
{
    size_t nPick;
    explicit OnOrder(size_t nPicked) : nPick(nPicked) {}
    const SURE_ORDER* Order(const SURE_MODEL& m) const
    {
        std::vector<const SURE_ORDER*> open;
        for (const SURE_ORDER& o : m.orders)
            if (o.IsOpen())
                open.push_back(&o);
        return open.empty() ? nullptr : open[nPick % open.size()];
    }
    SURE_ORDER* Order(SURE_MODEL& m) const { return const_cast<SURE_ORDER*>(Order(static_cast<const SURE_MODEL&>(m))); }
    void checkPreconditions(const SURE_MODEL& m) const override { RC_PRE(HasOrder(m)); }
    bool HasOrder(const SURE_MODEL& m) const { return Order(m) != nullptr; }
};

struct Filled : OnOrder
{
    bool bWhole;
    long nPart;
    Filled() : Filled(*rc::gen::inRange<size_t>(0, 4), *rc::gen::weightedElement<bool>({{1, true}, {4, false}}),
                      *rc::gen::element<long>(500, 4500)) {}
    Filled(size_t nPicked, bool bAll, long nSome) : OnOrder(nPicked), bWhole(bAll), nPart(nSome) {}
    long Traded(const SURE_ORDER& o) const { return bWhole ? o.nQuantity - o.nFilled : std::min(nPart, o.nQuantity - o.nFilled - 1); }
    void checkPreconditions(const SURE_MODEL& m) const override
    {
        OnOrder::checkPreconditions(m);
        RC_PRE(Traded(*Order(m)) > 0);
    }
    void apply(SURE_MODEL& m) const override
    {
        SURE_ORDER& o = *Order(m);
        o.nFilled += Traded(o);
        o.nStatus = o.nFilled >= o.nQuantity ? 3 : 6;
        o.bMayDoubt = false;
        SentLine(o);
    }
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        SURE_MODEL after = m;
        const size_t nAt = static_cast<size_t>(Order(m) - m.orders.data());
        apply(after);
        // The trade, told in the information window, then the order's line.
        const SURE_ORDER& o = after.orders[nAt];
        const long nTraded = o.nFilled - m.orders[nAt].nFilled, nTrade = ++s.nNextTrade;
        const size_t nToldBefore = s.pRun->InfoText().size();
        s.Line(o.bUs ? UsTradeLine(nTrade, o.nOrder, nTraded, false) : KseTradeLine(nTrade, o.nOrder, nTraded), 0);
        const std::string strTold = s.pRun->InfoText().substr(nToldBefore);
        const std::string strNotice = "Order " + std::to_string(o.nOrder) + ": Buy " + GroupedNumber(std::to_string(nTraded)) + " ";
        if (strTold.find(strNotice) == std::string::npos)
            RC_FAIL("the fill was told as " + strTold + " rather than " + strNotice + "...");
        s.Line(SureOrderLine(o), 0);
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override { os << "order " << nPick << (bWhole ? " filled" : " filled " + std::to_string(nPart)); }
};

// The trader changes the order (bOwn; the server acknowledges it before or after its line, or
// holds the acknowledgement until a later step) or another desk does: to a new quantity, or back
// to one it had; a case may name the quantity.
struct Changed : OnOrder
{
    bool bOwn, bBack, bAckFirst, bHeld;
    int nTo;
    long nExact;
    Changed()
        : Changed(*rc::gen::inRange<size_t>(0, 4), *rc::gen::arbitrary<bool>(), *rc::gen::weightedElement<bool>({{3, true}, {1, false}}),
                  *rc::gen::arbitrary<bool>(), *rc::gen::inRange(0, 3), *rc::gen::arbitrary<bool>()) {}
    Changed(size_t nPicked, bool bTrader, bool bToEarlier, bool bAcknowledgedFirst, int nWhich, bool bAckHeld = false, long nQuantity = 0)
        : OnOrder(nPicked), bOwn(bTrader), bBack(bToEarlier), bAckFirst(bAcknowledgedFirst), bHeld(bAckHeld && !bAcknowledgedFirst),
          nTo(nWhich), nExact(nQuantity) {}
    void checkPreconditions(const SURE_MODEL& m) const override
    {
        OnOrder::checkPreconditions(m);
        // The trader changes an order again once its last change is answered.
        RC_PRE(!bOwn || Order(m)->nHeldAck == 0);
        RC_PRE(nExact == 0 || (nExact > Order(m)->nFilled && nExact != Order(m)->nQuantity));
    }
    void apply(SURE_MODEL& m) const override
    {
        SURE_ORDER& o = *Order(m);
        const long nQuantity = nExact != 0 ? nExact : ChangedQuantity(o, bBack, nTo);
        // Acknowledged first, the trader's change is the server's word, unless the lines leave
        // its line unknown; its line then reads as the acknowledgement left it.
        if (bOwn && bAckFirst)
            Acknowledged(o, nQuantity);
        else
            o.bMayDoubt = true;
        o.nQuantity = nQuantity;
        o.quantities.push_back(o.nQuantity);
        o.nStatus = o.nFilled > 0 ? 6 : 2;
        SentLine(o);
        if (bOwn && bHeld)
            o.nHeldAck = nQuantity;
        else if (bOwn && !bAckFirst)
            Acknowledged(o, nQuantity);
    }
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        SURE_MODEL after = m;
        apply(after);
        const SURE_ORDER& o = *Order(after);
        const std::string strAck = ChangeAcknowledgement(o.bUs, o.nOrder, o.nQuantity);
        if (bOwn && bAckFirst) {
            s.Line(strAck, 0);
            s.Check(after, rc::toString(*this) + ", its acknowledgement");
        }
        s.Line(SureOrderLine(o), 0);
        if (bOwn && !bAckFirst && !bHeld) {
            // Its line alone may read as an old line come late.
            SURE_MODEL line = after;
            Order(line)->bMayDoubt = true;
            s.Check(line, rc::toString(*this) + ", its line");
            s.Line(strAck, 0);
        }
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override
    {
        os << "order " << nPick << " changed " << (bBack ? "back " : "") << (nExact != 0 ? nExact : nTo)
           << (bOwn ? " by the trader" : " elsewhere");
        if (bOwn)
            os << (bAckFirst ? ", acknowledged first" : bHeld ? ", its acknowledgement held" : ", acknowledged after");
    }
};

// An open line of the order sent before told again, as a link may: it tells nothing new. One of
// another quantity at as many fills, whose quantity showed first at fewer fills, reads as a
// change back as well: the quantity may be in doubt.
struct Repeated : OnOrder
{
    size_t nWhich;
    Repeated() : Repeated(*rc::gen::inRange<size_t>(0, 4), *rc::gen::inRange<size_t>(0, 8)) {}
    Repeated(size_t nPicked, size_t nLine) : OnOrder(nPicked), nWhich(nLine) {}
    std::pair<long, long> Sent(const SURE_ORDER& o) const { return o.sent[nWhich % o.sent.size()]; }
    bool IsOlder(const SURE_ORDER& o) const
    {
        const auto [nQuantity, nFilled] = Sent(o);
        return nFilled < o.nFilled || nQuantity == o.nQuantity || o.firstFilled.at(nQuantity) <= o.firstFilled.at(o.nQuantity);
    }
    void checkPreconditions(const SURE_MODEL& m) const override
    {
        OnOrder::checkPreconditions(m);
        RC_PRE(IsOlder(*Order(m)));
    }
    void apply(SURE_MODEL& m) const override
    {
        SURE_ORDER& o = *Order(m);
        const auto [nQuantity, nFilled] = Sent(o);
        if (nFilled == o.nFilled && nQuantity != o.nQuantity)
            o.bMayDoubt = true;
        Delivered(o, nQuantity);
    }
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        SURE_MODEL after = m;
        apply(after);
        SURE_ORDER old = *Order(m);
        std::tie(old.nQuantity, old.nFilled) = Sent(old);
        old.nStatus = old.nFilled > 0 ? 6 : 2;
        s.Line(SureOrderLine(old), 0);
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override { os << "order " << nPick << "'s line " << nWhich << " told again"; }
};

struct Cancelled : OnOrder
{
    Cancelled() : OnOrder(*rc::gen::inRange<size_t>(0, 4)) {}
    explicit Cancelled(size_t nPicked) : OnOrder(nPicked) {}
    void apply(SURE_MODEL& m) const override
    {
        SURE_ORDER* pOrder = Order(m);
        pOrder->nStatus = 5;
        pOrder->bMayDoubt = false;
    }
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        SURE_MODEL after = m;
        SURE_ORDER o = *Order(after);
        apply(after);
        o.nStatus = 5;
        s.Line(SureOrderLine(o), 0);
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override { os << "order " << nPick << " cancelled"; }
};

// The trader double-clicks the order's number: its modify form opens, and tells once the doubt
// the row marks; the trader closes it.
struct DoubleClicked : OnOrder
{
    explicit DoubleClicked(size_t nPicked) : OnOrder(nPicked) {}
    void apply(SURE_MODEL&) const override {}
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        const SURE_ORDER& o = *Order(m);
        const std::string strDoubt = "The server's lines told order " + std::to_string(o.nOrder) + " ";
        const size_t nBefore = TimesIn(s.pRun->InfoText(), strDoubt);
        const bool bMarked = GetDoubtedQuantityFrom(s.TableOf(o), std::to_string(o.nOrder).c_str()) != 0;
        RC_ASSERT(s.DoubleClickOrder(s.TableOf(o), o.nOrder));
        // Open, the form is the active window, in front, with the keys.
        const HWND hForm = s.FormOf(o.nOrder);
        const bool bOpen = hForm != nullptr && s.App().GetMainFrame()->MDIGetActive() == s.App().GetModifyOrderForm() &&
                           ::IsChild(hForm, ::GetFocus());
        const size_t nTold = TimesIn(s.pRun->InfoText(), strDoubt) - nBefore;
        if (CFormMDIWnd* pFrame = s.App().GetModifyOrderForm())
            pFrame->SendMessage(WM_CLOSE);
        PumpPending();
        if (!bOpen || nTold != (bMarked ? 1u : 0u))
            RC_FAIL("the form " + std::string(bOpen ? "opened" : "did not open in front with the keys") + " and told the doubt " + std::to_string(nTold) +
                    " times, the row " + (bMarked ? "marked" : "not marked"));
        SURE_MODEL after = m;
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override { os << "order " << nPick << "'s number double-clicked"; }
};

// The whole order-status reply of a market: the server's word on each of its orders.
struct Replied : SureCommand
{
    bool bUs;
    Replied() : Replied(*rc::gen::arbitrary<bool>()) {}
    explicit Replied(bool bUsOrders) : bUs(bUsOrders) {}
    void apply(SURE_MODEL& m) const override
    {
        for (SURE_ORDER& o : m.orders)
            if (o.bUs == bUs) {
                Delivered(o, o.nQuantity);
                o.bMayDoubt = false;
            }
    }
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        SURE_MODEL after = m;
        apply(after);
        s.Reply(m, bUs);
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override { os << (bUs ? "US" : "KSE") << " orders replied"; }
};

// Logged off and on again: the server's replies tell every order again, and the tables show
// them as a new process would.
struct LoggedInAgain : SureCommand
{
    void checkPreconditions(const SURE_MODEL& m) const override { RC_PRE(m.nLogIns < 2); }
    void apply(SURE_MODEL& m) const override
    {
        ++m.nLogIns;
        // An acknowledgement held dies with the link that would have brought it.
        for (SURE_ORDER& o : m.orders) {
            o.nHeldAck = 0;
            Delivered(o, o.nQuantity);
            o.bMayDoubt = false;
        }
    }
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        SURE_MODEL after = m;
        apply(after);
        s.LogInAgain("trader", "secret");
        for (bool bUs : {true, false})
            s.Reply(m, bUs);
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override { os << "logged in again"; }
};
// The acknowledgement of the trader's change, held while other lines passed it, comes.
struct Released : SureCommand
{
    size_t nPick;
    Released() : Released(*rc::gen::inRange<size_t>(0, 4)) {}
    explicit Released(size_t nPicked) : nPick(nPicked) {}
    size_t Held(const SURE_MODEL& m) const
    {
        std::vector<size_t> held;
        for (size_t i = 0; i < m.orders.size(); ++i)
            if (m.orders[i].nHeldAck != 0)
                held.push_back(i);
        RC_PRE(!held.empty());
        return held[nPick % held.size()];
    }
    void checkPreconditions(const SURE_MODEL& m) const override { Held(m); }
    void apply(SURE_MODEL& m) const override { Acknowledged(m.orders[Held(m)], m.orders[Held(m)].nHeldAck); }
    void run(const SURE_MODEL& m, LastWordProperty& s) const override
    {
        SURE_MODEL after = m;
        apply(after);
        s.Line(ChangeAcknowledgement(m.orders[Held(m)].bUs, m.orders[Held(m)].nOrder, m.orders[Held(m)].nHeldAck), 0);
        s.Check(after, rc::toString(*this));
    }
    void show(std::ostream& os) const override { os << "a held acknowledgement " << nPick << " comes"; }
};

// A sequence the property found, or one an issue told, kept as a case of its own.
void Replay(LastWordProperty& s, const std::vector<std::shared_ptr<const SureCommand>>& commands)
{
    try {
        SURE_MODEL model;
        model.nNextOrder = s.nNextNumbers += 100;
        for (const auto& pCommand : commands) {
            pCommand->checkPreconditions(model);
            pCommand->run(model, s);
            pCommand->apply(model);
        }
    } catch (const rc::detail::CaseResult& result) {
        ADD_FAILURE() << result.description;
    }
}
}  // namespace

// After each step every order's row shows the order as the server last said it for sure, or marks
// its doubt with a tip naming both quantities, never one of them as certain; what the modify form
// reads agrees; every date reads as it first did, after any number of replies and log-ins.
TEST_F(LastWordProperty, EachRowShowsWhatTheServerLastSaidForSureOrMarksItsDoubt)
{
    ASSERT_NO_FATAL_FAILURE(StartLoaded());
    TB_CHECK_PROPERTY(25, [this] {
        SURE_MODEL model;
        model.nNextOrder = nNextNumbers += 100;
        rc::state::check(model, *this, rc::state::gen::execOneOfWithArgs<Placed, Placed, Filled, Filled, Changed, Changed, Changed,
                                                                          Changed, Repeated, Repeated, Cancelled, Replied, Replied,
                                                                          LoggedInAgain, Released, Released>());
    });
}

// 200,000 at 790.0, 4,500 filled, changed by the trader to 150,000 and back to 200,000, each change
// acknowledged: the row reads 200,000, open 195,500, in no doubt; the same changes by another desk
// leave the row in doubt, marked, until the whole reply, and again until a log-in's replies.
TEST_F(LastWordProperty, AQuantityChangedBackAtAsManyFillsStandsOnceTheServerSaysItForSure)
{
    ASSERT_NO_FATAL_FAILURE(StartLoaded());
    for (bool bUs : {false, true}) {
        SCOPED_TRACE(bUs ? "US" : "KSE");
        Replay(*this, {std::make_shared<Placed>(bUs, 200000), std::make_shared<Filled>(0, false, 4500),
                       std::make_shared<Changed>(0, true, false, false, 0), std::make_shared<Changed>(0, true, true, false, 0),
                       std::make_shared<Changed>(0, true, false, true, 0), std::make_shared<Changed>(0, true, true, true, 0)});
        Replay(*this, {std::make_shared<Placed>(bUs, 200000), std::make_shared<Filled>(0, false, 4500),
                       std::make_shared<Changed>(0, false, false, false, 0), std::make_shared<Changed>(0, false, true, false, 0),
                       std::make_shared<Replied>(bUs), std::make_shared<Changed>(0, false, false, false, 0),
                       std::make_shared<Changed>(0, false, true, false, 0), std::make_shared<Cancelled>(1),
                       std::make_shared<LoggedInAgain>(), std::make_shared<Replied>(bUs), std::make_shared<Replied>(bUs)});
    }
}

// A doubt, then a part of the order filled: the line of more fills tells the order as it stands,
// and the trader's change after it is the server's word too; so with a doubt an old line told
// again left, beside the quantity shown.
TEST_F(LastWordProperty, AFillAfterADoubtSettlesItBeforeTheTradersChange)
{
    ASSERT_NO_FATAL_FAILURE(StartLoaded());
    for (bool bUs : {false, true}) {
        Replay(*this, {std::make_shared<Placed>(bUs, 3000000), std::make_shared<Filled>(0, false, 500),
                       std::make_shared<Changed>(0, false, false, false, 1), std::make_shared<Changed>(0, false, true, false, 0),
                       std::make_shared<Filled>(0, false, 4500), std::make_shared<Changed>(0, true, true, true, 0)});
        Replay(*this, {std::make_shared<Placed>(bUs, 200000), std::make_shared<Filled>(0, false, 4500),
                       std::make_shared<Changed>(0, false, false, false, 0), std::make_shared<Repeated>(0, 1),
                       std::make_shared<Filled>(0, false, 500), std::make_shared<Changed>(0, true, false, true, 1)});
    }
}

// The trader's change answered late, after another desk changed the order again: KSE 200,000 at
// 18,500 filled, changed by the trader to 150,000, then elsewhere to 180,000 before the trader's
// acknowledgement; US 10 changed by the trader to 20, then elsewhere to 30. The acknowledgement
// never puts the older quantity back as sure; the form opened by a double click on the order's
// number tells the doubt once; a whole reply settles the row.
TEST_F(LastWordProperty, ALateAcknowledgementNeverPutsBackTheQuantityAnotherDeskChangedSince)
{
    ASSERT_NO_FATAL_FAILURE(StartLoaded());
    for (const auto& [bUs, nPlaced, nOwn, nElsewhere] :
         {std::make_tuple(false, 200000L, 150000L, 180000L), std::make_tuple(true, 10L, 20L, 30L)}) {
        std::vector<std::shared_ptr<const SureCommand>> steps = {
            std::make_shared<Placed>(bUs, nPlaced), std::make_shared<Filled>(0, false, 18500),
            std::make_shared<Changed>(0, true, false, false, 0, true, nOwn),
            std::make_shared<Changed>(0, false, false, false, 0, false, nElsewhere),
            std::make_shared<Released>(0), std::make_shared<DoubleClicked>(0), std::make_shared<Replied>(bUs),
            std::make_shared<Changed>(0, true, true, true, 0)};
        if (bUs)
            steps.erase(steps.begin() + 1);     // unfilled
        Replay(*this, steps);
    }
    // An old line told again after the line that passed the trader's change does not hide it,
    // whichever quantity it was of.
    Replay(*this, {std::make_shared<Placed>(false, 3000), std::make_shared<Changed>(0, true, true, false, 0, true),
                   std::make_shared<Filled>(0, false, 4500), std::make_shared<Changed>(0, false, true, false, 0),
                   std::make_shared<Repeated>(0, 0), std::make_shared<Released>(0)});
    Replay(*this, {std::make_shared<Placed>(false, 3000), std::make_shared<Changed>(0, true, true, false, 0, true),
                   std::make_shared<Changed>(0, false, true, false, 0), std::make_shared<Repeated>(0, 1), std::make_shared<Released>(0)});
}

// An old line told again at as many fills, of a quantity that first showed at as many fills as the
// one shown, or from before the reply the row began with after a log-in: KSE and US 200,000 with
// 500 filled, changed by another desk to 150,000, logged in again, the 200,000 line told again;
// 3,000 changed by another desk to 4,000 and back twice, the 3,000 line told again.
TEST_F(LastWordProperty, AnOldLineToldAgainAtATieLeavesTheQuantityInDoubt)
{
    ASSERT_NO_FATAL_FAILURE(StartLoaded());
    for (bool bUs : {false, true}) {
        Replay(*this, {std::make_shared<Placed>(bUs, 200000), std::make_shared<Filled>(0, false, 500),
                       std::make_shared<Changed>(0, false, false, false, 0), std::make_shared<LoggedInAgain>(),
                       std::make_shared<Repeated>(0, 1)});
        Replay(*this, {std::make_shared<Placed>(bUs, 3000), std::make_shared<Changed>(0, false, false, false, 1),
                       std::make_shared<Changed>(0, false, true, false, 0), std::make_shared<Changed>(0, false, true, false, 0),
                       std::make_shared<Repeated>(0, 0)});
        // Three quantities at as many fills, two old lines told again: the row marks its doubt.
        Replay(*this, {std::make_shared<Placed>(bUs, 200000), std::make_shared<Changed>(0, false, false, false, 0),
                       std::make_shared<Changed>(0, false, false, false, 0), std::make_shared<Repeated>(0, 0),
                       std::make_shared<Repeated>(0, 1)});
    }
}
