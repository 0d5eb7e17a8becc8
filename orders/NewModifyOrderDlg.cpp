// The combined modify form: set-up, the loads from the order-status rows, the layout modes and
// the editing rules.
#include "orders/NewModifyOrderDlg.h"

#include <cstdlib>
#include <iterator>

#include "app/ZorvatApp.h"
#include "framework/window/EnhancedComboBox.h"
#include "link/MessageTypes.h"
#include "link/ServerMessage.h"
#include "market/TableLinks.h"
#include "orders/GoodTill.h"
#include "platform/win/user/DateTimePick.h"
#include "refdata/RefDataRecords.h"
#include "refdata/ZorvatGlobals.h"
#include "refdata/ZorvatTypes.h"

namespace {
// Both date pickers use this format, with the quoted slashes as literal separators between the
// two-digit day, the two-digit month and the four-digit year.
const char* const DATE_FORMAT = "dd'/'MM'/'yyyy";
// The one trading session of a market without KSE market types.
const UINT IDS_REGULAR_MARKET = 57031;
// These tenor texts become the choices of the tenor box, which only the market type 3 layout fills
// and shows, and keeps disabled there.
const char* const TENORS[] = {"1", "3", "6", "9", "12"};
// The fill rule box's choices are these resource texts, loaded through LoadMarketText each time
// layout 3 is set.
const UINT FILL_RULES[] = {57554, 57555};
// OnInitDialog fills the side, type and duration boxes once, from these lists and in this order.
const UINT SIDE_ITEMS[] = {55045, 55046, 57032, 57033};
const UINT TYPE_ITEMS[] = {55048, 55049, 55050, 55051, 57553};
const UINT DURATION_ITEMS[] = {55053, 55054};
// OnInitDialog disables these boxes, so the trader never picks from them; Show and OnRN still set
// their text through ShowBoxText.
const int READ_ONLY_BOXES[] = {IDC_MODIFY_SYMBOL, IDC_MODIFY_MARKET, IDC_MODIFY_SIDE, IDC_MODIFY_TYPE,
                               IDC_MODIFY_MARKET_TYPE};
// Shown by no order of this form.
const int NEVER_SHOWN[] = {6791, 6762, 6780};
// An option order's series: its group, right, strike and expiry with their labels.
const int OPTION_GROUP[] = {6767, 6774, 6775, 6776, 6777, 6778, 6779};
// ShowSidePanel shows or hides these together.
const int SIDE_PANEL[] = {6781, 5857, 6782, 6768};
// ShowAdvanced shows or hides these rows together.
const int ADVANCED_ROWS[] = {6764, 6766, 6763, 6765, 6757};
// The KSE market types' fields and labels, and the layouts that show them.
const int TYPE_FIELDS[] = {IDC_MODIFY_FILL_RULE, IDC_MODIFY_TENOR, IDC_MODIFY_SERIES, IDC_MODIFY_CONTRACT,
                           IDC_MODIFY_CONTRACT_DATE, 6889, 6891, 6893, 6895, 6897};
// Layout 3 shows this subset of TYPE_FIELDS after SetLayoutMode has hidden all of them.
const int TYPE_3_SHOWN[] = {IDC_MODIFY_FILL_RULE, IDC_MODIFY_TENOR, IDC_MODIFY_SERIES, 6891, 6895, 6897};
// Layout 4 shows this subset; layout 1 shows none of TYPE_FIELDS.
const int TYPE_4_SHOWN[] = {IDC_MODIFY_CONTRACT, IDC_MODIFY_SERIES, IDC_MODIFY_CONTRACT_DATE, 6889, 6891, 6893};

// Writes the number as plain decimal text with no grouping, for example 12 as "12" and -3 as "-3".
// The days count and the choice codes use it.
CString Whole(long nValue)
{
    CString strText;
    strText.Format("%ld", nValue);
    return strText;
}

}  // namespace

