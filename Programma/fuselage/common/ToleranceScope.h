#pragma once

// The process-wide values a fuselage computation may change for its own
// duration: the curve kernel's tolerances and the program's geometric
// tolerance. Whatever the scope changed is put back when it ends, on every
// exit, exceptions included, so that no later computation runs with them.
class CToleranceScope
{
public:
    CToleranceScope();
    ~CToleranceScope();
    CToleranceScope(const CToleranceScope&) = delete;
    CToleranceScope& operator=(const CToleranceScope&) = delete;

    // The kernel's distance tolerance becomes its zero tolerance times the factor.
    void SetKernelFactor(double factor);
    void SetGeometryTolerance(double tolerance);

private:
    double m_kernelZero;
    double m_kernelFactor;
    double m_geometryTolerance;
};
