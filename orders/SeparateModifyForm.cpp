// The separate modify forms: set-up, the load from the order-status row, the radio groups and
// the weekend-free good-till rules.
#include "orders/SeparateModifyForm.h"

#include <cstdlib>
#include <iterator>

#include "app/ZorvatApp.h"
#include "framework/window/EnhancedComboBox.h"
#include "market/TableLinks.h"
#include "orders/GoodTill.h"
#include "platform/win/user/DateTimePick.h"
#include "refdata/ZorvatTypes.h"

namespace {
// Radio groups: the controls and the codes they stand for.
const int SIDE_RADIOS[] = {IDC_SEPARATE_SIDE_BUY, IDC_SEPARATE_SIDE_SELL, IDC_SEPARATE_SIDE_COVER, IDC_SEPARATE_SIDE_SHORT};
// Each code belongs to the radio at the same index in SIDE_RADIOS, and IndexOf maps between the
// two arrays, so they must keep the same order and length. A side that is not listed, such as -1
// when no order is loaded, checks no side radio.
const int SIDE_CODES[] = {1, 2, 27, 28};
const int TYPE_RADIOS[] = {IDC_SEPARATE_TYPE_MARKET, IDC_SEPARATE_TYPE_LIMIT, IDC_SEPARATE_TYPE_STOP,
                           IDC_SEPARATE_TYPE_STOP_LIMIT};
// In TYPE_RADIOS order, the market radio stands for code 3, limit for 0, stop for 1 and stop-limit
// for 2. OnCommand sets a market order through TYPE_CODES[0], so the market entry has to stay
// first.
const int TYPE_CODES[] = {3, 0, 1, 2};
// Only the first m_form.nValidities radios are used. Each is paired by index with
// m_form.pValidities, which holds the codes the form's market offers.
const int VALIDITY_RADIOS[] = {IDC_SEPARATE_VALIDITY_1, IDC_SEPARATE_VALIDITY_2, IDC_SEPARATE_VALIDITY_3,
                               IDC_SEPARATE_VALIDITY_4};
const int PRICE_FIELDS[] = {IDC_SEPARATE_STOP, IDC_SEPARATE_LIMIT, IDC_SEPARATE_SL_STOP, IDC_SEPARATE_SL_LIMIT};
// The slashes are quoted so the picker shows them as literal separators, giving a day/month/year
// date.
const char* const DATE_FORMAT = "dd'/'MM'/'yyyy";
// This is the type code of the stop-limit radio in TYPE_CODES. It chooses the SL pair of price
// fields in both PriceFieldText and TakeSnapshot.
#define STOP_LIMIT 2

CString Whole(long nValue)
{
    CString strText;
    strText.Format("%ld", nValue);
    return strText;
}

// A linear search that returns -1 when the code is absent. ShowRadios then leaves every radio of
// the group unchecked, and OnCommand takes it to mean the command came from another group.
int IndexOf(const int* pCodes, int nCodes, int nCode)
{
    for (int i = 0; i < nCodes; ++i)
        if (pCodes[i] == nCode)
            return i;
    return -1;
}
}  // namespace

BEGIN_MESSAGE_MAP(CSeparateModifyForm, CModifyOrderForm)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_SEPARATE_GOOD_TILL, OnGoodTillChanged)
END_MESSAGE_MAP()

CSeparateModifyForm::CSeparateModifyForm(const SEPARATE_MODIFY_FORM& form)
    : CModifyOrderForm(form.nTemplate, {IDC_SEPARATE_MODIFY, IDC_SEPARATE_CANCEL, IDC_SEPARATE_QUANTITY, IDC_SEPARATE_OPEN, IDC_SEPARATE_FILLED}, form.nMoreType),
      m_form(form)
{
    // Until an order is loaded, the good-till date is the one GoodTillFromDays gives for one day
    // from the order day.
    m_goodTill = GoodTillFromDays(GetOrderToday(), 1);
}

