#include "account/OrderLife.h"

#include <cstdint>

#include "framework/base/NorvGlobals.h"
#include "market/DataArray.h"
#include "market/TableLinks.h"

#define IDS_ORDER_QUANTITY_DOUBTED 40492
// The warning colour of the grid's palette.
#define ORDER_DOUBT_COLOUR 3

namespace {
void NoteQuantity(ORDER_LIFE& life, double dQuantity, double dFilled)
{
    for (ORDER_QUANTITY_SEEN& seen : life.seen)
        if (seen.dQuantity == dQuantity) {
            seen.dFirstFilled = std::min(seen.dFirstFilled, dFilled);
            if (seen.nLastArrived <= life.nAnsweredAt)
                seen.nFirstSince = life.nLines;
            // A line of fewer fills than one taken is an old one told again.
            if (dFilled >= seen.dLastFilled) {
                seen.dLastFilled = dFilled;
                seen.nLastArrived = life.nLines;
            }
            return;
        }
    life.seen.push_back({dQuantity, dFilled, dFilled, life.nLines, life.nLines});
}

// TRUE when a line of that quantity came since the last acknowledgement and a line of another
// quantity, counting as many fills or more, came after it: the first may be the change's line,
// a later one an old line told again.
BOOL IsPassed(const ORDER_LIFE& life, double dQuantity)
{
    const auto it = std::find_if(life.seen.begin(), life.seen.end(),
                                 [dQuantity](const ORDER_QUANTITY_SEEN& seen) { return seen.dQuantity == dQuantity; });
    if (it == life.seen.end() || it->nLastArrived <= life.nAnsweredAt)
        return FALSE;
    return std::any_of(life.seen.begin(), life.seen.end(), [&](const ORDER_QUANTITY_SEEN& seen) {
        return seen.dQuantity != dQuantity && seen.nLastArrived > it->nFirstSince && seen.dLastFilled >= it->dLastFilled;
    });
}

// Two open lines of as many fills and other quantities: which stands the lines may tell later.
BOOL IsUnplaced(const ORDER_LINE_COPY& shown, double dQuantity, double dFilled, long nStatus)
{
    return shown.IsKept() && !IsEndedOrderStatus(shown.nStatus) && !IsEndedOrderStatus(nStatus) &&
           shown.dFilled == dFilled && shown.dQuantity != dQuantity;
}

// TRUE when the line tells the order as it stands now rather than the line the row shows.
BOOL IsNewer(const ORDER_LIFE& life, const ORDER_LINE& line)
{
    const ORDER_LINE_COPY& shown = life.shown;
    if (!shown.IsKept())
        return TRUE;
    if (IsEndedOrderStatus(shown.nStatus))
        return FALSE;
    if (IsEndedOrderStatus(line.nStatus))
        return TRUE;
    if (line.dFilled != shown.dFilled)
        return line.dFilled > shown.dFilled;
    // The server's own word at as many fills: a reply's row, the line of an acknowledged change.
    if (line.bSure || (life.dAcked != 0 && line.dQuantity == life.dAcked))
        return TRUE;
    // The quantity that showed first is the one a change replaced; a tie goes to the later line.
    return line.dQuantity == shown.dQuantity || life.FirstCount(line.dQuantity) >= life.FirstCount(shown.dQuantity);
}
}  // namespace

ORDER_LINE_COPY::ORDER_LINE_COPY(const CServerMessage& line, int nLineMap, double dLineQuantity, double dLineFilled,
                                 long nLineStatus)
    : nMap(nLineMap), dQuantity(dLineQuantity), dFilled(dLineFilled), nStatus(nLineStatus),
      m_strLine(line.GetRawLine()), m_nMode(line.GetMode()), m_bKept(true)
{
}

CServerMessage* ORDER_LINE_COPY::GetLine() const
{
    if (!m_bKept)
        return nullptr;
    if (m_pParsed == nullptr) {
        // The parsed line holds the text now: the kept text goes.
        const CString strLine = std::move(m_strLine);
        m_pParsed = std::make_unique<CServerMessage>(strLine, m_nMode);
    }
    return m_pParsed.get();
}

double ORDER_LIFE::FirstCount(double dQuantity) const
{
    for (const ORDER_QUANTITY_SEEN& quantity : seen)
        if (quantity.dQuantity == dQuantity)
            return quantity.dFirstFilled;
    return -1;
}

