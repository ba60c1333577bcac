#pragma once

#include "cad/gui/FileInfoDlg.h"

// Dialog 552: the history of a CAM file, as the drawing's file information
// shows it, under its own caption.
class CCamFileInfoDlg : public CFileInfoDlg
{
    Q_OBJECT

public:
    enum : int { IDD = 552 };
    explicit CCamFileInfoDlg(QWidget* parent = nullptr);
};
