// The modify form while another terminal of the trader changes, fills or cancels its order,
// drawn at random: the other desk's changes of quantity and limit, and of each field the form
// describes as its order's (its validity, date and days among them), its fill of part of the
// order or of all of it and its cancel, the trader's keys in the form's quantity, limit and days
// and the trader's validity, Modify confirmed in its review, and Modify whose review is open
// while the other desk changes, fills or cancels the order, or changes it back to a quantity it
// had before. The machine's clock is abroad, its date not the exchange's; the server told its
// time, or not yet. The model is what the trader typed and what the server holds. After
// each step the form shows, in each field, the trader's own value where the trader typed, else
// the order as the server holds it (its days counted from the exchange's day once the server
// told its time, the machine's before), with its open and filled parts, and says that the order
// changed since it opened; an order that ended closed its form with a line telling the end;
// every change that went out carries exactly what the form showed and what its review showed;
// and a change reviewed before the other desk's sends nothing. A change back to a quantity the order had at fewer fills reads, in the
// server's lines, as that quantity's old line come late: the form then says that its quantity is
// in doubt, and a change goes out only with every figure the trader's own. With the server
// holding each acknowledgement of the trader's change until a step releases it, the change's own
// line comes first: it is never told as another desk's change, and another desk's change that
// lands meanwhile is told once the acknowledgement came; Modify pressed meanwhile sends nothing
// until then, and is then reviewed and sent as the form shows the order. The form opened again
// on the order while its change is due, or closed and opened again just as the answer comes, stays
// open: the answer ends only the opening it answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/OrderStatusKSETable.h"
#include "account/OrderStatusTable.h"
#include "app/FormMDIWnd.h"
#include "app/ZorvatApp.h"
#include "link/MessageTypes.h"
#include "market/DataArray.h"
#include "market/TableLinks.h"
#include "orders/NewModifyOrderDlg.h"
#include "orders/OrderRequests.h"
#include "orders/ReviewDialog.h"
#include "refdata/ZorvatTypes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/common/DialogSteps.h"
#include "tests/common/Property.h"
#include "tests/orders/OrderLifeSupport.h"
#include "tests/orders/OrderTestSupport.h"

namespace {
enum { QUANTITY_COL_US = 4, LIMIT_COL_US = 6, OPEN_COL_US = 10, FILLED_COL_US = 11, STATUS_COL_US = 12 };
enum { QUANTITY_COL_KSE = 9, LIMIT_COL_KSE = 11, OPEN_COL_KSE = 15, FILLED_COL_KSE = 16, STATUS_COL_KSE = 19 };
const long CANCELLED = 5;

// A resting order of each family: its placing ("%ld" the quantity, "%s" the limit), the other
// desk's change and cancel of it ("%s" the order), and the server's quotation of its symbol, with the best ask and the shares offered
// there. The limits drawn stay below the book's, so nothing fills unless the other desk meets
// the ask.
struct FAMILY
{
    int nPlace;
    const char* pszPlaceBody;
    int nNumberField;
    UINT nTable;
    int nQuantityCol, nLimitCol, nFilledCol, nStatusCol;
    const char* pszChange;
    const char *pszCancel, *pszCancelBody;
    const char *pszQuote, *pszQuoteBody;
    long nQuantity;
    int nLimit;             // KSE fils, US cents
};
const FAMILY FAMILIES[] = {
    {MSG_KR, "||1002|10020|1|1|101|%ld|0|%s||0|||secret", 17, IDS_TABLE_KSE_ORDERS, QUANTITY_COL_KSE, LIMIT_COL_KSE,
     FILLED_COL_KSE, STATUS_COL_KSE, "KM", "KC", "||1002|10020|%s||||||||||||||||||||secret", "SQ", "", 400, 796},
    {MSG_OR, "1002|10020|1|ALPN|%ld|0|%s||0|||secret", 11, IDS_TABLE_US_ORDERS, QUANTITY_COL_US, LIMIT_COL_US,
     FILLED_COL_US, STATUS_COL_US, "OM", "OC", "1002|10020|%s|secret", "GS", "ALPN", 400, 3100},
};

std::string PriceOf(bool bKse, int nLimit)
{
    char sz[32];
    if (bKse)
        snprintf(sz, sizeof sz, "%d", nLimit);
    else
        snprintf(sz, sizeof sz, "%d.%02d", nLimit / 100, nLimit % 100);
    return sz;
}

// Dates as YYYYMMDD.
long DaysAfter(long nDate, long nDays)
{
    tm day = {};
    day.tm_year = static_cast<int>(nDate / 10000) - 1900;
    day.tm_mon = static_cast<int>(nDate / 100 % 100) - 1;
    day.tm_mday = static_cast<int>(nDate % 100 + nDays);
    const time_t tDay = timegm(&day);
    gmtime_r(&tDay, &day);
    return (day.tm_year + 1900L) * 10000L + (day.tm_mon + 1L) * 100L + day.tm_mday;
}

long DaysBetween(long nFrom, long nTo)
{
    long nDays = 0;
    while (DaysAfter(nFrom, nDays) < nTo)
        ++nDays;
    return nDays;
}

// A trader abroad: the machine's clock, in the machine's own zone, at an instant near midnight
// when its date is not Kuwait's (the first such hour from 9 December 2026; none in a zone of
// Kuwait's own offset, where the two dates are one). The day the machine reads, Kuwait's, and the
// server's time line telling Kuwait's time then.
struct ABROAD
{
    time_t tNow = 0;
    long nMachineDay = 0, nExchangeDay = 0;
    std::string strServerTime;
};

long DayOfParts(const tm& day)
{
    return (day.tm_year + 1900L) * 10000L + (day.tm_mon + 1L) * 100L + day.tm_mday;
}

const ABROAD& Abroad()
{
    static const ABROAD s_abroad = [] {
        tm start = {};
        start.tm_year = 2026 - 1900;
        start.tm_mon = 11;
        start.tm_mday = 9;
        ABROAD abroad;
        for (int nHour = 0; nHour < 48 && abroad.tNow == 0; ++nHour) {
            const time_t tAt = timegm(&start) + nHour * 3600L + 1800, tKuwait = tAt + 3 * 3600;
            tm local = {}, kuwait = {};
            localtime_r(&tAt, &local);
            gmtime_r(&tKuwait, &kuwait);
            abroad.nMachineDay = DayOfParts(local);
            abroad.nExchangeDay = DayOfParts(kuwait);
            char szTime[40];
            snprintf(szTime, sizeof szTime, "~TI|0|XC||%d%02d%02d", kuwait.tm_hour, kuwait.tm_min, kuwait.tm_sec);
            abroad.strServerTime = szTime;
            if (abroad.nMachineDay != abroad.nExchangeDay || nHour == 47)
                abroad.tNow = tAt;
        }
        return abroad;
    }();
    return s_abroad;
}

struct CAbroadClock : IClockSource
{
    time_t GetNow() const override { return Abroad().tNow; }
    int GetLocalSecondsOfDay() const override
    {
        const time_t tNow = Abroad().tNow;
        tm local = {};
        localtime_r(&tNow, &local);
        return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    }
};

// The combined form's own description of its order's fields.
std::vector<MODIFY_FIELD> FormFields()
{
    return CNewModifyOrderDlg::Fields();
}

double Number(const std::string& strText)
{
    std::string strPlain;
    for (char ch : strText)
        if (ch != ',')
            strPlain += ch;
    return strPlain.empty() ? -1 : atof(strPlain.c_str());
}

struct DESK_MODEL
{
    int nFamily = 0;
    long nQuantity = 0;         // as the server holds the order, its filled part included
    int nLimit = 0;
    long nFilled = 0;
    long nTypedQuantity = 0;    // what the trader typed, 0 for nothing
    int nTypedLimit = 0;
    long nRead = 0;             // the quantity and limit of the line the terminal takes as the newest
    int nReadLimit = 0;
    long nDoubted = 0;          // a quantity the lines told that may be the order's instead; 0: none
    int nValidity = 0;          // the order's validity code (0 day, 1 good till a date) and date, 0 none
    long nDate = 0;
    int nReadValidity = 0;      // as the line the terminal takes as the newest has them
    long nReadDate = 0;
    int nTypedValidity = -1;    // chosen by the trader, -1 for none
    long nTypedDays = 0;        // typed by the trader, 0 for none
    long nToday = 0;            // the day the forms count from
    size_t nChanges = 0;        // changes of the order either terminal sent
    size_t nTold = 0;           // the changes the information window told of this order
    size_t nToldAtOpen = 0;     // as many when the form opened: it says the changes since
    std::map<long, long> firstFilled;   // each quantity the order had, the fills it first had them at
    bool bHeld = false;         // the server holds the acknowledgement of the trader's change until a step
    bool bDue = false;          // the trader's change went out, its acknowledgement held
    bool bOthersWhileDue = false;   // another desk changed the order meanwhile
    bool bWaiting = false;      // Modify pressed meanwhile
    bool bReopened = false;     // the form opened again meanwhile: the answer leaves it open
    long nSentQuantity = 0;     // the trader's last change as it went out
    int nSentLimit = 0, nSentValidity = -1;
    bool bKse() const { return nFamily == 0; }
    // The server's line of the order as it now stands. A line of another quantity at as many
    // fills is older when its quantity showed first at fewer fills: an old line come late and a
    // change back read the same, so the quantity is in doubt; so is the one a quantity the
    // order had before replaces. TRUE when what the terminal reads changed.
    bool Note()
    {
        const bool bHadBefore = !firstFilled.emplace(nQuantity, nFilled).second;
        if (nRead != 0 && nQuantity != nRead && firstFilled[nQuantity] < firstFilled[nRead]) {
            nDoubted = nQuantity;
            return false;
        }
        const bool bChanged = nQuantity != nRead || nLimit != nReadLimit || nValidity != nReadValidity || nDate != nReadDate;
        if (nQuantity != nRead)
            nDoubted = bHadBefore && nRead != 0 ? nRead : 0;
        nRead = nQuantity;
        nReadLimit = nLimit;
        nReadValidity = nValidity;
        nReadDate = nDate;
        return bChanged;
    }
    // A change of another desk the terminal took as the newest: told at once, or once the
    // trader's change due is answered.
    void Seen(bool bChanged)
    {
        if (bChanged && bDue)
            bOthersWhileDue = true;
        else if (bChanged)
            ++nTold;
    }
    // The trader's change of the order to what the form shows went out: with its line come and
    // its acknowledgement held, the form stays open as it was typed; else the form opens again
    // on the order as changed.
    void Sent()
    {
        nSentQuantity = ShownQuantity();
        nSentLimit = ShownLimit();
        nSentValidity = ShownValidity();
        nQuantity = ShownQuantity();
        nLimit = ShownLimit();
        nValidity = ShownValidity();
        nDate = nValidity == 1 ? ShownDate() : 0;
        if (bHeld) {
            Note();
            bDue = true;
            bOthersWhileDue = false;
            bReopened = false;
            return;
        }
        Opened();
        Acknowledged();
    }
    void Opened()
    {
        nTypedQuantity = nTypedLimit = 0;
        nTypedValidity = -1;
        nTypedDays = 0;
        nToldAtOpen = nTold;
    }
    // The server acknowledged the trader's own change: the order is as changed, in no doubt.
    void Acknowledged()
    {
        firstFilled.emplace(nQuantity, nFilled);
        nRead = nQuantity;
        nReadLimit = nLimit;
        nReadValidity = nValidity;
        nReadDate = nDate;
        nDoubted = 0;
    }
    // A line of more fills: the order as it stands.
    void Filled(long nMore)
    {
        nFilled += nMore;
        nRead = 0;
        nDoubted = 0;
        Note();
    }
    long ShownQuantity() const { return nTypedQuantity != 0 ? nTypedQuantity : nRead; }
    int ShownLimit() const { return nTypedLimit != 0 ? nTypedLimit : nReadLimit; }
    int ShownValidity() const { return nTypedValidity >= 0 ? nTypedValidity : nReadValidity; }
    // The order's date, or the trader's days from today; tomorrow for an order without one.
    long ShownDate() const
    {
        return nTypedDays != 0 ? DaysAfter(nToday, nTypedDays) : nReadDate != 0 ? nReadDate : DaysAfter(nToday, 1);
    }
    // The trader typed another change since the last went out: its answer leaves the form open.
    bool TypedSinceSent() const
    {
        return (nTypedQuantity != 0 && nTypedQuantity != nSentQuantity) || (nTypedLimit != 0 && nTypedLimit != nSentLimit) ||
               (nTypedValidity >= 0 && nTypedValidity != nSentValidity);
    }
    // Modify sends nothing but the doubt while a figure shown is not the trader's.
    bool Refused() const { return nDoubted != 0 && (nTypedQuantity == 0 || nTypedLimit == 0); }
    // The order ended: the trader places another of the family and opens its form on it.
    void Renew()
    {
        DESK_MODEL fresh;
        fresh.nFamily = nFamily;
        fresh.nQuantity = FAMILIES[nFamily].nQuantity;
        fresh.nLimit = FAMILIES[nFamily].nLimit;
        fresh.nChanges = nChanges;
        fresh.nToday = nToday;
        fresh.bHeld = bHeld;
        *this = fresh;
        Note();
    }
};

struct ModifyFormProperty : COrderStatusSession
{
    std::unique_ptr<COtherTerminal> pOther;
    std::string strOrder;

