/*
 * Lets the user choose a drawing colour by clicking a painted cell, pressing a by-code button or
 * typing, and edits the palette behind the cells. The edit field holds the current choice: clicks
 * and buttons write text there, and Refresh parses it into selectedIndex and queues a repaint.
 * CellRect maps a colour to its place for painting and HitTest maps a point back for the mouse, so
 * their geometry has to change together. Palette edits go straight into the caller's table, while
 * the view background is a working copy that OnOK stores. Callers set the public fields before the
 * dialog is shown, because OnInitDialog reads them.
 */
#include "drawing/gui/SelectColorDlg.h"

#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "drawing/list/Layer.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include "ui/NumericEdit.h"
#include <QColorDialog>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// A COLORREF keeps red in its lowest byte, so the channels are passed one by one: 0x000080FF gives
// red 255, green 128, blue 0.
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Rows of the grid from top to bottom hold the shades k = 8, 6, 4, 2, 0
// (full saturation, brighter towards the middle) and 1, 3, 5, 7, 9.
constexpr int kRowOfShade[10] = {4, 5, 3, 6, 2, 7, 1, 8, 0, 9};
// Inverse of kRowOfShade, used to turn a clicked row back into a shade: shade 8 lies in row 0, and
// row 0 gives shade 8. A change to one table needs the matching change in the other.
constexpr int kShadeOfRow[10] = {8, 6, 4, 2, 0, 1, 3, 5, 7, 9};

