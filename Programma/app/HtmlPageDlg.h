#pragma once

#include "ui/ContextDialog.h"

#include <string>

class QTextBrowser;

// Shows one HTML page (a local report file) in a resizable window that
// remembers its place in the settings file, section "DialHtml". A remote
// address opens in the desktop's browser instead.
class CHtmlPageDlg : public CContextDialog
{
public:
    explicit CHtmlPageDlg(QWidget* parent = nullptr);

    // Shows m_strUrl: modally when it is a local file, in the browser otherwise.
    int DoModal();

    std::string m_strUrl;
    QTextBrowser* GetBrowser() const { return m_wndBrowser; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    QTextBrowser* m_wndBrowser;
};

// Whether the address names a page on the web rather than a local file.
bool IsRemoteAddress(const std::string& url);