// The map routes only the good-till picker's change notification; edit, combo and button commands
// reach the OnCommand override instead.
BEGIN_MESSAGE_MAP(CNewModifyOrderDlg, CModifyOrderForm)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_MODIFY_GOOD_TILL, OnGoodTillChanged)
END_MESSAGE_MAP()

CNewModifyOrderDlg::CNewModifyOrderDlg()
    : CModifyOrderForm(IDD_FORM_MODIFY_ORDER,
                       {IDC_MODIFY_MODIFY, IDC_MODIFY_CANCEL, IDC_MODIFY_QUANTITY, IDC_MODIFY_OPEN, IDC_MODIFY_FILLED, IDC_MODIFY_NOTICE},
                       MSG_RN)
{
    // Until an order is loaded, the date is one day from the order's today; ShowValue replaces it
    // for the good-till field.
    m_goodTill = GoodTillFromDays(GetOrderToday(), 1);
}

// The UINT argument is ignored; each call returns a new form.
CWnd* CNewModifyOrderDlg::Make(UINT)
{
    return new CNewModifyOrderDlg;
}

// The base set-up runs first, then the edits and pickers are attached, then the boxes are filled,
// and Show runs last so its values land in controls that are ready.
BOOL CNewModifyOrderDlg::OnInitDialog()
{
    CModifyOrderForm::OnInitDialog();
    SetUpEdits({
        {&m_editQuantity, IDC_MODIFY_QUANTITY, COLTYPE_INT64, 0, 10},
        {&m_editLimit, IDC_MODIFY_LIMIT, COLTYPE_DOUBLE, -4, 256},
        {&m_editStop, IDC_MODIFY_STOP, COLTYPE_DOUBLE, -4, 256},
        {&m_editDays, IDC_MODIFY_DAYS, COLTYPE_INT32, 0, 2},
    });
    // A quantity cannot be typed with a minus sign; prices and days get no such limit here.
    m_editQuantity.SetNoMinus(TRUE);
    // Quantities and prices read with their thousands grouped, as on the ticket.
    for (CEnhancedEdit* pEdit : {&m_editQuantity, &m_editLimit, &m_editStop})
        pEdit->SetThousandsGrouping(TRUE);
    // The pickers are subclassed before SetFormat, because SetFormat, SetTime and GetTime act on
    // the attached window.
    m_pickGoodTill.SubclassDlgItem(IDC_MODIFY_GOOD_TILL, this);
    m_pickContract.SubclassDlgItem(IDC_MODIFY_CONTRACT_DATE, this);
    m_pickGoodTill.SetFormat(DATE_FORMAT);
    m_pickContract.SetFormat(DATE_FORMAT);
    // These boxes are disabled but still filled by code, so the trader sees the order's values
    // without being able to pick others.
    for (int nId : READ_ONLY_BOXES)
        EnableControl(nId, FALSE);
    for (int nId : NEVER_SHOWN)
        ShowControl(nId, FALSE);
    // The contract date is only ever shown, never edited; Show fills it through SetTime.
    EnableControl(IDC_MODIFY_CONTRACT_DATE, FALSE);
    // EM_SETREADONLY leaves these edits readable and selectable while blocking typing.
    for (int nId : {IDC_MODIFY_LOGIN, IDC_MODIFY_USER_NAME, IDC_MODIFY_SECURITY, IDC_MODIFY_CURRENCY, IDC_MODIFY_OPEN,
                    IDC_MODIFY_FILLED, IDC_MODIFY_CONTRACT, IDC_MODIFY_SERIES})
        SendDlgItemMessage(nId, EM_SETREADONLY, TRUE);

    // Without an app object, a default CUser fills the login and name.
    const CUser user = CZORVAT32App::Get() != nullptr ? CZORVAT32App::Get()->GetUser() : CUser();
    SetText(IDC_MODIFY_LOGIN, user.GetUserText());
    SetText(IDC_MODIFY_USER_NAME, user.GetName());
    // The account box gets the account only when the user has one; otherwise it is left as it is.
    if (!user.GetAccountText().IsEmpty())
        ShowBoxText(IDC_MODIFY_ACCOUNT, user.GetAccountText(), /*bAdd=*/TRUE);
    // Each row drives one box's fill: the box id, its list of text ids and how many there are.
    const struct { int nId; const UINT* pItems; size_t nItems; } s_boxes[] = {
        {IDC_MODIFY_SIDE, SIDE_ITEMS, std::size(SIDE_ITEMS)},
        {IDC_MODIFY_TYPE, TYPE_ITEMS, std::size(TYPE_ITEMS)},
        {IDC_MODIFY_DURATION, DURATION_ITEMS, std::size(DURATION_ITEMS)},
    };
    for (const auto& box : s_boxes)
        for (size_t i = 0; i < box.nItems; ++i)
            SendDlgItemMessage(box.nId, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(LoadMarketText(box.pItems[i]))));
    // A default-constructed order puts every field, layout and flag in a known state before any
    // load.
    Show(OPEN_ORDER());
    return TRUE;
}

