// The modify forms' road: Submit, the preview, the review, the change or cancel, the
// acknowledgement and the order's end.
#include "orders/ModifyOrderForm.h"

#include <cstdlib>
#include <memory>

#include "app/FormMDIWnd.h"
#include "app/TableFactory.h"
#include "app/ZorvatApp.h"
#include "app/dialogs/AppHelpers.h"
#include "framework/base/NorvGlobals.h"
#include "link/MessageTypes.h"
#include "link/ServerMessage.h"
#include "market/DataArray.h"
#include "market/DataTable.h"
#include "market/StockListKSETable.h"
#include "market/TableLinks.h"
#include "orders/GoodTill.h"
#include "orders/ReviewOrderDlg.h"
#include "orders/ReviewOrderKSEDlg.h"
#include "orders/ReviewOrderOddLotKSEDlg.h"
#include "platform/win/user/LineHandling.h"
#include "refdata/RefDataRecords.h"
#include "refdata/ZorvatGlobals.h"
#include "refdata/ZorvatTypes.h"

namespace {
#define MODE_CANCEL 1
#define MODE_MODIFY 2
#define KSE_MARKET_CODE 2
#define KSE_MARKET_MASK 1

// US order-status columns.
enum { UC_SIDE = 2, UC_SYMBOL = 3, UC_QUANTITY = 4, UC_TYPE = 5, UC_LIMIT = 6, UC_STOP = 7, UC_DURATION = 8,
       UC_GOOD_TILL = 9, UC_OPEN = 10, UC_FILLED = 11, UC_STATUS = 12, UC_FIXED = 13, UC_DURATION_FIXED = 16, UC_UNDERLYING = 17, UC_RIGHT = 18,
       UC_OPTION_B = 19, UC_OPTION_A = 20, UC_MARKET = 21, UC_CURRENCY = 22, UC_LINKED = 24 };
// KSE order-status columns.
enum { KC_MARKET_TYPE = 3, KC_SIDE = 4, KC_SYMBOL = 5, KC_SERIES = 8, KC_QUANTITY = 9, KC_TYPE = 10,
       KC_LIMIT = 11, KC_STOP = 12, KC_DURATION = 13, KC_GOOD_TILL = 14, KC_OPEN = 15, KC_FILLED = 16,
       KC_STATE = 19, KC_DATE = 20, KC_CONTRACT = 21 };

CString Whole(long nValue)
{
    CString strText;
    strText.Format("%ld", nValue);
    return strText;
}

// A count of shares as the quantity beside it shows one: "184,200".
CString Shares(long nValue)
{
    return GroupedNumber(static_cast<LPCSTR>(Whole(nValue))).c_str();
}

// An eight-digit year-month-day above 20000000, else no date.
COleDateTime DateOf(long nDate)
{
    COleDateTime date;
    date.SetStatus(COleDateTime::invalid);
    if (nDate > 20000000)
        date.SetDate(nDate / 10000, nDate / 100 % 100, nDate % 100);
    return date;
}

// The quantity the order's record holds in doubt beside its row's, empty when none.
CString DoubtedQuantity(UINT nTableId, long nOrder)
{
    const double dDoubted = GetDoubtedQuantityFrom(nTableId, Whole(nOrder));
    return dDoubted > 0 ? Whole(static_cast<long>(dDoubted)) : CString();
}

CDataBuffer* FindOrderRow(UINT nTableId, long nOrder)
{
    CDataTable* pTable = FindDataTable(nTableId);
    return pTable != nullptr && pTable->GetRows() != nullptr ? pTable->GetRows()->FindRow({Whole(nOrder)}) : nullptr;
}

BOOL ReadUSRow(long nOrder, OPEN_ORDER* pOrder)
{
    const CDataBuffer* pRow = FindOrderRow(IDS_TABLE_US_ORDER_STATUS, nOrder);
    if (pRow == nullptr)
        return FALSE;
    pOrder->nOrder = nOrder;
    // An order linked to another that is still open stays as it is; the link's key is a number,
    // 0 for none.
    const long nLinked = pRow->GetLong(UC_LINKED);
    if (nLinked == 0) {
        pOrder->bChangeable = pRow->GetLong(UC_FIXED) != 1;
    } else {
        const CDataBuffer* pLinked = FindOrderRow(IDS_TABLE_US_ORDER_STATUS, nLinked);
        pOrder->bChangeable = pLinked == nullptr || pLinked->GetDouble(UC_OPEN) <= 0;
    }
    pOrder->strSide = pRow->GetText(UC_SIDE, TRUE);
    pOrder->strType = pRow->GetText(UC_TYPE, TRUE);
    pOrder->strDuration = pRow->GetText(UC_DURATION, TRUE);
    pOrder->dLimit = pRow->GetDouble(UC_LIMIT);
    pOrder->dStop = pRow->GetDouble(UC_STOP);
    pOrder->strSymbol = pRow->GetText(UC_SYMBOL);
    pOrder->strMarket = pRow->GetText(UC_MARKET);
    pOrder->nMarketCode = GetGlobals()->GetMarketCode(pOrder->strMarket);
    pOrder->bDurationFixed = pRow->GetLong(UC_DURATION_FIXED) == 1;
    pOrder->strCurrency = pRow->GetText(UC_CURRENCY);
    pOrder->strQuantity = Whole(pRow->GetInt64(UC_QUANTITY));
    pOrder->strDoubted = DoubtedQuantity(IDS_TABLE_US_ORDER_STATUS, nOrder);
    pOrder->strOpen = Shares(pRow->GetInt64(UC_OPEN));
    pOrder->strFilled = Shares(pRow->GetInt64(UC_FILLED));
    pOrder->goodTill = DateOf(pRow->GetLong(UC_GOOD_TILL));
    const long nRight = pRow->GetLong(UC_RIGHT);
    if (nRight == 1 || nRight == 2) {
        pOrder->strRight = COptionRight::GetText(nRight);
        pOrder->strOptionA = pRow->GetText(UC_OPTION_A, TRUE);
        pOrder->strOptionB = pRow->GetText(UC_OPTION_B, TRUE);
        pOrder->series.strUnderlying = pRow->GetText(UC_UNDERLYING);
        pOrder->series.nRight = static_cast<int>(nRight);
        pOrder->series.strStrike = pOrder->strOptionA;
        const COleDateTime expiry = DateOf(pRow->GetLong(UC_OPTION_B));
        if (expiry.GetStatus() == COleDateTime::valid)
            pOrder->series.strExpiryKey = expiry.Format("%Y/%m/%d");
    }
    return TRUE;
}

BOOL ReadKSERow(long nOrder, OPEN_ORDER* pOrder)
{
    const CDataBuffer* pRow = FindOrderRow(IDS_TABLE_KSE_ORDER_STATUS, nOrder);
    if (pRow == nullptr)
        return FALSE;
    const long nState = pRow->GetLong(KC_STATE);
    if (nState != 1 && nState != 2 && nState != 6) {
        ShowMarketInfo(nullptr, IDS_ORDER_STATE_REFUSED, 2);
        return FALSE;
    }
    pOrder->nOrder = nOrder;
    pOrder->bKse = TRUE;
    pOrder->bChangeable = nState != 6;
    MarketDetail market;
    // The market's own word overrides the order's state while it is 2.
    if (GetGlobals()->LookupMarket(KSE_MARKET_CODE, market) && market.m_nValue5 == 2)
        pOrder->bChangeable = (market.m_nValue19 & KSE_MARKET_MASK) == 0;
    pOrder->strSymbol = pRow->GetText(KC_SYMBOL);
    if (auto* pList = dynamic_cast<CStockListKSETable*>(FindDataTable(IDS_TABLE_STOCK_LIST_KSE)))
        pOrder->strSecurity = pList->GetStockName(atol(pOrder->strSymbol), GetNorvGlobals().m_bRightToLeft);
    pOrder->strSide = pRow->GetText(KC_SIDE, TRUE);
    pOrder->strType = pRow->GetText(KC_TYPE, TRUE);
    pOrder->strDuration = pRow->GetText(KC_DURATION, TRUE);
    pOrder->dLimit = pRow->GetDouble(KC_LIMIT);
    pOrder->dStop = pRow->GetDouble(KC_STOP);
    pOrder->strMarket = GetGlobals()->GetMarketName(KSE_MARKET_CODE);
    pOrder->nMarketCode = KSE_MARKET_CODE;
    pOrder->nKseMarketType = pRow->GetLong(KC_MARKET_TYPE);
    if (pOrder->nKseMarketType == 4) {
        pOrder->strContract = pRow->GetText(KC_CONTRACT);
        pOrder->strSeries = pRow->GetText(KC_SERIES);
        pOrder->contractDate = DateOf(pRow->GetLong(KC_DATE));
    }
    pOrder->strQuantity = Whole(pRow->GetInt64(KC_QUANTITY));
    pOrder->strDoubted = DoubtedQuantity(IDS_TABLE_KSE_ORDER_STATUS, nOrder);
    pOrder->strOpen = Shares(pRow->GetInt64(KC_OPEN));
    pOrder->strFilled = Shares(pRow->GetInt64(KC_FILLED));
    pOrder->goodTill = DateOf(pRow->GetLong(KC_GOOD_TILL));
    return TRUE;
}

// The order's row in its family's order-status table; null when there is none.
const CDataBuffer* OrderRow(BOOL bKse, long nOrder)
{
    return FindOrderRow(bKse ? IDS_TABLE_KSE_ORDER_STATUS : IDS_TABLE_US_ORDER_STATUS, nOrder);
}

BOOL IsOpenStatus(long nStatus)
{
    return nStatus == 1 || nStatus == 2 || nStatus == 6;
}

// The checks of Modify and Cancel order: a quantity (40323), the prices its type needs (40324).
UINT CheckModify(const ORDER_TICKET_SNAPSHOT& shot)
{
    if (atof(shot.strQuantity) == 0.0)
        return IDS_ORDER_NO_QUANTITY;
    if ((IsLimitType(shot.nOrderType) && atof(shot.strLimitPrice) == 0.0) ||
        (IsStopType(shot.nOrderType) && atof(shot.strStopPrice) == 0.0))
        return IDS_ORDER_NO_PRICE;
    return 0;
}

CMessageTypeSet ModifyTypes(int nMoreType)
{
    CMessageTypeSet types = {MSG_OW, MSG_KW, MSG_OM, MSG_KM, MSG_OC, MSG_KC, MSG_NC, MSG_NO, MSG_NS, MSG_NT};
    if (nMoreType != 0)
        types.Add(nMoreType);
    return types;
}
}  // namespace

