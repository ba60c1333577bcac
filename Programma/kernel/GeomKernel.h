#pragma once

// The curve kernel's public header: plain records and free functions, no
// dependency beyond the standard library.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkFlatten.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkOwned.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/curves/GkTransform.h"
#include "kernel/curves/GkTypes.h"
#include "kernel/curves/GkVector.h"
#include "kernel/dxf/GkDxf.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/regions/GkBoolean.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkCleanup.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkLoopBuild.h"
#include "kernel/regions/GkRegion.h"
