#pragma once

#include "ui/ContextDialog.h"

#include <string>

class CComboBoxSuper;
class CPosRealEdit;
class CRealEdit;
class CTextStyle;
class CTextStyleTable;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

// Dialog 364: edits one text style in place (name, face, font style,
// height, width factor, oblique angle, mirroring) with a drawn sample. The
// values reach the style at every repaint, so callers edit a copy.
class CTextStyleDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : int {
        IDD = 364,
        IDC_NAME = 1002,
        IDC_UPDATE = 1003,
        IDC_SAMPLE_FRAME = 1010,
        IDC_UPSIDE_DOWN = 1141,
        IDC_BACKWARDS = 1142,
        IDC_FACE = 1895,
        IDC_FONT_STYLE = 1896,
        IDC_HEIGHT = 1897,
        IDC_WIDTH = 1898,
        IDC_OBLIQUE = 1899,
        IDC_SAMPLE = 1900,
    };

    // names: the table whose names a renamed style may not take (the
    // program's text styles when null).
    CTextStyleDlg(CTextStyle* style, int unused, QWidget* parent = nullptr,
                  const CTextStyleTable* names = nullptr);
    ~CTextStyleDlg() override;

    // Reads the controls into the style, with the width factor and the
    // oblique angle held to their ranges.
    void ApplyControls();
    // The sample as the frame shows it.
    QImage RenderSample(int cx, int cy);

    std::string m_sample = "Aa%%uBcCc%%uDdEeFf 012";

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FillFaces();

    CTextStyle* m_style;
    const CTextStyleTable* m_names;
    std::string m_originalName;
    QLineEdit* m_name;
    CComboBoxSuper* m_face;
    QComboBox* m_fontStyle;
    CPosRealEdit* m_height;
    CPosRealEdit* m_width;
    CRealEdit* m_oblique;
    QCheckBox* m_upsideDown;
    QCheckBox* m_backwards;
    QLineEdit* m_sampleEdit;
    QFrame* m_frame;
};
