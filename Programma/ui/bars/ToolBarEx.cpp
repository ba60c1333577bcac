/*
 * Builds a customisable toolbar from a resource table and keeps its layout, label style and icon
 * size in QSettings. LoadToolBar fills the bar, SetupButtons records what it holds, and
 * RestoreState applies a stored layout filtered by those records, so the calls belong in that
 * order. Buttons come from a cache of actions keyed by command id; embedded controls sit behind
 * placeholder actions in a second list. The show and hide handlers remember visibility unless the
 * resource id is zero.
 */
#include "ui/bars/ToolBarEx.h"

#include "core/SystemFunctions.h"
#include "ui/bars/CustomizeDialog.h"
#include "ui/bars/ToolBarFrame.h"
#include "ui/menu/MenuResources.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QWidgetAction>
#include <QtEndian>

#include <algorithm>

namespace {

// Every constructed bar takes the next number for its settings value name.
int s_toolbarCounter = 0;

const char* const kCmdIdProperty = "cmdId";
const char* const kPlaceholderIdProperty = "placeholderId";

// A button's command id; a control's placeholder keeps its id elsewhere, so
// that the frame's command updates never disable the control.
unsigned ActionId(const QAction* action)
{
    // A placeholder has no cmdId property, so its id comes from placeholderId; an action with
    // neither gives 0, the value that also stands for a separator.
    const QVariant id = action->property(kCmdIdProperty);
    return id.isValid() ? id.toUInt() : action->property(kPlaceholderIdProperty).toUInt();
}

void AppendInt32(QByteArray* bytes, int32_t value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes->append(le, 4);
}

int32_t ReadInt32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<int32_t>(bytes.constData() + offset);
}

} // namespace

QSize GetToolBarImageSize(int iconOption)
{
    return iconOption == CToolBarEx::LargeIcons ? QSize(24, 24) : QSize(20, 20);
}

CToolBarEx::CToolBarEx(QWidget* parent) : QToolBar(parent)
{
    // The number follows the order of construction, starting with ToolBarEx1. Creating bars in
    // another order makes them read layouts stored by one another.
    m_strValueName = QStringLiteral("ToolBarEx%1").arg(++s_toolbarCounter);
    // Without an organisation name the key stays empty, which turns SaveState and RestoreState
    // off, so the name has to be set before the bar is constructed.
    const QString company = QCoreApplication::organizationName();
    if (!company.isEmpty())
        m_strRegKey =
            QStringLiteral("Software\\%1\\%2\\Settings").arg(company, QCoreApplication::applicationName());
    connect(this, &QToolBar::orientationChanged, this, [this] { UpdateControlVisibility(); });
    connect(this, &QToolBar::topLevelChanged, this, [this] { UpdateControlVisibility(); });
}

CToolBarEx::~CToolBarEx() = default;

bool CToolBarEx::HasButtonText(unsigned) const
{
    return true;
}

// The table is read first, so a failure leaves the bar as it was. clear() takes the old actions
// off without deleting them, and ButtonAction hands the cached ones back.
bool CToolBarEx::LoadToolBar(int resourceId)
{
    CToolBarResource table;
    if (!LoadToolBarResource(resourceId, &table))
        return false;
    m_nResourceId = resourceId;
    m_nToolbarId = resourceId;
    setObjectName(QStringLiteral("toolbar_%1").arg(resourceId));
    setProperty("toolbarId", resourceId);
    clear();
    for (unsigned id : table.ids) {
        if (id == 0)
            addSeparator();
        else
            addAction(ButtonAction(id));
    }
    return true;
}

// Looks for a cached button, then for a control's placeholder, and creates an action only when
// both fail. As the same object comes back, a button removed and added again keeps its icon and
// connection.
QAction* CToolBarEx::ButtonAction(unsigned id)
{
    for (auto& [actionId, action] : m_actions)
        if (actionId == id)
            return action;
    for (auto& [controlId, action] : m_controls)
        if (controlId == id)
            return action;
    const QString tip = CommandToolTip(id);
    auto* action = new QAction(tip, this);
    action->setProperty(kCmdIdProperty, id);
    action->setToolTip(tip);
    // Fly-by help: the frame's message pane describes the button under the mouse.
    action->setStatusTip(tip);
    const QImage image = LoadCommandImage(id, GetToolBarImageSize(m_eIconOptions));
    if (!image.isNull())
        action->setIcon(QIcon(QPixmap::fromImage(image)));
    connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    m_actions.emplace_back(id, action);
    return action;
}

