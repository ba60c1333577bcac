#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"

#include <QString>

class CChildCadViewer;
class CListCtrlEx;
class QRadioButton;

// Page 5: the foam blocks between consecutive working formers and, block by
// block, how the cut passes from the front section to the rear one:
// automatic pairing or the user's synchro points. The type lives on the
// block's front former.
class CProgettoPageInterpolazione : public CProgettoPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 562 };
    enum : int {
        IDC_PREVIEW = 1000,
        IDC_PLACEHOLDER = 1010,
        IDC_GROUP = 1011,
        IDC_PREVIEW_3D = 1020,
        IDC_BLOCKS = 1046,
        IDC_AUTOMATIC = 1279,
        IDC_CUSTOM = 1280,
        IDC_SYNCHRO_POINTS = 1281,
        IDC_RESET_ALL = 1282,
    };
    // Formers closer than this make no block of their own.
    static constexpr double kMinBlockLengthMM = 3.0;

    explicit CProgettoPageInterpolazione(CProgettoSheet* sheet);

    void FillBlockList();
    // The index of the selected block's front former in the working list, or -1.
    int GetSelectedBlock() const;
    void SelectRow(int row);
    // The radio's value for the selected block.
    void OnInterpolationType(int type);
    void OnResetAll();
    // Dialog 563 for the selected block; OK makes the block custom.
    void OnSynchroPoints();

    CListCtrlEx* GetList() const { return m_list; }
    int GetInterpolationType() const { return m_nInterpolation; }

    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    const char* PageClassName() const override { return "CProgettoPageInterpolazione"; }

private:
    void OnSelectionChanged();
    void UpdateRadios();
    // The page and the project changed; the 3D data of every step is stale.
    void MarkChanged();

    CListCtrlEx* m_list = nullptr;
    CChildCadViewer* m_preview = nullptr;
    QRadioButton* m_radios[2] = {};
    int m_nInterpolation = -1;
    QString m_strUnit;
    int m_nFirstStaleStep = 0;
};
