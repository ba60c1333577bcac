#pragma once

#include <geos_c.h>

#include <memory>
#include <string>

// The GEOS reentrant API needs a context per thread. CGeosContext owns one
// (made on construction, finished on destruction) and keeps the last error
// GEOS reported; GeosHandle() gives the calling thread's own, made on first
// use and finished when the thread ends.
class CGeosContext
{
public:
    CGeosContext();
    ~CGeosContext();
    CGeosContext(const CGeosContext&) = delete;
    CGeosContext& operator=(const CGeosContext&) = delete;

    GEOSContextHandle_t Handle() const { return m_handle; }
    const std::string& LastError() const { return m_lastError; }

private:
    static void OnError(const char* message, void* self);

    GEOSContextHandle_t m_handle = nullptr;
    std::string m_lastError;
};

CGeosContext& ThreadGeos();
inline GEOSContextHandle_t GeosHandle()
{
    return ThreadGeos().Handle();
}

// Owning pointer to a geometry of the calling thread's context.
struct GeosGeometryFree {
    void operator()(GEOSGeometry* geometry) const
    {
        if (geometry)
            GEOSGeom_destroy_r(GeosHandle(), geometry);
    }
};
using GeosGeometryPtr = std::unique_ptr<GEOSGeometry, GeosGeometryFree>;

struct GeosCoordSeqFree {
    void operator()(GEOSCoordSequence* seq) const
    {
        if (seq)
            GEOSCoordSeq_destroy_r(GeosHandle(), seq);
    }
};
using GeosCoordSeqPtr = std::unique_ptr<GEOSCoordSequence, GeosCoordSeqFree>;