// Takes the present layout as the initial one; RestoreStateBytes later accepts only ids found in
// these records. Extra buttons join the records but not the bar, until the user or ResetButtons
// places them.
void CToolBarEx::SetupButtons(const std::vector<ToolBarButtonRecord>* extraButtons, bool update)
{
    m_buttons.clear();
    for (QAction* action : actions()) {
        ToolBarButtonRecord record;
        record.id = action->isSeparator() ? 0 : ActionId(action);
        record.text = record.id ? CommandToolTip(record.id) : QString();
        m_buttons.push_back(record);
    }
    // Counted before the extra records join: two buttons around a separator give 3 here and 2 for
    // the image count.
    m_nInitialButtons = int(m_buttons.size());
    m_nImageCount = int(std::count_if(m_buttons.begin(), m_buttons.end(), [](auto& b) { return b.id != 0; }));
    if (extraButtons)
        m_buttons.insert(m_buttons.end(), extraButtons->begin(), extraButtons->end());
    m_buttons.shrink_to_fit();
    SetTextOptions(NoTextLabels, update);
    SetIconOptions(SmallIcons, update);
}

void CToolBarEx::SetTextOptions(int option, bool update)
{
    m_eTextOptions = option;
    switch (option) {
    case ShowTextLabels:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        break;
    case SelectiveTextOnRight:
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        break;
    case NoTextLabels:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    default:
        break;
    }
    // The style set on the bar applies to its buttons alike, so the choice per button for
    // selective text has to come after it.
    ApplyButtonLabels();
    if (update)
        UpdateStep();
}

void CToolBarEx::ApplyButtonLabels()
{
    for (QAction* action : actions()) {
        const unsigned id = ActionId(action);
        if (action->isSeparator() || id == 0)
            continue;
        auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
        if (!button)
            continue;
        if (m_eTextOptions == SelectiveTextOnRight)
            button->setToolButtonStyle(HasButtonText(id) ? Qt::ToolButtonTextBesideIcon
                                                         : Qt::ToolButtonIconOnly);
        else
            button->setToolButtonStyle(toolButtonStyle());
    }
}

// Redraws every cached button, even those now off the bar, so they have the right size when added
// back. A picture that fails to load leaves the old icon.
void CToolBarEx::SetIconOptions(int option, bool update)
{
    m_eIconOptions = option;
    if (option == SmallIcons || option == LargeIcons) {
        const QSize size = GetToolBarImageSize(option);
        setIconSize(size);
        for (auto& [id, action] : m_actions) {
            const QImage image = LoadCommandImage(id, size);
            if (!image.isNull())
                action->setIcon(QIcon(QPixmap::fromImage(image)));
        }
    }
    if (update)
        UpdateStep();
}

void CToolBarEx::UpdateStep()
{
    adjustSize();
    if (auto* frame = qobject_cast<QMainWindow*>(parentWidget()))
        frame->update();
}

QWidget* CToolBarEx::InsertControl(QWidget* control, int width, unsigned id)
{
    if (!control)
        return nullptr;
    return PlaceControl(control, width, id);
}

// Swaps the command's button for a placeholder action carrying the control. Without such a button
// the control is still registered, so GetControl finds it, but it is hidden.
QWidget* CToolBarEx::PlaceControl(QWidget* control, int width, unsigned id)
{
    QAction* button = nullptr;
    for (QAction* action : actions())
        if (!action->isSeparator() && ActionId(action) == id && !qobject_cast<QWidgetAction*>(action))
            button = action;
    auto* placeholder = new QWidgetAction(this);
    placeholder->setProperty(kPlaceholderIdProperty, id);
    control->setParent(this);
    control->setFixedWidth(width);
    control->setFont(font());
    placeholder->setDefaultWidget(control);
    m_controls.emplace_back(id, placeholder);
    if (!button) {
        control->hide();
        return control;
    }
    // The placeholder keeps the command id: the customisation moves it as a button.
    insertAction(button, placeholder);
    // Removed only now, because the button marked the position for the insertion above.
    removeAction(button);
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it)
        if (it->first == id) {
            // ButtonAction searches the buttons before the controls, so a cached action left here
            // would later bring the plain button back instead of the control.
            delete it->second;
            m_actions.erase(it);
            break;
        }
    UpdateControlVisibility();
    return control;
}

QWidget* CToolBarEx::GetControl(unsigned id) const
{
    for (auto& [controlId, action] : m_controls)
        if (controlId == id)
            return action->defaultWidget();
    return nullptr;
}

bool CToolBarEx::IsVertDocked() const
{
    auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    if (!frame || isFloating())
        return false;
    const Qt::ToolBarArea area = frame->toolBarArea(const_cast<CToolBarEx*>(this));
    return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea;
}

