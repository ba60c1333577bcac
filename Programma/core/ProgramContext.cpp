/*
 * Builds the context on the first call, so static initialisers elsewhere can already use it;
 * nested scopes unwind in reverse.
 */
#include "core/ProgramContext.h"

CProgramContext& ProgramContext()
{
    static CProgramContext context;
    return context;
}

CProgramContextScope::CProgramContextScope(const CProgramContext& values) : m_saved(ProgramContext())
{
    ProgramContext() = values;
}

CProgramContextScope::~CProgramContextScope()
{
    ProgramContext() = m_saved;
}
