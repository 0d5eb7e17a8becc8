// The modify form while another terminal of the trader changes, fills or cancels its order,
// drawn at random: the other desk's changes of quantity and limit, its fill of part of the order
// or of all of it and its cancel, the trader's keys in the form's quantity and limit, Modify
// confirmed in its review, and Modify whose review is open while the other desk changes, fills
// or cancels the order. The model is what the trader typed and what the server holds. After each
// step the form shows, in each field, the trader's own text where the trader typed, else the
// order as the server holds it, with its open and filled parts, and says that the order changed
// since it opened; an order that ended closed its form with a line telling the end; every change
// that went out carries exactly what the form showed; and a change reviewed before the other
// desk's sends nothing. A change back to a quantity the order had at fewer fills reads, in the
// server's lines, as that quantity's old line come late: the form then says that its quantity is
// in doubt, and a change goes out only with every figure the trader's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
#include "orders/ReviewDialog.h"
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
// desk's change (then "%s" the order) and cancel of it, where a change carries its quantity and
// limit, and the server's quotation of its symbol, with the best ask and the shares offered
// there. The limits drawn stay below the book's, so nothing fills unless the other desk meets
// the ask. A KSE buy's change carries its side option, as a terminal's does.
struct FAMILY
{
    int nPlace;
    const char* pszPlaceBody;
    int nNumberField;
    UINT nTable;
    int nQuantityCol, nLimitCol, nFilledCol, nStatusCol;
    const char* pszChange;
    const char* pszChangeBody;
    size_t nQuantityField, nLimitField;
    const char *pszCancel, *pszCancelBody;
    const char *pszQuote, *pszQuoteBody;
    long nQuantity;
    int nLimit;             // KSE fils, US cents
};
const FAMILY FAMILIES[] = {
    {MSG_KR, "||1002|10020|1|1|101|%ld|0|%s||0|||secret", 17, IDS_TABLE_KSE_ORDERS, QUANTITY_COL_KSE, LIMIT_COL_KSE,
     FILLED_COL_KSE, STATUS_COL_KSE, "KM", "||1002|10020|1|101|%ld|0|%s||0|||%s|secret|||||1", 6, 8, "KC",
     "||1002|10020|%s||||||||||||||||||||secret", "SQ", "", 400, 796},
    {MSG_OR, "1002|10020|1|ALPN|%ld|0|%s||0|||secret", 11, IDS_TABLE_US_ORDERS, QUANTITY_COL_US, LIMIT_COL_US,
     FILLED_COL_US, STATUS_COL_US, "OM", "1002|10020|1|ALPN|%ld|0|%s||0|||%s|secret", 4, 6, "OC", "1002|10020|%s|secret",
     "GS", "ALPN", 400, 3100},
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
    size_t nChanges = 0;        // changes of the order either terminal sent
    size_t nTold = 0;           // the changes the information window told of this order
    size_t nToldAtOpen = 0;     // as many when the form opened: it says the changes since
    std::map<long, long> firstFilled;   // each quantity the order had, the fills it first had them at
    bool bKse() const { return nFamily == 0; }
    // The server's line of the order as it now stands. A line of another quantity at as many
    // fills is older when its quantity showed first at fewer fills: an old line come late and a
    // change back read the same, so the quantity is in doubt. TRUE when what the terminal reads
    // changed.
    bool Note()
    {
        firstFilled.emplace(nQuantity, nFilled);
        if (nRead != 0 && nQuantity != nRead && firstFilled[nQuantity] < firstFilled[nRead]) {
            nDoubted = nQuantity;
            return false;
        }
        const bool bChanged = nQuantity != nRead || nLimit != nReadLimit;
        if (nQuantity != nRead)
            nDoubted = 0;
        nRead = nQuantity;
        nReadLimit = nLimit;
        return bChanged;
    }
    // The server acknowledged the trader's own change: the order is as changed, in no doubt.
    void Acknowledged()
    {
        firstFilled.emplace(nQuantity, nFilled);
        nRead = nQuantity;
        nReadLimit = nLimit;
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
    void Open(const DESK_MODEL& m)
    {
        if (m.bKse())
            App().OpenModifyOrderKSE(atol(strOrder.c_str()));
        else
            App().OpenModifyOrderUS(atol(strOrder.c_str()));
        PumpPending();
    }
    void Start()
    {
        StartTrader(false);
        pOther = std::make_unique<COtherTerminal>();
        ASSERT_TRUE(pOther->Open(server.Port()));
    }
    // The model's order placed, as its family's order, and its form open; the last order, still
    // open, cancelled first, so that the account holds no more than it did.
    void Begin(DESK_MODEL* pModel)
    {
        if (CFormMDIWnd* pFrame = App().GetModifyOrderForm())
            pFrame->SendMessage(WM_CLOSE);
        if (!strOrder.empty())
            Send(Family(*pModel).pszCancel, Family(*pModel).pszCancelBody);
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
    bool RowEnded(const DESK_MODEL& m)
    {
        const CDataBuffer* pRow = Row(Family(m).nTable, strOrder);
        return pRow != nullptr && (pRow->GetLong(Family(m).nStatusCol) == CANCELLED || pRow->GetLong(Family(m).nFilledCol) > m.nFilled);
    }
    // The other desk changes the order; the terminal has its lines and the form has followed:
    // the row reads as the model after the change does.
    void DeskChange(const DESK_MODEL& m, long nQuantity, int nLimit, const DESK_MODEL& after)
    {
        const std::vector<std::string> answer =
            pOther->Send(Family(m).pszChange, Body(Family(m).pszChangeBody, nQuantity, PriceOf(m.bKse(), nLimit)));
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
            pOther->Send(Family(m).pszChange, Body(Family(m).pszChangeBody, m.nFilled + 100, PriceOf(m.bKse(), nAsk)));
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
        RC_ASSERT(Number(ControlText(hForm, IDC_MODIFY_QUANTITY)) == static_cast<double>(m.ShownQuantity()));
        RC_ASSERT(static_cast<int>(Number(ControlText(hForm, IDC_MODIFY_LIMIT)) * (m.bKse() ? 1 : 100) + 0.5) == m.ShownLimit());
        RC_ASSERT(Number(ControlText(hForm, IDC_MODIFY_OPEN)) == static_cast<double>(m.nRead - m.nFilled));
        RC_ASSERT(Number(ControlText(hForm, IDC_MODIFY_FILLED)) == static_cast<double>(m.nFilled));
        RC_ASSERT(Count(Family(m).pszChange) == m.nChanges);
        RC_ASSERT(Told("meanwhile") + Told("while its review") == m.nTold);
        // A doubt names the quantity the order may have instead, once its line has come.
        if (m.nDoubted != 0)
            RC_ASSERT(PumpUntil([&] { return DoubtedOnForm() == m.nDoubted; }, 5000));
        else
            RC_ASSERT(ControlText(hForm, IDC_MODIFY_NOTICE).empty() == (m.nTold == m.nToldAtOpen));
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
    }
    int Limit(const DESK_MODEL& m) const { return FAMILIES[m.nFamily].nLimit - nLimit * (m.bKse() ? 1 : 25); }
    void apply(DESK_MODEL& m) const override
    {
        m.nQuantity = nQuantity;
        m.nLimit = Limit(m);
        ++m.nChanges;
        if (m.Note())
            ++m.nTold;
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

// The other desk fills 100 of the order, fills it whole, or cancels it.
enum { PART_FILLED, FILLED, CANCELLED_ELSEWHERE };

struct EndedElsewhere : DeskCommand
{
    int nKind;
    EndedElsewhere() : EndedElsewhere(*rc::gen::element<int>(PART_FILLED, FILLED, CANCELLED_ELSEWHERE)) {}
    explicit EndedElsewhere(int nHow) : nKind(nHow) {}
    void checkPreconditions(const DESK_MODEL& m) const override { RC_PRE(nKind != PART_FILLED || m.nQuantity - m.nFilled > 100); }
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

// Modify, the review confirmed; the other desk may change, fill or cancel the order while the
// review is open, and then nothing goes out.
enum { NOTHING_ELSEWHERE, CHANGED_IN_REVIEW, FILLED_IN_REVIEW, CANCELLED_IN_REVIEW };

struct Modified : DeskCommand
{
    int nElsewhere;
    long nQuantity;
    Modified()
        : Modified(*rc::gen::element<int>(NOTHING_ELSEWHERE, NOTHING_ELSEWHERE, CHANGED_IN_REVIEW, CHANGED_IN_REVIEW,
                                          FILLED_IN_REVIEW, CANCELLED_IN_REVIEW),
                   *rc::gen::element<long>(100, 900))
    {
    }
    Modified(int nWhat, long nQuantityElsewhere) : nElsewhere(nWhat), nQuantity(nQuantityElsewhere) {}
    long Elsewhere(const DESK_MODEL& m) const { return nQuantity == m.nQuantity ? nQuantity + 100 : nQuantity; }
    void checkPreconditions(const DESK_MODEL& m) const override
    {
        // The server takes no quantity within the part filled; a Modify refused opens no review;
        // a change in the review that the terminal cannot tell from an old line is drawn outside it.
        RC_PRE(m.ShownQuantity() > m.nFilled && (nElsewhere == NOTHING_ELSEWHERE || !m.Refused()));
        if (nElsewhere == CHANGED_IN_REVIEW) {
            DESK_MODEL changed = m;
            changed.nQuantity = Elsewhere(m);
            RC_PRE(Elsewhere(m) > m.nFilled && changed.Note());
        }
    }
    void apply(DESK_MODEL& m) const override
    {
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
        } else {
            // The form closes with its acknowledgement and opens again on the order as changed.
            m.nQuantity = m.ShownQuantity();
            m.nLimit = m.ShownLimit();
            m.nTypedQuantity = m.nTypedLimit = 0;
            m.nToldAtOpen = m.nTold;
            m.Acknowledged();
        }
    }
    void run(const DESK_MODEL& m, ModifyFormProperty& s) const override
    {
        RC_LOG() << (m.bKse() ? "KSE " : "US ") << m.nQuantity << "/" << m.nFilled << ": " << rc::toString(*this) << std::endl;
        const HWND hForm = s.Form();
        const size_t nInfoBefore = s.pRun->InfoText().size();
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
                             if (nElsewhere == CHANGED_IN_REVIEW) {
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
        DESK_MODEL after = m;
        apply(after);
        if (nElsewhere == CHANGED_IN_REVIEW) {
            PumpFor(300);
        } else if (nElsewhere != NOTHING_ELSEWHERE) {
            s.CheckEnded(&after, nInfoBefore, nElsewhere == FILLED_IN_REVIEW);
        } else {
            // What went out is what the form showed: the trader's text, else the order's.
            RC_ASSERT(PumpUntil([&] { return s.RowShows(m, after.nRead, after.nReadLimit, m.nFilled) && s.Form() == nullptr; }, 5000));
            const std::vector<std::string> body = BodyOf(s.Requests({s.Family(m).pszChange}).back());
            RC_ASSERT(body.size() > s.Family(m).nLimitField);
            RC_ASSERT(body[s.Family(m).nQuantityField] == std::to_string(m.ShownQuantity()));
            RC_ASSERT(static_cast<int>(Number(body[s.Family(m).nLimitField]) * (m.bKse() ? 1 : 100) + 0.5) == m.ShownLimit());
            s.Open(m);
        }
        s.Check(after);
    }
    void show(std::ostream& os) const override
    {
        os << "modified";
        if (nElsewhere == CHANGED_IN_REVIEW)
            os << ", changed elsewhere to " << nQuantity << " in its review";
        else if (nElsewhere != NOTHING_ELSEWHERE)
            os << (nElsewhere == FILLED_IN_REVIEW ? ", filled" : ", cancelled") << " elsewhere in its review";
    }
};

// A sequence the property found, kept as it shrank.
void Replay(ModifyFormProperty& s, int nFamily, const std::vector<std::shared_ptr<const DeskCommand>>& commands)
{
    try {
        DESK_MODEL model;
        model.nFamily = nFamily;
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
        Begin(&model);
        rc::state::check(model, *this, rc::state::gen::execOneOfWithArgs<ChangedElsewhere, EndedElsewhere, Typed, Modified>());
    });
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
