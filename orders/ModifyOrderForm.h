#pragma once
// The body of the forms that change or cancel an open order: Modify reads the form once, sends
// the family's preview and, on the form's own preview reply, reviews it; Cancel reviews a
// preview built here and sent nowhere; OK sends the change or the cancel built from the values
// read at Submit plus the password; the form's own acknowledgement closes it, as does an "NC"
// for its order, or a line or an order-status reply whose row shows the order ended. A form
// class adds its layout, its load and its snapshot; what it sends is its roads (OrderRequests.h).
//
// The preview's review opens once the preview's line is handled, and the order's lines are handled
// while it is open: the form's row stays current behind it.
//
// While the trader's change is unanswered the form stays open: Modify pressed then waits, and
// its check goes out once the server answered that change (refused or made); the answer closes the
// form only when no command of the trader is under way. The order's changes seen meanwhile are
// told once the answer came: a field that reads neither as before the trader's change nor as the
// change the server acknowledged is another desk's, whichever line came first. Whatever ends the form meanwhile (an
// "NC" for its order, a fill, a reply that shows it ended, an acknowledgement, a log-off or a
// close) ends the review with Cancel, or keeps a review still to open shut: nothing is sent, the
// order's end is told, and the form closes, or is deleted, once the review is over. OK reads the
// order's row as it stands.
//
// Each load of an order is an opening of its own: an answer closes the form only for a change sent
// in the opening it answers, and a close decided in one opening never shuts a later one. Loaded
// again on the same order while the trader's change of it is due, the form goes on placing the
// changes seen by that change's answer.
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "orders/OrderFormBase.h"
#include "platform/mfc/OleDateTime.h"

#define IDS_ORDER_STATE_REFUSED 40326
// Of our own: the form's order ended while the form was open ("%1" the order); nothing of the
// form goes out for it any more.
#define IDS_FORM_ORDER_FILLED    40470
#define IDS_FORM_ORDER_CANCELLED 40471
#define IDS_FORM_ORDER_EXPIRED   40472
#define IDS_FORM_ORDER_ENDED     40473
// Of our own: the form's order was changed meanwhile (another desk), "%1" the order, "%2" its
// quantity now and "%3" its price: the fields follow it; some kept what the trader typed; or
// the change came while the review was open and nothing went out.
#define IDS_FORM_ORDER_CHANGED          40480
#define IDS_FORM_ORDER_CHANGED_TYPED    40481
#define IDS_FORM_ORDER_CHANGED_REVIEWED 40482
// The same, shorter, as the form itself says it beside its buttons.
#define IDS_FORM_NOTICE_CHANGED          40483
#define IDS_FORM_NOTICE_CHANGED_TYPED    40484
#define IDS_FORM_NOTICE_CHANGED_REVIEWED 40485
// Of our own: the order's price ("%1") and its validity ("%2"), as a line names them.
#define IDS_FORM_PRICE_AND_VALIDITY 40479
// Of our own: a change to the form's order that was checked was not sent, as another order was
// loaded into the form before its check came back ("%1" the order).
#define IDS_FORM_CHECK_DROPPED    40476
// Of our own: Modify refused for a good-till date that lies before the exchange's today ("%1" the
// date, "%2" today).
#define IDS_FORM_GOOD_TILL_PASSED 40477
// Of our own: the server's lines told the form's order at two quantities ("%2", "%3") with as
// many filled, in an order that does not tell which stands: a change goes out only with every
// figure typed.
#define IDS_FORM_QUANTITY_DOUBTED 40487
#define IDS_FORM_NOTICE_DOUBTED   40488

// The controls the body drives.
struct MODIFY_CONTROLS
{
    int nModify;
    int nCancel;
    int nQuantity;
    int nOpen;          // the order's open and filled quantities, as its row reads them
    int nFilled;
    int nNotice = 0;    // where the form says its order changed meanwhile; 0: the information window alone
};

// What a field of a modify form holds of its order.
enum MODIFY_FIELD_KIND
{
    MFK_FIGURE,     // an edit holding a whole number or a price
    MFK_CHOICE,     // a selection box or a radio group, by its code
    MFK_DATE,       // the good-till date picker
    MFK_DAYS,       // the good-till days: the date's count from today
};

