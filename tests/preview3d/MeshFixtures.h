#pragma once

#include "common/Admesh.h"
#include "preview3d/StlMesh.h"

#include <string>

// Closed, outward-facing meshes for the mesh tests and benchmarks.
void AddBox(CStlMesh* mesh, double x0, double y0, double z0, double x1, double y1, double z1);
// A cylinder along z with n sides, centre (cx, cy), from z0 to z1.
void AddCylinder(CStlMesh* mesh, double cx, double cy, double r, double z0, double z1, int n);
// A UV sphere of roughly 2 * rings * segments triangles.
void AddSphere(CStlMesh* mesh, double cx, double cy, double cz, double r, int rings, int segments);

// Signed volume by the divergence theorem: positive for outward-facing meshes.
double MeshVolume(const CStlMesh& mesh);
double TotalVolume(const CStlMeshList& list);

// Binary STL of every mesh in the list, for checking by an independent reader.
bool WriteBinaryStl(const CStlMeshList& list, const std::string& path);

// Writes the meshes and asks admesh: true when the file is closed and
// consistently oriented as it stands (nothing to connect, fill or reverse).
bool AdmeshAccepts(const CStlMeshList& list, const std::string& path, AdmeshReport* report);