// These frames just reserve places; the dialog itself paints the cells and swatches. Being
// transparent for the mouse, they let moves and clicks reach the dialog's handlers in the dialog
// coordinates HitTest expects.
QFrame* MakeFrame(QWidget* parent, int id, const QRect& geometry)
{
    QFrame* frame = CreateControl<QFrame>(parent, id, geometry);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QLabel* MakeLabel(QWidget* parent, int id, const QRect& geometry, const QString& text)
{
    QLabel* label = CreateControl<QLabel>(parent, id, geometry);
    label->setText(text);
    return label;
}

// The split cell of colour 7: black upper right, white lower left.
void DrawSplitCell(QPainter& painter, const QRect& r, bool blackOutline)
{
    const QPoint upper[3] = {r.topLeft(), r.topRight(), r.bottomRight()};
    const QPoint lower[3] = {r.bottomLeft(), r.topLeft(), r.bottomRight()};
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(upper, 3);
    // Drawn second, so the shared diagonal takes this half's pen: white in the grid, black when
    // outlined.
    painter.setPen(blackOutline ? Qt::black : Qt::white);
    painter.setBrush(Qt::white);
    painter.drawPolygon(lower, 3);
    painter.setBrush(Qt::NoBrush);
    if (blackOutline) {
        painter.setPen(Qt::black);
        // With a one pixel pen drawRect covers one pixel more than the given width and height, so
        // the rectangle is shrunk to keep the outline inside the cell.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

} // namespace

// The two colours last for the whole run and are shared by all instances of the dialog; any
// non-zero cam selects the second. The result is a reference so that OnOK can store through it.
QColor& CSelectColorDlg::ViewBackground(int cam)
{
    static QColor backgrounds[2] = {QColor(Qt::white), QColor(Qt::white)};
    return backgrounds[cam ? 1 : 0];
}

CSelectColorDlg::CSelectColorDlg(CColorTable& palette, QWidget* parent)
    : CContextDialog(IDD, parent), background(ViewBackground(0)), m_palette(palette)
{
    setWindowTitle(DialogText(IDD, 0));
    // Without tracking, Qt sends move events only while a button is held, and the hover frame and
    // texts would not follow the pointer.
    setMouseTracking(true);
    MakeLabel(this, IDC_STATIC, QRect(10, 46, 200, 14), DialogText(IDD, kUnnamedTextItem + 0));
    m_standard = MakeFrame(this, IDC_STANDARD, QRect(10, 12, 216, 24));
    m_greys = MakeFrame(this, IDC_GREYS, QRect(250, 12, 144, 24));
    m_grid = MakeFrame(this, IDC_GRID, QRect(10, 62, 384, 165));
    m_indexText = MakeLabel(this, IDC_INDEX_TEXT, QRect(10, 234, 180, 16), QString());
    m_rgbText = MakeLabel(this, IDC_RGB_TEXT, QRect(200, 234, 200, 16), QString());
    m_byLayer = CreateControl<QPushButton>(this, IDC_BYLAYER, QRect(10, 258, 80, 23));
    m_byLayer->setText(DialogText(IDD, IDC_BYLAYER));
    m_byBlock = CreateControl<QPushButton>(this, IDC_BYBLOCK, QRect(96, 258, 80, 23));
    m_byBlock->setText(DialogText(IDD, IDC_BYBLOCK));
    m_byBoundary = CreateControl<QPushButton>(this, IDC_BYBOUNDARY, QRect(182, 258, 80, 23));
    m_byBoundary->setText(DialogText(IDD, IDC_BYBOUNDARY));
    MakeLabel(this, IDC_STATIC, QRect(10, 292, 120, 16), DialogText(IDD, kUnnamedTextItem + 1));
    // A colour index of the palette, or the colour of the layer, block or boundary.
    auto* index = CreateControl<CIntEdit>(this, IDC_EDIT, QRect(134, 290, 80, 20));
    index->SetRange(0, 255);
    index->SetWords({QStringLiteral("ByBlock"), QStringLiteral("ByLayer"), QStringLiteral("ByBoundary")});
    m_edit = index;
    m_current = MakeFrame(this, IDC_CURRENT, QRect(230, 288, 40, 24));
    m_new = MakeFrame(this, IDC_NEW, QRect(274, 288, 40, 24));
    MakeLabel(this, IDC_STATIC, QRect(10, 322, 130, 16), DialogText(IDD, kUnnamedTextItem + 2));
    m_background = MakeFrame(this, IDC_BACKGROUND, QRect(140, 318, 40, 24));
    MakeLabel(this, IDC_STATIC, QRect(186, 322, 230, 16), DialogText(IDD, kUnnamedTextItem + 3));
    MakeLabel(this, IDC_STATIC, QRect(332, 292, 90, 16), DialogText(IDD, kUnnamedTextItem + 4));

    const std::pair<int, QRect> buttons[] = {
        {IDOK, QRect(420, 12, 80, 23)},      {IDCANCEL, QRect(420, 40, 80, 23)},
        {IDHELP, QRect(420, 68, 80, 23)},    {IDC_SAVE, QRect(420, 140, 80, 23)},
        {IDC_LOAD, QRect(420, 168, 80, 23)}, {IDC_RESET, QRect(420, 196, 80, 23)},
    };
    // Save, Load and Reset have no member pointer and are found again by id below, so this loop
    // must run before the GetDlgItem calls.
    for (const auto& [id, geometry] : buttons)
        CreateControl<QPushButton>(this, id, geometry)->setText(DialogText(IDD, unsigned(id)));
    static_cast<QPushButton*>(GetDlgItem(this, IDOK))->setDefault(true);
    resize(512, 356);

    connect(m_byLayer, &QPushButton::clicked, this, [this] { SetEditText("ByLayer"); });
    connect(m_byBlock, &QPushButton::clicked, this, [this] { SetEditText("ByBlock"); });
    connect(m_byBoundary, &QPushButton::clicked, this, [this] { SetEditText("ByBoundary"); });
    connect(m_edit, &QLineEdit::textChanged, this, [this] { Refresh(); });
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_RESET)), &QPushButton::clicked, this, [this] {
        m_palette.ResetToDefault();
        // Reset also drops a background chosen since the dialog opened and goes back to the stored
        // one.
        background = ViewBackground(camBackground);
        Refresh();
    });
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_SAVE)), &QPushButton::clicked, this, [this] {
        const QString path = ChoosePaletteFile(true);
        if (!path.isEmpty())
            m_palette.SaveFile(path.toStdString());
    });
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_LOAD)), &QPushButton::clicked, this, [this] {
        const QString path = ChoosePaletteFile(false);
        if (!path.isEmpty() && m_palette.LoadFile(path.toStdString()))
            Refresh();
    });
}

// paintEvent reads and OnOK writes through this one choice, so a picked colour is marked in the
// same array whose signs are on show.
std::array<uint8_t, 256>& CSelectColorDlg::UsedFlags()
{
    return byBoundaryMode ? m_palette.usedFillColors : m_palette.usedColors;
}

bool CSelectColorDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // A fill colour of -1 follows its boundary.
    m_edit->setText(byBoundaryMode && initialIndex == -1
                        ? QStringLiteral("ByBoundary")
                        : QString::fromStdString(CColorTable::FormatColorText(initialIndex)));
    // The constructor could load only view 0, as camBackground is set after it has run, so the
    // working copy is loaded again here.
    background = ViewBackground(camBackground);
    m_byLayer->setVisible(showByLayer != 0);
    m_byBlock->setVisible(showByBlock != 0);
    m_byBoundary->setVisible(byBoundaryMode != 0);
    Refresh();
    return true;
}

// Parses the field once more, so the result is the text as it stands. An index is marked as used
// only from 0 upwards, since a negative one has no slot in the array. The background is stored
// before the base class handles OK.
void CSelectColorDlg::OnOK()
{
    selectedIndex = CColorTable::ParseColorText(m_edit->text().toStdString());
    if (selectedIndex >= 0)
        UsedFlags()[size_t(selectedIndex)] = 1;
    ViewBackground(camBackground) = background;
    CContextDialog::OnOK();
}

