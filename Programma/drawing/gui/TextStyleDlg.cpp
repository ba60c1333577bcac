/*
 * Edits one text style through a form with a live sample. Most control changes just queue a
 * repaint; paintEvent then copies the controls into the style with ApplyControls and draws the
 * sample from it, so the caller's style is written while the dialog is open, not just on OK. The
 * controls must be filled by OnInitDialog before the first such copy. OnOK copies once more and
 * then checks the name. With a null style the fields stay empty and nothing is written.
 */
#include "drawing/gui/TextStyleDlg.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/PreviewImage.h"
#include "drawing/styles/FontAliases.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/TextStyle.h"
#include "drawing/styles/TextStyleTable.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

enum : int {
    IDS_NORMAL = 63422,
    IDS_NAME_REQUIRED = 63426,
    IDS_NAME_EXISTS = 63427,
    // Positions in the image list that FillFaces sets, so they must follow its order.
    kScalableImage = 0,
    kBitmapImage = 1,
};

// 60 degrees in radians, the unit in which the style keeps its slant; the edit field shows
// degrees.
constexpr double kMaxOblique = 1.0471975511965976;

// The two font kind icons: an outlined T for scalable faces, a dotted A for
// bitmap faces.
QImage FontKindIcon(bool scalable)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(scalable ? QColor(0, 0, 160) : QColor(160, 0, 0));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, scalable ? QStringLiteral("T") : QStringLiteral("A"));
    return image;
}

} // namespace

// The original name is saved here because ApplyControls overwrites the one in the style, and OnOK
// needs the old name to recognise a rename.
CTextStyleDlg::CTextStyleDlg(CTextStyle* style, int, QWidget* parent, const CTextStyleTable* names)
    : CContextDialog(IDD, parent), m_style(style), m_names(names), m_originalName(style ? style->name : "")
{
    setWindowTitle(DialogText(IDD, 0));
    auto label = [this](int n, const QRect& r) {
        CreateControl<QLabel>(this, IDC_STATIC, r)->setText(DialogText(IDD, kUnnamedTextItem + unsigned(n)));
    };
    label(0, QRect(10, 12, 110, 18));
    m_name = CreateControl<QLineEdit>(this, IDC_NAME, QRect(125, 10, 200, 22));
    label(1, QRect(10, 42, 110, 18));
    m_face = CreateControl<CComboBoxSuper>(this, IDC_FACE, QRect(125, 40, 200, 22));
    label(2, QRect(10, 72, 110, 18));
    m_fontStyle = CreateControl<QComboBox>(this, IDC_FONT_STYLE, QRect(125, 70, 200, 22));
    label(3, QRect(10, 102, 110, 18));
    m_height = CreateControl<CPosRealEdit>(this, IDC_HEIGHT, QRect(125, 100, 80, 22));
    m_upsideDown = CreateControl<QCheckBox>(this, IDC_UPSIDE_DOWN, QRect(220, 100, 105, 20));
    m_upsideDown->setText(DialogText(IDD, IDC_UPSIDE_DOWN));
    label(4, QRect(10, 132, 110, 18));
    m_width = CreateControl<CPosRealEdit>(this, IDC_WIDTH, QRect(125, 130, 80, 22));
    m_backwards = CreateControl<QCheckBox>(this, IDC_BACKWARDS, QRect(220, 130, 105, 20));
    m_backwards->setText(DialogText(IDD, IDC_BACKWARDS));
    label(5, QRect(10, 162, 110, 18));
    m_oblique = CreateControl<CRealEdit>(this, IDC_OBLIQUE, QRect(125, 160, 80, 22));
    // A width factor of 0.1 to 20, a slant of 60 degrees either way.
    m_height->SetRange(0.0, 1e6);
    m_width->SetRange(0.1, 20.0);
    m_oblique->SetRange(-kMaxOblique * 57.29577951308232, kMaxOblique * 57.29577951308232);
    label(6, QRect(208, 162, 12, 18));
    auto* group = CreateControl<QGroupBox>(this, IDC_STATIC, QRect(10, 192, 420, 130));
    group->setTitle(DialogText(IDD, kUnnamedTextItem + 7));
    m_sampleEdit = CreateControl<QLineEdit>(this, IDC_SAMPLE, QRect(20, 215, 150, 22));
    auto* updateButton = CreateControl<QPushButton>(this, IDC_UPDATE, QRect(20, 245, 150, 23));
    updateButton->setText(DialogText(IDD, IDC_UPDATE));
    m_frame = CreateControl<QFrame>(this, IDC_SAMPLE_FRAME, QRect(180, 212, 240, 100));
    m_frame->setFrameShape(QFrame::Box);
    for (int id : {int(IDOK), int(IDCANCEL), int(IDHELP)}) {
        auto* b = CreateControl<QPushButton>(this, id,
                                             QRect(345,
                                                   10 + 30 * (id == IDOK       ? 0
                                                              : id == IDCANCEL ? 1
                                                                               : 2),
                                                   85, 23));
        b->setText(DialogText(IDD, unsigned(id)));
        if (id == IDOK)
            b->setDefault(true);
    }
    resize(440, 332);

    // The name, height and sample text have no redraw of their own; they are picked up by the next
    // repaint, which the Update button forces, or by OK.
    auto redraw = [this] { update(); };
    connect(updateButton, &QPushButton::clicked, this, redraw);
    connect(m_face, &QComboBox::currentIndexChanged, this, redraw);
    connect(m_fontStyle, &QComboBox::currentIndexChanged, this, redraw);
    connect(m_width, &QLineEdit::textChanged, this, redraw);
    connect(m_oblique, &QLineEdit::textChanged, this, redraw);
    connect(m_upsideDown, &QCheckBox::toggled, this, redraw);
    connect(m_backwards, &QCheckBox::toggled, this, redraw);
}

