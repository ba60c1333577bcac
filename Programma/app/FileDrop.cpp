#include "app/FileDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QUrl>
#include <QWidget>

#include <vector>

namespace {

std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}

class CFileDropFilter : public QObject
{
public:
    CFileDropFilter(QWidget* window, std::function<void(const std::string&)> open)
        : QObject(window), m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!LocalFiles(drag->mimeData()).empty())
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<std::string> files = LocalFiles(drop->mimeData());
            if (files.empty())
                return true;
            drop->acceptProposedAction();
            for (const std::string& file : files)
                m_open(file);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const std::string&)> m_open;
};

} // namespace

void AcceptDroppedFiles(QWidget* window, std::function<void(const std::string& path)> open)
{
    if (!window)
        return;
    window->setAcceptDrops(true);
    window->installEventFilter(new CFileDropFilter(window, std::move(open)));
}