// One field of a modify form: its control (a radio group's first), the value of the order it
// shows (an ORDER_SOURCE of the request descriptions) and its kind. A form describes every field
// of its order that it shows or sends, and follows its order through this description alone.
struct MODIFY_FIELD
{
    int nControl;
    int nSource;
    int nKind;
};

// An open order as its row of the order-status table (US 51110, KSE 51128) holds it, read whole
// before a form shows any of it. The texts of side, type and duration are the code tables' texts.
struct OPEN_ORDER
{
    long nOrder = 0;                    // 0: no order
    BOOL bKse = FALSE;
    BOOL bChangeable = FALSE;           // by its flags, its linked order, (KSE) its state and market
    CString strSide, strType, strDuration;
    CString strSymbol;
    CString strSecurity;                // KSE: the stock list's name
    CString strMarket;
    long nMarketCode = 0;
    CString strCurrency;                // US
    CString strQuantity, strOpen, strFilled;
    CString strDoubted;                 // a quantity it may have instead, which its lines could not settle; empty: none
    double dLimit = 0, dStop = 0;
    COleDateTime goodTill;              // invalid when the row has none
    BOOL bDurationFixed = FALSE;        // US
    CString strRight, strOptionA, strOptionB;   // US, an option order's: right, strike and expiry as shown
    ORDER_TICKET_SNAPSHOT series;       // US, an option order's series (nRight 1 or 2), as a ticket sends it
    long nKseMarketType = 0;            // KSE
    CString strContract, strSeries;     // KSE market type 4
    COleDateTime contractDate;
};

class CModifyOrderForm : public COrderFormBase
{
public:
    long GetOrderNumber() const { return m_nOrder; }
    BOOL IsReviewing() const { return IsInModal(); }
    // Every field of the order the form shows or sends; a date comes before its days.
    virtual std::vector<MODIFY_FIELD> GetFields() const = 0;
    // The order's value of a source as the forms compare it: a code or a whole number "%d", a
    // price as PriceText gives it ("" when its type takes none), a date "%Y%m%d" ("" for none);
    // the days are their date's.
    static CString OrderValue(const OPEN_ORDER& order, int nSource);

    // Previews, changes, cancels and the order's end, each for this form's own request or order.
    void OnOW(CServerMessage* pMsg) override { OnPreviewReply(pMsg); }
    void OnKW(CServerMessage* pMsg) override { OnPreviewReply(pMsg); }
    void OnOM(CServerMessage* pMsg) override { OnAcknowledgement(pMsg); }
    void OnKM(CServerMessage* pMsg) override { OnAcknowledgement(pMsg); }
    void OnOC(CServerMessage* pMsg) override { OnAcknowledgement(pMsg); }
    void OnKC(CServerMessage* pMsg) override { OnAcknowledgement(pMsg); }
    void OnNC(CServerMessage* pMsg) override;
    // The order's own lines (a change, a fill, a KSE status): the form follows its order-status
    // row once the tables have them.
    void OnNO(CServerMessage* pMsg) override { OnOrderLine(pMsg, 0); }
    void OnNS(CServerMessage* pMsg) override { OnOrderLine(pMsg, 0); }
    void OnNT(CServerMessage* pMsg) override { OnOrderLine(pMsg, 9); }

protected:
    CModifyOrderForm(UINT nTemplate, const MODIFY_CONTROLS& controls, int nMoreType);

    // The form's values now, read once; nOrderNumber the order shown.
    virtual ORDER_TICKET_SNAPSHOT TakeSnapshot() = 0;
    // The roads of the order shown.
    virtual const MODIFY_ROAD& GetRoads() const = 0;
    // The name the review shows beside the symbol.
    virtual CString GetSecurityName() const = 0;

