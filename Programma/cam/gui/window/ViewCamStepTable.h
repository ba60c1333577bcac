#pragma once

#include "core/PointListPoint.h"

#include <string>

class CViewCam;

// One input step of a command: what a typed answer (true: used), an
// accepted point and the moving cursor do there. Null: the default
// handling, nothing, nothing.
struct CCamStep {
    int code;
    bool (*typed)(CViewCam&, const std::string&);
    void (*point)(CViewCam&, const CPointListPoint&);
    void (*cursor)(CViewCam&, const CPointListPoint&);
};

// The steps of the commands on starting points and bridges (429-438);
// null for another code.
const CCamStep* FindCurveStep(int code);
