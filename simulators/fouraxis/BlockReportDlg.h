#pragma once

#include <QDialog>

class CSimJob4;

// Dialog 131: the foam block's size and placement, read only.
class CBlockReportDlg : public QDialog
{
    Q_OBJECT
public:
    CBlockReportDlg(const CSimJob4& job, QWidget* parent = nullptr);
};