BEGIN_MESSAGE_MAP(CModifyOrderForm, COrderFormBase)
    ON_MESSAGE(WM_FORM_CLOSING, OnFormClosing)
    ON_MESSAGE(WM_FORM_LINK_DOWN, OnLinkDown)
    ON_MESSAGE(WM_FORM_ORDER_ROWS, OnOrderRowChanged)
END_MESSAGE_MAP()

CModifyOrderForm::CModifyOrderForm(UINT nTemplate, const MODIFY_CONTROLS& controls, int nMoreType)
    : COrderFormBase(nTemplate, ModifyTypes(nMoreType)), m_controls(controls)
{
}

BOOL CModifyOrderForm::ReadOpenOrder(BOOL bKse, long nOrder, OPEN_ORDER* pOrder)
{
    return bKse ? ReadKSERow(nOrder, pOrder) : ReadUSRow(nOrder, pOrder);
}

void CModifyOrderForm::AskSecurityName(const CString& strSymbol, long nMarketCode)
{
    m_nNameRequest = SendNameRequest(strSymbol, nMarketCode);
}

BOOL CModifyOrderForm::TakeSecurityName(const CServerMessage& msg, const CString& strSymbol)
{
    if (m_nNameRequest == 0 || GetRawLineNumber(&msg) != m_nNameRequest)
        return FALSE;
    m_nNameRequest = 0;
    return msg.GetLong(0) == 0 && msg.GetField(2) == strSymbol;
}

