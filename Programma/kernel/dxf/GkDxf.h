#pragma once

// The kernel's DXF R11/R12 engine: the file layer and the entity reader with
// its conversion to curves.

#include "kernel/dxf/GkDxfEntity.h"
#include "kernel/dxf/GkDxfFile.h"
