// What the CAM view shows about the element under a resting cursor: the
// hovered element highlighted, the label naming it after a second's rest,
// and the blinking highlight of an element pointed out to the user; and the
// cursor shapes of the view.
#include "cad/CursorTips.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/records/Bridge.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/DotCursor.h"
#include "ui/InfoBox.h"

#include <QCursor>

#include <cmath>
#include <cstdlib>

namespace {

enum : int { IDS_BRIDGE_SIZES = 64271 };

} // namespace

void CViewCam::UpdateHover(QPoint client)
{
    CElement& hover = m_hoverElement;
    CDDKCurves* curves = Curves();
    const QPoint last = m_ptLastHover;
    // Stored before any return, so the next call measures its step from this position even when
    // nothing was highlighted.
    m_ptLastHover = client;
    if (!g_Opzioni.AbilitaCurvaLampeggianteSottoSelezione || !curves)
        return;
    // A fast move shows nothing until the pointer slows down.
    const bool fast = std::abs(client.x() - last.x()) > 2 && std::abs(client.y() - last.y()) > 2;
    // Fast means more than 2 pixels on both axes: a step of (3, 3) counts, one of (2, 9) does not.
    // A running command that wants a point also drops the highlight.
    if ((m_nCommand != 0 && m_cmd.wantsPoint) || fast) {
        hover.Clear(true, false);
        return;
    }
    CElement* e = nullptr;
    {
        // The list's own mask is narrowed to the kinds the view's filter also allows, for this one
        // pick. It has to be put back at once, since other users of the list read the same field.
        const int32_t kept = curves->kindMask;
        curves->kindMask = int32_t(uint32_t(kept) & uint32_t(m_nKindMask));
        e = curves->PickUnique(m_cmd.pointer.x, m_cmd.pointer.y, PickDistance());
        curves->kindMask = kept;
    }
    if (!e) {
        hover.Clear(true, false);
    } else if (!e->IsSelected() && !(hover.GetKind() != 0 && hover.GetId() == e->GetId())) {
        // Reached only for an element not highlighted yet, which spares a copy on each small mouse
        // move. The id is set as well because the test above recognises the element by it on the
        // next call.
        hover.Copy(*e);
        hover.SetId(e->GetId());
        hover.SetSelected(true, 2);
    }
}

// Returns an empty string when no element lies within the pick distance; UpdateHoverLabel takes
// that as nothing to show.
std::string CViewCam::HoverLabelText(double x, double y)
{
    CDDKCurves* curves = Curves();
    CElement* e = curves ? curves->PickFirst(x, y, PickDistance(), false, nullptr, nullptr) : nullptr;
    if (!e)
        return {};
    std::string text =
        FormatC("%s: Id=%li", LoadString(KindNameStringId(e->GetKind())).c_str(), long(e->GetId()));
    CElementAttachment* attachment = e->GetAttachment();
    if (m_bShowBridges && attachment && !attachment->bridges.empty()) {
        const int index = attachment->bridges.PickNearest(x, y, PickDistance(), false, false);
        // A negative index means that no bridge is near enough, and the label then names the
        // element alone.
        if (index >= 0) {
            const CBridge& bridge = *attachment->bridges[size_t(index)];
            // The length belongs to the single bridge, the height to the whole bridge list of the
            // element.
            text +=
                " - " + FormatC(LoadString(IDS_BRIDGE_SIZES).c_str(), FormatNumber(bridge.m_dLength).c_str(),
                                FormatNumber(attachment->bridges.m_dHeight).c_str());
        }
    }
    return text;
}

// Has to be called repeatedly while the pointer rests: the first call after a move only notes the
// time and drops the label, and a later one, at least 1000 ms on, builds it.
void CViewCam::UpdateHoverLabel()
{
    // Remembers the state left by the previous call, since the flag is cleared before the tests
    // below.
    const bool shown = m_bHoverLabel != 0;
    m_bHoverLabel = 0;
    if (m_ptCursor != m_ptLastCursor) {
        m_ptLastCursor = m_ptCursor;
        m_tCursorRest = NowMs();
        m_hoverLabel.reset();
        return;
    }
    // Besides too short a rest, a running command or a negative cursor x keeps the label away.
    if (NowMs() - m_tCursorRest < 1000 || m_nCommandState != 0 || m_nCommand != 0 || m_ptCursor.x() < 0) {
        m_hoverLabel.reset();
        return;
    }
    m_bHoverLabel = 1;
    const std::string text = HoverLabelText(m_cmd.pointer.x, m_cmd.pointer.y);
    if (text.empty()) {
        m_hoverLabel.reset();
        if (shown)
            viewport()->update();
        return;
    }
    // The same text keeps the existing box, so a resting pointer does not cause a repaint on each
    // call.
    if (m_hoverLabel && m_hoverLabel->m_lines == QStringList{QString::fromStdString(text)})
        return;
    const int screenX = viewport()->mapToGlobal(m_ptCursor).x();
    const int right = viewport()->mapToGlobal(viewport()->rect().topRight()).x();
    m_hoverLabel = std::make_unique<CInfoBox>();
    m_hoverLabel->m_lines = QStringList{QString::fromStdString(text)};
    m_hoverLabel->m_nLeft = CursorTipLeft(m_ptCursor.x(), screenX, int(text.size()), right);
    m_hoverLabel->m_nTop = m_ptCursor.y() + 10;
    ChildViewTipSetColor(this, m_hoverLabel.get(), 0);
    viewport()->update();
}

// An id of 0 or less, or one not found in the list, ends the highlight. The count restarts so that
// the first blink is red.
void CViewCam::SetBlinkElement(int32_t id)
{
    CDDKCurves* curves = Curves();
    CElement* element = curves && id > 0 ? curves->FindById(id) : nullptr;
    if (element) {
        m_highlight.Copy(*element);
        m_highlight.SetId(id);
    } else {
        m_highlight.Clear(true, false);
    }
    m_nBlinkCount = 0;
    m_crBlink = RGB(255, 0, 0);
    viewport()->update();
}

void CViewCam::BlinkHighlight()
{
    if (!m_highlight.GetCurve())
        return;
    // Even counts give red and odd ones green: 0 red, 1 green, 2 red.
    m_crBlink = m_nBlinkCount % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0);
    ++m_nBlinkCount;
    viewport()->update();
}

void CViewCam::UpdateCursorShape(Qt::MouseButtons buttons)
{
    // 134 over the drawing (the view draws its own cross-hair), 142 while the
    // middle button pans, 352 (the arrow) in an inactive window or while the
    // context menu is open.
    int shape = 134;
    // Tested before the button, so an inactive window or an open menu shows the arrow even while
    // the middle button is down.
    if (!m_bCursorSet || m_bContextMenuOpen)
        shape = 352;
    else if (buttons & Qt::MiddleButton)
        shape = 142;
    // Avoids building and setting a cursor again on each call; m_nCursorShape must therefore
    // change only together with the real cursor.
    if (shape == m_nCursorShape)
        return;
    m_nCursorShape = shape;
    if (shape == 134)
        viewport()->setCursor(MakeDotCursor());
    else if (shape == 142)
        viewport()->setCursor(Qt::ClosedHandCursor);
    else
        viewport()->setCursor(Qt::ArrowCursor);
}
