/*
 * Saves three process-wide tolerances on construction and writes them back on destruction, whether
 * or not a setter was called. Scopes may be nested if they end in reverse order, as each restores
 * the values it found.
 */
#include "fuselage/common/ToleranceScope.h"

#include "core/ProgramContext.h"
#include "kernel/GeomKernel.h"

CToleranceScope::CToleranceScope()
    : m_kernelZero(gk_get_zero_tolerance()), m_kernelFactor(gk_get_tolerance_factor()),
      m_geometryTolerance(ProgramContext().GeometricTolerance)
{
}

CToleranceScope::~CToleranceScope()
{
    // The zero tolerance keeps the factor: it goes back first.
    gk_set_zero_tolerance(m_kernelZero);
    gk_set_tolerance_factor(m_kernelFactor);
    ProgramContext().GeometricTolerance = m_geometryTolerance;
}

void CToleranceScope::SetKernelFactor(double factor)
{
    gk_set_tolerance_factor(factor);
}

void CToleranceScope::SetGeometryTolerance(double tolerance)
{
    ProgramContext().GeometricTolerance = tolerance;
}
