/*
 * Paints the empty MDI area and makes two spots on it behave as links. SubclassWindow installs an
 * event filter on the area's viewport, and from then on paint, resize and mouse events arrive in
 * eventFilter. Paint draws everything and also records the two link rectangles, which LinkAt reads
 * for the cursor shape and for clicks. Until the first Paint those rectangles are empty and no
 * point hits a link.
 */
#include "ui/mdi/MdiClientBackground.h"

#include "core/ProgramGlobals.h"
#include "core/StringTable.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

const char* const kVersion = "2.05a";
constexpr int IDS_FORUM_ADDRESS = 61447;
constexpr int IDS_FORUM_INVITE = 61448;

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

// Text anchored at a point the way a right-aligned or centred GDI text
// output places it: x is the right edge or the centre, y the top.
void DrawAnchored(QPainter& painter, int x, int y, Qt::Alignment align, const QString& text)
{
    // drawText wants the baseline, so the ascent is added to the top y. With x = 800 and a text
    // 200 wide, right alignment starts at 600 and centring at 700.
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    const int left = align & Qt::AlignRight ? x - width : x - width / 2;
    painter.drawText(left, y + metrics.ascent(), text);
}

} // namespace

const QColor CMdiClientBackground::kBackground(1, 88, 129);
const char* const CMdiClientBackground::kSiteAddress = "www.marlekteam.example";

CMdiClientBackground::CMdiClientBackground(QObject* parent) : QObject(parent) {}

bool CMdiClientBackground::SubclassWindow(QMdiArea* mdiArea)
{
    if (!mdiArea)
        return false;
    m_mdiArea = mdiArea;
    mdiArea->setBackground(kBackground);
    // Without tracking, Qt sends mouse moves only while a button is held, and the hand cursor
    // would not appear on hovering.
    mdiArea->viewport()->setMouseTracking(true);
    mdiArea->viewport()->installEventFilter(this);
    return true;
}

void CMdiClientBackground::Paint(QPainter& painter, const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    const int right = w;
    const int bottom = h;
    painter.fillRect(QRect(QPoint(0, 0), size), kBackground);

    // The flag is set before the attempt, so a missing or unreadable picture is not looked for
    // again on each repaint.
    if (!m_imageTried) {
        m_imageTried = true;
        // The name is appended directly, so the folder string must end with a separator.
        const QString path = QString::fromStdString(g_strProgramFolder) + QStringLiteral("Sfondo.bmp");
        if (QFileInfo::exists(path))
            m_image.load(path, "BMP");
    }
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);

    // The title with its shadow.
    QFont title(QStringLiteral("Arial"));
    title.setItalic(true);
    title.setWeight(QFont::Black);
    // A twelfth of the width, so 1200 gives 100 pixels; the lower limit of 1 keeps the size valid
    // for a very narrow area.
    title.setPixelSize(std::max(1, w / 12));
    painter.setFont(title);
    const QString name = Text(63016) + QString::fromLatin1(kVersion);
    const int titleY = static_cast<int>(h * 0.66);
    painter.setPen(QColor(128, 112, 0));
    // The shadow goes first; the title then covers it, shifted 3 pixels left and up.
    DrawAnchored(painter, right - 60, titleY, Qt::AlignRight, name);
    painter.setPen(QColor(255, 224, 0));
    DrawAnchored(painter, right - 63, titleY - 3, Qt::AlignRight, name);

    // The forum link.
    QFont small;
    small.setPixelSize(16);
    small.setWeight(QFont::ExtraLight);
    painter.setFont(small);
    painter.setPen(Qt::white);
    DrawAnchored(painter, w / 2, bottom - 40, Qt::AlignHCenter, Text(IDS_FORUM_INVITE));
    painter.setPen(Qt::yellow);
    DrawAnchored(painter, w / 2, bottom - 25, Qt::AlignHCenter, Text(IDS_FORUM_ADDRESS));
    // Fixed zone around the centre, whatever the width of the text. QRect includes both corners: a
    // width of 800 gives x from 325 to 475.
    m_rcForumLink = QRect(QPoint(w / 2 - 75, bottom - 25), QPoint(w / 2 + 75, bottom - 10));

    // The web site.
    const int siteY = static_cast<int>(h * 0.84);
    // Recomputed at each paint because it depends on the right edge and the height; the clickable
    // zone therefore follows a resize once the repaint is done.
    m_rcSiteLink = QRect(QPoint(right - 260, siteY), QPoint(right - 60, siteY + 30));
    QFont site;
    site.setPixelSize(30);
    site.setWeight(QFont::ExtraBold);
    painter.setFont(site);
    painter.setPen(QColor(128, 128, 0));
    DrawAnchored(painter, right - 58, siteY + 2, Qt::AlignRight, QString::fromLatin1(kSiteAddress));
    painter.setPen(Qt::yellow);
    DrawAnchored(painter, right - 60, siteY, Qt::AlignRight, QString::fromLatin1(kSiteAddress));
}

QString CMdiClientBackground::LinkAt(const QPoint& point) const
{
    if (m_rcSiteLink.contains(point))
        return QStringLiteral("https://") + QString::fromLatin1(kSiteAddress);
    if (m_rcForumLink.contains(point))
        return Text(IDS_FORUM_ADDRESS);
    return {};
}

bool CMdiClientBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_mdiArea || watched != m_mdiArea->viewport())
        return QObject::eventFilter(watched, event);
    QWidget* viewport = m_mdiArea->viewport();
    switch (event->type()) {
    case QEvent::Paint: {
        // Documents are child windows and paint themselves over this.
        QPainter painter(viewport);
        Paint(painter, viewport->size());
        // Returning true keeps the viewport from running its own paint handler over this picture.
        return true;
    }
    case QEvent::Resize:
        // Title and links are placed relative to the size, so the whole viewport has to be
        // redrawn, not just the newly exposed strip.
        viewport->update();
        break;
    case QEvent::MouseMove: {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (LinkAt(point).isEmpty())
            viewport->unsetCursor();
        else
            viewport->setCursor(Qt::PointingHandCursor);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QString link = LinkAt(mouse->position().toPoint());
            if (!link.isEmpty())
                QDesktopServices::openUrl(QUrl(link));
        }
        // The release is not consumed: like moves and resizes, it goes on to the base filter.
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
