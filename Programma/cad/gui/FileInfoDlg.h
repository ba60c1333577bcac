#pragma once

#include "ui/ContextDialog.h"

#include <string>

class CCadDrawing;
class QLabel;

// Dialog 553: the file name of a drawing, and when and by which program it
// was created and last saved.
class CFileInfoDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : int { IDD = 553, IDC_FILE_NAME = 2231, IDC_CREATED = 2232, IDC_SAVED = 2233 };

    explicit CFileInfoDlg(QWidget* parent = nullptr);
    ~CFileInfoDlg() override;

    QLabel* GetCreatedLine() const { return m_created; }
    QLabel* GetSavedLine() const { return m_saved; }

    std::string m_strFileName;
    CCadDrawing* m_pDrawing = nullptr;

protected:
    bool OnInitDialog() override;

private:
    QLabel* m_created;
    QLabel* m_saved;
};

// A stored time in the language's date format followed by " - %H:%M:%S".
std::string FormatFileTime(int32_t time, const std::string& dateFormat);