// ---- Loads -----------------------------------------------------------------------------------

void CNewModifyOrderDlg::LoadUSOrder(long nOrder)
{
    // An order number of zero is ignored, and the form keeps what it already shows.
    if (nOrder == 0)
        return;
    OPEN_ORDER order;
    // The first argument picks the US rows (FALSE) or the KSE rows (TRUE). When the read fails, a
    // default order is shown, so the form clears rather than keeping the previous order.
    if (!ReadOpenOrder(FALSE, nOrder, &order))
        order = OPEN_ORDER();
    Show(order);
    // The security name: the form's own request, answered for its symbol. An option order's
    // security is its series.
    if (order.nOrder != 0 && !IsOptionOrder())
        AskSecurityName(order.strSymbol, order.nMarketCode);
}

// Same as LoadUSOrder, but it reads the KSE rows and asks for no security name.
void CNewModifyOrderDlg::LoadKSEOrder(long nOrder)
{
    if (nOrder == 0)
        return;
    OPEN_ORDER order;
    if (!ReadOpenOrder(TRUE, nOrder, &order))
        order = OPEN_ORDER();
    Show(order);
}

void CNewModifyOrderDlg::Show(const OPEN_ORDER& order)
{
    // This is called before m_strSymbol changes to the new order's symbol.
    ForgetSecurityName();
    m_bKse = order.bKse;
    // A KSE order of another market type takes the US layout.
    const bool bTyped = order.bKse && order.nKseMarketType >= 1 && order.nKseMarketType <= 4;
    SetLayoutMode(bTyped ? static_cast<int>(order.nKseMarketType) : -1);
    // Layout -1 has already shown the regular-market text, so only a typed layout adds the order's
    // market type text.
    if (m_nLayout != -1)
        ShowBoxText(IDC_MODIFY_MARKET_TYPE, CKSEMktType::GetText(order.nKseMarketType), /*bAdd=*/TRUE);
    m_strSymbol = order.strSymbol;
    SetSeries(order.series);
    // SetSeries runs first because an option order's security text comes from GetSeriesText.
    m_strSecurity = IsOptionOrder() ? GetSeriesText() : order.strSecurity;
    // ApplyValidity, the type box's undo in OnCommand and TakeSnapshot all read m_nOrderType.
    m_nOrderType = COrderType::GetCodeByText(order.strType);
    // Resetting first leaves the box holding only this order's symbol; the market box below works
    // the same way.
    SendDlgItemMessage(IDC_MODIFY_SYMBOL, CB_RESETCONTENT);
    ShowBoxText(IDC_MODIFY_SYMBOL, order.strSymbol, /*bAdd=*/TRUE);
    SendDlgItemMessage(IDC_MODIFY_MARKET, CB_RESETCONTENT);
    ShowBoxText(IDC_MODIFY_MARKET, order.strMarket, /*bAdd=*/TRUE);
    SetText(IDC_MODIFY_SECURITY, m_strSecurity);
    // A KSE order always shows the fixed currency text, whatever its row holds.
    SetText(IDC_MODIFY_CURRENCY, order.bKse ? "=KWD" : static_cast<LPCSTR>(order.strCurrency));
    SetText(IDC_MODIFY_OPEN, order.strOpen);
    SetText(IDC_MODIFY_FILLED, order.strFilled);
    // The market's decimals, as its ticket and order status show them.
    SetPriceField(m_editLimit, IDC_MODIFY_LIMIT, order.bKse ? KSE_PRICE_DECIMALS : US_PRICE_DECIMALS);
    SetPriceField(m_editStop, IDC_MODIFY_STOP, order.bKse ? KSE_PRICE_DECIMALS : US_PRICE_DECIMALS);
    SetText(IDC_MODIFY_RIGHT, order.strRight);
    SetText(IDC_MODIFY_OPTION_A, order.strOptionA);
    SetText(IDC_MODIFY_OPTION_B, order.strOptionB);
    for (int nId : OPTION_GROUP)
        ShowControl(nId, IsOptionOrder());
    SetText(IDC_MODIFY_CONTRACT, order.strContract);
    SetText(IDC_MODIFY_SERIES, order.strSeries);
    // An invalid contract date leaves the picker at its previous value.
    if (order.contractDate.GetStatus() == COleDateTime::valid)
        m_pickContract.SetTime(order.contractDate);
    CheckDlgButton(IDC_MODIFY_SIDE_OPTION, BST_UNCHECKED);
    // The fields are shown after the layout, series and m_nOrderType are set.
    ShowFields(order, /*bLoad=*/TRUE);
    // With no order, the days box is emptied after the fields have been shown.
    if (order.nOrder == 0)
        ShowDays(IDC_MODIFY_DAYS, "");
    SetOrder(order);
    // Focus goes to the close button when the form has one.
    if (CWnd* pClose = GetDlgItem(IDC_MODIFY_CLOSE))
        pClose->SetFocus();
}

