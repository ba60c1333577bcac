#pragma once

#include <QDialog>

// "About Tavro Foam": the program's name and version, the rights notices and
// a link to the users' forum.
class CAboutDlg : public QDialog
{
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The address the About box's forum link opens.
extern const char* const kForumAddress;
