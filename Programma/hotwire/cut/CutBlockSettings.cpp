/*
 * Moves a wizard's settings between the object and a settings file through one shared list of
 * keys. WalkKeys visits the keys in a fixed order and hands each to a walker; loading and saving
 * differ only in the walker, so they cannot drift apart in names or order. When loading, the value
 * a member holds beforehand is passed on as the default, so the defaults are those of the
 * constructor only if the object is freshly made.
 */
#include "hotwire/cut/CutBlockSettings.h"

#include "core/SettingsFile.h"
#include "hotwire/GCodeStrategy.h"
#include "hotwire/SettingsLimits.h"

#include <limits>

namespace {

// The lowest finite double is -max(); numeric_limits::min() would be the smallest positive normal
// number.
constexpr double kNoLimit = std::numeric_limits<double>::max();

// Reads or writes the keys in their stored order; each double carries the
// least value a page accepts (-kNoLimit: any finite value), each int its range.
class CKeyWalk
{
public:
    virtual ~CKeyWalk() = default;
    // The value is a non-const reference because loading assigns to it; the save walk only reads
    // it.
    virtual void Double(const char* key, double& value, double minimum) = 0;
    virtual void Int(const char* key, int& value, int minimum, int maximum) = 0;
    virtual void Strategy() = 0;
};

// Both directions run through here, so a setting missing from this list is neither read nor
// written. Each call has to pair a key with its own member, as nothing else checks the match.
template <typename Settings> void WalkKeys(Settings& s, CKeyWalk& walk)
{
    // Keys of the other wizard are passed over and their members stay as they were: a freshly made
    // single-block object keeps m_nYPlacementType at 3.
    const bool multi = s.GetKind() == CCutBlockSettings::multiBlock;
    if (multi)
        walk.Double("BlockToBlockDistance_MM", s.m_dBlockToBlockDistance_MM, 0.0);
    walk.Double("BlockYDistance_MM", s.m_dBlockYDistance_MM, -kNoLimit);
    if (multi) {
        walk.Int("YPlacementType", s.m_nYPlacementType, 0, 3);
        walk.Int("SAVE_MATERIAL", s.m_bSaveMaterial, 0, 1);
    }
    walk.Int("INVERT_TOPDOWN", s.m_bInvertTopDown, 0, 1);
    if (multi)
        walk.Int("SPLIT", s.m_bSplit, 0, 1);
    walk.Int("KerfType", s.m_nKerfType, 0, 1);
    walk.Double("MeanKerf_MM", s.m_dMeanKerf_MM, 0.0);
    walk.Double("HotWireDiameter_MM", s.m_dHotWireDiameter_MM, 0.0);
    walk.Double("LongerKerf_MM", s.m_dLongerKerf_MM, 0.0);
    walk.Double("ShorterKerf_MM", s.m_dShorterKerf_MM, 0.0);
    // Speed and tolerance have a floor of 0.01, above zero, whereas the kerfs may be 0.
    walk.Double("SpeedMM_Sec", s.m_dSpeedMM_Sec, CCutBlockSettings::kLeastSpeed);
    if (!multi)
        walk.Int("APPLY_VERTICAL_CUT", s.m_bApplyVerticalCut, 0, 1);
    walk.Double("KerfTypeSafeHeight_MM", s.m_dKerfTypeSafeHeight_MM, 0.0);
    walk.Double("Toll_MM", s.m_dToll_MM, CCutBlockSettings::kLeastTolerance);
    walk.Double("DistanzaCarrelli_MM", s.m_dDistanzaCarrelli_MM, 0.0);
    walk.Double("MaxXCarrello_MM", s.m_dMaxXCarrello_MM, 0.0);
    walk.Double("MaxYCarrello_MM", s.m_dMaxYCarrello_MM, 0.0);
    walk.Double("OX_MM", s.m_dOX_MM, -kNoLimit);
    walk.Double("OY_MM", s.m_dOY_MM, -kNoLimit);
    walk.Double("CutMaterialOx_MM", s.m_dCutMaterialOx_MM, -kNoLimit);
    walk.Double("CutMaterialOy_MM", s.m_dCutMaterialOy_MM, -kNoLimit);
    walk.Double("CutMaterialKerf_MM", s.m_dCutMaterialKerf_MM, 0.0);
    walk.Int("CUT_UPPER_MATERIAL", s.m_bCutUpperMaterial, 0, 1);
    walk.Int("JOINTS_CUT_FRONT", s.m_bJointsCutFront, 0, 1);
    walk.Int("JointFormaFront", s.m_nJointFormaFront, 0, 2);
    walk.Double("JointWidthFront_MM", s.m_dJointWidthFront_MM, 0.0);
    walk.Double("JointHeightFront_MM", s.m_dJointHeightFront_MM, 0.0);
    walk.Double("Joint1OyFront_MM", s.m_dJoint1OyFront_MM, -kNoLimit);
    walk.Double("Joint2OyFront_MM", s.m_dJoint2OyFront_MM, -kNoLimit);
    walk.Int("JOINTS_CUT_REAR", s.m_bJointsCutRear, 0, 1);
    walk.Int("JointFormaRear", s.m_nJointFormaRear, 0, 2);
    walk.Double("JointWidthRear_MM", s.m_dJointWidthRear_MM, 0.0);
    walk.Double("JointHeightRear_MM", s.m_dJointHeightRear_MM, 0.0);
    walk.Double("Joint1OyRear_MM", s.m_dJoint1OyRear_MM, -kNoLimit);
    walk.Double("Joint2OyRear_MM", s.m_dJoint2OyRear_MM, -kNoLimit);
    // The maximum is homeSafePath; another way home needs a higher one here.
    walk.Int("CutMaterialToHomeType", s.m_nCutMaterialToHomeType, 0, 3);
    walk.Double("CutMaterialToHomeSafeY_MM", s.m_dCutMaterialToHomeSafeY_MM, 0.0);
    walk.Double("CutMaterialToHomeSafeX_MM", s.m_dCutMaterialToHomeSafeX_MM, 0.0);
    // The strategy's section does not depend on the wizard's kind, so both wizards use the same
    // strategy keys.
    walk.Strategy();
    walk.Int("DxfType", s.m_nDxfType, 0, 3);
}

class CLoadWalk : public CKeyWalk
{
public:
    CLoadWalk(CSettingsFile& settings, const char* section, CGCodeStrategy& strategy)
        : m_settings(settings), m_section(section), m_strategy(strategy)
    {
    }
    void Double(const char* key, double& value, double minimum) override
    {
        value = GetDoubleAtLeast(m_settings, m_section, key, value, minimum);
    }
    void Int(const char* key, int& value, int minimum, int maximum) override
    {
        value = GetIntInRange(m_settings, m_section, key, value, minimum, maximum);
    }
    void Strategy() override { m_strategy.Load(m_settings, CGCodeStrategy::GetSectionName()); }

private:
    // The file and the strategy are held by reference and have to outlive the walk, which lasts
    // for one call of Load.
    CSettingsFile& m_settings;
    std::string m_section;
    CGCodeStrategy& m_strategy;
};

class CSaveWalk : public CKeyWalk
{
public:
    CSaveWalk(CSettingsFile& settings, const char* section, const CGCodeStrategy& strategy)
        : m_settings(settings), m_section(section), m_strategy(strategy)
    {
    }
    // The limits are ignored: values are written as they stand and are brought into range only
    // when loaded.
    void Double(const char* key, double& value, double) override
    {
        m_settings.WriteDouble(m_section, key, value);
    }
    void Int(const char* key, int& value, int, int) override { m_settings.WriteInt(m_section, key, value); }
    void Strategy() override { m_strategy.Save(m_settings, CGCodeStrategy::GetSectionName()); }

private:
    CSettingsFile& m_settings;
    std::string m_section;
    const CGCodeStrategy& m_strategy;
};

} // namespace