ORDER_ROW_CHANGE TakeOrderLine(ORDER_LIFE& life, const ORDER_LINE& line)
{
    ++life.nLines;
    life.dLineFilled = std::max(life.dLineFilled, line.dFilled);
    // A line of a quantity the order had before, or one from before the reply the record began
    // with, may be an old line told again.
    const BOOL bMayBeOld = life.FirstCount(line.dQuantity) >= 0 || line.dFilled <= life.dFromReply;
    if (life.nLines == 1 && line.bSure)
        life.dFromReply = line.dFilled;
    NoteQuantity(life, line.dQuantity, line.dFilled);
    // The acknowledged change's own line: lines before it are older than the next change.
    if (life.dAwaited != 0 && line.dQuantity == life.dAwaited) {
        life.nAnsweredAt = life.nLines;
        life.dAwaited = 0;
    }
    if (IsNewer(life, line)) {
        const BOOL bSure = line.bSure || (life.dAcked != 0 && line.dQuantity == life.dAcked);
        // The order moved on by what the lines tell for sure: its quantity is no longer in doubt.
        if (bSure || !life.shown.IsKept() || line.dFilled != life.shown.dFilled ||
            line.dQuantity != life.shown.dQuantity || IsEndedOrderStatus(line.nStatus))
            life.dDoubted = 0;
        // Taken as a change at as many fills, it may as well be an old line told again: the
        // quantity it replaces stays in doubt.
        if (!bSure && bMayBeOld && IsUnplaced(life.shown, line.dQuantity, line.dFilled, line.nStatus))
            life.dDoubted = life.shown.dQuantity;
        life.dAcked = 0;
        // A line told again leaves the kept line as unplaced as it was; the server's word leaves
        // none.
        if (bSure)
            life.other = ORDER_LINE_COPY();
        else if (IsUnplaced(life.shown, line.dQuantity, line.dFilled, line.nStatus))
            life.other = std::move(life.shown);
        else if (!IsUnplaced(life.other, line.dQuantity, line.dFilled, line.nStatus))
            life.other = ORDER_LINE_COPY();
        if (life.nEnded == 0 && IsEndedOrderStatus(line.nStatus))
            life.nEnded = line.nStatus;
        life.shown = ORDER_LINE_COPY(*line.pLine, line.nMap, line.dQuantity, line.dFilled, line.nStatus);
        return ORDER_ROW_TAKES_LINE;
    }
    if (IsUnplaced(life.shown, line.dQuantity, line.dFilled, line.nStatus)) {
        life.other = ORDER_LINE_COPY(*line.pLine, line.nMap, line.dQuantity, line.dFilled, line.nStatus);
        life.dDoubted = line.dQuantity;
    }
    // An older line may tell that the quantity shown came first: the line kept beside it stands.
    const ORDER_LINE_COPY& other = life.other;
    if (other.IsKept() && IsUnplaced(life.shown, other.dQuantity, other.dFilled, other.nStatus) &&
        life.FirstCount(other.dQuantity) > life.FirstCount(life.shown.dQuantity)) {
        std::swap(life.shown, life.other);
        life.dDoubted = life.other.dQuantity;
        return ORDER_ROW_TAKES_KEPT;
    }
    return ORDER_ROW_KEEPS;
}

ORDER_ROW_CHANGE TakeOrderAcknowledgement(ORDER_LIFE& life, double dQuantity)
{
    if (life.nEnded != 0 || !(dQuantity > 0))
        return ORDER_ROW_KEEPS;
    const BOOL bPassed = IsPassed(life, dQuantity);
    const BOOL bLineCame = std::any_of(life.seen.begin(), life.seen.end(), [&](const ORDER_QUANTITY_SEEN& seen) {
        return seen.dQuantity == dQuantity && seen.nLastArrived > life.nAnsweredAt;
    });
    life.nAnsweredAt = life.nLines;
    life.dAwaited = bLineCame ? 0 : dQuantity;
    life.dAcked = 0;
    if (bPassed) {
        // The change's line came and a newer one after it, or it is still to come: the row keeps
        // its line, the acknowledged quantity in doubt beside it.
        if (life.shown.IsKept() && life.shown.dQuantity != dQuantity)
            life.dDoubted = dQuantity;
        return ORDER_ROW_KEEPS;
    }
    life.dDoubted = 0;
    if (life.shown.IsKept() && life.shown.dQuantity == dQuantity) {
        life.other = ORDER_LINE_COPY();
        return ORDER_ROW_KEEPS;
    }
    if (life.other.IsKept() && life.other.dQuantity == dQuantity && !IsEndedOrderStatus(life.other.nStatus)) {
        life.shown = std::move(life.other);
        life.other = ORDER_LINE_COPY();
        return ORDER_ROW_TAKES_KEPT;
    }
    // The change's line is still to come: the order is of that quantity meanwhile.
    life.other = ORDER_LINE_COPY();
    life.dAcked = dQuantity;
    return ORDER_ROW_KEEPS;
}