void CToolBarEx::UpdateControlVisibility()
{
    // The orientation follows the dock area at once; the area itself is
    // known only after the move.
    const bool hide = m_bHideCtrlsWhenVertical && orientation() == Qt::Vertical && !isFloating();
    for (auto& [id, action] : m_controls)
        if (actions().contains(action))
            action->setVisible(!hide);
}

void CToolBarEx::changeEvent(QEvent* event)
{
    // The icon option is -1 until SetupButtons has run, so an earlier palette change redraws
    // nothing.
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        UpdateControlVisibility();
    // New system colours: the pictures are drawn again in them.
    if (event->type() == QEvent::PaletteChange && m_eIconOptions >= 0)
        SetIconOptions(m_eIconOptions, true);
}

std::vector<unsigned> CToolBarEx::GetButtonIds() const
{
    std::vector<unsigned> ids;
    for (QAction* action : actions())
        ids.push_back(action->isSeparator() ? 0 : ActionId(action));
    return ids;
}

// Empties the bar and fills it in the order given. An id listed twice ends up once, at its later
// place, since a widget holds an action only once. Adding creates new button widgets, so labels
// and control visibility are applied last.
void CToolBarEx::SetButtonIds(const std::vector<unsigned>& ids)
{
    // actions() returns a copy, so removing does not disturb the loop. Separators are deleted
    // because addSeparator makes new ones; the other actions belong to the caches and must
    // survive.
    for (QAction* action : actions()) {
        removeAction(action);
        if (action->isSeparator())
            delete action;
    }
    for (unsigned id : ids) {
        if (id == 0)
            addSeparator();
        else
            addAction(ButtonAction(id));
    }
    ApplyButtonLabels();
    UpdateControlVisibility();
}

// Large icons, no labels and two buttons around a separator take 20 bytes: 1, 2, the first id, 0,
// the second id.
QByteArray CToolBarEx::SaveStateBytes() const
{
    QByteArray bytes;
    AppendInt32(&bytes, m_eIconOptions);
    AppendInt32(&bytes, m_eTextOptions);
    for (unsigned id : GetButtonIds())
        AppendInt32(&bytes, int32_t(id));
    return bytes;
}

// The checks come before any change: 10 bytes fail as no multiple of four, and an icon option of 2
// is out of range. Exactly 8 bytes pass and mean a bar without buttons.
bool CToolBarEx::RestoreStateBytes(const QByteArray& bytes)
{
    if (bytes.size() < 8 || bytes.size() % 4 != 0)
        return false;
    const int icon = ReadInt32(bytes, 0);
    const int text = ReadInt32(bytes, 4);
    if (icon < SmallIcons || icon > LargeIcons || text < ShowTextLabels || text > NoTextLabels)
        return false;
    // Only buttons the bar can offer come back; unknown ids are dropped.
    std::vector<unsigned> ids;
    for (int offset = 8; offset < bytes.size(); offset += 4) {
        const unsigned id = unsigned(ReadInt32(bytes, offset));
        const bool known = id == 0 || std::any_of(m_buttons.begin(), m_buttons.end(),
                                                  [id](const ToolBarButtonRecord& b) { return b.id == id; });
        if (known)
            ids.push_back(id);
    }
    SetButtonIds(ids);
    // SetButtonIds may just have created buttons at the old icon size, so the old options are kept
    // to tell whether SetIconOptions has to redraw them.
    const int oldText = m_eTextOptions;
    const int oldIcon = m_eIconOptions;
    m_eIconOptions = icon;
    m_eTextOptions = text;
    if (text != oldText)
        SetTextOptions(text, true);
    else
        ApplyButtonLabels();
    if (icon != oldIcon)
        SetIconOptions(icon, true);
    return true;
}

void CToolBarEx::SaveState()
{
    if (m_strRegKey.isEmpty())
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("Settings/") + m_strValueName, SaveStateBytes());
}

// A missing or malformed value leaves the layout and options from SetupButtons in force.
void CToolBarEx::RestoreState()
{
    if (m_strRegKey.isEmpty())
        return;
    QSettings settings;
    const QVariant value = settings.value(QStringLiteral("Settings/") + m_strValueName);
    if (value.isValid())
        RestoreStateBytes(value.toByteArray());
}

bool CToolBarEx::CanDeleteButton(unsigned id) const
{
    if (id == 0)
        return true;
    for (auto& [controlId, action] : m_controls)
        if (controlId == id)
            return action->isVisible();
    return true;
}

// Sets the current option again just to have the labels reapplied; false avoids a second resize
// before UpdateStep.
void CToolBarEx::ToolBarChanged()
{
    SetTextOptions(m_eTextOptions, false);
    UpdateStep();
}

