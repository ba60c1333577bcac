#include "app/HtmlPageDlg.h"

#include "core/MessageService.h"
#include "core/SettingsFile.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

bool IsRemoteAddress(const std::string& url)
{
    const QString scheme = QUrl(QString::fromStdString(url)).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp");
}

CHtmlPageDlg::CHtmlPageDlg(QWidget* parent)
    : CContextDialog(301, parent), m_wndBrowser(new QTextBrowser(this))
{
    m_wndBrowser->setProperty("ctrlId", 1004);
    m_wndBrowser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndBrowser);
    setSizeGripEnabled(true);
}

int CHtmlPageDlg::DoModal()
{
    if (IsRemoteAddress(m_strUrl)) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(m_strUrl)));
        return IDCANCEL;
    }
    return CContextDialog::DoModal();
}

bool CHtmlPageDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CSettingsFile settings;
    if (settings.GetInt("DialHtml", "set", 0) != 0) {
        const int left = settings.GetInt("DialHtml", "left", 0);
        const int right = settings.GetInt("DialHtml", "right", 400);
        const int top = settings.GetInt("DialHtml", "top", 400);
        const int bottom = settings.GetInt("DialHtml", "bottom", 0);
        if (right > left && bottom > top)
            setGeometry(left, top, right - left, bottom - top);
    } else {
        resize(640, 480);
        if (QWidget* owner = parentWidget())
            move(owner->geometry().center() - rect().center());
    }
    m_wndBrowser->setSource(QUrl::fromLocalFile(QString::fromStdString(m_strUrl)));
    return true;
}

void CHtmlPageDlg::OnCancel()
{
    const QRect place = geometry();
    CSettingsFile settings;
    settings.WriteInt("DialHtml", "set", 1);
    settings.WriteInt("DialHtml", "left", place.left());
    settings.WriteInt("DialHtml", "right", place.left() + place.width());
    settings.WriteInt("DialHtml", "top", place.top());
    settings.WriteInt("DialHtml", "bottom", place.top() + place.height());
    CContextDialog::OnCancel();
}
