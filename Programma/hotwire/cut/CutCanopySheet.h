#pragma once

#include "hotwire/cut/SlotCutSheet.h"

class CCanopySlot;

// The canopy slot cut: the slot line widened by the kerf towards the
// fuselage, lengthened at both ends, and placed on the machine, with safe
// paths from and back to the machine origin.
class CCutCanopySheet : public CSlotCutSheet
{
public:
    explicit CCutCanopySheet(CProgetto& project);

    int GetSlotCount() const override;
    std::string GetSlotName(int index) const override;
    bool SelectSlot(int index) override;
    CDoubleRect GetSlotBounds() override;
    CCanopySlot* GetSelectedSlot() const { return m_pSlot; }

    bool ComputePath() override;
    bool PrepareSlotCurve();
    bool BuildCarriagePath();
    const char* GetCutLabel() const override { return "Canopy slot"; }

    CElement m_SlotPathCurve{-1};
    CPointListPoint m_StartPoint{0.0, 0.0, 1};
    CPointListPoint m_EndPoint{0.0, 0.0, 1};

protected:
    std::string* RememberedNames() override;
    void AddSlotToPreview(CDDKCurves& list) override;

private:
    CCanopySlot* m_pSlot = nullptr;
};