// Each entry ties a control to an order-status source, and its kind picks ShownValue's branch. The
// date and days kinds both fall to the default branch and read the same date.
std::vector<MODIFY_FIELD> CNewModifyOrderDlg::Fields()
{
    return {
        {IDC_MODIFY_SIDE, OS_SIDE, MFK_CHOICE},
        {IDC_MODIFY_TYPE, OS_ORDER_TYPE, MFK_CHOICE},
        {IDC_MODIFY_QUANTITY, OS_QUANTITY, MFK_FIGURE},
        {IDC_MODIFY_LIMIT, OS_LIMIT, MFK_FIGURE},
        {IDC_MODIFY_STOP, OS_STOP, MFK_FIGURE},
        {IDC_MODIFY_DURATION, OS_VALIDITY, MFK_CHOICE},
        {IDC_MODIFY_GOOD_TILL, OS_GOOD_TILL, MFK_DATE},
        {IDC_MODIFY_DAYS, OS_DAYS, MFK_DAYS},
    };
}

// Matches by the window's control id. Edits not yet created are skipped, and ids of boxes or
// pickers give null, so callers fall back to the generic text calls.
CEnhancedEdit* CNewModifyOrderDlg::EditOf(int nId)
{
    for (CEnhancedEdit* pEdit : {&m_editQuantity, &m_editLimit, &m_editStop, &m_editDays})
        if (pEdit->m_hWnd != nullptr && ::GetDlgCtrlID(pEdit->m_hWnd) == nId)
            return pEdit;
    return nullptr;
}

// Figures give the quantity as plain text and the prices stripped; for example, side code 2 is
// returned as "2". Dates are given as yyyymmdd, or empty when invalid.
CString CNewModifyOrderDlg::ShownValue(const MODIFY_FIELD& field)
{
    switch (field.nKind) {
    case MFK_FIGURE:
        if (CEnhancedEdit* pEdit = EditOf(field.nControl))
            return static_cast<LPCSTR>(field.nSource == OS_QUANTITY ? pEdit->GetPlainText() : pEdit->GetText(/*bStrip=*/TRUE));
        return GetText(field.nControl);
    case MFK_CHOICE: {
        const CString strText = GetBoxText(field.nControl);
        // Any choice source other than side or order type is read as a duration.
        const int nCode = field.nSource == OS_SIDE         ? CTransactionType::GetCodeByText(strText)
                          : field.nSource == OS_ORDER_TYPE ? COrderType::GetCodeByText(strText)
                                                           : COrderDur::GetCodeByText(strText);
        return Whole(nCode);
    }
    default:
        // The days count to the date: both read as the date.
        return m_goodTill.GetStatus() == COleDateTime::valid ? m_goodTill.Format("%Y%m%d") : CString();
    }
}

