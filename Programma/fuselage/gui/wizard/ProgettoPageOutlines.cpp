/*
 * Shows the project's drawing with its outlines and lets the user import, export or edit them. The
 * import buttons first ask for a file and then pass its path, with the halves wanted, to
 * ImportOutlines, which refines each half it managed to read. The file dialogs and the editor sit
 * behind the virtual ChooseTemplate and RunOutlineEditor, so a derived class can supply a path or
 * a result without opening a window. A change from import or editing redraws the preview and marks
 * both the project and the page.
 */
#include "fuselage/gui/wizard/ProgettoPageOutlines.h"

#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/dialogs/FormerTexts.h"
#include "fuselage/gui/dialogs/OutlinesEditDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int kTemplateFilter = 64100; // "Outline file (*.dfo)|*.dfo||"

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageOutlinesControls = {
    {CProgettoPageOutlines::IDC_IMPORT_SIDE, K::PushButton, {8, 18, 120, 14}},
    {CProgettoPageOutlines::IDC_IMPORT_TOP, K::PushButton, {132, 18, 120, 14}},
    {CProgettoPageOutlines::IDC_IMPORT_BOTH, K::PushButton, {256, 18, 120, 14}},
    {CProgettoPageOutlines::IDC_KEEP_SIDE, K::CheckBox, {8, 36, 180, 10}},
    {CProgettoPageOutlines::IDC_KEEP_TOP, K::CheckBox, {192, 36, 180, 10}},
    {CProgettoPageOutlines::IDC_EXPORT, K::PushButton, {8, 50, 120, 14}},
    {CProgettoPageOutlines::IDC_EDIT, K::PushButton, {132, 50, 120, 14}},
    {CProgettoPageOutlines::IDC_TRANSPARENCY_LABEL, K::Label, {256, 52, 50, 10}},
    {CProgettoPageOutlines::IDC_PLACEHOLDER, K::Label, {8, 68, 368, 148}},
};

} // namespace

CProgettoPageOutlines::CProgettoPageOutlines(CProgettoSheet* sheet) : CProgettoPageBase(IDD, sheet)
{
    CreatePageControls(this, IDD, kProgettoPageOutlinesControls);
    // The hidden label only reserves the area: its anchors stretch it with the page, and
    // PlacePreview gives the viewer its geometry.
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    m_transparencyLabel = qobject_cast<QLabel*>(GetDlgItem(this, IDC_TRANSPARENCY_LABEL));
    m_keepSide = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_KEEP_SIDE));
    m_keepTop = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_KEEP_TOP));
    m_transparency = CreateControl<QSlider>(this, IDC_TRANSPARENCY, {});
    m_transparency->setOrientation(Qt::Horizontal);
    m_transparency->setGeometry(m_transparencyLabel->geometry().translated(m_transparencyLabel->width(), -2));
    m_preview = new CChildCadViewer(this);
    SetCtrlId(m_preview, IDC_PREVIEW);

    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    // The file dialog runs first, as the argument. Cancel yields an empty path, which
    // ImportOutlines ignores.
    connect(button(IDC_IMPORT_SIDE), &QPushButton::clicked, this,
            [this] { ImportOutlines(kSide, ChooseTemplate(false)); });
    connect(button(IDC_IMPORT_TOP), &QPushButton::clicked, this,
            [this] { ImportOutlines(kTop, ChooseTemplate(false)); });
    connect(button(IDC_IMPORT_BOTH), &QPushButton::clicked, this,
            [this] { ImportOutlines(kBoth, ChooseTemplate(false)); });
    connect(button(IDC_EXPORT), &QPushButton::clicked, this,
            [this] { ExportOutlines(ChooseTemplate(true)); });
    connect(button(IDC_EDIT), &QPushButton::clicked, this, [this] { EditOutlines(); });
    connect(m_transparency, &QSlider::sliderReleased, this,
            [this] { m_preview->SetImageTransparency(m_transparency->value()); });
}

bool CProgettoPageOutlines::OnInitDialog()
{
    LogCall("OnInitDialog");
    CProgettoPageBase::OnInitDialog();
    SetUpTransparencySlider(m_transparency);
    AddAnchor(GetDlgItem(this, IDC_PLACEHOLDER), AnchorTopLeft, AnchorBottomRight);
    return true;
}

void CProgettoPageOutlines::PlacePreview()
{
    m_preview->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
    m_preview->FitToWindow();
}

