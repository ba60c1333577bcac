/*
 * Turns the numbers typed in the bridge dialogs into values a bridge may hold, clamping them
 * rather than refusing them. The three Read functions share the same small helpers and differ in
 * their minimums, which follow the drawing's unit except in the wizard, where they are fixed. Only
 * the choice of regions can yield a message id that keeps OK from closing.
 */
#include "cam/values/BridgeValues.h"

#include "cam/records/Bridge.h"

#include <algorithm>

namespace {

int Count(int typed)
{
    return std::max(typed, 0);
}

// At least the minimum; a value that is no number takes the minimum too.
double AtLeast(double typed, double minimum)
{
    return typed >= minimum ? typed : minimum;
}

// A bridge length or height: at least the minimum, at most what a bridge
// may hold.
double BridgeSize(double typed, double minimum)
{
    // The minimum is applied first, so a value that is no number has already become the minimum
    // when the upper limit is taken.
    return std::min(AtLeast(typed, minimum), CBridge::kMaxSize);
}

} // namespace

double MinBridgeLength(bool inches)
{
    return inches ? 0.02 : 0.5;
}

double MinBridgeHeight(bool inches)
{
    return inches ? 0.004 : 0.1;
}

void InitBridgeParams(CBridgeParams& params, bool inches)
{
    if (!params.firstInit)
        return;
    // Cleared here so that later calls return above and keep the values the struct then holds.
    params.firstInit = 0;
    params.count = 10;
    params.minCount = 3;
    params.maxCount = 50;
    params.distance = inches ? 4.0 : 80.0;
    params.length = inches ? 0.25 : 5.0;
    params.height = inches ? 0.05 : 1.0;
}

void ReadBridgeParams(CBridgeParams& params, int count, int minCount, int maxCount, double distance,
                      double length, double height, bool inches, double unitFactor)
{
    params.count = Count(count);
    params.minCount = Count(minCount);
    params.maxCount = Count(maxCount);
    params.length = BridgeSize(length, MinBridgeLength(inches));
    // With a unitFactor of 25.4 the smallest distance is 5 / 25.4, about 0.197; a zero or negative
    // factor counts as 1, which avoids a division by zero.
    params.distance = AtLeast(distance, 5.0 / (unitFactor > 0 ? unitFactor : 1.0));
    params.height = BridgeSize(height, MinBridgeHeight(inches));
}

int CheckBridgeParams(const CBridgeParams& params, int selectedRegions)
{
    return params.regionChoice != 0 && selectedRegions <= 0 ? 64049 : 0;
}

void ReadBridgeWizardValues(CBridgeWizardValues& values, int count, int minCount, int maxCount,
                            double distance, double length, double height)
{
    values.count = Count(count);
    values.minCount = Count(minCount);
    values.maxCount = Count(maxCount);
    values.length = BridgeSize(length, 2.0);
    values.distance = AtLeast(distance, 10.0);
    values.height = height > 1.0 ? BridgeSize(height, 1.0) : 1.0;
}

void ReadBridgeSizes(double& length, double& height, double typedLength, double typedHeight, bool inches)
{
    length = BridgeSize(typedLength, MinBridgeLength(inches));
    height = BridgeSize(typedHeight, MinBridgeHeight(inches));
}