BOOL CSeparateModifyForm::OnInitDialog()
{
    // The base dialog is set up first so the dialog's controls exist before they are subclassed
    // here.
    CModifyOrderForm::OnInitDialog();
    m_editQuantity.SubclassDlgItem(IDC_SEPARATE_QUANTITY, m_hWnd);
    m_editQuantity.SetDataType(COLTYPE_INT64, 0);
    // The quantity is capped at ten characters both by the edit's own limits and by EM_LIMITTEXT,
    // and it takes no minus sign.
    m_editQuantity.SetLengthLimits(10, 0);
    m_editQuantity.SetNoMinus(TRUE);
    SendDlgItemMessage(IDC_SEPARATE_QUANTITY, EM_LIMITTEXT, 10);
    // These fields only show the order. Of the order's values, the form lets the quantity, the
    // validity, the good-till date or days, and a change to market type be edited.
    for (int nId : {IDC_SEPARATE_FILLED, IDC_SEPARATE_OPEN, IDC_SEPARATE_SYMBOL, IDC_SEPARATE_CURRENCY,
                    IDC_SEPARATE_ORDER, IDC_SEPARATE_STOP, IDC_SEPARATE_LIMIT, IDC_SEPARATE_SL_STOP, IDC_SEPARATE_SL_LIMIT})
        SendDlgItemMessage(nId, EM_SETREADONLY, TRUE);
    // The days edit and the date picker are subclassed only when the form has validity. Every
    // later use of them is guarded by the same HasValidity check.
    if (HasValidity()) {
        m_editDays.SubclassDlgItem(IDC_SEPARATE_DAYS, m_hWnd);
        m_editDays.SetDataType(COLTYPE_INT32, 0);
        m_editDays.SetLengthLimits(2, 0);
        SendDlgItemMessage(IDC_SEPARATE_DAYS, EM_LIMITTEXT, 2);
        m_pickGoodTill.SubclassDlgItem(IDC_SEPARATE_GOOD_TILL, this);
        m_pickGoodTill.SetFormat(DATE_FORMAT);
    }
    // An empty order is shown at start, so the fields are blank and every radio code is -1, which
    // leaves all radios unchecked.
    Show(OPEN_ORDER());
    return TRUE;
}

// ---- Load ------------------------------------------------------------------------------------

void CSeparateModifyForm::LoadOrder(long nOrder)
{
    OPEN_ORDER order;
    // If the number is 0 or the order cannot be read, an empty order is shown, which clears what
    // the form showed before.
    if (nOrder == 0 || !ReadOpenOrder(m_form.bKse, nOrder, &order))
        order = OPEN_ORDER();
    Show(order);
}

void CSeparateModifyForm::Show(const OPEN_ORDER& order)
{
    m_strSymbol = order.strSymbol;
    // An option order's security is its series.
    SetSeries(order.series);
    // The series is set first so that IsOptionOrder and GetSeriesText describe this order.
    m_strSecurity = IsOptionOrder() ? GetSeriesText() : order.strSecurity;
    m_nMarketCode = order.nMarketCode;
    SetText(IDC_SEPARATE_ORDER, order.nOrder != 0 ? static_cast<LPCSTR>(Whole(order.nOrder)) : "");
    SetText(IDC_SEPARATE_SYMBOL, order.strSymbol);
    SetText(IDC_SEPARATE_CURRENCY, order.strCurrency);  // none on a KSE order
    SetText(IDC_SEPARATE_OPEN, order.strOpen);
    SetText(IDC_SEPARATE_FILLED, order.strFilled);
    // The box shows the kept ticket flag, not anything carried by the loaded order.
    CheckDlgButton(IDC_SEPARATE_SIDE_OPTION, GetKeptTicketFlag() ? BST_CHECKED : BST_UNCHECKED);
    ShowFields(order, /*bLoad=*/TRUE);
    // With no order loaded, the days field is left empty instead of showing the days to the
    // default date.
    if (HasValidity() && order.nOrder == 0)
        ShowDays(IDC_SEPARATE_DAYS, "");
    SetOrder(order);
    if (CWnd* pClose = GetDlgItem(IDC_SEPARATE_CLOSE))
        pClose->SetFocus();
}

