#pragma once

#include "common/TempDir.h"
#include "core/PointList.h"
#include "core/ProgramGlobals.h"
#include "core/UnitsDialog.h"
#include "hotwire/FoamCutValues.h"

#include <gtest/gtest.h>

#include <string>

// The expected outputs under tests/data/hotwire.
std::string HotwireDataPath(const std::string& name);

// A test whose settings file is a fresh one in a folder of its own, in
// millimetres until SetInches.
class HotwireTest : public ::testing::Test
{
protected:
    HotwireTest();
    ~HotwireTest() override;

    void SetInches(bool inches);
    std::string IniPath() const { return dir.file("TavroFoam.INI"); }

    TempDir dir;

private:
    std::string m_oldUserData;
    CUnitsDialog* m_oldUnits;
    CUnitsDialog* m_units = nullptr;
};

// Left and right carriage paths with the block-face profiles they were
// extended from (point i of all four the same moment), and the machine
// values of the cut.
struct CFixtureCut {
    CPointList leftPath;
    CPointList rightPath;
    CPointList leftFace;
    CPointList rightFace;
    CFoamCutValues values;
};

// The carriage paths of two face profiles given in the same order: the line
// through the faces' points at L and L + W along the wire, met with the
// carriage planes at 0 and D.
void ExtendFacesToCarriages(CFixtureCut& cut);

// A small cut worth reading line by line: home, up to the entry height, in
// along a straight edge with a point on it, round a rectangle whose right
// face is smaller, a point repeated within 0.0004 mm, and back home.
CFixtureCut SmallCut();
// A dense cut of about pointsPerSide points a side: an ellipse on the left
// face and a narrower, shifted one on the right, with positioning moves
// from and to home.
CFixtureCut DenseCut(int pointsPerSide);
