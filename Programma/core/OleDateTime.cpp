/*
 * Checks calendar dates for years 100 to 9999 and stores only those that pass.
 */
#include "core/OleDateTime.h"

bool IsValidDate(int year, int month, int day)
{
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

int COleDateTime::SetDate(int year, int month, int day)
{
    if (!IsValidDate(year, month, day)) {
        // The old year, month and day stay; only the status and the result tell of the refusal.
        m_status = invalid;
        return 1;
    }
    m_year = year;
    m_month = month;
    m_day = day;
    m_status = valid;
    return 0;
}
