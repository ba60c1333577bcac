// Gauss-Legendre integration along one Bézier piece.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkMeasure.h"

#include <cmath>
#include <vector>

namespace {

// One node of a rule on -1..1: x its place, w its weight. The rules are symmetric about 0, so the
// tables hold the positive half and integrate mirrors each entry.
struct Node {
    double x;
    double w;
};

// The positive nodes and weights of the 2, 4, ... 16-point rules.
const Node kRule1[] = {{0.57735026918962573, 1}};
const Node kRule2[] = {{0.86113631159405257, 0.34785484513745385},
                       {0.33998104358485626, 0.65214515486254609}};
const Node kRule3[] = {{0.93246951420315205, 0.17132449237917036},
                       {0.66120938646626448, 0.36076157304813861},
                       {0.2386191860831969, 0.46791393457269104}};
const Node kRule4[] = {{0.96028985649753629, 0.10122853629037626},
                       {0.79666647741362673, 0.22238103445337448},
                       {0.52553240991632899, 0.31370664587788727},
                       {0.18343464249564981, 0.36268378337836199}};
const Node kRule5[] = {{0.97390652851717174, 0.066671344308688138},
                       {0.86506336668898454, 0.14945134915058059},
                       {0.67940956829902444, 0.21908636251598204},
                       {0.43339539412924721, 0.26926671930999635},
                       {0.14887433898163122, 0.29552422471475287}};
const Node kRule6[] = {
    {0.98156063424671924, 0.047175336386511828}, {0.90411725637047491, 0.10693932599531843},
    {0.76990267419430469, 0.16007832854334622},  {0.58731795428661748, 0.20316742672306592},
    {0.36783149899818018, 0.23349253653835481},  {0.12523340851146891, 0.24914704581340277}};
const Node kRule7[] = {
    {0.98628380869681231, 0.03511946033175186}, {0.92843488366357352, 0.080158087159760208},
    {0.82720131506976502, 0.12151857068790319}, {0.68729290481168548, 0.15720316715819355},
    {0.5152486363581541, 0.18553839747793782},  {0.31911236892788974, 0.2051984637212956},
    {0.10805494870734367, 0.21526385346315779}};
const Node kRule8[] = {
    {0.98940093499164994, 0.027152459411754096}, {0.9445750230732326, 0.062253523938647894},
    {0.86563120238783176, 0.095158511682492786}, {0.755404408355003, 0.12462897125553388},
    {0.61787624440264377, 0.14959598881657674},  {0.45801677765722737, 0.16915651939500254},
    {0.28160355077925892, 0.18260341504492358},  {0.095012509837637441, 0.1894506104550685}};

const Node* const kRules[] = {kRule1, kRule2, kRule3, kRule4, kRule5, kRule6, kRule7, kRule8};

// Halvings of a piece whose rules do not settle; beyond it the 16-point sum stands.
constexpr int32_t kMaxHalvings = 30;

// Length of the first derivative, which integrate has already rescaled to the curve parameter t,
// so its integral over a..b is arc length.
double speed(const GkPoint* derivs, void*)
{
    return std::hypot(derivs[1].x, derivs[1].y);
}

// Two successive rules agree when their sums differ by at most
// absolute + relative·|sum|.
double integrate(const double* piece, int32_t n, double offset, double a, double b,
                 GkBezierIntegrand integrand, void* context, double absolute, double relative, int32_t depth)
{
    const double scale = 1.0 / (b - a); // d/dt = d/du · 1/(b - a)
    // Samples the integrand at u in 0..1 of the piece. A point that cannot be evaluated counts as
    // 0 and the sum goes on without it.
    auto at = [&](double u) {
        GkPoint d[2];
        if (!gk_bezier_eval(piece, n, offset, u, 1, d))
            return 0.0;
        d[1] = GkPoint{d[1].x * scale, d[1].y * scale};
        return integrand(d, context);
    };
    double previous = 0.0;
    double sum = 0.0;
    // Rule j has 2j points and shares none of its samples with the rule before, so a piece that
    // runs through all eight costs 72 evaluations before it is halved.
    for (int32_t j = 1; j <= 8; ++j) {
        sum = 0.0;
        const Node* rule = kRules[j - 1];
        // (1 ± x) / 2 takes a node from -1..1 to 0..1: the 2-point rule samples near u = 0.789 and
        // 0.211. The weights of a rule add up to 2, hence the factor (b - a) / 2 on return: a
        // constant 3 over 0..4 sums to 6 and gives 12.
        for (int32_t i = 0; i < j; ++i)
            sum += rule[i].w * (at((1 + rule[i].x) / 2) + at((1 - rule[i].x) / 2));
        // The first rule has no predecessor, and previous is still 0 then, so a small first sum
        // could pass as settled without the j >= 2 test.
        if (j >= 2 && std::fabs(sum - previous) <= absolute + relative * std::fabs(sum))
            return sum * (b - a) / 2;
        previous = sum;
    }
    if (depth >= kMaxHalvings)
        return sum * (b - a) / 2;
    // The halves share their middle control point, so 2n - 1 points of three doubles hold both.
    // For n = 4 that is 21 doubles, with the right half starting at index 9.
    std::vector<double> halves(static_cast<size_t>(2 * n - 1) * 3);
    gk_bezier_split_half(piece, n, 3, halves.data());
    const double m = (a + b) / 2;
    // Both halves keep the same tolerances. The absolute one is compared with the sum before the
    // factor (b - a) / 2, so what it allows in the integral shrinks with the width of the piece.
    return integrate(halves.data(), n, offset, a, m, integrand, context, absolute, relative, depth + 1) +
           integrate(&halves[(n - 1) * 3], n, offset, m, b, integrand, context, absolute, relative,
                     depth + 1);
}

} // namespace

// Lengths settle to a relative 1e-12 between rules: smooth spans still stop
// after a few rules, and lengths agree with the curve to about 1e-10.
double gk_bezier_integrate(const double* piece, int32_t n, double offset, double a, double b)
{
    // Also turns away a NaN bound, and keeps integrate from dividing by a zero width.
    if (!(b > a))
        return 0.0;
    return integrate(piece, n, offset, a, b, speed, nullptr, 0.0, 1e-12, 0);
}

// Integrates a caller's function of the point and its derivative by t, with context handed through
// untouched. Only the absolute tolerance is set, so an integrand whose parts cancel to a sum near
// 0 can still settle.
double gk_bezier_integrate_with(const double* piece, int32_t n, double offset, double a, double b,
                                GkBezierIntegrand integrand, void* context, double accuracy)
{
    if (!(b > a))
        return 0.0;
    return integrate(piece, n, offset, a, b, integrand, context, accuracy, 0.0, 0);
}