// Figures grouped as the ticket shows them, an empty one empty; a choice by its text; the date
// as the order has it (tomorrow for none), and its days from the exchange's today.
void CNewModifyOrderDlg::ShowValue(const MODIFY_FIELD& field, const OPEN_ORDER& order)
{
    // Today is read once, so the good-till and days branches use the same day.
    const COleDateTime today = GetOrderToday();
    switch (field.nSource) {
    case OS_SIDE: ShowBoxText(IDC_MODIFY_SIDE, order.strSide, FALSE); break;
    case OS_ORDER_TYPE:
        ShowBoxText(IDC_MODIFY_TYPE, order.strType, FALSE);
        m_nOrderType = COrderType::GetCodeByText(order.strType);
        break;
    case OS_VALIDITY:
        // bAdd puts an unknown duration text into the box. m_strDuration keeps what the box then
        // shows, and OnCommand restores that text.
        ShowBoxText(IDC_MODIFY_DURATION, order.strDuration, /*bAdd=*/TRUE);
        m_strDuration = GetBoxText(IDC_MODIFY_DURATION);
        break;
    case OS_GOOD_TILL:
        // An invalid date shows as tomorrow, while m_loadedGoodTill keeps the raw date, invalid or
        // not, for UpdateDaysFromDate's check.
        m_goodTill = order.goodTill.GetStatus() == COleDateTime::valid ? order.goodTill : GoodTillFromDays(today, 1);
        m_loadedGoodTill = order.goodTill;
        m_pickGoodTill.SetTime(m_goodTill);
        break;
    case OS_DAYS:
        // The days are counted from m_goodTill, which the good-till entry sets; Fields lists that
        // entry before the days.
        ShowDays(IDC_MODIFY_DAYS, Whole(GoodTillDays(today, m_goodTill)));
        break;
    default:
        // Quantity, limit and stop fall here; EditOf returns null for a control that is not one of
        // the four edits.
        ShowFigure(field.nControl, OrderValue(order, field.nSource), EditOf(field.nControl));
        break;
    }
}

// What may be changed: the quantity, the prices of the type, the validity, and the days and
// date of a dated order.
void CNewModifyOrderDlg::ApplyOrderFlags(const OPEN_ORDER& order)
{
    // The duration can be changed only for a loaded order whose duration is not fixed.
    EnableControl(IDC_MODIFY_DURATION, order.nOrder != 0 && !order.bDurationFixed);
    SetReadOnly(IDC_MODIFY_QUANTITY, !order.bChangeable);
    // The prices, days and date are writable only for a loaded, changeable order.
    ApplyValidity(order.nOrder != 0 && order.bChangeable);
}

// The price and validity fields by the loaded type and the chosen duration.
void CNewModifyOrderDlg::ApplyValidity(BOOL bChangeable)
{
    // Each price is writable only when the order is changeable and its type carries that price. A
    // limit order, for example, gets a writable limit and a read-only, emptied stop.
    SetReadOnly(IDC_MODIFY_LIMIT, !(bChangeable && IsLimitType(m_nOrderType)));
    SetReadOnly(IDC_MODIFY_STOP, !(bChangeable && IsStopType(m_nOrderType)));
    // A price the type lacks is emptied even for an order that cannot change.
    if (!IsLimitType(m_nOrderType))
        SetText(IDC_MODIFY_LIMIT, "");
    if (!IsStopType(m_nOrderType))
        SetText(IDC_MODIFY_STOP, "");
    // Only duration code 1 enables the days and the date, and only when the order is changeable.
    const BOOL bDated = bChangeable && COrderDur::GetCodeByText(GetBoxText(IDC_MODIFY_DURATION)) == 1;
    SetReadOnly(IDC_MODIFY_DAYS, !bDated);
    EnableControl(IDC_MODIFY_GOOD_TILL, bDated);
    // A date stays what it was, the order's or the trader's, while another validity is chosen: it
    // is sent with none but a dated one. Days the trader typed stay as typed.
    if (!IsTyped(IDC_MODIFY_DAYS))
        UpdateDaysFromDate();
}