CTextStyleDlg::~CTextStyleDlg() = default;

void CTextStyleDlg::FillFaces()
{
    m_face->SetItemHeight(16);
    m_face->SetColumnCount(1);
    m_face->SetColumnWidth(0, 180);
    m_face->SetImageList({FontKindIcon(true), FontKindIcon(false)});
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        m_face->addItem(family);
        m_face->SetItemImage(m_face->count() - 1,
                             QFontDatabase::isScalable(family) ? kScalableImage : kBitmapImage);
    }
    const QString face = QString::fromStdString(m_style->face);
    // MatchFixedString ignores case, so "arial" finds "Arial", and ApplyControls then stores the
    // spelling of the list.
    int index = m_face->findText(face, Qt::MatchFixedString);
    if (index < 0 && !face.isEmpty()) {
        // A face drawings name that is not installed here stays the style's.
        m_face->addItem(face);
        index = m_face->count() - 1;
    }
    // For a style without a face the index is -1, which undoes Qt's automatic selection of the
    // first item; ApplyControls then leaves the face alone.
    m_face->setCurrentIndex(index);
}

bool CTextStyleDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    if (!m_style)
        return true;
    m_name->setText(QString::fromStdString(m_style->name));
    // Locking the field also protects the name "Standard" in ApplyControls, which reads the name
    // only from an enabled field.
    m_name->setEnabled(m_style->name != "Standard");
    FillFaces();
    // The four texts have consecutive ids, 63422 to 63425, in the order of styleByte 0 to 3.
    for (int i = 0; i < 4; ++i)
        m_fontStyle->addItem(QString::fromStdString(LoadString(IDS_NORMAL + i)));
    // A styleByte above 3 has no entry and is shown as the last one: 5 selects item 3.
    m_fontStyle->setCurrentIndex(std::min<int>(m_style->styleByte, 3));
    m_height->SetValue(m_style->height, 2);
    m_width->SetValue(m_style->widthFactor, 2);
    // Radians to degrees: a slant of 0.2618 shows as 0.2618 * 180 / pi = 15.0. ApplyControls
    // converts back.
    m_oblique->SetValue(double(m_style->slant) * 180.0 * 0.3183098861837907, 1);
    m_upsideDown->setChecked(m_style->upsideDown != 0);
    m_backwards->setChecked(m_style->backwards != 0);
    m_sampleEdit->setText(QString::fromStdString(m_sample));
    return true;
}

