/*
 * Points the global units pointer at an object it owns and restores the former pointer on
 * destruction, so nested scopes must end in reverse order.
 */
#pragma once

#include "core/UnitsDialog.h"

#include <utility>

// The program-wide units object for one test.
class UnitsScope
{
public:
    explicit UnitsScope(int code) : m_previous(std::exchange(g_pUnitsDialog, &m_units))
    {
        m_units.SetUnitCode(code);
    }
    ~UnitsScope() { g_pUnitsDialog = m_previous; }
    UnitsScope(const UnitsScope&) = delete;
    UnitsScope& operator=(const UnitsScope&) = delete;

private:
    CUnitsDialog m_units;
    CUnitsDialog* m_previous;
};
