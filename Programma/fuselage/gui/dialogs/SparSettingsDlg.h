#pragma once

#include "fuselage/gui/dialogs/PreviewOptions.h"
#include "fuselage/parts/Spar.h"
#include "ui/ContextDialog.h"

#include <memory>
#include <string>

class CCadDrawing;
class CChildCadViewer;
class CIntEdit;
class CLengthEdit;
class CPosLengthEdit;
class CPosRealEdit;
class CProgetto;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Dialog 498: one spar edited live in the project's spar list (with an
// optional twin mirrored across the centre line), re-applied to the working
// formers on every update and previewed on a former and as a section.
// Cancel puts the list back as it was.
class CSparSettingsDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 498 };
    enum : int {
        IDC_FORMER_PREVIEW = 1000,
        IDC_SECTION_PREVIEW = 1001,
        IDC_FORMER_FRAME = 1010,
        IDC_START_LABEL = 1011,
        IDC_PREVIEW_3D = 1020,
        IDC_SECTION_FRAME = 1038,
        IDC_END_LABEL = 1052,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_UPDATE = 1094,
        IDC_PREVIEW_FORMER = 1095,
        IDC_LIST_ALL = 1096,
        IDC_NAME = 1106,
        IDC_PLACEMENT = 1107,
        IDC_POSITION = 1108,
        IDC_POSITION_LABEL = 1109,
        IDC_Y_FROM = 1112,
        IDC_Y_TO = 1114,
        IDC_SHAPE = 1117,
        IDC_PERCENT = 1123,
        IDC_MIRROR = 1124,
        IDC_WIDTH_END = 1125,
        IDC_HEIGHT_END = 1126,
        IDC_TAPERED = 1182,
        IDC_WIDTH = 1183,
        IDC_HEIGHT = 1184,
        IDC_PREVIEW_CUSTOM = 1284,
        IDC_CUT_INLINE = 1287,
        IDC_RADIAL = 1294,
        IDC_UNIT_Y_FROM = 1300,
        IDC_UNIT_Y_TO = 1302,
        IDC_UNIT_WIDTH = 1303,
        IDC_UNIT_HEIGHT = 1304,
        IDC_UNIT_WIDTH_END = 1305,
        IDC_UNIT_HEIGHT_END = 1306,
    };

    CSparSettingsDlg(CProgetto& project, CPreviewOptions& options, QWidget* parent = nullptr);
    ~CSparSettingsDlg() override;

    // Set by the caller before DoModal.
    int m_bAdding = 1;
    int m_bPresetFromKind = 0;
    int m_nKind = -1;
    int m_nEditedIndex = -1;
    CSpar m_Spar; // the working spar

    // The mirror spar's index in the project's list, -1 when none is there.
    int GetMirrorIndex() const { return m_nMirrorIndex; }
    // Reads the controls, writes the spar (and its twin) into the project
    // and re-applies every spar.
    void OnUpdate();
    // Builds the twin of the working spar; false when none is to be made.
    bool BuildMirror(CSpar& mirror) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowValues();
    void ReadValues();
    void UpdatePlacementControls();
    void UpdateTaperedControls();
    void DrawSectionPreview();
    void FillPreviewFormerCombo();
    void DrawFormerPreview();
    void PlacePreviews();

    CProgetto& m_project;
    CPreviewOptions& m_options;
    CSpar m_Mirror;
    CSpar m_Backup;
    int m_nMirrorIndex = -1;
    bool m_bInitialized = false;
    std::string m_strUnit;
    std::unique_ptr<CCadDrawing> m_pFormerDrawing;
    std::unique_ptr<CCadDrawing> m_pSectionDrawing;
    CChildCadViewer* m_formerPreview = nullptr;
    CChildCadViewer* m_sectionPreview = nullptr;
    QLineEdit* m_name = nullptr;
    CIntEdit* m_from = nullptr;
    CIntEdit* m_to = nullptr;
    QComboBox* m_placement = nullptr;
    CPosRealEdit* m_position = nullptr;
    CLengthEdit* m_yFrom = nullptr;
    CLengthEdit* m_yTo = nullptr;
    QComboBox* m_shape = nullptr;
    QCheckBox* m_tapered = nullptr;
    CPosLengthEdit* m_width = nullptr;
    CPosLengthEdit* m_height = nullptr;
    CPosLengthEdit* m_widthEnd = nullptr;
    CPosLengthEdit* m_heightEnd = nullptr;
    QCheckBox* m_radial = nullptr;
    QCheckBox* m_cutInline = nullptr;
    QCheckBox* m_mirror = nullptr;
    QCheckBox* m_listAll = nullptr;
    QComboBox* m_previewFormer = nullptr;
    QLabel* m_positionLabel = nullptr;
};
