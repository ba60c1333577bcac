/*
 * Binds the kernel's records to std::unique_ptr through deleter types without state, so a record
 * is freed at scope exit, on reset or when another pointer is moved in, and release() gives the
 * raw pointer up to code that takes ownership. A null pointer never reaches a deleter. The three
 * list pointers all wrap a plain GkList, so the compiler cannot tell a list of loops from one of
 * curves: the alias must match the items.
 */
#pragma once

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegion.h"

#include <memory>

// Owning pointers for C++ callers: each frees its record with the kernel's
// matching free function. A list pointer frees the list with its items.

struct GkCurveFree {
    void operator()(GkCurve* curve) const { gk_curve_free(curve); }
};
using GkCurvePtr = std::unique_ptr<GkCurve, GkCurveFree>;

struct GkLoopFree {
    void operator()(GkLoop* loop) const { gk_loop_free(loop); }
};
using GkLoopPtr = std::unique_ptr<GkLoop, GkLoopFree>;

struct GkRegionFree {
    void operator()(GkRegion* region) const { gk_region_free(region); }
};
using GkRegionPtr = std::unique_ptr<GkRegion, GkRegionFree>;

struct GkCurveListFree {
    void operator()(GkList* list) const { gk_list_free_with(list, gk_curve_free); }
};
using GkCurveListPtr = std::unique_ptr<GkList, GkCurveListFree>;

struct GkLoopListFree {
    void operator()(GkList* list) const
    {
        // The list hands its items over untyped, so a lambda casts each back before freeing it.
        gk_list_free_with(list, [](void* loop) { gk_loop_free(static_cast<GkLoop*>(loop)); });
    }
};
using GkLoopListPtr = std::unique_ptr<GkList, GkLoopListFree>;

struct GkRegionListFree {
    void operator()(GkList* list) const
    {
        gk_list_free_with(list, [](void* region) { gk_region_free(static_cast<GkRegion*>(region)); });
    }
};
using GkRegionListPtr = std::unique_ptr<GkList, GkRegionListFree>;
