/*
 * Matches the four option letters exactly and in capitals first, then sorts by the token's form,
 * so a lower-case "a" is never the option.
 */
#include "cad/input/ZoomAnswer.h"

#include "cad/input/CoordinateInput.h"

EZoomAnswer ReadZoomAnswer(const std::string& token)
{
    if (token == "A")
        return EZoomAnswer::all;
    if (token == "P")
        return EZoomAnswer::previous;
    if (token == "C")
        return EZoomAnswer::centre;
    if (token == "D")
        return EZoomAnswer::dynamic;
    return HasPointForm(token) ? EZoomAnswer::corner : EZoomAnswer::factor;
}
