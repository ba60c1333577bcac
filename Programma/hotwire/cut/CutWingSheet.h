#pragma once

#include "hotwire/cut/SlotCutSheet.h"

class CWingSlot;

// The wing slot cut: the airfoil region shrunk by half the kerf, reached
// through a lead-in cut from above, the front or the rear of the blocks and
// left through it or a lead-out cut; optionally only its upper or lower
// side, and optionally with the fuselage upside down on the machine.
class CCutWingSheet : public CSlotCutSheet
{
public:
    enum { cutAll = 0, cutUpper = 1, cutLower = 2 };
    enum { inOutAbove = 0, inOutFront = 1, inOutRear = 2 };
    enum { typeFrontAndRear = 0, typeFrontOnly = 1, typeRearOnly = 2, typeUppermost = 3 };
    static constexpr double kMaxAngle = 1.0471975511965976; // 60 degrees

    explicit CCutWingSheet(CProgetto& project);

    int GetSlotCount() const override;
    std::string GetSlotName(int index) const override;
    bool SelectSlot(int index) override;
    CDoubleRect GetSlotBounds() override;
    CWingSlot* GetSelectedSlot() const { return m_pSlot; }
    void ResetYHeight() override;

    double ToMachineY(double y) const override;
    void MoveToMachine(CElement& element) const override;

    bool ComputePath() override;
    bool PrepareSlotOutline();
    bool BuildCarriagePath();
    CPointListPoint GetLeadInPoint() const;
    CPointListPoint GetLeadOutPoint() const;
    // The point half the safe distance beyond where the ray from p in
    // direction angle leaves the placed blocks (their highest crossing); p
    // itself when the ray meets no block.
    CPointListPoint FindBlockExitPoint(const CPointListPoint& p, double angle) const;
    // The angles within +-60 degrees.
    void SetAngles(double front, double rear);
    const char* GetCutLabel() const override { return "Wing slot"; }

    int m_bInvert = 0;
    int m_nCutChoice = cutAll;
    int m_nInOutSide = inOutAbove;
    int m_nInOutType = typeFrontAndRear;
    double m_dFrontAngle = 0.0; // radians from the vertical
    double m_dRearAngle = 0.0;
    CElement m_KerfOutline{-1};
    CElement m_UpperPart{-1};
    CElement m_LowerPart{-1};
    CPointListPoint m_S0{0.0, 0.0, 1};
    CPointListPoint m_E0{0.0, 0.0, 1};

protected:
    std::string* RememberedNames() override;
    void AddSlotToPreview(CDDKCurves& list) override;

private:
    void LeadDirections(double& in, double& out) const;
    CWingSlot* m_pSlot = nullptr;
};
