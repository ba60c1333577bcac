/*
 * Finds the sample DXF files by name and loads them in two stages, curves first and then regions
 * chained from them. A null or empty result at either stage ends the load with null and a reason
 * that begins with the file's path.
 */
#include "geomkit/Shapes.h"

namespace geomkit {

namespace {

// Ends of neighbouring curves in the files meet within this.
constexpr double kChainTolerance = 1e-6;

} // namespace

const std::vector<std::string>& ShapeNames()
{
    static const std::vector<std::string> names = {"square_with_hole", "airfoil", "wavy_ring",
                                                   "traced_outline", "arcs_and_lines"};
    return names;
}

std::string ShapePath(const std::string& name)
{
    return std::string(TF_SHAPES_DIR) + "/" + name + ".dxf";
}

GkRegionListPtr LoadShape(const std::string& name, std::string* error)
{
    const std::string path = ShapePath(name);
    // The smart pointer frees the curve list on the early returns as well as on success.
    GkCurveListPtr curves(gk_dxf_read_file_curves(path.c_str(), nullptr, nullptr, nullptr));
    if (!curves || !gk_list_first(curves.get())) {
        if (error)
            *error = path + ": no curves read";
        return nullptr;
    }
    GkRegionListPtr regions(gk_loops_build(curves.get(), nullptr, kChainTolerance, nullptr));
    if (!regions || !gk_list_first(regions.get())) {
        if (error)
            *error = path + ": the curves make no closed loop";
        return nullptr;
    }
    return regions;
}

} // namespace geomkit