    // Modify (TRUE) or Cancel order.
    void Submit(BOOL bModify);
    // The order shown (none: number 0, which sends nothing) and whether it may be changed: Modify
    // and Cancel order enabled for it. Called once the form shows the whole order: a cancel stands
    // for what it shows then.
    void SetOrder(const OPEN_ORDER& order);
    // The order's fields (GetFields). At a load every field takes the order's value; when the
    // order is changed meanwhile (another desk), a field the trader has not changed since takes
    // the new value, and one the trader changed keeps the trader's, whatever it reads: FALSE then,
    // unless it shows the new value. Then what may be changed follows the order's flags.
    BOOL ShowFields(const OPEN_ORDER& order, BOOL bLoad);
    // The field's value as the form shows it now, in OrderValue's form.
    virtual CString ShownValue(const MODIFY_FIELD& field) = 0;
    // The order's value written into the field.
    virtual void ShowValue(const MODIFY_FIELD& field, const OPEN_ORDER& order) = 0;
    // What may be typed or chosen, by the order's flags and the validity shown.
    virtual void ApplyOrderFlags(const OPEN_ORDER& order) = 0;
    // A figure into its edit (pEdit, when given, in its number format); unchanged, the caret stays.
    void ShowFigure(int nId, LPCSTR pszText, CEnhancedEdit* pEdit);
    // The trader changed the field (a choice, a date picked, days typed).
    void MarkTyped(int nControl);
    BOOL IsTyped(int nControl) const;
    // The days field as the form writes it; the user changed it when it no longer reads so. A
    // field merely passed through (Tab) leaves the order's date as it was.
    void ShowDays(int nId, LPCSTR pszDays);
    BOOL AreDaysTyped(int nId) const { return GetText(nId) != m_strDaysShown; }
    BOOL IsChangeable() const { return m_bChangeable; }

    // The option series of the order shown (none: nRight 0): the review and the acknowledgements
    // name it, as the ticket's do. Set before SetOrder.
    void SetSeries(const ORDER_TICKET_SNAPSHOT& series) { m_series = series; }
    BOOL IsOptionOrder() const { return m_series.nRight == 1 || m_series.nRight == 2; }
    CString GetSeriesText() const { return OptionSeriesText(m_series); }

    // Reads the order of that number from the family's order-status row: FALSE when the row is
    // missing or its table closed, or (KSE) its state refused, which the information window says.
    static BOOL ReadOpenOrder(BOOL bKse, long nOrder, OPEN_ORDER* pOrder);
    // Asks the security name of the symbol ("RN"); only the answer to this request counts.
    void AskSecurityName(const CString& strSymbol, long nMarketCode);
    void ForgetSecurityName() { m_nNameRequest = 0; }
    // TRUE for the answer to that request, without error and for strSymbol exactly (case
    // matters); the request is done with any answer to it.
    BOOL TakeSecurityName(const CServerMessage& msg, const CString& strSymbol);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A figure field's text changed by anything but the form's own figures: the trader typed there
    // (keys, a paste, Clear, the field's own format of what was typed).
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Closed while a change or cancel it sent is unanswered: the form ends, hidden, and closes
    // with the last reply; loaded again, it shows once more.
    afx_msg LRESULT OnFormClosing(WPARAM wParam, LPARAM lParam);
    // The link went down: no reply comes any more, so a form kept for them goes.
    afx_msg LRESULT OnLinkDown(WPARAM wParam, LPARAM lParam);
    // A line of its order came, or an order-status reply ended: the form follows its row.
    afx_msg LRESULT OnOrderRowChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OnOrderLine(CServerMessage* pMsg, int nOrderField);
    // FALSE, told once and the form ended, when the order's row says it is no longer open (filled,
    // cancelled, expired): nothing goes out for it then. Else the form shows the open and filled
    // quantities the row reads now, and the order's figures as they stand (FollowFigures).
    BOOL FollowOrder();
    // A field of the order changed since the form showed it: the fields follow, the change is
    // told, and a cancel stands for the order as it stands.
    void FollowFields();
    // The order's price as the change notices give it: the limit, the stop, both, or its type;
    // then its validity, with its date when it has one.
    CString PriceOf(const OPEN_ORDER& order) const;
    // The change of the order to that reading told in the information window (nLine, at
    // nPriority) and on the form (nNotice).
    void TellChange(const OPEN_ORDER& order, UINT nLine, UINT nNotice, int nPriority);
    // Another desk's change, told as the fields took it: all of them, or some kept the trader's;
    // or, as the form closes (bClosing), as the order reads.
    void TellOthersChange(const OPEN_ORDER& order, BOOL bAllShown, BOOL bClosing = FALSE);
    // A reading of the order is of the trader's change (m_ownShot) when each field reads either as
    // before it or as the change; bWhole: every field reads as the change.
    BOOL IsOwnReading(const OPEN_ORDER& reading, BOOL bWhole);
    // The server answered the trader's change (bMade: acknowledged it): when a change seen while it
    // was due is not of it, another desk changed the order, which is told now (bClosing: the
    // answer closes the form, which then keeps nothing typed).
    void PlaceChanges(BOOL bMade, BOOL bClosing);
    // The trader's next command is under way, or the trader typed in the form since the last change
    // went out: a change's answer leaves the form open for it.
    BOOL Busy(const ORDER_ACK& ack);
    BOOL TypedSinceSent();
    // The order's quantity is in doubt and a figure shown is not the trader's: Modify sends nothing.
    BOOL IsQuantityInDoubt();
    // The doubt told in the information window (at nPriority) and on the form.
    void TellDoubt(int nPriority);
    // The order ended with that status: told once (with the server's reference when given), and
    // the form ends.
    void EndWithOrder(long nStatus, LPCSTR pszReference);
    void OnPreviewReply(CServerMessage* pMsg);
    void OnAcknowledgement(CServerMessage* pMsg);
    void Review(const ORDER_ROAD& road, int nMode, const CServerMessage& preview, const ORDER_TICKET_SNAPSHOT& shot);
    void Refuse(UINT nTextId, int nFocus);
    // Modify enabled again, for an order that may be changed.
    void EnableModify();
    // The form ends: a review open ends with Cancel (one still to open stays shut), and the form
    // closes once the review is over.
    void EndForm();
    // The form closes from the message loop, unless an order was loaded into it meanwhile.
    void CloseOpening();