void CModifyOrderForm::SetOrder(const OPEN_ORDER& order)
{
    // A change still being checked, or waiting for the answer to the one before, is not sent for
    // the order loaded now: said so.
    const long nDropped = m_bModifyWaiting ? m_nOrder : m_pending.IsCheckPending() ? m_pending.GetSnapshot().nOrderNumber : 0;
    if (nDropped != 0) {
        CString strText;
        strText.FormatMessage(IDS_FORM_CHECK_DROPPED, static_cast<LPCSTR>(Whole(nDropped)));
        ShowMarketInfo(strText, 0, 2);
    }
    m_bModifyWaiting = FALSE;
    // A new opening: what an earlier one sent or decided closes it no more. The trader's change of
    // this very order stays the form's, so that its own line is not told as another desk's.
    m_pOpening = std::make_shared<char>(0);
    m_sentHere.clear();
    if (order.nOrder != m_nOrder) {
        m_nOwnChange = 0;
        m_unplaced.clear();
        m_bOwnLineDue = FALSE;
    }
    const long nOrder = order.nOrder;
    m_nOrder = nOrder;
    m_order = order;
    m_bChangeable = nOrder != 0 && order.bChangeable;
    m_bFinished = FALSE;
    if (m_controls.nNotice != 0)
        SetText(m_controls.nNotice, "");
    m_loaded = OrderSnapshot(order);
    if (!order.strDoubted.IsEmpty())
        TellDoubt(1);
    m_pending.ForgetCheck();
    EnableControl(m_controls.nCancel, nOrder != 0);
    EnableModify();
    if (m_bHidden) {
        m_bHidden = FALSE;
        if (auto* pFrame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)))) {
            pFrame->ShowWindow(SW_SHOW);
            pFrame->MDIActivate();
        }
    }
}

LRESULT CModifyOrderForm::OnFormClosing(WPARAM, LPARAM)
{
    // Logged off, no reply comes any more: the form goes at once.
    const CZORVAT32App* pApp = CZORVAT32App::Get();
    if (!m_pending.IsOrderPending() || pApp == nullptr || !pApp->IsLoggedIn())
        return 0;
    m_bHidden = TRUE;
    EndForm();
    return 1;
}

LRESULT CModifyOrderForm::OnLinkDown(WPARAM, LPARAM)
{
    m_pending.ForgetAll();
    // No answer comes: a Modify waiting for one takes another press.
    m_nOwnChange = 0;
    m_bModifyWaiting = FALSE;
    if (m_bFinished)
        EndForm();              // it only waited for its replies
    else if (!IsInModal())
        EnableModify();         // no preview comes: Modify takes another try
    return 0;
}

CString CModifyOrderForm::OrderValue(const OPEN_ORDER& order, int nSource)
{
    if (order.nOrder == 0)
        return "";
    const int nType = COrderType::GetCodeByText(order.strType);
    switch (nSource) {
    case OS_SIDE: return Whole(CTransactionType::GetCodeByText(order.strSide));
    case OS_ORDER_TYPE: return Whole(nType);
    case OS_VALIDITY: return Whole(COrderDur::GetCodeByText(order.strDuration));
    case OS_QUANTITY: return order.strQuantity;
    case OS_LIMIT:
    case OS_LIMIT_TEXT: return IsLimitType(nType) ? PriceText(order.dLimit) : CString();
    case OS_STOP:
    case OS_STOP_TEXT: return IsStopType(nType) ? PriceText(order.dStop) : CString();
    case OS_DAYS:
    case OS_GOOD_TILL: return order.goodTill.GetStatus() == COleDateTime::valid ? order.goodTill.Format("%Y%m%d") : CString();
    default: return "";
    }
}

namespace {
// Figures compare by their numbers ("31.5" is "31.50"), an empty field only with an empty one.
BOOL SameValue(const MODIFY_FIELD& field, const CString& strShown, const CString& strOrder)
{
    if (field.nKind != MFK_FIGURE || strShown.IsEmpty() || strOrder.IsEmpty())
        return strShown == strOrder;
    return atof(strShown) == atof(strOrder);
}
}  // namespace