CCutBlockSettings::CCutBlockSettings(EKind kind) : m_kind(kind)
{
    // This is only a default; a stored INVERT_TOPDOWN replaces it on loading.
    if (kind == multiBlock)
        m_bInvertTopDown = 1;
}

const char* CCutBlockSettings::GetSectionName() const
{
    // The two names differ by a single letter; mixing them up would load the other wizard's
    // values.
    return m_kind == multiBlock ? "CCutBlocksSheet" : "CCutBlockSheet";
}

void CCutBlockSettings::Load(CSettingsFile& settings, CGCodeStrategy& strategy)
{
    CLoadWalk walk(settings, GetSectionName(), strategy);
    WalkKeys(*this, walk);
}

void CCutBlockSettings::Save(CSettingsFile& settings, const CGCodeStrategy& strategy) const
{
    // The walk takes its members by reference; saving changes none of them.
    CCutBlockSettings copy(*this);
    CSaveWalk walk(settings, GetSectionName(), strategy);
    WalkKeys(copy, walk);
}

void CCutBlockSettings::Load(CGCodeStrategy& strategy)
{
    CSettingsFile settings(nullptr, CSettingsFile::kDocumentMode);
    settings.Load();
    Load(settings, strategy);
}

void CCutBlockSettings::Save(const CGCodeStrategy& strategy) const
{
    CSettingsFile settings;
    Save(settings, strategy);
}