    MODIFY_CONTROLS m_controls;
    long m_nOrder = 0;
    BOOL m_bChangeable = FALSE;
    BOOL m_bEnding = FALSE;                 // the form closes once the review is over
    BOOL m_bFinished = FALSE;               // the order's end was told: no more Submit, no more status notice
    BOOL m_bHidden = FALSE;                 // closed by the user, waiting for its replies
    // The form's values with the order's series, which no field of the form holds.
    ORDER_TICKET_SNAPSHOT TakeSeriesSnapshot();
    // The same with every field of the order as it stands, whatever the trader typed: what a
    // cancel stands for.
    ORDER_TICKET_SNAPSHOT OrderSnapshot(const OPEN_ORDER& order);

    ORDER_TICKET_SNAPSHOT m_loaded;         // the order as loaded: what a cancel stands for
    OPEN_ORDER m_order;                     // the order as its row read when the form last followed it
    std::map<int, BOOL> m_typed;            // each field, and whether the trader changed it since the load
    BOOL m_bShowingFigure = FALSE;          // the form writes a field: no typing
    long m_nChanges = 0;                    // the order's changes seen while the form was open
    long m_nChangesAtSubmit = 0;            // as many when Modify was pressed: a later one sends nothing
    long m_nOwnChange = 0;                  // the request of the trader's change due, 0 for none
    ORDER_TICKET_SNAPSHOT m_ownShot;        // what it sent
    ORDER_TICKET_SNAPSHOT m_formAtSend;     // what the form held then
    OPEN_ORDER m_beforeOwn;                 // the order as it read when it went out
    // The order's changes seen while it was due, each with whether the fields showed all of it:
    // whose they are, its answer tells.
    std::vector<std::pair<OPEN_ORDER, BOOL>> m_unplaced;
    BOOL m_bOwnLineDue = FALSE;             // acknowledged before its line came: that line is no news
    BOOL m_bModifyWaiting = FALSE;          // Modify pressed while it was due: it runs once it is answered
    std::set<long> m_sentHere;              // the changes and cancels sent since the order was loaded
    std::shared_ptr<char> m_pOpening = std::make_shared<char>(0);   // this load's own, for a close posted in it
    ORDER_TICKET_SNAPSHOT m_series;         // its option series
    CString m_strDaysShown;                 // the days the form last wrote
    long m_nNameRequest = 0;                // the "RN" this form sent, 0 when answered
};