// Rebuilds the bar from the records marked initiallyVisible, in record order. The bar's own icon
// option is not touched here; a running dialog is told the small size, and Customize takes the
// dialog's answer when it closes.
void CToolBarEx::ResetButtons()
{
    std::vector<unsigned> ids;
    for (const ToolBarButtonRecord& record : m_buttons)
        if (record.initiallyVisible)
            ids.push_back(record.id);
    SetButtonIds(ids);
    if (CCustomizeDialog* dialog = CCustomizeDialog::GetCustomizeInProgress()) {
        dialog->SetTextOptions(NoTextLabels);
        dialog->SetIconOptions(SmallIcons);
    }
    SetTextOptions(NoTextLabels, true);
    UpdateStep();
}

// Only one customisation runs at a time, whichever bar asks. exec() blocks until the dialog
// closes, and its result is not looked at, so the state is saved however that happens.
void CToolBarEx::Customize()
{
    if (CCustomizeDialog::GetCustomizeInProgress())
        return;
    CCustomizeDialog dialog(this, m_eTextOptions, m_eIconOptions);
    dialog.exec();
    if (dialog.GetIconOptions() != m_eIconOptions)
        SetIconOptions(dialog.GetIconOptions(), true);
    SaveState();
}

bool CToolBarEx::IsRelatedTitle(const QString& title) const
{
    return m_relatedTitles.contains(title, Qt::CaseInsensitive);
}

std::vector<CToolBarEx*> CToolBarEx::GetRelatedToolBars() const
{
    std::vector<CToolBarEx*> bars;
    auto* frame = qobject_cast<QMainWindow*>(window());
    if (!frame)
        return bars;
    for (CToolBarEx* bar : frame->findChildren<CToolBarEx*>())
        if (!bar->actions().isEmpty() && IsRelatedTitle(bar->windowTitle()))
            bars.push_back(bar);
    return bars;
}

// Compares the kept table id, not the resource id, because ShowBar sets the latter to zero for a
// moment.
CToolBarEx* CToolBarEx::FindToolBar(const QWidget* frame, int resourceId)
{
    if (!frame)
        return nullptr;
    for (CToolBarEx* bar : frame->findChildren<CToolBarEx*>())
        if (bar->m_nToolbarId == resourceId)
            return bar;
    return nullptr;
}

bool CToolBarEx::FillContextMenu(QMenu* menu) const
{
    if (actions().isEmpty() || m_buttons.empty())
        return false;
    for (CToolBarEx* bar : GetRelatedToolBars()) {
        QAction* item = menu->addAction(bar->windowTitle());
        item->setCheckable(true);
        item->setChecked(bar->isVisible());
        item->setData(bar->m_nToolbarId);
    }
    menu->addSeparator();
    return true;
}

void CToolBarEx::contextMenuEvent(QContextMenuEvent* event)
{
    // A click on an embedded control is the control's.
    QWidget* under = childAt(event->pos());
    for (auto& [id, action] : m_controls) {
        QWidget* control = action->defaultWidget();
        if (under && (under == control || control->isAncestorOf(under))) {
            event->accept();
            return;
        }
    }
    QMenu menu(this);
    if (!FillContextMenu(&menu)) {
        QToolBar::contextMenuEvent(event);
        return;
    }
    // Null when the menu is dismissed; otherwise the item's data is the table id of the bar that
    // mode -1 toggles.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen && chosen->data().isValid())
        ShowToolbar(qobject_cast<QMainWindow*>(window()), chosen->data().toInt(), -1);
    event->accept();
}

void CToolBarEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    // An adjustable bar opens its customisation on a double click beside the buttons.
    if (!childAt(event->pos())) {
        Customize();
        return;
    }
    QToolBar::mouseDoubleClickEvent(event);
}

// isHidden() tells an explicit hide from one caused by the window going away. Mode 2 only records,
// since the bar is already hidden, and ShowBar's zero resource id keeps the frame's own hides out.
void CToolBarEx::hideEvent(QHideEvent* event)
{
    // Hidden by the user (not with its window): stays hidden at the next start.
    if (isHidden() && m_nResourceId != 0)
        ShowToolbar(qobject_cast<QMainWindow*>(window()), m_nResourceId, 2);
    QToolBar::hideEvent(event);
}

// Spontaneous events come from the window system, as when a minimised window returns, and are
// ignored. The setting is written only when it says hidden.
void CToolBarEx::showEvent(QShowEvent* event)
{
    // Shown again by the user through the frame's own toolbar menu: no
    // longer remembered hidden.
    if (m_nResourceId != 0 && !event->spontaneous() && IsToolbarShown(m_nResourceId) == 0)
        SetToolbarShown(m_nResourceId, 1);
    QToolBar::showEvent(event);
}