BOOL CModifyOrderForm::ShowFields(const OPEN_ORDER& order, BOOL bLoad)
{
    BOOL bAll = TRUE;
    for (const MODIFY_FIELD& field : GetFields()) {
        if (!HasControl(field.nControl))
            continue;
        if (!bLoad && IsTyped(field.nControl)) {
            // The trader's value stays.
            bAll = SameValue(field, ShownValue(field), OrderValue(order, field.nSource)) && bAll;
            continue;
        }
        const BOOL bWas = m_bShowingFigure;
        m_bShowingFigure = TRUE;
        ShowValue(field, order);
        m_bShowingFigure = bWas;
        m_typed[field.nControl] = FALSE;
    }
    const BOOL bWas = m_bShowingFigure;
    m_bShowingFigure = TRUE;
    ApplyOrderFlags(order);
    m_bShowingFigure = bWas;
    return bAll;
}

void CModifyOrderForm::ShowFigure(int nId, LPCSTR pszText, CEnhancedEdit* pEdit)
{
    // The figure as the field shows it, without writing it there.
    const CString strShown = pEdit != nullptr && *pszText != '\0' ? CString(pEdit->FormatNumberText(pszText)) : CString(pszText);
    if (GetText(nId) == strShown)
        return;
    const BOOL bWas = m_bShowingFigure;
    m_bShowingFigure = TRUE;
    SetText(nId, pszText);
    if (pEdit != nullptr && !pEdit->IsEmpty())
        pEdit->Reformat();
    m_bShowingFigure = bWas;
}

void CModifyOrderForm::MarkTyped(int nControl)
{
    if (!m_bShowingFigure)
        m_typed[nControl] = TRUE;
}

BOOL CModifyOrderForm::IsTyped(int nControl) const
{
    const auto it = m_typed.find(nControl);
    return it != m_typed.end() && it->second;
}

LRESULT CModifyOrderForm::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Keys, a paste, Clear, the field's own format of what was typed: the trader's.
    if (uMsg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && !m_bShowingFigure) {
        const auto it = m_typed.find(LOWORD(wParam));
        if (it != m_typed.end())
            it->second = TRUE;
    }
    return COrderFormBase::WindowProc(uMsg, wParam, lParam);
}

CString CModifyOrderForm::PriceOf(const OPEN_ORDER& order) const
{
    const int nDecimals = order.bKse ? KSE_PRICE_DECIMALS : US_PRICE_DECIMALS;
    const int nType = COrderType::GetCodeByText(order.strType);
    CString strPrice;
    if (IsStopType(nType))
        strPrice = FormatPrice(order.dStop, nDecimals);
    if (IsLimitType(nType))
        strPrice += (strPrice.IsEmpty() ? CString() : CString(" / ")) + FormatPrice(order.dLimit, nDecimals);
    if (strPrice.IsEmpty())
        strPrice = order.strType;
    // The validity, dated as the acknowledgements date it.
    if (!order.strDuration.IsEmpty())
        strPrice.FormatMessage(IDS_FORM_PRICE_AND_VALIDITY, static_cast<LPCSTR>(CString(strPrice)), static_cast<LPCSTR>(order.strDuration));
    if (COrderDur::GetCodeByText(order.strDuration) == 1 && order.goodTill.GetStatus() == COleDateTime::valid)
        strPrice += " " + order.goodTill.Format("%d/%m/%Y");
    return strPrice;
}

void CModifyOrderForm::FollowFields()
{
    OPEN_ORDER now;
    if (!ReadOpenOrder(GetRoads().bKse, m_nOrder, &now) || now.nOrder != m_nOrder)
        return;
    const BOOL bNewDoubt = !now.strDoubted.IsEmpty() && now.strDoubted != m_order.strDoubted;
    // Every field the form shows or sends, and what may be changed of it.
    BOOL bChanged = now.bChangeable != m_order.bChangeable || now.bDurationFixed != m_order.bDurationFixed;
    for (const MODIFY_FIELD& field : GetFields())
        bChanged = bChanged || OrderValue(now, field.nSource) != OrderValue(m_order, field.nSource);
    if (!bChanged) {
        m_order.strDoubted = now.strDoubted;
        if (bNewDoubt)
            TellDoubt(1);
        return;
    }
    const BOOL bAllShown = ShowFields(now, /*bLoad=*/FALSE);
    m_order = now;
    if (m_bChangeable != (now.bChangeable != FALSE)) {
        m_bChangeable = now.bChangeable;
        if (!m_pending.IsCheckPending() && !IsInModal())
            EnableModify();
    }
    // A cancel stands for the order as it stands; its request names only the order.
    m_loaded = OrderSnapshot(now);
    if (m_nOwnChange != 0)
        m_unplaced.emplace_back(now, bAllShown);       // the trader's, or another desk's: its answer tells
    else if (m_bOwnLineDue && IsOwnReading(now, FALSE))
        m_bOwnLineDue = !IsOwnReading(now, TRUE);       // the acknowledged change's own line
    else
        TellOthersChange(now, bAllShown);
    // Whatever changed, the quantity stays in doubt: the notice says so again.
    if (!now.strDoubted.IsEmpty())
        TellDoubt(1);
}

