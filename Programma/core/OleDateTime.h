#pragma once

#include <string>

// A calendar date with a status, as attribute fields keep their dates.
// The zero date is 30 December 1899.
class COleDateTime
{
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(int year, int month, int day) { SetDate(year, month, day); }

    // Sets the date; an impossible date makes the status invalid.
    int SetDate(int year, int month, int day);
    int GetYear() const { return m_year; }
    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    bool operator==(const COleDateTime& other) const = default;

private:
    int m_year = 1899;
    int m_month = 12;
    int m_day = 30;
    DateTimeStatus m_status = valid;
};

bool IsValidDate(int year, int month, int day);
