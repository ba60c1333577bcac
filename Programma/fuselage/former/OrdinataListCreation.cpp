// New former sets for a project, and the closely spaced copies of a list
// that the sheeting parts and the moulds are computed on.
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"

#include <algorithm>
#include <cmath>

namespace {

// More formers than this in one set or one gap are not made.
constexpr int kMostFormers = COrdinataList::kMostCreated;

// A control former (at an end, or every former of preset 5) controls every
// value; the others take them by constant and spline interpolation.
void SetCreationModes(COrdinata& f, bool control)
{
    std::fill(std::begin(f.TipoInterpRaggio), std::end(f.TipoInterpRaggio), control ? 0 : 2);
    f.TipoInterpOffsetYPuntoRaccordo = control ? 0 : 2;
    f.InterpSlantAngle = control ? 0 : 1;
}

// The bounded whole count of steps in a length.
int Steps(double length, double step)
{
    const double n = std::trunc(length / step);
    return n > 0 ? int(std::min(n, double(kMostFormers))) : 0;
}

} // namespace

void COrdinataList::CreateEvenlySpaced(int n, double firstMM, double lastMM, int preset)
{
    clear();
    const double length = GetLengthMM();
    if (!m_pOwner || n <= 0 || !(length > 0))
        return;
    n = std::min(n, kMostFormers);
    const double a = firstMM / length;
    // One former stands at the front distance: there is no spacing to divide.
    const double step = n > 1 ? ((1 - lastMM / length) - a) / (n - 1) : 0.0;
    for (int i = 0; i < n; ++i) {
        COrdinata& f = *AddNew();
        f.PosPerc = a + i * step;
        f.ApplyShapePreset(*m_pOwner, preset, i);
        SetCreationModes(f, i == 0 || i == n - 1 || preset == 5);
    }
}

void COrdinataList::CreateInitial(double stepMM, int remainderMode, double firstMM, double lastMM, int preset)
{
    clear();
    const double length = GetLengthMM();
    if (!m_pOwner || !(length > 0))
        return;
    const double available = length - lastMM - firstMM;
    const int count = stepMM > 0 ? Steps(available, stepMM) : 0;
    const double remainder = available - count * stepMM;
    const double f = firstMM / length, t = stepMM / length, q = remainder / length, end = 1 - lastMM / length;
    auto add = [&](double position) {
        COrdinata& former = *AddNew();
        former.PosPerc = position;
        former.ApplyShapePreset(*m_pOwner, preset, GetCount() - 1);
    };
    add(f);
    double u = f + t;
    int run = count;
    if (remainderMode == 1)
        u = remainder > stepMM / 2 ? f + q : f + t + q;
    else if (remainder < stepMM / 2)
        run = count - 1;
    for (int i = 0; i < run; ++i)
        add(u + i * t);
    if (std::fabs(back()->PosPerc - end) > 1e-7)
        add(end);
    for (int i = 0; i < GetCount(); ++i)
        SetCreationModes(*GetAt(i), i == 0 || i == GetCount() - 1 || preset == 5);
}

void COrdinataList::CopySettingsToPrevious(int a)
{
    if (a < 2 || a >= GetCount())
        return;
    const COrdinata& source = *GetAt(a);
    // The former right after the nearest control former before a carries the run's mode.
    auto runStart = [&](auto isControl) -> COrdinata* {
        for (int j = a - 1; j >= 0; --j)
            if (isControl(*GetAt(j)))
                return j + 1 < GetCount() ? GetAt(j + 1) : nullptr;
        return nullptr;
    };
    for (int k = 0; k < 4; ++k) {
        if (source.TipoInterpRaggio[k] == 0)
            continue;
        if (COrdinata* start = runStart([k](const COrdinata& f) { return f.TipoInterpRaggio[k] == 0; }))
            start->TipoInterpRaggio[k] = source.TipoInterpRaggio[k];
    }
    if (source.TipoInterpOffsetYPuntoRaccordo > 0)
        if (COrdinata* start =
                runStart([](const COrdinata& f) { return f.TipoInterpOffsetYPuntoRaccordo == 0; }))
            start->TipoInterpOffsetYPuntoRaccordo = source.TipoInterpOffsetYPuntoRaccordo;
}