BOOL CModifyOrderForm::IsQuantityInDoubt()
{
    if (m_order.strDoubted.IsEmpty())
        return FALSE;
    // The lines in doubt may differ in every figure: each one shown must be the trader's.
    for (const MODIFY_FIELD& field : GetFields())
        if (field.nKind == MFK_FIGURE && HasControl(field.nControl) && !IsTyped(field.nControl) &&
            !GetText(field.nControl).IsEmpty())
            return TRUE;
    return FALSE;
}

void CModifyOrderForm::TellDoubt(int nPriority)
{
    const CString strOrder = Whole(m_nOrder), strQuantity = Shares(atol(m_order.strQuantity)),
                  strDoubted = Shares(atol(m_order.strDoubted));
    CString strText;
    strText.FormatMessage(IDS_FORM_QUANTITY_DOUBTED, static_cast<LPCSTR>(strOrder), static_cast<LPCSTR>(strQuantity),
                          static_cast<LPCSTR>(strDoubted));
    ShowMarketInfo(strText, 0, nPriority);
    if (m_controls.nNotice != 0) {
        strText.FormatMessage(IDS_FORM_NOTICE_DOUBTED, static_cast<LPCSTR>(strOrder), static_cast<LPCSTR>(strQuantity),
                              static_cast<LPCSTR>(strDoubted));
        SetText(m_controls.nNotice, strText);
    }
}

void CModifyOrderForm::TellOthersChange(const OPEN_ORDER& order, BOOL bAllShown, BOOL bClosing)
{
    ++m_nChanges;
    if (bClosing)
        TellChange(order, IDS_FORM_NOTICE_CHANGED, IDS_FORM_NOTICE_CHANGED, 1);
    else
        TellChange(order, bAllShown ? IDS_FORM_ORDER_CHANGED : IDS_FORM_ORDER_CHANGED_TYPED,
                   bAllShown ? IDS_FORM_NOTICE_CHANGED : IDS_FORM_NOTICE_CHANGED_TYPED, bAllShown ? 1 : 2);
}

namespace {
// Whether two snapshots give the order the same value of that source; side and type no change
// alters, and the days follow the date.
BOOL SameInShot(const ORDER_TICKET_SNAPSHOT& a, const ORDER_TICKET_SNAPSHOT& b, int nSource)
{
    switch (nSource) {
    case OS_QUANTITY: return atof(a.strQuantity) == atof(b.strQuantity);
    case OS_LIMIT:
    case OS_LIMIT_TEXT: return atof(a.strLimitPrice) == atof(b.strLimitPrice);
    case OS_STOP:
    case OS_STOP_TEXT: return atof(a.strStopPrice) == atof(b.strStopPrice);
    case OS_VALIDITY: return a.nValidity == b.nValidity;
    case OS_GOOD_TILL:
        return a.nValidity != 1 || b.nValidity != 1 || a.goodTill.Format("%Y%m%d") == b.goodTill.Format("%Y%m%d");
    default: return TRUE;
    }
}
}  // namespace

BOOL CModifyOrderForm::IsOwnReading(const OPEN_ORDER& reading, BOOL bWhole)
{
    const ORDER_TICKET_SNAPSHOT now = OrderSnapshot(reading), before = OrderSnapshot(m_beforeOwn);
    for (const MODIFY_FIELD& field : GetFields())
        if (!SameInShot(now, m_ownShot, field.nSource) && (bWhole || !SameInShot(now, before, field.nSource)))
            return FALSE;
    return TRUE;
}

void CModifyOrderForm::PlaceChanges(BOOL bMade, BOOL bClosing)
{
    // Until the change's own line came, a reading may hold some of it (the row takes the
    // acknowledged quantity before its line); after it, only the whole change is the trader's.
    // Told once, as the order reads now: a change of another desk that the trader's overtook is
    // no longer what the order reads.
    BOOL bOthers = FALSE, bAllShown = TRUE;
    m_bOwnLineDue = bMade;
    for (const auto& [reading, bShown] : m_unplaced) {
        if (bMade && IsOwnReading(reading, !m_bOwnLineDue)) {
            m_bOwnLineDue = m_bOwnLineDue && !IsOwnReading(reading, TRUE);
        } else {
            bOthers = TRUE;
            bAllShown = bShown;
        }
    }
    m_unplaced.clear();
    if (bOthers)
        TellOthersChange(m_order, bAllShown, bClosing);
}

void CModifyOrderForm::TellChange(const OPEN_ORDER& order, UINT nLine, UINT nNotice, int nPriority)
{
    const CString strOrder = Whole(m_nOrder), strQuantity = Shares(atol(order.strQuantity)), strPrice = PriceOf(order);
    CString strText;
    strText.FormatMessage(nLine, static_cast<LPCSTR>(strOrder), static_cast<LPCSTR>(strQuantity), static_cast<LPCSTR>(strPrice));
    ShowMarketInfo(strText, 0, nPriority);
    if (m_controls.nNotice != 0) {
        strText.FormatMessage(nNotice, static_cast<LPCSTR>(strOrder), static_cast<LPCSTR>(strQuantity), static_cast<LPCSTR>(strPrice));
        SetText(m_controls.nNotice, strText);
    }
}

void CModifyOrderForm::ShowDays(int nId, LPCSTR pszDays)
{
    const BOOL bWas = m_bShowingFigure;
    m_bShowingFigure = TRUE;
    SetText(nId, pszDays);
    m_bShowingFigure = bWas;
    m_strDaysShown = GetText(nId);
}

