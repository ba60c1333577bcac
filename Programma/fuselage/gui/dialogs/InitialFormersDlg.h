#pragma once

#include "fuselage/former/OrdinataList.h"
#include "ui/ContextDialog.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CIntEdit;
class CPosLengthEdit;
class CProgetto;
class QComboBox;
class QRadioButton;
class QSlider;

// Dialog 137: replaces every stored former of the project by a generated
// set, one every given distance or a given count, all of one initial shape.
// Preview shows the stations on a copy; only OK touches the project.
class CInitialFormersDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 137 };
    enum : int {
        IDC_PREVIEW = 1000,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_COUNT = 1031,
        IDC_FIRST = 1032,
        IDC_FIRST_UNIT = 1033,
        IDC_PREVIEW_BUTTON = 1034,
        IDC_STEP = 1035,
        IDC_LAST = 1036,
        IDC_LAST_UNIT = 1037,
        IDC_SAMPLE_PLACEHOLDER = 1038,
        IDC_SHAPE_SQUARED = 1039,
        IDC_SHAPE_TOP = 1040,
        IDC_SHAPE_BOTTOM = 1041,
        IDC_SHAPE_BOTH = 1042,
        IDC_SHAPE_ELLIPTICAL = 1043,
        IDC_HELP_TEXT = 1044,
        IDC_SHAPE_SPLINED = 1045,
        IDC_STEP_UNIT = 1046,
        IDC_MODE_STEP = 1218,
        IDC_ADJUST = 1219,
        IDC_MODE_COUNT = 1220,
    };
    static constexpr double kMinStepMM = 5.0;
    static constexpr int kMinCount = 2;

    CInitialFormersDlg(CProgetto* project, QWidget* parent = nullptr);
    ~CInitialFormersDlg() override;

    // The typed values, clamped: step at least 5 mm, count at least 2,
    // distances not negative and both 0 when they add up beyond the length.
    void ReadValues();
    void OnPreview();
    void DrawShapeSample();

    int m_nMode = 0; // 0 a former every step, 1 a count of formers
    double m_StepMM = 50.0;
    int m_nAdjust = 0;
    int m_nCount = 10;
    double m_FirstMM = 0.0;
    double m_LastMM = 0.0;
    int m_nShape = 0;
    const COrdinataList& GetPreviewList() const { return m_Preview; }
    CChildCadViewer* GetLargePreview() const { return m_large; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void OnOK() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnableControls();
    void Generate(COrdinataList& list, int shape) const;
    void PlacePreviews();

    CProgetto* m_pProgetto;
    COrdinataList m_Preview;
    std::unique_ptr<CCadDrawing> m_pSample;
    CChildCadViewer* m_large = nullptr;
    CChildCadViewer* m_small = nullptr;
    QSlider* m_transparency = nullptr;
    QRadioButton* m_modes[2] = {};
    QRadioButton* m_shapes[6] = {};
    CPosLengthEdit* m_step = nullptr;
    CPosLengthEdit* m_first = nullptr;
    CPosLengthEdit* m_last = nullptr;
    CIntEdit* m_count = nullptr;
    QComboBox* m_adjust = nullptr;
};