// Side, type and validity first: the prices and the days follow them.
std::vector<MODIFY_FIELD> CSeparateModifyForm::GetFields() const
{
    // The order of the entries matters. Side and type come first because PriceFieldText reads
    // m_nOrderType. Good-till comes before days because OS_DAYS counts the days to the m_goodTill
    // that OS_GOOD_TILL sets.
    std::vector<MODIFY_FIELD> fields = {
        {IDC_SEPARATE_SIDE_BUY, OS_SIDE, MFK_CHOICE},
        {IDC_SEPARATE_TYPE_MARKET, OS_ORDER_TYPE, MFK_CHOICE},
        {IDC_SEPARATE_QUANTITY, OS_QUANTITY, MFK_FIGURE},
        {IDC_SEPARATE_LIMIT, OS_LIMIT, MFK_FIGURE},
        {IDC_SEPARATE_STOP, OS_STOP, MFK_FIGURE},
        {IDC_SEPARATE_SL_LIMIT, OS_LIMIT, MFK_FIGURE},
        {IDC_SEPARATE_SL_STOP, OS_STOP, MFK_FIGURE},
    };
    // The odd-lot board's orders have no validity here.
    if (HasValidity()) {
        // Validity is inserted at index 2, after side and type and before the quantity and prices.
        fields.insert(fields.begin() + 2, {IDC_SEPARATE_VALIDITY_1, OS_VALIDITY, MFK_CHOICE});
        fields.push_back({IDC_SEPARATE_GOOD_TILL, OS_GOOD_TILL, MFK_DATE});
        fields.push_back({IDC_SEPARATE_DAYS, OS_DAYS, MFK_DAYS});
    }
    return fields;
}

// Each price in the field of its order type, in the market's decimals, never fewer than it has.
CString CSeparateModifyForm::PriceFieldText(int nId, const OPEN_ORDER& order) const
{
    // A stop-limit order uses the SL pair of fields only when the form has them. For example, a
    // loaded type-2 order on such a form shows dLimit in SL_LIMIT and dStop in SL_STOP, while
    // LIMIT and STOP get "".
    const BOOL bStopLimit = m_nOrderType == STOP_LIMIT && GetDlgItem(IDC_SEPARATE_SL_LIMIT) != nullptr;
    const int nLimitField = bStopLimit ? IDC_SEPARATE_SL_LIMIT : IDC_SEPARATE_LIMIT;
    const int nStopField = bStopLimit ? IDC_SEPARATE_SL_STOP : IDC_SEPARATE_STOP;
    // A price is shown only when the order is loaded and its type carries that price; every other
    // price field is empty.
    if (order.nOrder != 0 && nId == nLimitField && IsLimitType(m_nOrderType))
        return FormatPrice(order.dLimit, m_form.nDecimals);
    if (order.nOrder != 0 && nId == nStopField && IsStopType(m_nOrderType))
        return FormatPrice(order.dStop, m_form.nDecimals);
    return "";
}

CString CSeparateModifyForm::ShownValue(const MODIFY_FIELD& field)
{
    // Radio groups give their codes as text. Good-till and days both give the date as yyyymmdd, so
    // the two fields stand for one value, or for "" when the date is invalid.
    switch (field.nSource) {
    case OS_SIDE: return Whole(m_nSide);
    case OS_ORDER_TYPE: return Whole(m_nOrderType);
    case OS_VALIDITY: return Whole(m_nValidity);
    case OS_QUANTITY: return static_cast<LPCSTR>(m_editQuantity.GetPlainText());
    case OS_GOOD_TILL:
    case OS_DAYS: return m_goodTill.GetStatus() == COleDateTime::valid ? m_goodTill.Format("%Y%m%d") : CString();
    default: return GetText(field.nControl);
    }
}

void CSeparateModifyForm::ShowValue(const MODIFY_FIELD& field, const OPEN_ORDER& order)
{
    // With no order loaded, the three codes become -1 and no radio is checked.
    const BOOL bShown = order.nOrder != 0;
    switch (field.nSource) {
    case OS_SIDE: m_nSide = bShown ? CTransactionType::GetCodeByText(order.strSide) : -1; break;
    case OS_ORDER_TYPE: m_nOrderType = bShown ? COrderType::GetCodeByText(order.strType) : -1; break;
    case OS_VALIDITY: m_nValidity = bShown ? COrderDur::GetCodeByText(order.strDuration) : -1; break;
    case OS_QUANTITY: ShowFigure(field.nControl, order.strQuantity, nullptr); break;
    case OS_GOOD_TILL:
        // The order's own date stays as it was loaded until the user picks another.
        m_loadedGoodTill = order.goodTill;
        // An invalid loaded date falls back to one day from the order day, so the picker always
        // gets a valid time.
        m_goodTill = order.goodTill.GetStatus() == COleDateTime::valid ? order.goodTill : GoodTillFromDays(GetOrderToday(), 1);
        m_pickGoodTill.SetTime(m_goodTill);
        break;
    case OS_DAYS: ShowDays(IDC_SEPARATE_DAYS, Whole(GoodTillDays(GetOrderToday(), m_goodTill))); break;
    default: ShowFigure(field.nControl, PriceFieldText(field.nControl, order), nullptr); break;
    }
}