// Copies the form into the style without checking the name, as it also runs on each repaint while
// the user is still typing. Width and slant are clamped here, so half-typed values stay in range:
// a width of 50 is stored as 20, an angle of 75 degrees as 60.
void CTextStyleDlg::ApplyControls()
{
    if (!m_style)
        return;
    if (m_name->isEnabled())
        m_style->name = m_name->text().toStdString();
    m_sample = m_sampleEdit->text().toStdString();
    m_style->backwards = m_backwards->isChecked() ? 1 : 0;
    m_style->upsideDown = m_upsideDown->isChecked() ? 1 : 0;
    // With nothing selected currentIndex is -1, which would wrap to 255 in a uint8_t; it is stored
    // as 0 instead.
    m_style->styleByte = uint8_t(std::max(0, m_fontStyle->currentIndex()));
    if (m_face->currentIndex() >= 0)
        m_style->face = m_face->currentText().toStdString();
    m_style->height = float(m_height->GetValue());
    m_style->widthFactor = float(std::clamp(m_width->GetValue(), 0.1, 20.0));
    m_style->slant =
        float(std::clamp(m_oblique->GetValue() * 0.017453292519943295, -kMaxOblique, kMaxOblique));
}

// Builds a throwaway list with the sample text at (10, 10) and a point at that same spot, then
// fits it into the image. The descriptor refers to the style itself, so ApplyControls must run
// first for the sample to match the form. Sizes below 1 are raised to 1, because an empty QImage
// could not be drawn on.
QImage CTextStyleDlg::RenderSample(int cx, int cy)
{
    QImage image(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!m_style)
        return image;
    CTextDescriptor descriptor;
    descriptor.text = m_sample;
    descriptor.insertion = {10.0, 10.0, 1};
    descriptor.height = 10.0;
    descriptor.style = m_style;
    CDDKCurves list;
    list.AddNew()->MakeText(descriptor);
    list.AddNew()->SetPoint(10.0, 10.0, 0, 0, 1.0, std::string(), 0.0);
    DrawListFitted(image, list);
    return image;
}

void CTextStyleDlg::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
    // Before OnInitDialog has finished, the controls are still blank and copying them would wipe
    // the style's values.
    if (!IsDialogInitialized())
        return;
    ApplyControls();
    // One pixel is left free on each side for the frame's box: 240 x 100 leaves a 238 x 98 sample.
    const QRect inner = m_frame->geometry().adjusted(1, 1, -1, -1);
    QPainter painter(this);
    painter.drawImage(inner.topLeft(), RenderSample(inner.width(), inner.height()));
}

void CTextStyleDlg::OnOK()
{
    // A repaint may still be pending, so the latest input is copied before it is checked.
    ApplyControls();
    if (m_style && m_style->name.empty()) {
        AfxMessageBox(IDS_NAME_REQUIRED, MB_ICONERROR);
        m_name->setFocus();
        return;
    }
    const CTextStyleTable& names = m_names ? *m_names : GetProgramStyles().textStyles;
    // The table is searched only after a real rename; otherwise the style would collide with its
    // own entry. The comparison ignores case, so changing "Notes" to "NOTES" does not count as a
    // rename.
    if (m_style &&
        QString::fromStdString(m_style->name)
                .compare(QString::fromStdString(m_originalName), Qt::CaseInsensitive) != 0 &&
        names.Find(m_style->name)) {
        AfxMessageBox(IDS_NAME_EXISTS, MB_ICONERROR);
        m_name->setFocus();
        return;
    }
    EndDialog(IDOK);
}