    const FAMILY& Family(const DESK_MODEL& m) const { return FAMILIES[m.nFamily]; }
    HWND Form() const
    {
        CFormMDIWnd* pFrame = pRun->App().GetModifyOrderForm();
        return pFrame != nullptr && pFrame->GetView() != nullptr ? pFrame->GetView()->m_hWnd : nullptr;
    }
    // The form, shown or closed by the trader, still waits for an answer to what it sent.
    bool Answered() const
    {
        CFormMDIWnd* pFrame = pRun->App().GetModifyOrderForm();
        const auto* pForm = pFrame != nullptr ? dynamic_cast<COrderFormBase*>(pFrame->GetView()) : nullptr;
        return pForm == nullptr || !pForm->GetPending().IsOrderPending();
    }
    // The trader closes the form: with a change due it only hides.
    void Close(const DESK_MODEL& m)
    {
        pRun->App().GetModifyOrderForm()->SendMessage(WM_CLOSE);
        PumpPending();
        if (!m.bDue && Form() != nullptr)
            RC_FAIL("the form stayed open");
        if (m.bDue && IsWindowVisible(pRun->App().GetModifyOrderForm()->m_hWnd))
            RC_FAIL("the form stayed in sight with its change due");
    }
    void Open(const DESK_MODEL& m)
    {
        if (m.bKse())
            App().OpenModifyOrderKSE(atol(strOrder.c_str()));
        else
            App().OpenModifyOrderUS(atol(strOrder.c_str()));
        PumpPending();
    }
    CAbroadClock abroad;
    bool bHeld = false;
    // bHeldAcks: the server holds every acknowledgement of a change until the terminal asks "ND".
    void Start(bool bHeldAcks = false)
    {
        bHeld = bHeldAcks;
        if (bHeld)
            COrderSession::Start(false, {"--rate", "0", "--scenario", "hold=KM:ND,OM:ND"});
        else
            StartTrader(false);
        GetGlobals()->SetClockSource(&abroad);
        pOther = std::make_unique<COtherTerminal>();
        ASSERT_TRUE(pOther->Open(server.Port()));
    }
    // The server told its time, or has not yet: the forms count from the exchange's day then, from
    // the machine's before.
    void TellTime(bool bTold, DESK_MODEL* pModel)
    {
        GetGlobals()->ForgetClockOffset();
        if (bTold)
            App().GetDispatcher().OnServerMessage(Abroad().strServerTime.c_str());
        PumpPending();
        pModel->nToday = bTold ? Abroad().nExchangeDay : Abroad().nMachineDay;
    }
    // The model's order placed, as its family's order, and its form open; the last order, still
    // open, cancelled first, so that the account holds no more than it did.
    void Begin(DESK_MODEL* pModel)
    {
        if (CFormMDIWnd* pFrame = App().GetModifyOrderForm())
            pFrame->SendMessage(WM_CLOSE);
        if (!strOrder.empty())
            Send(Family(*pModel).pszCancel, Family(*pModel).pszCancelBody);
        // The last order's change still held is answered: the form it waited in takes the next.
        if (bHeld) {
            App().SendRequest(MSG_ND, "");
            RC_ASSERT(PumpUntil([&] { return Form() == nullptr; }, 5000));
        }
        const FAMILY& family = Family(*pModel);
        pModel->Renew();
        pModel->nChanges = Count(family.pszChange);
        // The number from this terminal's own reply: the other desk's replies have their own
        // request numbers, which may be the same.
        const size_t nLogBefore = server.Log().size();
        strOrder.clear();
        const long nLink = App().SendRequest(family.nPlace, Body(family.pszPlaceBody, family.nQuantity, PriceOf(pModel->bKse(), family.nLimit)).c_str());
        const std::string strHead = std::string("> ~") + GetMessageMnemonic(family.nPlace) + "|" + std::to_string(nLink) + "|";
        RC_ASSERT(PumpUntil([&] {
            const std::vector<std::string> log = server.Log();
            for (size_t n = nLogBefore; n < log.size() && strOrder.empty(); ++n)
                if (log[n].rfind(strHead, 0) == 0)
                    strOrder = BodyOf(log[n].substr(2))[static_cast<size_t>(family.nNumberField)];
            return !strOrder.empty() && Row(family.nTable, strOrder) != nullptr;
        }, 5000));
        Open(*pModel);
        Check(*pModel);
    }
    std::string Body(const char* pszForm, long nQuantity, const std::string& strPrice) const
    {
        char szBody[160];
        snprintf(szBody, sizeof szBody, pszForm, nQuantity, strPrice.c_str(), strOrder.c_str());
        return szBody;
    }
    // The other desk's change of the order, field by field as the form's own change describes
    // its body: to that quantity, limit, validity and date (YYYYMMDD, 0 for none).
    std::string ChangeBody(const DESK_MODEL& m, long nQuantity, int nLimit, int nValidity, long nDate) const
    {
        const ORDER_BODY& body = *GetCombinedModifyRoad(m.bKse()).modify.pOrder;
        std::vector<std::string> fields;
        for (int i = 0; i < body.nFields; ++i) {
            const ORDER_FIELD& field = body.pFields[i];
            std::string strValue;
            switch (field.nSource) {
            case OS_USER: strValue = "1002"; break;
            case OS_ACCOUNT: strValue = "10020"; break;
            case OS_SIDE: strValue = "1"; break;
            case OS_SYMBOL: strValue = m.bKse() ? "101" : "ALPN"; break;
            case OS_QUANTITY: strValue = std::to_string(nQuantity); break;
            case OS_ORDER_TYPE: strValue = "0"; break;
            case OS_LIMIT:
            case OS_LIMIT_TEXT: strValue = PriceOf(m.bKse(), nLimit); break;
            case OS_VALIDITY: strValue = std::to_string(nValidity); break;
            case OS_DAYS: strValue = nValidity == 1 ? std::to_string(DaysBetween(m.nToday, nDate)) : ""; break;
            case OS_GOOD_TILL: strValue = nValidity == 1 ? std::to_string(nDate - 20000000) : ""; break;
            case OS_ORDER_NUMBER: strValue = strOrder; break;
            case OS_PASSWORD: strValue = "secret"; break;
            // A buy's change carries its side option, as a terminal's does (the server refuses one
            // without it): the box clear, as a ticket leaves it.
            case OS_TICKET_FLAG:
            case OS_KEPT_FLAG: strValue = "1"; break;
            default: continue;      // no stop
            }
            if (fields.size() <= static_cast<size_t>(field.nField))
                fields.resize(static_cast<size_t>(field.nField) + 1);
            fields[static_cast<size_t>(field.nField)] = strValue;
        }
        std::string strBody;
        for (size_t i = 0; i < fields.size(); ++i)
            strBody += (i == 0 ? "" : "|") + fields[i];
        return strBody;
    }
    // The field of a request body that carries a source, "" when it has none.
    static std::string FieldOf(const ORDER_BODY& body, const std::vector<std::string>& fields, int nSource)
    {
        for (int i = 0; i < body.nFields; ++i)
            if (body.pFields[i].nSource == nSource)
                return static_cast<size_t>(body.pFields[i].nField) < fields.size() ? fields[static_cast<size_t>(body.pFields[i].nField)] : "";
        return "";
    }
    void Send(const char* pszMnemonic, const char* pszForm)
    {
        char szBody[160];
        snprintf(szBody, sizeof szBody, pszForm, strOrder.c_str());
        pOther->Send(pszMnemonic, szBody);
    }
    // The order's row as the server's lines left it.
    bool RowShows(const DESK_MODEL& m, long nQuantity, int nLimit, long nFilled)
    {
        const CDataBuffer* pRow = Row(Family(m).nTable, strOrder);
        return pRow != nullptr && pRow->GetLong(Family(m).nQuantityCol) == nQuantity &&
               static_cast<int>(pRow->GetDouble(Family(m).nLimitCol) * (m.bKse() ? 1 : 100) + 0.5) == nLimit &&
               pRow->GetLong(Family(m).nFilledCol) == nFilled;
    }
    // The form shows the order's open part as the model reads it: it followed the order's line.
    bool Follows(const DESK_MODEL& m) const
    {
        return Form() != nullptr && Number(ControlText(Form(), IDC_MODIFY_OPEN)) == static_cast<double>(m.nRead - m.nFilled);
    }
    bool RowEnded(const DESK_MODEL& m)
    {
        const CDataBuffer* pRow = Row(Family(m).nTable, strOrder);
        return pRow != nullptr && (pRow->GetLong(Family(m).nStatusCol) == CANCELLED || pRow->GetLong(Family(m).nFilledCol) > m.nFilled);
    }
    // The other desk changes the order; the terminal has its lines and the form has followed:
    // the row reads as the model after the change does.
    void DeskChange(const DESK_MODEL& m, long nQuantity, int nLimit, const DESK_MODEL& after)
    {
        DeskChange(m, nQuantity, nLimit, m.nValidity, m.nDate, after);
    }
    void DeskChange(const DESK_MODEL& m, long nQuantity, int nLimit, int nValidity, long nDate, const DESK_MODEL& after)
    {
        const std::vector<std::string> answer =
            pOther->Send(Family(m).pszChange, ChangeBody(m, nQuantity, nLimit, nValidity, nDate));
        if (!PumpUntil([&] { return RowShows(m, after.nRead, after.nReadLimit, after.nFilled) &&
                                    (after.nDoubted == 0 || DoubtedOnForm() == after.nDoubted); }, 5000))
            RC_FAIL("the order's row did not follow the other desk's change; the server answered it:\n" + Joined(answer));
        PumpFor(100);
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string strAll;
        for (const std::string& line : lines)
            strAll += line.substr(0, 160) + "\n";
        return strAll;
    }
    // The server's best ask for the family's symbol (fils, cents), and the shares offered there.
    int Ask(const DESK_MODEL& m, long* pnShares)
    {
        for (const std::string& line : pOther->Send(Family(m).pszQuote, Family(m).pszQuoteBody)) {
            const std::vector<std::string> quote = BodyOf(m.bKse() ? "||||" + line : line);
            if (m.bKse() && line.rfind("101|", 0) == 0 && quote.size() > 23) {
                *pnShares = atol(quote[23].c_str());
                return static_cast<int>(atof(quote[4].c_str()) + 0.5);
            }
            if (!m.bKse() && line.rfind("~GS|", 0) == 0 && quote.size() > 8) {
                *pnShares = 100 * atol(quote[8].c_str());
                return static_cast<int>(atof(quote[5].c_str()) * 100 + 0.5);
            }
        }
        RC_FAIL("no quotation came");
        return 0;
    }
    // The other desk meets the ask. Whole: the order's open part, made 100, fills. Else 100 of
    // it fills (the other desk first buys the rest of the ask for itself), the form shows the
    // open part as it stands, and the limit goes back to what it was.
    void DeskFill(const DESK_MODEL& m, bool bWhole)
    {
        long nShares = 0;
        const int nAsk = Ask(m, &nShares);
        if (bWhole) {
            pOther->Send(Family(m).pszChange, ChangeBody(m, m.nFilled + 100, nAsk, m.nValidity, m.nDate));
            return;
        }
        if (nShares > 100)
            pOther->Send(GetMessageMnemonic(Family(m).nPlace), Body(Family(m).pszPlaceBody, nShares - 100, PriceOf(m.bKse(), nAsk)));
        // Its fill's line tells the order as it stands, whatever the terminal read before.
        DESK_MODEL filled = m;
        filled.nLimit = nAsk;
        filled.Filled(100);
        DeskChange(m, m.nQuantity, nAsk, filled);
        if (Form() == nullptr)
            RC_FAIL("the modify form closed");
        RC_ASSERT(Number(ControlText(Form(), IDC_MODIFY_OPEN)) == static_cast<double>(m.nQuantity - m.nFilled - 100));
        filled.nLimit = m.nLimit;
        filled.Note();
        DeskChange(m, m.nQuantity, m.nLimit, filled);
    }
    // The order ended: its form closed, a line told the end (filled, else cancelled) and no
    // change went out but the ones counted; the trader places another and opens its form.
    void CheckEnded(DESK_MODEL* pModel, size_t nInfoBefore, bool bFilled)
    {
        RC_ASSERT(PumpUntil([&] { return Form() == nullptr; }, 5000));
        PumpFor(100);
        const std::string strInfo = pRun->InfoText().substr(nInfoBefore);
        size_t nEnds = 0;
        for (size_t nAt = strInfo.find("Order " + strOrder); nAt != std::string::npos; nAt = strInfo.find("Order " + strOrder, nAt + 1)) {
            const std::string strLine = strInfo.substr(nAt, strInfo.find('\n', nAt) - nAt);
            const size_t nAfter = 6 + strOrder.size();
            if (strLine.size() > nAfter && (strLine[nAfter] == ' ' || strLine[nAfter] == ':') &&
                strLine.find(bFilled ? "filled" : "cancelled") != std::string::npos)
                ++nEnds;
        }
        RC_ASSERT(nEnds >= 1u);
        RC_ASSERT(Count(Family(*pModel).pszChange) == pModel->nChanges);
        strOrder.clear();
        Begin(pModel);
    }
    void Type(int nId, const std::string& strText)
    {
        const HWND hForm = Form();
        SetFocus(GetDlgItem(hForm, nId));
        PumpPending();
        SendDlgItemMessageA(hForm, nId, EM_SETSEL, 0, -1);
        TypeText(strText.c_str());
        RC_ASSERT(PumpUntil([&] { return ControlText(hForm, nId) == strText; }, 5000));
        PumpPending();
    }
    // Days typed and left: the form takes them on leaving.
    void TypeDays(long nDays)
    {
        Type(IDC_MODIFY_DAYS, std::to_string(nDays));
        SetFocus(GetDlgItem(Form(), IDC_MODIFY_CLOSE));
        PumpPending();
    }
    size_t Told(const std::string& strWhat) const
    {
        const std::string strInfo = pRun->InfoText(), strLooked = "Order " + strOrder + " was changed " + strWhat;
        size_t nCount = 0;
        for (size_t nAt = strInfo.find(strLooked); nAt != std::string::npos; nAt = strInfo.find(strLooked, nAt + 1))
            ++nCount;
        return nCount;
    }
    // The form shows the trader's text where the trader typed, else the order, and the order's
    // open and filled parts; what went out is counted, and the information window told each change.
    void Check(const DESK_MODEL& m)
    {
        const HWND hForm = Form();
        if (hForm == nullptr)
            RC_FAIL("the modify form closed");
        const bool bDated = m.ShownValidity() == 1;
        for (const MODIFY_FIELD& field : FormFields()) {
            const std::string strShown = ControlText(hForm, field.nControl);
            switch (field.nSource) {
            case OS_SIDE: RC_ASSERT(BoxSelection(hForm, field.nControl) == std::string(CTransactionType::GetText(1))); break;
            case OS_ORDER_TYPE: RC_ASSERT(BoxSelection(hForm, field.nControl) == std::string(COrderType::GetText(0))); break;
            case OS_QUANTITY: RC_ASSERT(Number(strShown) == static_cast<double>(m.ShownQuantity())); break;
            case OS_LIMIT: RC_ASSERT(static_cast<int>(Number(strShown) * (m.bKse() ? 1 : 100) + 0.5) == m.ShownLimit()); break;
            case OS_STOP: RC_ASSERT(strShown.empty()); break;
            case OS_VALIDITY:
                RC_ASSERT(BoxSelection(hForm, field.nControl) == std::string(COrderDur::GetText(m.ShownValidity())));
                break;
            case OS_GOOD_TILL:
                if (bDated)
                    RC_ASSERT(PickerDay(hForm, field.nControl) == m.ShownDate());
                break;
            case OS_DAYS:
                if (bDated)
                    RC_ASSERT(Number(strShown) == static_cast<double>(DaysBetween(m.nToday, m.ShownDate())));
                break;
            default: RC_FAIL("a field the property does not know: " + std::to_string(field.nControl));
            }
        }
        RC_ASSERT(Number(ControlText(hForm, IDC_MODIFY_OPEN)) == static_cast<double>(m.nRead - m.nFilled));
        RC_ASSERT(Number(ControlText(hForm, IDC_MODIFY_FILLED)) == static_cast<double>(m.nFilled));
        RC_ASSERT(Count(Family(m).pszChange) == m.nChanges);
        RC_ASSERT(Told("meanwhile") + Told("while its review") + Told("elsewhere") == m.nTold);
        // A doubt names the quantity the order may have instead, once its line has come.
        if (m.nDoubted != 0)
            RC_ASSERT(PumpUntil([&] { return DoubtedOnForm() == m.nDoubted; }, 5000));
        else
            RC_ASSERT(ControlText(hForm, IDC_MODIFY_NOTICE).empty() == (m.nTold == m.nToldAtOpen));
    }
    static long PickerDay(HWND hDlg, int nId)
    {
        SYSTEMTIME st = {};
        SendMessageA(GetDlgItem(hDlg, nId), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
        return st.wYear * 10000L + st.wMonth * 100L + st.wDay;
    }
    // The quantity the form's notice holds in doubt ("Quantity 500 or 900? …"); 0 for none.
    long DoubtedOnForm() const
    {
        const std::string strNotice = ControlText(Form(), IDC_MODIFY_NOTICE);
        const size_t nOr = strNotice.find(" or "), nEnd = strNotice.find('?');
        return strNotice.rfind("Quantity ", 0) == 0 && nOr < nEnd && nEnd != std::string::npos
                   ? static_cast<long>(Number(strNotice.substr(nOr + 4, nEnd - nOr - 4)))
                   : 0;
    }
    // The trader's last change carries what the form showed (the model m), each field by the
    // form's own request descriptions, and what its review showed, the preview's.
    void ExpectSentAsShown(const DESK_MODEL& m)
    {
        const ORDER_ROAD& road = GetCombinedModifyRoad(m.bKse()).modify;
        const std::vector<std::string> body = BodyOf(Requests({Family(m).pszChange}).back());
        const std::vector<std::string> preview = BodyOf(Requests({GetMessageMnemonic(road.pCheck->nType)}).back());
        const bool bDated = m.ShownValidity() == 1;
        RC_ASSERT(FieldOf(*road.pOrder, body, OS_QUANTITY) == std::to_string(m.ShownQuantity()));
        for (int nLimit : {OS_LIMIT, OS_LIMIT_TEXT})
            if (!FieldOf(*road.pOrder, body, nLimit).empty())
                RC_ASSERT(static_cast<int>(Number(FieldOf(*road.pOrder, body, nLimit)) * (m.bKse() ? 1 : 100) + 0.5) == m.ShownLimit());
        RC_ASSERT(FieldOf(*road.pOrder, body, OS_VALIDITY) == std::to_string(m.ShownValidity()));
        RC_ASSERT(FieldOf(*road.pOrder, body, OS_DAYS) == (bDated ? std::to_string(DaysBetween(m.nToday, m.ShownDate())) : ""));
        RC_ASSERT(FieldOf(*road.pOrder, body, OS_GOOD_TILL) == (bDated ? std::to_string(m.ShownDate() - 20000000) : ""));
        for (int nSource : {OS_SIDE, OS_SYMBOL, OS_QUANTITY, OS_ORDER_TYPE, OS_VALIDITY, OS_DAYS, OS_GOOD_TILL, OS_ORDER_NUMBER})
            RC_ASSERT(FieldOf(*road.pOrder, body, nSource) == FieldOf(*road.pCheck, preview, nSource));
    }
    size_t ToldInDoubt() const { return TimesIn(pRun->InfoText(), "The server's lines told order " + strOrder + " "); }
};

using DeskCommand = rc::state::Command<DESK_MODEL, ModifyFormProperty>;

struct ChangedElsewhere : DeskCommand
{
    long nQuantity;
    int nLimit;
    ChangedElsewhere() : ChangedElsewhere(*rc::gen::element<long>(100, 300, 500, 700), *rc::gen::element(0, 2, 4, 6)) {}
    ChangedElsewhere(long nQuantityTo, int nLimitDown) : nQuantity(nQuantityTo), nLimit(nLimitDown) {}
    void checkPreconditions(const DESK_MODEL& m) const override
    {
        RC_PRE(nQuantity > m.nFilled && (nQuantity != m.nQuantity || Limit(m) != m.nLimit));
        // While the trader's change is due the other desk keeps its quantity: which of two
        // quantities the acknowledgement leaves is the order record's to tell.
        RC_PRE(!m.bDue || nQuantity == m.nQuantity);
    }
    int Limit(const DESK_MODEL& m) const { return FAMILIES[m.nFamily].nLimit - nLimit * (m.bKse() ? 1 : 25); }
    void apply(DESK_MODEL& m) const override
    {
        m.nQuantity = nQuantity;
        m.nLimit = Limit(m);
        ++m.nChanges;
        m.Seen(m.Note());
    }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        DESK_MODEL after = m;
        apply(after);
        s.DeskChange(m, nQuantity, Limit(m), after);
        s.Check(after);
    }
    void show(std::ostream& os) const override { os << "changed elsewhere to " << nQuantity << " at -" << nLimit; }
};

// The other desk changes one field of the order, drawn from the form's description of its fields:
// to another quantity or limit, to the other validity, or to another date (good till it then).
// The server keeps an order's side and type, and a limit order has no stop.
struct FieldChangedElsewhere : DeskCommand
{
    size_t nField;
    int nWhich;
    FieldChangedElsewhere()
        : FieldChangedElsewhere(*rc::gen::inRange<size_t>(0, FormFields().size()), *rc::gen::inRange(0, 4))
    {
    }
    FieldChangedElsewhere(size_t nFieldAt, int nValue) : nField(nFieldAt), nWhich(nValue) {}
    int Source() const { return FormFields()[nField].nSource; }
    // The order as the other desk leaves it.
    DESK_MODEL Changed(const DESK_MODEL& m) const
    {
        DESK_MODEL after = m;
        switch (Source()) {
        case OS_QUANTITY: after.nQuantity = 100 + 200L * nWhich; break;
        case OS_LIMIT: after.nLimit = FAMILIES[m.nFamily].nLimit - (nWhich + 1) * (m.bKse() ? 2 : 20); break;
        case OS_VALIDITY:
            after.nValidity = 1 - m.nValidity;
            after.nDate = after.nValidity == 1 ? DaysAfter(m.nToday, 2 + 3L * nWhich) : 0;
            break;
        case OS_GOOD_TILL:
        case OS_DAYS:
            after.nValidity = 1;
            after.nDate = DaysAfter(m.nToday, 2 + 3L * nWhich + (Source() == OS_DAYS ? 1 : 0));
            break;
        default: break;
        }
        return after;
    }
    void checkPreconditions(const DESK_MODEL& m) const override
    {
        const DESK_MODEL after = Changed(m);
        RC_PRE(after.nQuantity > m.nFilled && (after.nQuantity != m.nQuantity || after.nLimit != m.nLimit ||
                                               after.nValidity != m.nValidity || after.nDate != m.nDate));
        RC_PRE(!m.bDue || after.nQuantity == m.nQuantity);
    }
    void apply(DESK_MODEL& m) const override
    {
        m = Changed(m);
        ++m.nChanges;
        m.Seen(m.Note());
    }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        DESK_MODEL after = m;
        apply(after);
        const DESK_MODEL changed = Changed(m);
        s.DeskChange(m, changed.nQuantity, changed.nLimit, changed.nValidity, changed.nDate, after);
        s.Check(after);
    }
    void show(std::ostream& os) const override { os << "field " << FormFields()[nField].nControl << " changed elsewhere, " << nWhich; }
};

