#pragma once

// The machine and block values of one four-axis cut, in millimetres, as the
// G-code parameter lines and the simulation job describe it.
struct CFoamCutValues {
    double D = 0.0;    // distance between the two carriage planes
    double MaxX = 0.0; // horizontal travel of a carriage
    double MaxY = 0.0; // vertical travel of a carriage
    double L = 0.0;    // left carriage to the near block face
    double R = 0.0;    // far block face to the right carriage
    double Le = 0.0;   // block extent along the carriages' X
    double H = 0.0;    // block height
    double W = 0.0;    // block extent along the wire
    double OX = 0.0;   // block offsets on the carriages' X and Y
    double OY = 0.0;
};
