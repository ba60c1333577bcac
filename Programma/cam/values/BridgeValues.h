#pragma once

// The value rules of the bridge dialogs, without widgets: defaults by the
// drawing's unit, the smallest values they accept, and when OK may close.
// Lengths are in the drawing's unit unless said.

// The settings of the dialog that adds bridges to regions; kept by the CAM
// view between uses, so the defaults are set at the first use only.
struct CBridgeParams {
    int regionChoice = 0; // 0 all regions, else the selected ones
    int option2 = 0;
    int mode = 0; // 0 a fixed number per curve, 1 by distance within a minimum and a maximum
    int count = 10;
    int minCount = 3;
    int maxCount = 50;
    double distance = 80.0;
    double length = 5.0;
    double height = 1.0;
    int firstInit = 1;
};

// The smallest bridge the view accepts: 0.5 mm or 0.02 in long, 0.1 mm or
// 0.004 in high.
double MinBridgeLength(bool inches);
double MinBridgeHeight(bool inches);

// At the first use only: 80 / 4 distance, 5 / 0.25 length, 1 / 0.05 height
// (millimetre / inch drawing), counts 10, 3 and 50.
void InitBridgeParams(CBridgeParams& params, bool inches);

// The typed values taken: counts never below 0, the length and height at
// least the view's minimums and at most CBridge::kMaxSize, the distance at least 5 mm (5 / unitFactor in
// the drawing's unit).
void ReadBridgeParams(CBridgeParams& params, int count, int minCount, int maxCount, double distance,
                      double length, double height, bool inches, double unitFactor);

// 0 when OK may close, else the message id: 64049 "No regions selected"
// for a choice of selected regions with none selected.
int CheckBridgeParams(const CBridgeParams& params, int selectedRegions);

// The export wizard's bridge values, millimetres: the length at least 2,
// the distance at least 10, the height the typed one when above 1, else 1;
// length and height at most CBridge::kMaxSize.
struct CBridgeWizardValues {
    int mode = 0;
    int count = 0;
    int minCount = 0;
    int maxCount = 0;
    double distance = 0.0;
    double length = 0.0;
    double height = 0.0;
};
void ReadBridgeWizardValues(CBridgeWizardValues& values, int count, int minCount, int maxCount,
                            double distance, double length, double height);

// The bridge sizes dialog: OK is enabled while at least one change is asked;
// L and H at least the view's minimums, at most CBridge::kMaxSize.
inline bool BridgeSizesOkEnabled(bool applyLength, bool applyHeight)
{
    return applyLength || applyHeight;
}
void ReadBridgeSizes(double& length, double& height, double typedLength, double typedHeight, bool inches);