void CModifyOrderForm::EnableModify()
{
    EnableControl(m_controls.nModify, m_bChangeable && !m_bModifyWaiting);
}

BOOL CModifyOrderForm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (nId == m_controls.nModify || nId == m_controls.nCancel)) {
        Submit(nId == m_controls.nModify);
        return TRUE;
    }
    return COrderFormBase::OnCommand(wParam, lParam);
}

void CModifyOrderForm::Submit(BOOL bModify)
{
    if (IsInModal() || m_bEnding || m_bFinished || m_nOrder == 0 || (bModify && !m_bChangeable) || !FollowOrder())
        return;
    // A change checked now would be reviewed against the order before the one due: it waits.
    if (bModify && m_nOwnChange != 0) {
        m_bModifyWaiting = TRUE;
        EnableModify();
        return;
    }
    // A cancel stands for the order as it stands, whatever the fields hold by now.
    ORDER_TICKET_SNAPSHOT shot = bModify ? TakeSeriesSnapshot() : m_loaded;
    m_nChangesAtSubmit = m_nChanges;
    shot.nOrderNumber = m_nOrder;
    if (const UINT nRefusal = CheckModify(shot)) {
        Refuse(nRefusal, nRefusal == IDS_ORDER_NO_QUANTITY ? m_controls.nQuantity : 0);
        return;
    }
    // A date the exchange's day has passed is refused for what it is.
    const COleDateTime today = GetOrderToday();
    if (bModify && shot.nValidity == 1 && shot.nOrderType != 3 && shot.goodTill.GetStatus() == COleDateTime::valid &&
        shot.goodTill < today) {
        CString strText;
        strText.FormatMessage(IDS_FORM_GOOD_TILL_PASSED, static_cast<LPCSTR>(shot.goodTill.Format("%d/%m/%Y")),
                              static_cast<LPCSTR>(today.Format("%d/%m/%Y")));
        ShowMarketInfo(strText, 0, 2);
        EnableModify();
        return;
    }
    // A quantity the trader did not type goes out only when the lines tell it is the order's.
    if (bModify && IsQuantityInDoubt()) {
        TellDoubt(2);
        if (HasControl(m_controls.nQuantity))
            ::SetFocus(::GetDlgItem(m_hWnd, m_controls.nQuantity));
        EnableModify();
        return;
    }
    if (shot.nSide == 1 || shot.nSide == 27)
        SetKeptTicketFlag(shot.bTicketFlag);
    const MODIFY_ROAD& roads = GetRoads();
    if (!bModify) {
        CServerMessage preview(1);
        UINT nRefusal = 0;
        if (!BuildLocalPreview(*roads.cancel.pCheck, ValuesOf(shot, nullptr), &preview, &nRefusal)) {
            Refuse(nRefusal, 0);
            return;
        }
        m_pending.ForgetCheck();
        Review(roads.cancel, MODE_CANCEL, preview, shot);
        return;
    }
    UINT nRefusal = 0;
    const long nNumber = SendBody(*roads.modify.pCheck, ValuesOf(shot, nullptr), &nRefusal);
    if (nRefusal != 0) {
        Refuse(nRefusal, 0);
        return;
    }
    m_pending.CheckSent(roads.modify, nNumber, shot);
    EnableControl(m_controls.nModify, FALSE);
}

ORDER_TICKET_SNAPSHOT CModifyOrderForm::OrderSnapshot(const OPEN_ORDER& order)
{
    ORDER_TICKET_SNAPSHOT shot = TakeSeriesSnapshot();
    shot.nOrderNumber = m_nOrder;
    const COleDateTime today = GetOrderToday();
    const COleDateTime date = order.goodTill.GetStatus() == COleDateTime::valid ? order.goodTill : GoodTillFromDays(today, 1);
    for (const MODIFY_FIELD& field : GetFields()) {
        const CString strValue = OrderValue(order, field.nSource);
        switch (field.nSource) {
        case OS_SIDE: shot.nSide = atoi(strValue); break;
        case OS_ORDER_TYPE: shot.nOrderType = atoi(strValue); break;
        case OS_VALIDITY: shot.nValidity = atoi(strValue); break;
        case OS_QUANTITY: shot.strQuantity = strValue; break;
        case OS_LIMIT:
        case OS_LIMIT_TEXT: shot.strLimitPrice = strValue; break;
        case OS_STOP:
        case OS_STOP_TEXT: shot.strStopPrice = strValue; break;
        case OS_GOOD_TILL: shot.goodTill = date; break;
        case OS_DAYS: {
            // A date already past has no count of days to come.
            const long nDays = GoodTillDays(today, date);
            shot.strDays = nDays >= 0 ? Whole(nDays) : CString();
            break;
        }
        default: break;
        }
    }
    return shot;
}

ORDER_TICKET_SNAPSHOT CModifyOrderForm::TakeSeriesSnapshot()
{
    ORDER_TICKET_SNAPSHOT shot = TakeSnapshot();
    shot.strUnderlying = m_series.strUnderlying;
    shot.nRight = m_series.nRight;
    shot.strStrike = m_series.strStrike;
    shot.strExpiryKey = m_series.strExpiryKey;
    return shot;
}

void CModifyOrderForm::Refuse(UINT nTextId, int nFocus)
{
    // What is already in flight stays so: its reply is still told.
    ShowRefusal(nTextId, nFocus);
    EnableModify();
}

