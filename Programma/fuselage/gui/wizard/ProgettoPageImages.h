#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"

#include <string>

class QLabel;
class QPushButton;

// Page 2: the side and top background pictures, each chosen in a file
// dialog, straightened and calibrated, and kept in the working folder.
class CProgettoPageImages : public CProgettoPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 105 };
    enum : int {
        IDC_SET_SIDE = 1003,
        IDC_DELETE_SIDE = 1004,
        IDC_SIDE_FRAME = 1005,
        IDC_SET_TOP = 1006,
        IDC_DELETE_TOP = 1007,
        IDC_TOP_FRAME = 1008,
        IDC_SIDE_GROUP = 1277,
        IDC_TOP_GROUP = 1278,
    };

    explicit CProgettoPageImages(CProgettoSheet* sheet);

    // The chosen file calibrated into the side (side 1) or top picture.
    void SetImageFrom(int side, const std::string& path);
    void DeleteImage(int side);
    bool HasPicture(int side) const { return side ? m_bSidePresent : m_bTopPresent; }

    bool OnSetActive() override;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    const char* PageClassName() const override { return "CProgettoPageImages"; }
    // The file dialog; empty on Cancel.
    virtual std::string ChooseImageFile();

private:
    void OnSetImage(int side);
    // The picture's preview redrawn from its file; false when there is none.
    bool DrawPicturePreview(int side);
    void UpdateDeleteButtons();

    QLabel* m_sideFrame = nullptr;
    QLabel* m_topFrame = nullptr;
    QPushButton* m_deleteSide = nullptr;
    QPushButton* m_deleteTop = nullptr;
    int m_bSidePresent = 0;
    int m_bTopPresent = 0;
    int m_bInitialised = 0;
};
