#pragma once

#include <string>

class CGCodeStrategy;
class CSettingsFile;

// The settings of a block-cutting wizard, lengths in millimetres. The
// single-block and the multi-block wizard keep them in sections of their own
// with slightly different keys; the G-code strategy is stored among them.
class CCutBlockSettings
{
public:
    enum EKind { singleBlock = 0, multiBlock = 1 };
    // Placement of the blocks in the slab's height (multi-block wizard).
    enum { placeUpperFace = 0, placeCentred = 1, placeLowerFace = 2, placeReferenceLine = 3 };
    // The pre-cut's way home.
    enum { homeNone = 0, homeFastBack = 1, homeSlowBack = 2, homeSafePath = 3 };

    explicit CCutBlockSettings(EKind kind);

    EKind GetKind() const { return m_kind; }
    const char* GetSectionName() const;

    // Reads every key with its default (the program's settings file when
    // settings is null), keeping the limits the wizard pages enforce: a
    // value that is not a finite number keeps the default, the others are
    // brought into range. The strategy is read in its place among the keys.
    void Load(CSettingsFile& settings, CGCodeStrategy& strategy);
    void Save(CSettingsFile& settings, const CGCodeStrategy& strategy) const;
    void Load(CGCodeStrategy& strategy);
    void Save(const CGCodeStrategy& strategy) const;

    // Multi-block only.
    double m_dBlockToBlockDistance_MM = 10.0;
    int m_nYPlacementType = placeReferenceLine;
    int m_bSaveMaterial = 0;
    int m_bSplit = 0;

    double m_dBlockYDistance_MM = 10.0;
    int m_bInvertTopDown = 0;
    int m_nKerfType = 0;
    double m_dMeanKerf_MM = 3.0;
    double m_dHotWireDiameter_MM = 1.0;
    double m_dLongerKerf_MM = 2.5;
    double m_dShorterKerf_MM = 3.5;
    double m_dSpeedMM_Sec = 2.0;
    int m_bApplyVerticalCut = 0; // single-block only
    double m_dKerfTypeSafeHeight_MM = 10.0;
    double m_dToll_MM = 0.2;
    double m_dDistanzaCarrelli_MM = 200.0;
    double m_dMaxXCarrello_MM = 600.0;
    double m_dMaxYCarrello_MM = 200.0;
    double m_dOX_MM = 10.0;
    double m_dOY_MM = 0.0;
    double m_dCutMaterialOx_MM = 10.0;
    double m_dCutMaterialOy_MM = 0.0;
    double m_dCutMaterialKerf_MM = 3.0;
    int m_bCutUpperMaterial = 1;
    int m_bJointsCutFront = 0;
    int m_nJointFormaFront = 0;
    double m_dJointWidthFront_MM = 15.0;
    double m_dJointHeightFront_MM = 10.0;
    double m_dJoint1OyFront_MM = 20.0;
    double m_dJoint2OyFront_MM = -20.0;
    int m_bJointsCutRear = 0;
    int m_nJointFormaRear = 0;
    double m_dJointWidthRear_MM = 15.0;
    double m_dJointHeightRear_MM = 10.0;
    double m_dJoint1OyRear_MM = 20.0;
    double m_dJoint2OyRear_MM = -20.0;
    int m_nCutMaterialToHomeType = homeNone;
    double m_dCutMaterialToHomeSafeY_MM = 20.0;
    double m_dCutMaterialToHomeSafeX_MM = 20.0;
    int m_nDxfType = 1;

    // The least tolerance and cutting speed a page accepts.
    static constexpr double kLeastTolerance = 0.01;
    static constexpr double kLeastSpeed = 0.01;

private:
    EKind m_kind;
};