void CModifyOrderForm::OnPreviewReply(CServerMessage* pMsg)
{
    if (!m_pending.IsCheckReply(pMsg) || IsInModal())
        return;
    const ORDER_ROAD& road = *m_pending.GetRoad();
    // Copies: the review opens after this line, and the link reads on while it runs.
    const ORDER_TICKET_SNAPSHOT shot = m_pending.GetSnapshot();
    const CServerMessage reply(*pMsg);
    m_pending.ForgetCheck();
    if (reply.GetLong(road.nCheckError) != 0) {
        ShowReplyError(reply, road.nCheckError);
        EnableModify();
        return;
    }
    const ORDER_ROAD* pRoad = &road;
    AfterLine([this, pRoad, reply, shot] { Review(*pRoad, MODE_MODIFY, reply, shot); });
}

void CModifyOrderForm::Review(const ORDER_ROAD& road, int nMode, const CServerMessage& preview,
                              const ORDER_TICKET_SNAPSHOT& shot)
{
    if (m_bFinished) {
        // The order ended before its review could open: that was told, and nothing is reviewed.
        m_bEnding = FALSE;
        if (!m_pending.IsOrderPending())
            CloseOpening();
        return;
    }
    const CString strName = GetSecurityName();
    std::unique_ptr<CReviewDialog> pDialog;
    if (road.nReview == OR_US) {
        auto pUs = std::make_unique<CReviewOrderDlg>(preview, &strName, nMode);
        pUs->SetOptionSeries(OptionSeriesText(shot));
        pUs->SetMarket(shot.strMarketName);
        pDialog = std::move(pUs);
    } else if (road.nReview == OR_ODD_LOT)
        pDialog = std::make_unique<CReviewOrderOddLotKSEDlg>(preview, &strName, nMode);
    else
        pDialog = std::make_unique<CReviewOrderKSEDlg>(preview, &strName, nMode, FALSE);
    if (road.nReviewTitle != 0)
        pDialog->SetTitleId(road.nReviewTitle);
    const INT_PTR nResult = RunModal(*pDialog);
    if (DeleteIfGone())
        return;                 // its window is gone
    if (m_bEnding) {
        m_bEnding = FALSE;      // done with: a form loaded again takes a Submit
        if (!m_pending.IsOrderPending())
            CloseOpening();
        return;
    }
    if (nResult == IDOK) {
        // The order may have ended while the review was open: then nothing goes out. A change
        // reviewed before another desk changed the order would put back what that desk set.
        if (!FollowOrder())
            return;
        if (nMode == MODE_MODIFY && m_nChanges != m_nChangesAtSubmit) {
            TellChange(m_order, IDS_FORM_ORDER_CHANGED_REVIEWED, IDS_FORM_NOTICE_CHANGED_REVIEWED, 2);
            EnableModify();
            return;
        }
        if (nMode == MODE_MODIFY && IsQuantityInDoubt()) {
            TellDoubt(2);
            EnableModify();
            return;
        }
        UINT nRefusal = 0;
        const long nNumber = SendBody(*road.pOrder, ValuesOf(shot, pDialog->GetPassword()), &nRefusal);
        if (nRefusal != 0) {
            Refuse(nRefusal, 0);
            return;
        }
        m_pending.OrderSent(road, nNumber, shot);
        m_sentHere.insert(nNumber);
        if (nMode == MODE_MODIFY) {
            m_nOwnChange = nNumber;
            m_ownShot = shot;
            m_formAtSend = TakeSeriesSnapshot();
            m_beforeOwn = m_order;
            m_unplaced.clear();
            m_bOwnLineDue = FALSE;
        }
    }
    EnableModify();
}

void CModifyOrderForm::OnAcknowledgement(CServerMessage* pMsg)
{
    OUTSTANDING_ORDER order;
    if (!m_pending.TakeOrderReply(pMsg, &order))
        return;
    const ORDER_ACK& ack = *order.pRoad->pAck;
    CString strText;
    const BOOL bKse = order.pRoad->nKseType >= 0;
    // An order's change names it as its placing did.
    const BOOL bDone = BuildAcknowledgement(ack, *pMsg, AcknowledgedName(ack, *pMsg, order.shot, bKse), &strText);
    if (!bDone)
        ShowReplyError(*pMsg, ack.nError);
    // A cancel whose order's status line came first was told by it: the order's end is told once.
    else if (ack.nKind != ACK_CANCELLED || IsFirstToTellOrderEnd(bKse, Whole(order.shot.nOrderNumber)))
        ShowMarketInfo(strText, 0, 1);
    const BOOL bOwnChange = order.nNumber == m_nOwnChange && order.shot.nOrderNumber == m_nOrder;
    const BOOL bSentHere = m_sentHere.erase(order.nNumber) != 0;
    if (bOwnChange) {
        // The row as the lines before this answer left it, with a line whose notice is still to
        // come; then whose each change seen meanwhile was.
        if (!m_bFinished && !FollowOrder())
            return;             // the order ended: told, and the form ends
        m_nOwnChange = 0;
        PlaceChanges(bDone, !m_bModifyWaiting && bDone && bSentHere && !Busy(ack));
        if (m_bModifyWaiting) {
            // The trader's next change: checked and reviewed now, as if Modify were pressed again.
            m_bModifyWaiting = FALSE;
            AfterLine([this] { Submit(TRUE); });
            return;
        }
    }
    // A change or cancel made ends the form it was sent from, unless the trader's next command is
    // under way; one that ended meanwhile closes with its last reply.
    if ((bDone && bSentHere && !Busy(ack)) || (m_bFinished && !m_pending.IsOrderPending()))
        EndForm();
}

