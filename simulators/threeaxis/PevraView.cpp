/*
 * Builds and draws the three-axis scene. BuildScene turns the job into a mapping, uploaded meshes
 * and lists of strip ends; DrawScene picks among these by the toggles and the animation step. Both
 * are read afresh at each drawing, so changing them needs no rebuild, while a changed job does.
 */
#include "threeaxis/PevraView.h"

#include "common/SimAnimation.h"
#include "common/SimJob.h"
#include "core/MessageService.h"

#include <QTimer>

namespace {

// Holds the messages of a scene build and shows them once the frame is done:
// a modal box must not open inside the painting.
class DeferredMessages : public IMessageService
{
public:
    // Installs itself as the message service and keeps the one it replaces, to put it back at the
    // end.
    DeferredMessages() : m_previous(SetMessageService(this)) {}
    ~DeferredMessages() override
    {
        SetMessageService(m_previous);
        // A zero timer fires once control is back in the event loop. Text and type are copied into
        // the callback because m_messages is gone by then.
        for (const auto& [text, type] : m_messages)
            QTimer::singleShot(0, [text = text, type = type] { AfxMessageBox(text, type); });
    }
    int ShowMessage(const std::string& text, unsigned type, int) override
    {
        m_messages.emplace_back(text, type);
        // The caller cannot wait for a click, so it gets the default answer for this type; what
        // the user presses later is not passed on.
        return DefaultMessageAnswer(type);
    }

private:
    IMessageService* m_previous;
    std::vector<std::pair<std::string, unsigned>> m_messages;
};

} // namespace

CPevraView::CPevraView(const CSimJob& job, const CSimAnimation& animation, QWidget* parent)
    : CSimGLView(parent), m_job(job), m_animation(animation)
{
}

QVector3D CPevraView::Eye() const
{
    // The eye stays 5 below the top of the stock in z. Without a valid mapping the top counts as
    // 0, which puts the eye at -5.
    float top = m_map.valid() ? m_map.Z(m_job.m_fStockThickness) : 0.0f;
    return QVector3D(0, 0, top - 5);
}

void CPevraView::BuildScene()
{
    DeferredMessages messages;
    // The mapping comes first because each builder below reads it.
    m_map = MakeThreeAxisMapping(m_job);
    Upload(m_axes, BuildAxes3(m_job, m_map));
    Upload(m_box, BuildStockBox(m_job, m_map, m_rgbBlock));
    Upload(m_toolPath, BuildToolPath(m_job, m_map));
    SimLineStrips machined = BuildMachinedWireframe(m_job, m_map);
    Upload(m_machinedWire, machined.vertices);
    m_machinedWireEnds = std::move(machined.stripEnds);
    SimLineStrips stock = BuildStockWireframe(m_job, m_map);
    Upload(m_stockWire, stock.vertices);
    m_stockWireEnds = std::move(stock.stripEnds);
    m_surface = BuildMachinedSurface(m_job, m_map);
    Upload(m_surfaceMesh, m_surface.vertices);
    // The card holds the surface now; the copy is kept only as counts.
    m_surface.vertices.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    m_surface.vertices.shrink_to_fit();
}

void CPevraView::DrawStrips(CSimGLMesh& mesh, const std::vector<uint32_t>& ends, const SimMaterial& material)
{
    // Each end is one past its strip's last vertex and also the next strip's start: ends 4 and 9
    // draw vertices 0 to 3, then 4 to 8.
    uint32_t start = 0;
    for (uint32_t end : ends) {
        Draw(mesh, GL_LINE_STRIP, int(start), int(end - start), material, DrawState{});
        start = end;
    }
}

void CPevraView::DrawScene()
{
    if (!m_map.valid())
        return;
    int step = m_animation.m_nStep;
    bool atLast = step == m_job.GetLastStep();
    if (m_bAxis)
        Draw(m_axes, GL_LINES, 0, m_axes.count, kMaterialAxes3, DrawState{});
    if (m_animation.m_bPaths) {
        for (const SimPathRun& run : ToolPathRuns(m_job, step))
            Draw(m_toolPath, GL_LINE_STRIP, run.first, run.count, run.rapid ? kMaterialRapid3 : kMaterialCut3,
                 DrawState{});
    }
    if (m_bWireframe) {
        if (atLast)
            DrawStrips(m_machinedWire, m_machinedWireEnds, WireMaterial3(m_rgbBlock));
        else
            DrawStrips(m_stockWire, m_stockWireEnds, WireMaterial3(m_rgbBlock));
    }
    if (m_bMolded) {
        if (atLast) {
            // The toolpaths lie on the machined floor.
            DrawState surface;
            surface.behindLines = true;
            Draw(m_surfaceMesh, GL_TRIANGLES, 0, m_surfaceMesh.count, MoldedMaterial(m_rgbBlock), surface);
        } else {
            DrawState translucent;
            translucent.blend = true;
            // Each face is a strip of its own with four vertices, so face 2 starts at vertex 8.
            for (int face = 0; face < 6; ++face)
                Draw(m_box, GL_TRIANGLE_STRIP, face * 4, 4, StockBoxMaterial(m_rgbBlock), translucent);
        }
    }
}