// The other desk fills 100 of the order, fills it whole, or cancels it.
enum { PART_FILLED, FILLED, CANCELLED_ELSEWHERE };

struct EndedElsewhere : DeskCommand
{
    int nKind;
    EndedElsewhere() : EndedElsewhere(*rc::gen::element<int>(PART_FILLED, FILLED, CANCELLED_ELSEWHERE)) {}
    explicit EndedElsewhere(int nHow) : nKind(nHow) {}
    void checkPreconditions(const DESK_MODEL& m) const override
    {
        RC_PRE(!m.bDue && (nKind != PART_FILLED || m.nQuantity - m.nFilled > 100));
    }
    void apply(DESK_MODEL& m) const override
    {
        if (nKind == CANCELLED_ELSEWHERE) {
            m.Renew();
        } else if (nKind == FILLED) {
            ++m.nChanges;
            m.Renew();
        } else {
            // To the ask and back.
            m.Filled(100);
            m.nChanges += 2;
            m.nTold += 2;
        }
    }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        const size_t nInfoBefore = s.pRun->InfoText().size();
        if (nKind == CANCELLED_ELSEWHERE)
            s.Send(s.Family(m).pszCancel, s.Family(m).pszCancelBody);
        else
            s.DeskFill(m, nKind == FILLED);
        DESK_MODEL after = m;
        apply(after);
        if (nKind != PART_FILLED)
            s.CheckEnded(&after, nInfoBefore, nKind == FILLED);
        s.Check(after);
    }
    void show(std::ostream& os) const override
    {
        os << (nKind == PART_FILLED ? "100 filled elsewhere" : nKind == FILLED ? "filled elsewhere" : "cancelled elsewhere");
    }
};