// setText emits textChanged, and so reaches Refresh, only when the text differs; the direct call
// covers a click on the colour already entered.
void CSelectColorDlg::SetEditText(const QString& text)
{
    m_edit->setText(text);
    Refresh();
}

// update() queues the repaint instead of painting at once, so selectedIndex is current by the time
// paintEvent draws the new swatch.
void CSelectColorDlg::Refresh()
{
    selectedIndex = CColorTable::ParseColorText(m_edit->text().toStdString());
    update();
}

// Standard and grey cells are squares of 216 / 9 = 24 pixels. In the 384 x 165 grid each ten
// indices form a column 384 / 24 = 16 wide, with rows (165 - 5) / 10 = 16 high; the 5 is the gap
// between the halves. Index 28 gives column (28 - 10) / 10 = 1 and shade 8, which is row 0, so its
// cell starts at (26, 62).
QRect CSelectColorDlg::CellRect(int i) const
{
    const QRect standard = m_standard->geometry();
    const int w = standard.width() / 9;
    if (i >= 1 && i <= 9)
        return QRect(standard.left() + (i - 1) * w, standard.top(), w, w);
    if (i >= 250 && i <= 255)
        return QRect(m_greys->geometry().left() + (i - 250) * w, m_greys->geometry().top(), w, w);
    if (i >= 10 && i <= 249) {
        const QRect grid = m_grid->geometry();
        const int cw = grid.width() / 24;
        const int rh = (grid.height() - 5) / 10;
        const int row = kRowOfShade[(i - 10) % 10];
        return QRect(grid.left() + (i - 10) / 10 * cw, grid.top() + row * rh + (row >= 5 ? 5 : 0), cw, rh);
    }
    return QRect();
}

// Reverses CellRect: point (30, 70) gives column (30 - 10) / 16 = 1 and row (70 - 62) / 16 = 0,
// which is shade 8, hence 10 + 10 + 8 = 28. The result is never 0, so callers can test for > 0.
int CSelectColorDlg::HitTest(const QPoint& p) const
{
    if (m_background->geometry().contains(p))
        return -1;
    const QRect grid = m_grid->geometry();
    if (grid.contains(p)) {
        const int cw = grid.width() / 24;
        const int rh = (grid.height() - 5) / 10;
        // Keeps the divisions below from dividing by zero in a tiny frame and rejects pixels right
        // of the 24th column, which would otherwise yield an index of 250 or more.
        if (cw <= 0 || rh <= 0 || p.x() > grid.left() + 24 * cw - 1)
            return -1;
        const int column = (p.x() - grid.left()) / cw;
        // Last pixel line of the upper half: 62 + 5 * 16 - 1 = 141. The lines just below it are
        // gap and give no colour; the lower half takes off the gap's 5 pixels before dividing.
        const int d = grid.top() + 5 * rh - 1;
        if (p.y() > d && p.y() <= d + 4)
            return -1;
        if (p.y() > grid.top() + 10 * rh + 3)
            return -1;
        const int row = p.y() <= d ? (p.y() - grid.top()) / rh : (p.y() - grid.top() - 5) / rh;
        return 10 + 10 * column + kShadeOfRow[row];
    }
    const QRect standard = m_standard->geometry();
    const int w = standard.width() / 9;
    if (standard.contains(p) && w > 0 && p.x() <= standard.left() + 9 * w - 1 &&
        p.y() <= standard.top() + w - 1)
        return (p.x() - standard.left()) / w + 1;
    const QRect greys = m_greys->geometry();
    if (greys.contains(p) && w > 0 && p.x() <= greys.left() + 6 * w - 1 && p.y() <= greys.top() + w - 1)
        return 250 + (p.x() - greys.left()) / w;
    return -1;
}

