#pragma once

#include "fuselage/gui/dialogs/CalibrationImage.h"
#include "ui/ContextDialog.h"

#include <string>

class CCalibrationPicture;
class QLabel;
class QPushButton;
class QSlider;

// Straightening and calibrating a background picture: the picture is
// turned, flipped and cropped, then the nose and the tail are clicked (for
// a former's picture: the upper and the lower point of its vertical axis,
// dialog 548). OK writes the picture to the destination and returns the
// two points.
class CImageCalibrationDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 131, IDD_FORMER = 548 };
    // The picture's use: the top (0) or side (1) view, or a former's section.
    enum : int { kTopPicture = 0, kSidePicture = 1, kFormerPicture = 2 };
    enum : int {
        IDC_PICTURE = 1000,
        IDC_STATUS = 1007,
        IDC_FADE = 1008,
        IDC_CALIBRATE = 1009,
        IDC_ROTATE_CW = 1010,
        IDC_ROTATE_CCW = 1011,
        IDC_ROTATE_180 = 1012,
        IDC_FLIP_H = 1013,
        IDC_FLIP_V = 1014,
        IDC_CROP = 1015,
        IDC_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
    };
    // Menu 132: each command does what its button does.
    enum : unsigned {
        ID_FIT = 32773,
        ID_ZOOM_IN = 32774,
        ID_ZOOM_OUT = 32775,
        ID_ROTATE_CW = 32776,
        ID_ROTATE_CCW = 32777,
        ID_ROTATE_180 = 32778,
        ID_FLIP_H = 32779,
        ID_FLIP_V = 32780,
        ID_CROP = 32781,
        ID_CALIBRATE = 32782,
    };
    enum ClickMode { kNone, kCropFirst, kCropSecond, kNose, kTail };

    // The picture of source, written on OK to destination; side is one of
    // the uses above.
    CImageCalibrationDlg(const std::string& source, const std::string& destination, int side,
                         QWidget* parent = nullptr);

    // A click on the picture, in picture pixels.
    void OnPictureClick(QPoint pixel, bool shift);
    void SetClickMode(ClickMode mode);
    // The command of a tool button (IDC_CALIBRATE .. IDC_ZOOM_OUT).
    void OnCommand(int button);
    ClickMode GetClickMode() const { return m_nClickMode; }
    const CCalibrationImage& GetImage() const { return m_image; }
    CCalibrationPicture* GetPicture() const { return m_picture; }
    QPushButton* GetOkButton() const { return m_ok; }
    QString GetStatusText() const;

    // Results after OK: nose and tail (upper and lower point) in pixels of
    // the saved picture.
    int m_nNoseX = 0, m_nNoseY = 0, m_nTailX = 0, m_nTailY = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void BuildMenu();
    void UpdateStatus();
    void Changed();
    bool ForFormer() const { return m_nUse == kFormerPicture; }

    CCalibrationImage m_image;
    int m_nUse;
    std::string m_strDestination;
    ClickMode m_nClickMode = kNone;
    QPoint m_cropCorner;
    QPoint m_nose;
    CCalibrationPicture* m_picture = nullptr;
    QLabel* m_status = nullptr;
    QSlider* m_fade = nullptr;
    QPushButton* m_ok = nullptr;
};
