#pragma once

#include "kernel/curves/GkTypes.h"

// Sets the kernel's process-wide tolerances for a scope and restores them
// when it ends; the defaults are the design program's (epsilon 1e-6, distance
// factor 10000, so delta = 0.01).
class GkToleranceScope
{
public:
    explicit GkToleranceScope(double zero = 1e-6, double factor = 10000)
        : zero_(gk_get_zero_tolerance()), factor_(gk_get_tolerance_factor())
    {
        // The factor first: setting the zero tolerance keeps the factor.
        gk_set_tolerance_factor(factor);
        gk_set_zero_tolerance(zero);
    }
    ~GkToleranceScope()
    {
        gk_set_zero_tolerance(zero_);
        gk_set_tolerance_factor(factor_);
    }
    GkToleranceScope(const GkToleranceScope&) = delete;
    GkToleranceScope& operator=(const GkToleranceScope&) = delete;

private:
    double zero_;
    double factor_;
};
