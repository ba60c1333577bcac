/*
 * Hands every caller the same options object, built on first use.
 */
#include "drawing/render/CadDisplayOptions.h"

CCadDisplayOptions& CadDisplayOptions()
{
    static CCadDisplayOptions options;
    return options;
}
