#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

class QMdiArea;
class QPainter;

// Paints the MDI area where no document covers it: the background colour,
// an optional picture ("Sfondo.bmp" in the program folder), the program's
// title and two links (web site, users' forum) that open in the browser.
class CMdiClientBackground : public QObject
{
    Q_OBJECT
public:
    explicit CMdiClientBackground(QObject* parent = nullptr);

    bool SubclassWindow(QMdiArea* mdiArea);
    // Paints a client area of that size.
    void Paint(QPainter& painter, const QSize& size);
    // The address opened by a click at the point; empty between the links.
    QString LinkAt(const QPoint& point) const;

    static const QColor kBackground;
    static const char* const kSiteAddress;

    QRect m_rcSiteLink;
    QRect m_rcForumLink;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiArea* m_mdiArea = nullptr;
    QImage m_image;
    bool m_imageTried = false;
};
