#pragma once

// The snap switches of one CAD or CAM view. Load takes the starting values
// from section "Options" of the settings file; nothing writes them back, so
// a change lasts as long as the view.
class CSnapSettings
{
public:
    CSnapSettings() = default;
    virtual ~CSnapSettings() = default;

    void Load();

    int m_bObjectSnap = 1;
    int m_nObjectSnapKinds = 0; // snap-kind flags of the snap point list
    int m_bGridSnap = 0;
    int m_bPolarSnap = 0;
    int m_bSmartPolarSnap = 1;
    int m_bSmartPolarSnap45 = 0;
    int m_bRadialSnap = 0;
    int m_bOrthoSnap = 0;
};
