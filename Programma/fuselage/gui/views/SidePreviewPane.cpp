/*
 * Builds the side preview of a project into a drawing of its own and shows it in a viewer placed
 * over a widget of the host. The first Redraw, and the first after Restart, also loads the
 * full-view picture; later ones rebuild only the curves and fit the page again. The transparency
 * slider acts on the viewer alone and is visible only when the project's drawing has a picture.
 */
#include "fuselage/gui/views/SidePreviewPane.h"

#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"

#include <QLabel>
#include <QSlider>

#include <cmath>

namespace {

constexpr int kHalfTransparent = 128;

bool HasPicture(CProgetto& project)
{
    return project.m_pDrawing && project.m_pDrawing->HasRaster();
}

} // namespace

CSidePreviewPane::CSidePreviewPane(QWidget* host) : m_pDrawing(std::make_unique<CCadDrawing>())
{
    m_pDrawing->Attach(std::string(), nullptr);
    m_viewer = new CChildCadViewer(host);
    SetCtrlId(m_viewer, 1000);
    m_viewer->m_bShowHelpLine = 0;
    m_viewer->m_bShowCoordinates = 1;
    // The viewer gets a plain pointer; the drawing stays owned by m_pDrawing.
    m_viewer->SetDrawing(m_pDrawing.get());
    m_viewer->SetImageTransparency(kHalfTransparent);
}

CSidePreviewPane::~CSidePreviewPane() = default;

void CSidePreviewPane::SetTransparencyControls(QSlider* slider, QLabel* label)
{
    m_slider = slider;
    m_label = label;
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setRange(0, 255);
    m_slider->setValue(kHalfTransparent);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(kHalfTransparent);
    // Acting on release spares a new rendering of the background at each step of the slider. The
    // lambda uses this pane, so the pane must exist as long as the slider can signal.
    QObject::connect(m_slider, &QSlider::sliderReleased, m_viewer,
                     [this] { m_viewer->SetImageTransparency(m_slider->value()); });
}

void CSidePreviewPane::ShowTransparencyControls(CProgetto& project)
{
    const bool picture = HasPicture(project);
    if (m_slider)
        m_slider->setVisible(picture);
    if (m_label)
        m_label->setVisible(picture);
}

void CSidePreviewPane::Redraw(CProgetto& project, const CSidePreviewRules& rules)
{
    CWaitCursor wait;
    const bool first = !m_bDrawn;
    const bool picture = HasPicture(project);
    if (first)
        m_pDrawing->ClearRaster();
    BuildSidePreview(*m_pDrawing->GetCurves(), project, rules, first, m_Extents, picture);
    if (picture && first) {
        const double mmPerPixel = project.GetFullImageMmPerPixel();
        // A scale that is zero, negative, infinite or not a number leaves the preview without its
        // picture.
        if (std::isfinite(mmPerPixel) && mmPerPixel > 0) {
            // LoadRaster is given only the scale, so the file name has to be set before it.
            m_pDrawing->m_strRasterFile = project.GetProjectFullViewPath(1);
            m_pDrawing->LoadRaster(mmPerPixel);
        }
    }
    m_bDrawn = true;
    m_viewer->FitToWindow();
}

void CSidePreviewPane::PlaceOn(QWidget* placeholder, bool fit)
{
    // The geometry is relative to the placeholder's parent, so it fits only if the viewer has the
    // same parent.
    m_viewer->setGeometry(placeholder->geometry());
    if (fit)
        m_viewer->FitToWindow();
}