struct Typed : DeskCommand
{
    bool bLimit;
    int nValue;
    Typed() : Typed(*rc::gen::arbitrary<bool>(), *rc::gen::element(1, 3, 5)) {}
    Typed(bool bInLimit, int nWhich) : bLimit(bInLimit), nValue(nWhich) {}
    long Quantity() const { return 200L * (nValue == 5 ? 4 : nValue); }
    // KSE prices at this level move by 2 fils.
    int Limit(const DESK_MODEL& m) const { return FAMILIES[m.nFamily].nLimit - nValue * (m.bKse() ? 2 : 10); }
    void apply(DESK_MODEL& m) const override
    {
        if (bLimit)
            m.nTypedLimit = Limit(m);
        else
            m.nTypedQuantity = Quantity();
    }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        if (bLimit)
            s.Type(IDC_MODIFY_LIMIT, PriceOf(m.bKse(), Limit(m)));
        else
            s.Type(IDC_MODIFY_QUANTITY, std::to_string(Quantity()));
        DESK_MODEL after = m;
        apply(after);
        s.Check(after);
    }
    void show(std::ostream& os) const override { os << "typed " << (bLimit ? "limit " : "quantity ") << nValue; }
};

// The trader chooses the other validity; or types days into a dated order's days and leaves them.
struct ValidityChosen : DeskCommand
{
    void checkPreconditions(const DESK_MODEL& m) const override { RC_PRE(m.nDoubted == 0); }
    void apply(DESK_MODEL& m) const override { m.nTypedValidity = 1 - m.ShownValidity(); }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        ChooseItem(s.Form(), IDC_MODIFY_DURATION, std::string(COrderDur::GetText(1 - m.ShownValidity())));
        PumpPending();
        DESK_MODEL after = m;
        apply(after);
        s.Check(after);
    }
    void show(std::ostream& os) const override { os << "validity chosen"; }
};