// ---- Layout ----------------------------------------------------------------------------------

void CNewModifyOrderDlg::SetLayoutMode(int nMode)
{
    // Only modes 1, 3 and 4 have layouts; 2 and any other value take -1.
    if (nMode != 1 && nMode != 3 && nMode != 4)
        nMode = -1;
    m_nLayout = nMode;
    // All type fields are hidden first, so no field from the previous mode stays visible.
    for (int nId : TYPE_FIELDS)
        ShowControl(nId, FALSE);
    if (nMode == -1) {
        SendDlgItemMessage(IDC_MODIFY_MARKET_TYPE, CB_RESETCONTENT);
        ShowBoxText(IDC_MODIFY_MARKET_TYPE, LoadMarketText(IDS_REGULAR_MARKET), /*bAdd=*/TRUE);
    } else if (nMode == 3) {
        for (int nId : TYPE_3_SHOWN)
            ShowControl(nId, TRUE);
        // The box is reset before filling, so repeated loads do not duplicate the choices; the
        // tenor box is handled the same way.
        SendDlgItemMessage(IDC_MODIFY_FILL_RULE, CB_RESETCONTENT);
        for (UINT nText : FILL_RULES)
            SendDlgItemMessage(IDC_MODIFY_FILL_RULE, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(LoadMarketText(nText))));
        SendDlgItemMessage(IDC_MODIFY_TENOR, CB_RESETCONTENT);
        for (const char* pszTenor : TENORS)
            SendDlgItemMessage(IDC_MODIFY_TENOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszTenor));
        // The fill rule and tenor boxes are shown but not editable in this form.
        EnableControl(IDC_MODIFY_FILL_RULE, FALSE);
        EnableControl(IDC_MODIFY_TENOR, FALSE);
        // The series is cleared here; Show sets the order's series after calling this, and clears
        // the contract the same way for mode 4.
        SetText(IDC_MODIFY_SERIES, "");
    } else if (nMode == 4) {
        for (int nId : TYPE_4_SHOWN)
            ShowControl(nId, TRUE);
        SetText(IDC_MODIFY_CONTRACT, "");
        SetText(IDC_MODIFY_SERIES, "");
    }
}

void CNewModifyOrderDlg::ShowSidePanel(BOOL bShow)
{
    // Compared as booleans, so any nonzero value counts as TRUE. An unchanged state returns before
    // the frame is refitted.
    if ((bShow != FALSE) == (m_bSidePanelShown != FALSE))
        return;
    m_bSidePanelShown = bShow;
    for (int nId : {IDC_MODIFY_LOGIN, IDC_MODIFY_USER_NAME, 6756})
        EnableControl(nId, bShow);
    for (int nId : SIDE_PANEL)
        ShowControl(nId, bShow);
    EnableControl(IDC_MODIFY_ACCOUNT, bShow);
    // The frame is fitted for both panels' current states.
    FitPanelFrame(m_bSidePanelShown, m_bAdvancedShown);
}

void CNewModifyOrderDlg::ShowAdvanced(BOOL bShow)
{
    if ((bShow != FALSE) == (m_bAdvancedShown != FALSE))
        return;
    m_bAdvancedShown = bShow;
    for (int nId : ADVANCED_ROWS)
        ShowControl(nId, bShow);
    // The choice is kept in the app when one exists.
    if (CZORVAT32App* pApp = CZORVAT32App::Get())
        pApp->SetOrderAdvancedShown(bShow);
    FitPanelFrame(m_bSidePanelShown, m_bAdvancedShown);
}

