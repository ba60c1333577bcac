/*
 * Makes the text for a slot's list row: its own name, or, when that is empty or only blanks and
 * tabs, its kind and one-based place, such as Wing slot 1.
 */
#include "fuselage/parts/SlotNames.h"

#include "core/NumberFormat.h"
#include "fuselage/parts/CanopySlot.h"
#include "fuselage/parts/WingSlot.h"

namespace {

std::string NameOrPlace(const std::string& name, const char* kind, int index)
{
    if (name.find_first_not_of(" \t") != std::string::npos)
        return name;
    return FormatC("%s %i", kind, index + 1);
}

} // namespace

std::string ShownSlotName(const CCanopySlot& slot, int index)
{
    return NameOrPlace(slot.Nome, "Canopy slot", index);
}

std::string ShownSlotName(const CWingSlot& slot, int index)
{
    return NameOrPlace(slot.Nome, "Wing slot", index);
}