void COrdinataList::Subdivide(double step, bool makeEven)
{
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->m_nSourceIndex = i;
    if (!(step > 0))
        return;
    for (int g = 0; g < GetCount() - 1;) {
        const COrdinata& q = *GetAt(g);
        const COrdinata& r = *GetAt(g + 1);
        const double d = r.PosPerc - q.PosPerc;
        if (d < 0.01) {
            ++g;
            continue;
        }
        int m = Steps(std::fabs(d), step);
        // The front third of the list is cut twice as finely.
        if (g < GetCount() / 3)
            m = std::min(2 * m, kMostFormers);
        if (makeEven && m > 0 && m % 2 == 0)
            ++m;
        const double c = d / (m + 1);
        for (int j = 1; j <= m; ++j) {
            // q and r stay where they are: the list owns them through pointers.
            COrdinata& f = *GetAt(InsertCopyAt(g + j, q));
            f.m_bSubdivided = 1;
            f.PosPerc = q.PosPerc + j * c;
            for (int k = 0; k < 4; ++k)
                if (f.TipoInterpRaggio[k] == 0)
                    f.TipoInterpRaggio[k] = r.TipoInterpRaggio[k] > 0 ? r.TipoInterpRaggio[k] : 1;
            if (f.TipoInterpOffsetYPuntoRaccordo == 0)
                f.TipoInterpOffsetYPuntoRaccordo =
                    r.TipoInterpOffsetYPuntoRaccordo > 0 ? r.TipoInterpOffsetYPuntoRaccordo : 1;
            f.InterpSlantAngle = 1;
            f.InterpolateCustomPaths(q, r);
            for (int k = 0; k < 3; ++k) {
                if (q.TipoCoperturaParte[k] != r.TipoCoperturaParte[k] ||
                    std::fabs(q.SpessoreCoperturaParteMM[k] - r.SpessoreCoperturaParteMM[k]) > 1e-7) {
                    f.TipoCoperturaParte[k] = 0;
                    f.SpessoreCoperturaParteMM[k] = 0;
                }
                f.TimeStampSpessoreCoperturaParteAvanti[k] = q.TimeStampSpessoreCoperturaParteDietro[k];
                f.TimeStampSpessoreCoperturaParteDietro[k] = r.TimeStampSpessoreCoperturaParteAvanti[k];
            }
        }
        g += m + 1;
    }
}

void COrdinataList::ExtendToEnds(double step)
{
    if (empty() || !(step > 0))
        return;
    // The copies stand for the end formers: they are not subdivision formers.
    auto place = [this](int index, const COrdinata& source, double position) {
        COrdinata& f = *GetAt(InsertCopyAt(index, source));
        f.PosPerc = position;
        f.m_bSubdivided = 0;
    };
    const double front = GetAt(0)->PosPerc;
    if (front > 1e-7) {
        const int n = std::max(1, Steps(front / step + 1, 1.0));
        const double b = front / n;
        COrdinata first;
        first.CopyFrom(*GetAt(0));
        for (int i = 0; i < n; ++i)
            place(i, first, i * b);
        place(1, first, b / 2);
    }
    const double rear = back()->PosPerc;
    if (rear < 0.9999999) {
        const double d = 1 - rear;
        const int n = std::max(1, Steps(d / step + 1, 1.0));
        const double c = d / n;
        COrdinata last;
        last.CopyFrom(*back());
        for (int i = 1; i <= n; ++i)
            place(GetCount(), last, rear + i * c);
        place(GetCount() - 1, last, 1 - c / 2);
    }
}

void COrdinataList::BackupBackgroundImages()
{
    if (m_pOwner)
        for (const auto& former : *this)
            former->BackupBackgroundImage(*m_pOwner);
}

void COrdinataList::RestoreBackgroundImages()
{
    if (m_pOwner)
        for (const auto& former : *this)
            former->RestoreBackgroundImage(*m_pOwner);
}