BOOL CModifyOrderForm::Busy(const ORDER_ACK& ack)
{
    return ack.nKind == ACK_MODIFIED && (IsInModal() || m_pending.IsCheckPending() || TypedSinceSent());
}

BOOL CModifyOrderForm::TypedSinceSent()
{
    const ORDER_TICKET_SNAPSHOT now = TakeSeriesSnapshot();
    for (const MODIFY_FIELD& field : GetFields())
        if (IsTyped(field.nControl) && !SameInShot(now, m_formAtSend, field.nSource))
            return TRUE;
    return FALSE;
}

void CModifyOrderForm::OnNC(CServerMessage* pMsg)
{
    // Once the form's own acknowledgement told the order's end, its status line tells nothing new.
    if (m_nOrder == 0 || m_bFinished || pMsg->GetLong(0) != m_nOrder)
        return;
    // What happened to the order, by its new status, with the reference the server gave it.
    EndWithOrder(pMsg->GetLong(2), pMsg->GetField(4));
}

void CModifyOrderForm::OnOrderLine(CServerMessage* pMsg, int nOrderField)
{
    if (m_nOrder != 0 && !m_bFinished && pMsg != nullptr && pMsg->GetLong(nOrderField) == m_nOrder && m_hWnd != nullptr)
        ::PostMessageA(m_hWnd, WM_FORM_ORDER_ROWS, 0, 0);
}

LRESULT CModifyOrderForm::OnOrderRowChanged(WPARAM, LPARAM)
{
    FollowOrder();
    return 0;
}

BOOL CModifyOrderForm::FollowOrder()
{
    if (m_nOrder == 0 || m_bFinished)
        return !m_bFinished;
    const BOOL bKse = GetRoads().bKse;
    const CDataBuffer* pRow = OrderRow(bKse, m_nOrder);
    if (pRow == nullptr)
        return TRUE;
    const long nStatus = pRow->GetLong(bKse ? static_cast<int>(KC_STATE) : static_cast<int>(UC_STATUS));
    if (IsOpenStatus(nStatus)) {
        SetText(m_controls.nOpen, Shares(pRow->GetInt64(bKse ? static_cast<int>(KC_OPEN) : static_cast<int>(UC_OPEN))));
        SetText(m_controls.nFilled, Shares(pRow->GetInt64(bKse ? static_cast<int>(KC_FILLED) : static_cast<int>(UC_FILLED))));
        FollowFields();
        return TRUE;
    }
    EndWithOrder(nStatus, nullptr);
    return FALSE;
}

void CModifyOrderForm::EndWithOrder(long nStatus, LPCSTR pszReference)
{
    // By status: filled, cancelled, expired, any other end; with the server's reference or without.
    static const UINT s_withReference[] = {IDS_ORDER_ENDED_FILLED, IDS_ORDER_ENDED_CANCELLED, IDS_ORDER_ENDED_EXPIRED, IDS_ORDER_ENDED};
    static const UINT s_alone[] = {IDS_FORM_ORDER_FILLED, IDS_FORM_ORDER_CANCELLED, IDS_FORM_ORDER_EXPIRED, IDS_FORM_ORDER_ENDED};
    const int nKind = nStatus == ORDER_STATUS_FILLED      ? 0
                      : nStatus == ORDER_STATUS_CANCELLED ? 1
                      : nStatus == ORDER_STATUS_EXPIRED   ? 2
                                                          : 3;
    if (IsFirstToTellOrderEnd(GetRoads().bKse, Whole(m_nOrder))) {
        // The order named as the order-status tables name it when they tell its end: side, then a
        // KSE stock's symbol, an option's series or a US symbol.
        const CString strName = GetRoads().bKse ? KseOrderName(atol(m_order.strSymbol))
                                : IsOptionOrder()  ? GetSeriesText()
                                                   : m_order.strSymbol;
        CString strText;
        strText.FormatMessage((pszReference != nullptr ? s_withReference : s_alone)[nKind], static_cast<LPCSTR>(Whole(m_nOrder)),
                              static_cast<LPCSTR>(m_order.strSide), static_cast<LPCSTR>(strName),
                              pszReference != nullptr ? pszReference : "");
        ShowMarketInfo(strText, 0, 1);
    }
    EndForm();
}

void CModifyOrderForm::EndForm()
{
    m_bFinished = TRUE;
    m_bModifyWaiting = FALSE;
    m_pending.ForgetCheck();
    EnableControl(m_controls.nModify, FALSE);
    EnableControl(m_controls.nCancel, FALSE);
    if (m_pending.IsOrderPending() && !IsInModal())
        return;                 // each order sent is answered first; the last reply closes the form
    if (IsInModal()) {
        // The review closes the form when it is over.
        m_bEnding = TRUE;
        CancelModal();
        return;
    }
    CloseOpening();
}

void CModifyOrderForm::CloseOpening()
{
    // A close posted to the frame would shut whatever the trader loaded into the form before it
    // came: the form's own call asks first whether this opening still stands.
    const std::weak_ptr<char> opening = m_pOpening;
    TbPostCall([this, opening] {
        if (opening.expired() || m_hWnd == nullptr)
            return;
        if (const HWND hFrame = ::GetParent(m_hWnd))
            ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
    });
}
