// The good-till rules.
#include "orders/GoodTill.h"

#include <cmath>
#include "refdata/ZorvatGlobals.h"

namespace {
// One calendar day, used to step dates off weekends.
const COleDateTimeSpan ONE_DAY(1, 0, 0, 0);

bool IsWeekend(const COleDateTime& date)
{
    const int nDay = date.GetDayOfWeek();   // 1 Sunday .. 7 Saturday
    return nDay == 1 || nDay == 7;
}

// Days typed into a ticket, within 1..90.
long ClampGoodTillDays(long nDays)
{
    return nDays < 1 ? 1 : nDays > GOOD_TILL_MAX_DAYS ? GOOD_TILL_MAX_DAYS : nDays;
}
}  // namespace

// The exchange date is a yyyymmdd number: nDate/10000 is the year, nDate/100%100 the month and
// nDate%100 the day, at midnight.
COleDateTime GetOrderToday()
{
    const long nDate = GetGlobals()->GetExchangeDate();
    return COleDateTime(static_cast<int>(nDate / 10000), static_cast<int>(nDate / 100 % 100), static_cast<int>(nDate % 100), 0, 0, 0);
}

COleDateTime GoodTillFromDays(const COleDateTime& today, long nDays)
{
    return today + COleDateTimeSpan(nDays, 0, 0, 0);
}

COleDateTime ClampGoodTillDate(const COleDateTime& today, const COleDateTime& picked, BOOL bWeekdays)
{
    const COleDateTime tomorrow = GoodTillFromDays(today, 1);
    const COleDateTime last = GoodTillFromDays(today, GOOD_TILL_MAX_DAYS);
    // A valid pick loses its time of day; an invalid one becomes tomorrow.
    COleDateTime date = picked.GetStatus() == COleDateTime::valid
                            ? COleDateTime(picked.GetYear(), picked.GetMonth(), picked.GetDay(), 0, 0, 0)
                            : tomorrow;
    if (date > last)
        date = last;
    while (bWeekdays && IsWeekend(date))
        date -= ONE_DAY;
    // With today a Friday and weekdays only, a picked Saturday steps back to Friday, which is
    // before tomorrow, so tomorrow (Saturday) moves forward to Monday.
    if (date < tomorrow) {
        date = tomorrow;
        while (bWeekdays && IsWeekend(date))
            date += ONE_DAY;
    }
    return date;
}

COleDateTime GoodTillFromTypedDays(const COleDateTime& today, long nDays, BOOL bWeekdays, long* pnDays)
{
    long nShown = ClampGoodTillDays(nDays);
    COleDateTime date = GoodTillFromDays(today, nShown);
    while (bWeekdays && IsWeekend(date)) {
        date -= ONE_DAY;
        --nShown;
    }
    // With today a Friday and 1 day typed, Saturday steps back to Friday with 0 days; this loop
    // then moves on to Monday, 3 days.
    while (bWeekdays && (nShown < 1 || IsWeekend(date))) {
        date += ONE_DAY;
        ++nShown;
    }
    *pnDays = nShown;
    return date;
}

long GoodTillDays(const COleDateTime& today, const COleDateTime& date)
{
    // The span is rounded to whole days, and a past date gives a negative count.
    return std::lround((date - today).GetTotalDays());
}
