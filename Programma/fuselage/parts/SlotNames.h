#pragma once

#include <string>

class CCanopySlot;
class CWingSlot;

// The names the slot lists show: a slot saved without one (the sample's
// canopy slot) would be a blank row, so it goes by its place in the list.
std::string ShownSlotName(const CCanopySlot& slot, int index);
std::string ShownSlotName(const CWingSlot& slot, int index);