void CProgettoPageOutlines::resizeEvent(QResizeEvent* event)
{
    CProgettoPageBase::resizeEvent(event);
    // Before the project is set there is nothing to place; OnSetActive does it later.
    if (m_pProgetto)
        PlacePreview();
}

bool CProgettoPageOutlines::IsTransparencyShown() const
{
    // isVisibleTo tells whether the slider would show once the page does. isVisible would be false
    // whenever the page or a window above it is hidden.
    return m_transparency->isVisibleTo(this);
}

bool CProgettoPageOutlines::OnSetActive()
{
    LogCall("OnSetActive");
    m_preview->SetDrawing(m_pProgetto->m_pDrawing.get());
    PlacePreview();
    m_pProgetto->SelectFormersInDrawing(0, 0);
    // Without a raster picture the transparency has nothing to act on, so the slider and its label
    // are hidden.
    const bool picture = m_pProgetto->m_pDrawing && m_pProgetto->m_pDrawing->HasRaster();
    m_transparency->setVisible(picture);
    m_transparencyLabel->setVisible(picture);
    if (picture)
        m_preview->SetImageTransparency(m_transparency->value());
    // Draws the formers' side placement into the drawing each time the page is entered, since the
    // formers may have changed on another page.
    m_pProgetto->m_Ordinate.DrawSidePlacement();
    return CProgettoPageBase::OnSetActive();
}

bool CProgettoPageOutlines::OnKillActive()
{
    LogCall("OnKillActive");
    m_preview->FreeBackBuffers();
    return CProgettoPageBase::OnKillActive();
}

std::string CProgettoPageOutlines::ChooseTemplate(bool save)
{
    const QString start = QString::fromStdString(g_strOutlineTemplatesFolder);
    // The stored filter separates its parts with bars, while Qt wants the description with the
    // pattern in brackets. Taking the part before the first bar turns "Outline file
    // (*.dfo)|*.dfo||" into "Outline file (*.dfo)".
    const QString filter = QString::fromStdString(LoadString(kTemplateFilter)).section('|', 0, 0);
    QString path = save ? QFileDialog::getSaveFileName(this, QString(), start, filter)
                        : QFileDialog::getOpenFileName(this, QString(), start, filter);
    // A name typed without the extension gets it, so "nose" becomes "nose.dfo"; "nose.DFO" stays,
    // as case is ignored. A cancelled dialog must keep its empty path, or it would turn into a
    // file called ".dfo".
    if (save && !path.isEmpty() && !path.endsWith(".dfo", Qt::CaseInsensitive))
        path += ".dfo";
    return path.toStdString();
}

void CProgettoPageOutlines::ImportOutlines(int halves, const std::string& path)
{
    if (path.empty())
        return;
    bool changed = halves == kBoth;
    // The halves are bits: kBoth is 3 and so passes both this test and the one for kTop, while
    // kSide alone is 1 and skips the top. The outlines are refined only if their import succeeded,
    // with the keep box read at that moment.
    if ((halves & kSide) && m_pProgetto->ImportSideOutlines(path)) {
        m_pProgetto->RefineSideOutlines(m_keepSide->isChecked() ? 1 : 0);
        changed = true;
    }
    if ((halves & kTop) && m_pProgetto->ImportTopOutlines(path)) {
        m_pProgetto->RefineTopOutlines(m_keepTop->isChecked() ? 1 : 0);
        changed = true;
    }
    if (!changed)
        return;
    m_preview->RedrawNow();
    m_pProgetto->m_bModified = 1;
    SetModified(1);
}

void CProgettoPageOutlines::EditOutlines()
{
    const bool changed = RunOutlineEditor() == IDOK;
    // Done after Cancel as well, so the page's own choice of formers in the drawing is restored
    // however the editor ended.
    m_pProgetto->SelectFormersInDrawing(0, 0);
    if (!changed)
        return;
    m_preview->RedrawNow();
    m_pProgetto->m_bModified = 1;
    SetModified(1);
}

int CProgettoPageOutlines::RunOutlineEditor()
{
    COutlinesEditDlg dialog(m_pProgetto, this);
    return dialog.DoModal();
}

void CProgettoPageOutlines::ExportOutlines(const std::string& path)
{
    // An empty path means the file dialog was cancelled.
    if (!path.empty())
        m_pProgetto->ExportOutlines(path);
}