struct DaysTyped : DeskCommand
{
    long nDays;
    DaysTyped() : DaysTyped(*rc::gen::element<long>(3, 11, 40)) {}
    explicit DaysTyped(long nTyped) : nDays(nTyped) {}
    void checkPreconditions(const DESK_MODEL& m) const override { RC_PRE(m.ShownValidity() == 1 && m.nDoubted == 0); }
    void apply(DESK_MODEL& m) const override { m.nTypedDays = nDays; }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        s.TypeDays(nDays);
        DESK_MODEL after = m;
        apply(after);
        s.Check(after);
    }
    void show(std::ostream& os) const override { os << "typed days " << nDays; }
};

// The trader opens the form on its order again, closed or still open: it shows the order as it
// stands, with what was typed gone; a quantity in doubt is told once. Opened again while the
// trader's change is due, it stays open at its answer.
struct Reopened : DeskCommand
{
    bool bClosed;
    Reopened() : Reopened(*rc::gen::arbitrary<bool>()) {}
    explicit Reopened(bool bClosedFirst) : bClosed(bClosedFirst) {}
    void checkPreconditions(const DESK_MODEL& m) const override { RC_PRE(!m.bWaiting); }
    void apply(DESK_MODEL& m) const override
    {
        m.Opened();
        m.bReopened = m.bDue;
    }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        if (bClosed)
            s.Close(m);
        const size_t nDoubtsBefore = s.ToldInDoubt();
        s.Open(m);
        PumpFor(100);
        RC_ASSERT(s.ToldInDoubt() == nDoubtsBefore + (m.nDoubted != 0 ? 1 : 0));
        DESK_MODEL after = m;
        apply(after);
        s.Check(after);
    }
    void show(std::ostream& os) const override { os << (bClosed ? "closed and opened again" : "opened again"); }
};

