/*
 * Sets the inherited dialog's caption from the texts of dialog 552.
 */
#include "cam/gui/window/CamFileInfoDlg.h"

#include "ui/DialogText.h"

CCamFileInfoDlg::CCamFileInfoDlg(QWidget* parent) : CFileInfoDlg(parent)
{
    setWindowTitle(DialogText(IDD, 0));
}