void CSeparateModifyForm::ApplyOrderFlags(const OPEN_ORDER& order)
{
    // The odd-lot board's orders have no validity here.
    if (!HasValidity())
        m_nValidity = order.nOrder != 0 ? 0 : -1;
    m_bEditAllowed = order.bChangeable;
    // The quantity can be typed into only when an order is loaded and marked changeable.
    m_editQuantity.SetReadOnly(order.nOrder == 0 || !order.bChangeable);
    ShowRadios();
    if (HasValidity())
        ApplyValidity();
}

void CSeparateModifyForm::ShowRadios()
{
    const int nSide = IndexOf(SIDE_CODES, static_cast<int>(std::size(SIDE_CODES)), m_nSide);
    const int nType = IndexOf(TYPE_CODES, static_cast<int>(std::size(TYPE_CODES)), m_nOrderType);
    const int nValidity = IndexOf(m_form.pValidities, m_form.nValidities, m_nValidity);
    for (int i = 0; i < static_cast<int>(std::size(SIDE_RADIOS)); ++i)
        CheckDlgButton(SIDE_RADIOS[i], i == nSide ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < static_cast<int>(std::size(TYPE_RADIOS)); ++i)
        CheckDlgButton(TYPE_RADIOS[i], i == nType ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < m_form.nValidities; ++i)
        CheckDlgButton(VALIDITY_RADIOS[i], i == nValidity ? BST_CHECKED : BST_UNCHECKED);
}

// Days and date are typed or picked only for a good-till-date order that may change.
void CSeparateModifyForm::ApplyValidity()
{
    const BOOL bDated = m_bEditAllowed && m_nValidity == 1;
    m_editDays.SetReadOnly(!bDated);
    EnableControl(IDC_SEPARATE_GOOD_TILL, bDated);
}

void CSeparateModifyForm::ShowGoodTill(const COleDateTime& date)
{
    m_goodTill = date;
    m_pickGoodTill.SetTime(m_goodTill);
    ShowDays(IDC_SEPARATE_DAYS, Whole(GoodTillDays(GetOrderToday(), m_goodTill)));
}

// ---- Editing ---------------------------------------------------------------------------------

BOOL CSeparateModifyForm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    // A click on a validity radio changes the code only for a loaded order that may change. In
    // either case ShowRadios sets the checks back to the form's codes, so a refused click shows no
    // change.
    const int nValidity = IndexOf(VALIDITY_RADIOS, m_form.nValidities, nId);
    if (nValidity >= 0) {
        if (nCode == BN_CLICKED && m_bEditAllowed && GetOrderNumber() != 0) {
            m_nValidity = m_form.pValidities[nValidity];
            // The whole validity group is marked under IDC_SEPARATE_VALIDITY_1, the control id its
            // GetFields entry carries.
            MarkTyped(IDC_SEPARATE_VALIDITY_1);
            ApplyValidity();
        }
        ShowRadios();
        return TRUE;
    }
    // Side radios never change the order. A type radio changes it only when the click is on market
    // and an order is loaded; any other click just has its checks put back.
    if (IndexOf(SIDE_RADIOS, static_cast<int>(std::size(SIDE_RADIOS)), nId) >= 0 ||
        IndexOf(TYPE_RADIOS, static_cast<int>(std::size(TYPE_RADIOS)), nId) >= 0) {
        // The order may become a market order; nothing else about side or type changes.
        if (nCode == BN_CLICKED && nId == IDC_SEPARATE_TYPE_MARKET && GetOrderNumber() != 0) {
            m_nOrderType = TYPE_CODES[0];
            MarkTyped(IDC_SEPARATE_TYPE_MARKET);
        }
        ShowRadios();
        return TRUE;
    }
    switch (nId) {
    case IDC_SEPARATE_DAYS:
        // Days typed into the field are applied only when the field is left, not on each key.
        if ((nCode == ECBN_LEFT || nCode == EN_KILLFOCUS) && HasValidity())
            OnDaysLeft();
        return TRUE;
    case IDC_SEPARATE_CLEAR:
        if (nCode == BN_CLICKED)
            ClearEditable({IDC_SEPARATE_QUANTITY, IDC_SEPARATE_FILLED, IDC_SEPARATE_OPEN, IDC_SEPARATE_STOP,
                           IDC_SEPARATE_LIMIT, IDC_SEPARATE_SL_STOP, IDC_SEPARATE_SL_LIMIT, IDC_SEPARATE_DAYS});
        return TRUE;
    case IDC_SEPARATE_CLOSE:
        if (nCode == BN_CLICKED)
            CloseForm();
        return TRUE;
    default:
        return CModifyOrderForm::OnCommand(wParam, lParam);
    }
}