// Modify, the review confirmed; the other desk may change, fill or cancel the order while the
// review is open, or change it back to a quantity it had at fewer fills, which the terminal
// cannot tell from an old line come late: then nothing goes out.
enum { NOTHING_ELSEWHERE, CHANGED_IN_REVIEW, FILLED_IN_REVIEW, CANCELLED_IN_REVIEW, CHANGED_BACK_IN_REVIEW };

struct Modified : DeskCommand
{
    int nElsewhere;
    long nQuantity;
    Modified()
        : Modified(*rc::gen::element<int>(NOTHING_ELSEWHERE, NOTHING_ELSEWHERE, CHANGED_IN_REVIEW, CHANGED_IN_REVIEW,
                                          FILLED_IN_REVIEW, CANCELLED_IN_REVIEW, CHANGED_BACK_IN_REVIEW,
                                          CHANGED_BACK_IN_REVIEW),
                   *rc::gen::element<long>(100, 900))
    {
    }
    Modified(int nWhat, long nQuantityElsewhere) : nElsewhere(nWhat), nQuantity(nQuantityElsewhere) {}
    long Elsewhere(const DESK_MODEL& m) const
    {
        if (nElsewhere != CHANGED_BACK_IN_REVIEW)
            return nQuantity == m.nQuantity ? nQuantity + 100 : nQuantity;
        // A quantity the order had at fewer fills than the one it has now.
        for (const auto& [nHad, nAtFills] : m.firstFilled)
            if (nHad != m.nRead && nHad > m.nFilled && nAtFills < m.firstFilled.at(m.nRead))
                return nHad;
        return 0;
    }
    void checkPreconditions(const DESK_MODEL& m) const override
    {
        // The server takes no quantity within the part filled, nor a date of a day gone; a Modify
        // refused opens no review.
        RC_PRE(m.ShownQuantity() > m.nFilled && (nElsewhere == NOTHING_ELSEWHERE || !m.Refused()));
        // Pressed while the trader's change is due, Modify waits for its answer.
        RC_PRE(!m.bDue || (nElsewhere == NOTHING_ELSEWHERE && !m.bWaiting && !m.Refused()));
        // A change of the trader's that leaves a quantity in doubt is the order record's to tell.
        DESK_MODEL sent = m;
        if (!m.bDue && !m.Refused() && nElsewhere == NOTHING_ELSEWHERE)
            sent.Sent();
        RC_PRE(!m.bHeld || sent.nDoubted == 0 || m.Refused());
        if (nElsewhere == CHANGED_IN_REVIEW || nElsewhere == CHANGED_BACK_IN_REVIEW) {
            DESK_MODEL changed = m;
            changed.nQuantity = Elsewhere(m);
            // A change the terminal cannot tell from an old line is drawn as the change back; the
            // change back leaves a figure the trader did not type.
            RC_PRE(Elsewhere(m) > m.nFilled && changed.Note() == (nElsewhere == CHANGED_IN_REVIEW));
            RC_PRE(nElsewhere == CHANGED_IN_REVIEW || changed.Refused());
        }
    }
    void apply(DESK_MODEL& m) const override
    {
        if (m.bDue) {
            m.bWaiting = true;
            return;
        }
        if (m.Refused())
            return;
        if (nElsewhere == CANCELLED_IN_REVIEW) {
            m.Renew();
            return;
        }
        ++m.nChanges;
        if (nElsewhere == FILLED_IN_REVIEW) {
            m.Renew();
        } else if (nElsewhere == CHANGED_IN_REVIEW) {
            m.nQuantity = Elsewhere(m);
            m.nTold += 2;       // the change, and that nothing went out
            m.Note();
        } else if (nElsewhere == CHANGED_BACK_IN_REVIEW) {
            // Only the other desk's change went out; the form says the quantity is in doubt.
            m.nQuantity = Elsewhere(m);
            m.Note();
        } else {
            m.Sent();
        }
    }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        const HWND hForm = s.Form();
        const size_t nInfoBefore = s.pRun->InfoText().size();
        DESK_MODEL after = m;
        apply(after);
        if (m.bDue) {
            // No check goes out while the change before is unanswered, and Modify waits.
            const size_t nChecks = s.Count(GetMessageMnemonic(GetCombinedModifyRoad(m.bKse()).modify.pCheck->nType));
            ClickControl(hForm, IDC_MODIFY_MODIFY);
            PumpFor(200);
            RC_ASSERT(s.Count(GetMessageMnemonic(GetCombinedModifyRoad(m.bKse()).modify.pCheck->nType)) == nChecks);
            RC_ASSERT(!IsWindowEnabled(GetDlgItem(hForm, IDC_MODIFY_MODIFY)));
            s.Check(after);
            return;
        }
        if (m.Refused()) {
            // Nothing goes out: no preview waits (Modify stays enabled); a review would be left.
            const size_t nDoubtsBefore = s.ToldInDoubt();
            RunDialogSteps({{IDC_REVIEW_PASSWORD, [](HWND h) { ClickControl(h, IDCANCEL); }}});
            ClickControl(hForm, IDC_MODIFY_MODIFY);
            PumpPending();
            RC_ASSERT(IsWindowEnabled(GetDlgItem(hForm, IDC_MODIFY_MODIFY)));
            RC_ASSERT(s.ToldInDoubt() == nDoubtsBefore + 1);
            s.Check(m);
            return;
        }
        std::string strStepFailed;
        RunDialogSteps({{IDC_REVIEW_PASSWORD, [&](HWND h) {
                           // A failure here is told after the review, not lost in its timer.
                           try {
                             if (nElsewhere == CHANGED_IN_REVIEW || nElsewhere == CHANGED_BACK_IN_REVIEW) {
                                 DESK_MODEL changed = m;
                                 changed.nQuantity = Elsewhere(m);
                                 changed.Note();
                                 s.DeskChange(m, Elsewhere(m), m.nLimit, changed);
                             }
                             if (nElsewhere == FILLED_IN_REVIEW)
                                 s.DeskFill(m, true);
                             if (nElsewhere == CANCELLED_IN_REVIEW)
                                 s.Send(s.Family(m).pszCancel, s.Family(m).pszCancelBody);
                             // The trader reads the review while the row behind it moves.
                             if (nElsewhere == FILLED_IN_REVIEW || nElsewhere == CANCELLED_IN_REVIEW)
                                 RC_ASSERT(PumpUntil([&] { return s.RowEnded(m); }, 5000));
                           } catch (const rc::detail::CaseResult& result) {
                               strStepFailed = result.description;
                           }
                           TypeText("secret");
                           ClickControl(h, IDOK);
                         }}});
        ClickControl(hForm, IDC_MODIFY_MODIFY);
        if (!PumpUntil([] { return FinishedSteps(); }, 10000))
            RC_FAIL("no review came: " + s.pRun->InfoText());
        ClearDialogSteps();
        if (!strStepFailed.empty())
            RC_FAIL("in the review: " + strStepFailed);
        if (nElsewhere == CHANGED_IN_REVIEW || nElsewhere == CHANGED_BACK_IN_REVIEW) {
            PumpFor(300);
        } else if (nElsewhere != NOTHING_ELSEWHERE) {
            s.CheckEnded(&after, nInfoBefore, nElsewhere == FILLED_IN_REVIEW);
        } else {
            // What went out is what the form showed: the trader's text, else the order's. Its
            // acknowledgement closes the form, unless the server holds it.
            RC_ASSERT(PumpUntil([&] { return s.Count(s.Family(m).pszChange) == after.nChanges &&
                                             s.RowShows(m, after.nRead, after.nReadLimit, m.nFilled) && (s.Form() == nullptr) != m.bHeld &&
                                             (!m.bHeld || s.Follows(after)); }, 5000));
            s.ExpectSentAsShown(m);
            if (!m.bHeld)
            s.Open(m);
        }
        s.Check(after);
    }
    void show(std::ostream& os) const override
    {
        os << "modified";
        if (nElsewhere == CHANGED_IN_REVIEW)
            os << ", changed elsewhere to " << nQuantity << " in its review";
        else if (nElsewhere == CHANGED_BACK_IN_REVIEW)
            os << ", changed back elsewhere in its review";
        else if (nElsewhere != NOTHING_ELSEWHERE)
            os << (nElsewhere == FILLED_IN_REVIEW ? ", filled" : ", cancelled") << " elsewhere in its review";
    }
};