// ---- Editing ---------------------------------------------------------------------------------

BOOL CNewModifyOrderDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    // A figure or days field counts as left on either the control's own ECBN_LEFT code or
    // EN_KILLFOCUS.
    const BOOL bLeft = nCode == ECBN_LEFT || nCode == EN_KILLFOCUS;
    switch (nId) {
    case IDC_MODIFY_QUANTITY:
    case IDC_MODIFY_STOP:
    case IDC_MODIFY_LIMIT:
        if (bLeft)
            OnNumberLeft(nId);
        // These ids return TRUE for every code, so the base form never sees them; the type,
        // duration, clear and close cases do the same.
        return TRUE;
    case IDC_MODIFY_DAYS:
        if (bLeft)
            OnDaysLeft();
        return TRUE;
    case IDC_MODIFY_TYPE:
        // The type of an order cannot change.
        if (nCode == CBN_SELCHANGE)
            ShowBoxText(IDC_MODIFY_TYPE, COrderType::GetText(m_nOrderType), FALSE);
        return TRUE;
    case IDC_MODIFY_DURATION:
        if (nCode == CBN_SELCHANGE) {
            // An unchangeable order has its pick undone. A real change is marked as typed and
            // reapplies the validity rules. Either way, m_strDuration then takes what the box
            // shows.
            if (!IsChangeable()) {
                ShowBoxText(IDC_MODIFY_DURATION, m_strDuration, FALSE);
            } else if (GetBoxText(IDC_MODIFY_DURATION) != m_strDuration) {
                MarkTyped(IDC_MODIFY_DURATION);
                ApplyValidity(TRUE);
            }
            m_strDuration = GetBoxText(IDC_MODIFY_DURATION);
        }
        return TRUE;
    case IDC_MODIFY_CLEAR:
        if (nCode == BN_CLICKED) {
            // Only these fields are cleared; the boxes, date and labels are left as they are.
            ClearEditable({IDC_MODIFY_QUANTITY, IDC_MODIFY_OPEN, IDC_MODIFY_FILLED, IDC_MODIFY_STOP, IDC_MODIFY_LIMIT,
                           IDC_MODIFY_DAYS});
            CheckDlgButton(IDC_MODIFY_SIDE_OPTION, BST_UNCHECKED);
        }
        return TRUE;
    case IDC_MODIFY_CLOSE:
        if (nCode == BN_CLICKED)
            CloseForm();
        return TRUE;
    default:
        return CModifyOrderForm::OnCommand(wParam, lParam);
    }
}

// One leading minus is dropped: "-12.5" becomes "12.5" and "--5" becomes "-5", while a lone "-"
// stays.
void CNewModifyOrderDlg::OnNumberLeft(int nId)
{
    const CString strText = GetText(nId);
    if (strText.GetLength() > 1 && strText[0] == '-')
        SetText(nId, static_cast<LPCSTR>(strText) + 1);
}

void CNewModifyOrderDlg::OnDaysLeft()
{
    // Empty or untyped days leave the date alone.
    if (GetText(IDC_MODIFY_DAYS).IsEmpty() || !AreDaysTyped(IDC_MODIFY_DAYS))
        return;
    long nDays = 0;
    // A negative count is taken as its size, so -5 days counts as 5.
    m_goodTill = GoodTillFromTypedDays(GetOrderToday(), std::labs(m_editDays.GetLong()), FALSE, &nDays);
    // The date is the days' now: both the trader's.
    MarkTyped(IDC_MODIFY_GOOD_TILL);
    UpdateDaysFromDate();
    MarkTyped(IDC_MODIFY_DAYS);
}

void CNewModifyOrderDlg::OnGoodTillChanged(NMHDR*, LRESULT* pResult)
{
    // UpdateDaysFromDate may clamp the picked date and write it back to the picker.
    m_pickGoodTill.GetTime(m_goodTill);
    MarkTyped(IDC_MODIFY_GOOD_TILL);
    UpdateDaysFromDate();
    MarkTyped(IDC_MODIFY_DAYS);
    *pResult = 0;
}