// The order of the layers matters: cells, hover frame, used signs, swatches. The hover frame
// reaches beyond its own cell, so neighbours painted after it would cover part of it.
void CSelectColorDlg::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
    QPainter painter(this);
    for (int i = 1; i <= 255; ++i) {
        const QRect cell = CellRect(i);
        if (i == 7)
            DrawSplitCell(painter, cell, false);
        else
            painter.fillRect(cell, ToQColor(m_palette.GetColor(i)));
    }
    // Remembers which cell is framed on screen. mouseMoveEvent compares with it, so moves inside
    // one cell cause no repaint and leaving the cells still removes the frame.
    highlightIndex = -1;
    if (hoverIndex > 0) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(CellRect(hoverIndex).adjusted(-2, -2, 2, 2));
        highlightIndex = hoverIndex;
    }
    // The used-colour sign: a small inverted square in the middle of the cell.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const auto& used = UsedFlags();
    for (int i = 1; i <= 255; ++i) {
        if (!used[size_t(i)])
            continue;
        const QRect cell = CellRect(i);
        const QRect sign(cell.left() + (cell.width() - 7) / 2, cell.top() + (cell.height() - 7) / 2, 7, 7);
        // XOR with white flips each channel, 200 becoming 55, so dark cells get a light sign and
        // light cells a dark one.
        painter.fillRect(sign, Qt::white);
    }
    // Back to normal painting, or the swatches would be mixed with the pixels beneath them.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A negative choice has no palette entry to look up, so it is shown with entry 0.
    auto swatch = [&painter, this](QWidget* frame, int index) {
        if (index == 7)
            DrawSplitCell(painter, frame->geometry(), true);
        else
            painter.fillRect(frame->geometry(), ToQColor(m_palette.GetColor(std::max(index, 0))));
    };
    swatch(m_current, initialIndex);
    swatch(m_new, selectedIndex);
    painter.fillRect(m_background->geometry().adjusted(1, 1, -1, -1), background);
}

// The dialog texts of the two labels serve as format strings, which is why the labels start empty
// and are filled only while a cell is under the pointer.
void CSelectColorDlg::UpdateHoverTexts()
{
    if (hoverIndex > 0) {
        const COLORREF c = m_palette.GetColor(hoverIndex);
        const std::string index = DialogText(IDD, IDC_INDEX_TEXT).toStdString();
        const std::string rgb = DialogText(IDD, IDC_RGB_TEXT).toStdString();
        m_indexText->setText(QString::fromStdString(FormatC(index.c_str(), hoverIndex)));
        m_rgbText->setText(
            QString::fromStdString(FormatC(rgb.c_str(), GetRValue(c), GetGValue(c), GetBValue(c))));
    } else {
        m_indexText->clear();
        m_rgbText->clear();
    }
}

void CSelectColorDlg::mouseMoveEvent(QMouseEvent* event)
{
    hoverIndex = HitTest(event->position().toPoint());
    if (hoverIndex != highlightIndex)
        Refresh();
    UpdateHoverTexts();
    CContextDialog::mouseMoveEvent(event);
}

void CSelectColorDlg::mousePressEvent(QMouseEvent* event)
{
    const int index = HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index > 0)
        SetEditText(QString::number(index));
    CContextDialog::mousePressEvent(event);
}

// Qt sends the first press of a double click to mousePressEvent, so the cell is already selected
// here. Cells from 10 upwards can be redefined; 1 to 9 match neither branch and keep their
// colours. A new palette colour enters the table at once, a new background just the working copy.
void CSelectColorDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = HitTest(event->position().toPoint());
    QColor chosen;
    if (index >= 10) {
        if (ChooseColor(ToQColor(m_palette.GetColor(index)), &chosen))
            m_palette.SetColor(index, RGB(chosen.red(), chosen.green(), chosen.blue()));
    } else if (index < 0) {
        if (ChooseColor(ViewBackground(camBackground), &chosen))
            background = chosen;
    }
    Refresh();
}

// Qt reports a cancelled choice as an invalid colour; chosen is then left untouched.
bool CSelectColorDlg::ChooseColor(const QColor& initial, QColor* chosen)
{
    const QColor c = QColorDialog::getColor(initial, this);
    if (!c.isValid())
        return false;
    *chosen = c;
    return true;
}

QString CSelectColorDlg::ChoosePaletteFile(bool save)
{
    const QString folder = QString::fromStdString(g_strUserDataFolder);
    // The part of the text before the first bar is the filter handed to Qt.
    const QString filter = LoadQString(63245).section('|', 0, 0);
    if (!save)
        return QFileDialog::getOpenFileName(this, QString(), folder, filter);
    QString path = QFileDialog::getSaveFileName(this, QString(), folder, filter);
    // The suffix test ignores case: "shop.CCO" stays as it is, "shop" becomes "shop.cco". An empty
    // path stays empty, since the caller takes that as cancelled.
    if (!path.isEmpty() && !path.endsWith(".cco", Qt::CaseInsensitive))
        path += ".cco";
    return path;
}

// The layer's colour is written only when run returns IDOK, whereas palette edits reach colors as
// they are made.
bool EditLayerColor(CColorTable& colors, CLayer& layer, const std::function<int(QDialog&)>& run,
                    QWidget* parent)
{
    CSelectColorDlg dialog(colors, parent);
    dialog.initialIndex = dialog.selectedIndex = layer.color;
    dialog.showByLayer = dialog.showByBlock = 0;
    if (run(dialog) != IDOK)
        return false;
    layer.color = dialog.selectedIndex;
    return true;
}