// The server sends the acknowledgement it held of the trader's change: another desk's change
// that landed meanwhile is told now, and the form closes and opens again on the order; or, when
// Modify was pressed meanwhile, its check goes out now and its review is confirmed: the change
// carries what the form shows, and its acknowledgement is held in turn. A form opened again
// meanwhile stays open as it is; one the trader closed and opens again the moment the answer is
// handled, before the answer's close of it runs, stays open on the order.
struct Released : DeskCommand
{
    bool bClosed;
    Released() : Released(*rc::gen::arbitrary<bool>()) {}
    explicit Released(bool bClosedFirst) : bClosed(bClosedFirst) {}
    void checkPreconditions(const DESK_MODEL& m) const override
    {
        RC_PRE(m.bDue && (!bClosed || !m.bWaiting));
        DESK_MODEL after = m;
        apply(after);
        RC_PRE(!m.bWaiting || (after.nQuantity > m.nFilled && after.nDoubted == 0));
    }
    void apply(DESK_MODEL& m) const override
    {
        m.bDue = false;
        m.Seen(m.bOthersWhileDue);
        m.Acknowledged();
        if (!m.bWaiting) {
            if (bClosed || (!m.bReopened && !m.TypedSinceSent()))
                m.Opened();
            m.bReopened = false;
            return;
        }
        m.bWaiting = false;
        ++m.nChanges;
        m.Sent();
    }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        DESK_MODEL after = m;
        apply(after);
        if (m.bWaiting)
            RunDialogSteps({{IDC_REVIEW_PASSWORD, [](HWND h) { TypeText("secret"); ClickControl(h, IDOK); }}});
        if (bClosed)
            s.Close(m);
        const size_t nMeanwhile = s.Told("meanwhile");
        s.App().SendRequest(MSG_ND, "");
        if (bClosed) {
            RC_ASSERT(PumpUntil([&] { return s.Answered(); }, 5000));
            s.Open(m);
            PumpFor(300);
        } else if (m.bWaiting) {
            const bool bReviewed = PumpUntil([] { return FinishedSteps(); }, 10000);
            ClearDialogSteps();
            if (!bReviewed)
                RC_FAIL("Modify pressed while the change before was due: no review came: " + s.pRun->InfoText());
            RC_ASSERT(PumpUntil([&] { return s.Count(s.Family(m).pszChange) == after.nChanges &&
                                             s.RowShows(m, after.nRead, after.nReadLimit, m.nFilled) && s.Follows(after); }, 5000));
            DESK_MODEL shown = m;
            shown.Acknowledged();
            s.ExpectSentAsShown(shown);
        } else if (m.bReopened || m.TypedSinceSent()) {
            // What the trader typed since keeps the form open for its own Modify.
            RC_ASSERT(PumpUntil([&] { return s.Answered(); }, 5000));
            PumpFor(300);
        } else {
            // Closed by the answer, the form keeps nothing typed: another desk's change is told as
            // the order reads, never as leaving the trader's typing.
            RC_ASSERT(PumpUntil([&] { return s.Form() == nullptr; }, 5000));
            RC_ASSERT(s.Told("meanwhile") == nMeanwhile);
            s.Open(m);
        }
        s.Check(after);
    }
    void show(std::ostream& os) const override { os << (bClosed ? "closed, acknowledged and opened again at once" : "acknowledged"); }
};