void CSeparateModifyForm::OnDaysLeft()
{
    if (!AreDaysTyped(IDC_SEPARATE_DAYS))
        return;
    long nDays = 0;
    // GoodTillFromTypedDays returns the date and, through nDays, the days it settled on. The field
    // then shows those days, which can differ from what was typed.
    const COleDateTime date = GoodTillFromTypedDays(GetOrderToday(), atol(GetText(IDC_SEPARATE_DAYS)), TRUE, &nDays);
    m_goodTill = date;
    m_pickGoodTill.SetTime(m_goodTill);
    ShowDays(IDC_SEPARATE_DAYS, Whole(nDays));
    // The date is the days' now: both the trader's.
    MarkTyped(IDC_SEPARATE_GOOD_TILL);
    MarkTyped(IDC_SEPARATE_DAYS);
}

void CSeparateModifyForm::OnGoodTillChanged(NMHDR*, LRESULT* pResult)
{
    COleDateTime picked;
    m_pickGoodTill.GetTime(picked);
    // A pick of the loaded order's own date is kept exactly as it is. Any other pick goes through
    // ClampGoodTillDate before the picker and the days show it.
    const BOOL bLoaded = m_loadedGoodTill.GetStatus() == COleDateTime::valid && picked == m_loadedGoodTill;
    ShowGoodTill(bLoaded ? picked : ClampGoodTillDate(GetOrderToday(), picked, TRUE));
    MarkTyped(IDC_SEPARATE_GOOD_TILL);
    MarkTyped(IDC_SEPARATE_DAYS);
    *pResult = 0;
}

// ---- Requests --------------------------------------------------------------------------------

ORDER_TICKET_SNAPSHOT CSeparateModifyForm::TakeSnapshot()
{
    ORDER_TICKET_SNAPSHOT shot;
    shot.nSide = m_nSide;
    shot.nOrderType = m_nOrderType;
    shot.nValidity = m_nValidity;
    shot.strTicker = m_strSymbol;
    shot.strDescription = m_strSecurity;
    shot.strQuantity = static_cast<LPCSTR>(m_editQuantity.GetPlainText());
    // A stop-limit order's prices are in their own pair of fields, where the form has them.
    const BOOL bStopLimit = m_nOrderType == STOP_LIMIT && GetDlgItem(IDC_SEPARATE_SL_LIMIT) != nullptr;
    shot.strLimitPrice = GetText(bStopLimit ? IDC_SEPARATE_SL_LIMIT : IDC_SEPARATE_LIMIT);
    shot.strStopPrice = GetText(bStopLimit ? IDC_SEPARATE_SL_STOP : IDC_SEPARATE_STOP);
    if (HasValidity())
        shot.strDays = static_cast<LPCSTR>(m_editDays.GetPlainText());
    shot.goodTill = m_goodTill;
    shot.nMarketCode = m_nMarketCode;
    // This is 1 for a KSE form and -1 for any other.
    shot.nKseMarketType = m_form.bKse ? 1 : -1;
    // A form without the box leaves the remembered flag as it is.
    shot.bTicketFlag = GetDlgItem(IDC_SEPARATE_SIDE_OPTION) != nullptr
                           ? IsDlgButtonChecked(IDC_SEPARATE_SIDE_OPTION) == BST_CHECKED
                           : GetKeptTicketFlag();
    // This is the number of the loaded order the request modifies; it is 0 when none is loaded.
    shot.nOrderNumber = GetOrderNumber();
    return shot;
}
