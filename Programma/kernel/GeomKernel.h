#pragma once

// The curve kernel's public header: plain records and free functions, no
// dependency beyond the standard library.

#include "kernel/GkArc.h"
#include "kernel/GkBezier.h"
#include "kernel/GkBoolean.h"
#include "kernel/GkBox.h"
#include "kernel/GkClassify.h"
#include "kernel/GkCleanup.h"
#include "kernel/GkConic.h"
#include "kernel/GkCurve.h"
#include "kernel/GkDxf.h"
#include "kernel/GkFlatten.h"
#include "kernel/GkIntersect.h"
#include "kernel/GkList.h"
#include "kernel/GkOwned.h"
#include "kernel/GkLoop.h"
#include "kernel/GkLoopBuild.h"
#include "kernel/GkMeasure.h"
#include "kernel/GkOffset.h"
#include "kernel/GkPolyline.h"
#include "kernel/GkRegion.h"
#include "kernel/GkSpline.h"
#include "kernel/GkToleranceScope.h"
#include "kernel/GkTransform.h"
#include "kernel/GkTypes.h"
#include "kernel/GkVector.h"