// A sequence the property found, kept as it shrank.
void Replay(ModifyFormProperty& s, int nFamily, const std::vector<std::shared_ptr<const DeskCommand>>& commands,
            bool bTold = true)
{
    try {
        DESK_MODEL model;
        model.nFamily = nFamily;
        model.bHeld = s.bHeld;
        s.TellTime(bTold, &model);
        s.Begin(&model);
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

TEST_F(ModifyFormProperty, TheFormFollowsItsOrderAndSendsOnlyWhatTheTraderSawOrTyped)
{
    Start();
    TB_CHECK_PROPERTY(6, [this] {
        DESK_MODEL model;
        model.nFamily = *rc::gen::element(0, 1);
        TellTime(*rc::gen::arbitrary<bool>(), &model);
        Begin(&model);
        rc::state::check(model, *this,
                         rc::state::gen::execOneOfWithArgs<ChangedElsewhere, FieldChangedElsewhere, EndedElsewhere, Typed,
                                                           ValidityChosen, DaysTyped, Reopened, Modified>());
    });
}

// The same with each acknowledgement of the trader's change held until a step releases it, while
// the other desk changes the order and the trader types and presses Modify again.
TEST_F(ModifyFormProperty, TheTradersChangeDueTellsWhoseEachChangeIsAndLosesNoSecondChange)
{
    Start(true);
    TB_CHECK_PROPERTY(6, [this] {
        DESK_MODEL model;
        model.nFamily = *rc::gen::element(0, 1);
        model.bHeld = true;
        TellTime(*rc::gen::arbitrary<bool>(), &model);
        Begin(&model);
        rc::state::check(model, *this,
                         rc::state::gen::execOneOfWithArgs<ChangedElsewhere, FieldChangedElsewhere, Typed, ValidityChosen,
                                                           Reopened, Modified, Modified, Released, Released>());
    });
}

// The trader's change to 600 out, its acknowledgement held; 200 typed and Modify pressed: no
// check goes out until the first is answered, then the second is reviewed and sent, not dropped
// as the first answer closes the form.
TEST_F(ModifyFormProperty, ASecondChangeWhileTheFirstIsDueIsReviewedAndSentOnceItIsAnswered)
{
    Start(true);
    Replay(*this, 0, {std::make_shared<Typed>(false, 3), std::make_shared<Modified>(NOTHING_ELSEWHERE, 100),
                      std::make_shared<Typed>(false, 1), std::make_shared<Modified>(NOTHING_ELSEWHERE, 100),
                      std::make_shared<Released>(false), std::make_shared<Released>(false)});
}

// Found on the display: the trader's change to 600 out, 200 typed while its answer is due, and the
// answer comes before Modify is pressed: the form stays open with the 200, and Modify sends it.
TEST_F(ModifyFormProperty, WhatTheTraderTypesWhileTheChangeIsDueOutlivesItsAnswer)
{
    Start(true);
    Replay(*this, 0, {std::make_shared<Typed>(false, 3), std::make_shared<Modified>(NOTHING_ELSEWHERE, 100),
                      std::make_shared<Typed>(false, 1), std::make_shared<Released>(false),
                      std::make_shared<Modified>(NOTHING_ELSEWHERE, 100), std::make_shared<Released>(false)});
}

// The trader's change's line before its acknowledgement is not told as a change of another desk;
// another desk's change of the limit while the acknowledgement is due is told once it came.
TEST_F(ModifyFormProperty, TheTradersOwnChangeIsNotToldAsAnotherDesksAndAnotherDesksIs)
{
    Start(true);
    Replay(*this, 1, {std::make_shared<Typed>(false, 3), std::make_shared<Modified>(NOTHING_ELSEWHERE, 100),
                      std::make_shared<Released>(false), std::make_shared<Typed>(true, 1),
                      std::make_shared<Modified>(NOTHING_ELSEWHERE, 100), std::make_shared<ChangedElsewhere>(600, 2),
                      std::make_shared<Released>(false)});
}

// The form opened again while the trader's change is due, another desk's change meanwhile: the
// answer tells that change and leaves the form open; the next change, sent from it, is answered as
// the trader closes the form and opens it again: the close the answer called for shuts nothing.
TEST_F(ModifyFormProperty, AFormOpenedAgainIsNotClosedByTheAnswerToAChangeOfAnEarlierOpening)
{
    Start(true);
    Replay(*this, 0, {std::make_shared<Typed>(false, 3), std::make_shared<Modified>(NOTHING_ELSEWHERE, 100),
                      std::make_shared<Reopened>(true), std::make_shared<ChangedElsewhere>(600, 2),
                      std::make_shared<Released>(false), std::make_shared<Typed>(false, 1),
                      std::make_shared<Modified>(NOTHING_ELSEWHERE, 100), std::make_shared<Released>(true)});
}

// Found by the property: a limit typed, the order changed elsewhere to that very price, the field
// left for the quantity (it shows the price in full then), and the order changed again: the
// trader's limit stays.
TEST_F(ModifyFormProperty, ALimitTypedStaysAfterTheOrderTookItsPriceAndTheFieldWasLeft)
{
    Start();
    Replay(*this, 1, {std::make_shared<Typed>(true, 5), std::make_shared<ChangedElsewhere>(300, 2),
                      std::make_shared<Typed>(false, 1), std::make_shared<ChangedElsewhere>(500, 4)});
}

// Found by the property: a KSE order partly filled, changed elsewhere to 500 and then back to the
// 700 it had before the fill, which its lines cannot tell from 700's old line come late: the form
// says the quantity is in doubt, also after another change of its price, Modify with the order's
// figures sends nothing, and with the trader's own quantity and limit it goes out; its
// acknowledgement settles the doubt.
TEST_F(ModifyFormProperty, AQuantityChangedBackAtAsManyFillsIsInDoubtUntilTheTraderTypesIt)
{
    Start();
    Replay(*this, 0, {std::make_shared<ChangedElsewhere>(700, 0), std::make_shared<EndedElsewhere>(PART_FILLED),
                      std::make_shared<ChangedElsewhere>(500, 0), std::make_shared<ChangedElsewhere>(700, 2),
                      std::make_shared<Modified>(NOTHING_ELSEWHERE, 100), std::make_shared<ChangedElsewhere>(500, 4),
                      std::make_shared<Typed>(false, 5),
                      std::make_shared<Modified>(NOTHING_ELSEWHERE, 100), std::make_shared<Typed>(true, 1),
                      std::make_shared<Modified>(NOTHING_ELSEWHERE, 100)});
}

// A quantity in doubt, and the form opened on its order again: the doubt is told once more, not
// twice; what the trader typed is gone.
TEST_F(ModifyFormProperty, AFormOpenedAgainOnAQuantityInDoubtTellsItOnce)
{
    Start();
    Replay(*this, 0, {std::make_shared<ChangedElsewhere>(700, 0), std::make_shared<EndedElsewhere>(PART_FILLED),
                      std::make_shared<ChangedElsewhere>(500, 0), std::make_shared<Typed>(true, 1),
                      std::make_shared<ChangedElsewhere>(700, 2), std::make_shared<Reopened>(false),
                      std::make_shared<Reopened>(true)});
}

// A KSE order partly filled and changed elsewhere to 500, then, while the trader's Modify is in
// its review, changed back to a quantity it had before the fill: the quantity comes into doubt
// while the review is open, and OK sends nothing.
TEST_F(ModifyFormProperty, AQuantityChangedBackWhileItsReviewIsOpenSendsNothingAtOk)
{
    Start();
    Replay(*this, 0, {std::make_shared<ChangedElsewhere>(700, 0), std::make_shared<EndedElsewhere>(PART_FILLED),
                      std::make_shared<ChangedElsewhere>(500, 0), std::make_shared<Modified>(CHANGED_BACK_IN_REVIEW, 100)});
}

// Found by the property: the trader's change to 600 answered before its line, another desk's change
// to 500, then the trader's change back to 600: the first change's line, come after its answer, is
// not the second's, and the second's answer leaves no doubt.
TEST_F(ModifyFormProperty, TheTradersChangeBackToTheQuantityOfItsOwnLastChangeStandsOnceAnswered)
{
    Start();
    Replay(*this, 1, {std::make_shared<Typed>(false, 3), std::make_shared<Modified>(NOTHING_ELSEWHERE, 100),
                      std::make_shared<Typed>(false, 3), std::make_shared<ChangedElsewhere>(500, 0),
                      std::make_shared<Modified>(NOTHING_ELSEWHERE, 100)});
}
