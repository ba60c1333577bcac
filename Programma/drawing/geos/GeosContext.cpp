/*
 * Ties each GEOS context to its owning object: the object's address goes along as handler data, so
 * an error message lands in its own m_lastError.
 */
#include "drawing/geos/GeosContext.h"

CGeosContext::CGeosContext() : m_handle(GEOS_init_r())
{
    if (m_handle)
        GEOSContext_setErrorMessageHandler_r(m_handle, &CGeosContext::OnError, this);
}

CGeosContext::~CGeosContext()
{
    if (m_handle)
        GEOS_finish_r(m_handle);
}

void CGeosContext::OnError(const char* message, void* self)
{
    static_cast<CGeosContext*>(self)->m_lastError = message ? message : "";
}

CGeosContext& ThreadGeos()
{
    thread_local CGeosContext context;
    return context;
}