void CNewModifyOrderDlg::UpdateDaysFromDate()
{
    const COleDateTime today = GetOrderToday();
    // The order's own date stays as it was loaded until the user picks another.
    if (m_loadedGoodTill.GetStatus() != COleDateTime::valid || m_goodTill != m_loadedGoodTill)
        m_goodTill = ClampGoodTillDate(today, m_goodTill);
    m_pickGoodTill.SetTime(m_goodTill);
    ShowDays(IDC_MODIFY_DAYS, Whole(GoodTillDays(today, m_goodTill)));
}

// Only the four edits are affected; any other id is ignored.
void CNewModifyOrderDlg::SetReadOnly(int nId, BOOL bReadOnly)
{
    if (CEnhancedEdit* pEdit = EditOf(nId))
        pEdit->SetReadOnly(bReadOnly);
}

// ---- Requests --------------------------------------------------------------------------------

ORDER_TICKET_SNAPSHOT CNewModifyOrderDlg::TakeSnapshot()
{
    ORDER_TICKET_SNAPSHOT shot;
    // Side, type and validity are sent as codes taken from the texts their boxes show.
    shot.nSide = CTransactionType::GetCodeByText(GetBoxText(IDC_MODIFY_SIDE));
    shot.nOrderType = COrderType::GetCodeByText(GetBoxText(IDC_MODIFY_TYPE));
    shot.nValidity = COrderDur::GetCodeByText(GetBoxText(IDC_MODIFY_DURATION));
    shot.strTicker = m_strSymbol;
    shot.strDescription = m_strSecurity;
    shot.strQuantity = static_cast<LPCSTR>(m_editQuantity.GetPlainText());
    // Each price as its field shows it; an order without a stop (or limit) price sends none,
    // whatever a field passed through shows.
    if (IsLimitType(m_nOrderType))
        shot.strLimitPrice = static_cast<LPCSTR>(m_editLimit.GetText(/*bStrip=*/TRUE));
    if (IsStopType(m_nOrderType))
        shot.strStopPrice = static_cast<LPCSTR>(m_editStop.GetText(/*bStrip=*/TRUE));
    // The date comes from m_goodTill, not the picker, so a clamped date is sent as clamped.
    shot.strDays = static_cast<LPCSTR>(m_editDays.GetPlainText());
    shot.goodTill = m_goodTill;
    shot.strMarketName = GetBoxText(IDC_MODIFY_MARKET);
    // The market code is looked up by the shown market name.
    shot.nMarketCode = GetGlobals()->GetMarketCode(shot.strMarketName);
    // This is the layout, not the row's type, so the US layout and KSE type 2 both send -1.
    shot.nKseMarketType = m_nLayout;
    // The side option box: "1" sent while clear.
    shot.bTicketFlag = IsDlgButtonChecked(IDC_MODIFY_SIDE_OPTION) == BST_CHECKED;
    shot.nOrderNumber = GetOrderNumber();
    return shot;
}

const MODIFY_ROAD& CNewModifyOrderDlg::GetRoads() const
{
    // The KSE or US road is chosen by the order shown last.
    return GetCombinedModifyRoad(m_bKse);
}

void CNewModifyOrderDlg::OnRN(CServerMessage* pMsg)
{
    // TakeSecurityName is given the current symbol, and a false result leaves the form unchanged.
    if (!TakeSecurityName(*pMsg, m_strSymbol))
        return;
    // Field 7 becomes the security text, and the market box is rebuilt from field 3's market code.
    m_strSecurity = pMsg->GetField(7);
    SetText(IDC_MODIFY_SECURITY, m_strSecurity);
    SendDlgItemMessage(IDC_MODIFY_MARKET, CB_RESETCONTENT);
    ShowBoxText(IDC_MODIFY_MARKET, GetGlobals()->GetMarketName(pMsg->GetLong(3)), /*bAdd=*/TRUE);
}