ORDER_COUNTS CountOrder(const ORDER_LIFE& life, double dRowQuantity, long nRowStatus)
{
    const double dQuantity = life.nEnded == 0 && life.dAcked > 0 ? life.dAcked : dRowQuantity;
    const double dFilled = life.Filled();
    const double dAtLeast = std::max(dQuantity, dFilled);
    if (life.nEnded != 0)
        return {life.nEnded, dAtLeast, 0, dFilled};
    if (dQuantity > 0 && dFilled >= dQuantity)
        return {3, dAtLeast, 0, dFilled};
    // Unfilled, it keeps the status its line gave it (waiting, open), unless that told of fills.
    const long nStatus = dFilled > 0 ? 6 : IsEndedOrderStatus(nRowStatus) || nRowStatus == 6 ? 2 : nRowStatus;
    return {nStatus, dQuantity, std::max(0.0, dQuantity - dFilled), dFilled};
}

void MarkOrderDoubt(CDataBuffer* pRow, ORDER_LIFE& life, int nQuantityCol, int nOpenCol)
{
    const BOOL bDoubt = DoubtedQuantityOf(life) != 0;
    // A row never marked stays as it is: a reply of many orders sets no attribute.
    if (pRow == nullptr || (!bDoubt && !life.bMarked))
        return;
    for (int nCol : {nQuantityCol, nOpenCol})
        pRow->SetCellAttribute(nCol, bDoubt ? ORDER_DOUBT_COLOUR : 0);
    life.bMarked = bDoubt;
}

CString OrderDoubtNote(const ORDER_LIFE& life, LPCSTR pszOrder, double dShownQuantity)
{
    const double dDoubted = DoubtedQuantityOf(life);
    if (dDoubted == 0)
        return CString();
    CString strShown, strDoubted;
    strShown.Format("%.0f", dShownQuantity);
    strDoubted.Format("%.0f", dDoubted);
    CString strNote;
    strNote.FormatMessage(static_cast<LPCSTR>(LoadMarketText(IDS_ORDER_QUANTITY_DOUBTED)),
                          GroupedNumber(static_cast<LPCSTR>(strShown)).c_str(),
                          GroupedNumber(static_cast<LPCSTR>(strDoubted)).c_str(), pszOrder);
    return strNote;
}

size_t ORDER_NUMBER_HASH::operator()(std::string_view order) const noexcept
{
    // Up to 19 digits fit a 64-bit number whole.
    if (order.empty() || order.size() > 19)
        return std::hash<std::string_view>()(order);
    uint64_t nNumber = 0;
    for (char ch : order) {
        if (ch < '0' || ch > '9')
            return std::hash<std::string_view>()(order);
        nNumber = nNumber * 10 + static_cast<uint64_t>(ch - '0');
    }
    return static_cast<size_t>(nNumber);
}

ORDER_LIFE& LifeOf(ORDER_LIVES& lives, std::string_view order)
{
    const auto it = lives.find(order);
    if (it != lives.end())
        return it->second;
    return lives.try_emplace(std::string(order)).first->second;
}

double DoubtedQuantityOf(const ORDER_LIVES& lives, std::string_view order)
{
    const auto it = lives.find(order);
    return it != lives.end() ? DoubtedQuantityOf(it->second) : 0;
}

std::unique_ptr<CServerMessage> COrderWaitingLines::Add(const CServerMessage& line)
{
    std::unique_ptr<CServerMessage> pGone;
    if (m_lines.size() >= m_nMax && !m_lines.empty()) {
        const std::string strOrder = m_lines.front()->GetFieldText(m_nOrderField);
        auto itOrder = m_byOrder.find(strOrder);
        if (itOrder != m_byOrder.end()) {
            itOrder->second.pop_front();
            if (itOrder->second.empty())
                m_byOrder.erase(itOrder);
        }
        pGone = std::move(m_lines.front());
        m_lines.pop_front();
    }
    m_lines.push_back(std::make_unique<CServerMessage>(line));
    m_byOrder[line.GetFieldText(m_nOrderField)].push_back(std::prev(m_lines.end()));
    return pGone;
}

std::vector<std::unique_ptr<CServerMessage>> COrderWaitingLines::Take(const std::string& strOrder)
{
    std::vector<std::unique_ptr<CServerMessage>> taken;
    auto itOrder = m_byOrder.find(strOrder);
    if (itOrder == m_byOrder.end())
        return taken;
    for (LINES::iterator it : itOrder->second) {
        taken.push_back(std::move(*it));
        m_lines.erase(it);
    }
    m_byOrder.erase(itOrder);
    return taken;
}

std::vector<std::unique_ptr<CServerMessage>> COrderWaitingLines::TakeAll()
{
    std::vector<std::unique_ptr<CServerMessage>> taken;
    for (std::unique_ptr<CServerMessage>& pLine : m_lines)
        taken.push_back(std::move(pLine));
    m_lines.clear();
    m_byOrder.clear();
    return taken;
}

std::vector<std::string> COrderWaitingLines::GetOrders() const
{
    std::vector<std::string> orders;
    for (const auto& [strOrder, lines] : m_byOrder)
        orders.push_back(strOrder);
    return orders;
}
