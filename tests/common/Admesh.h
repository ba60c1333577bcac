#pragma once

#include <string>

// What admesh reports about an STL file, before any repair.
struct AdmeshReport {
    bool ran = false;
    int facets = 0;
    int disconnectedFacets = -1;
    int parts = -1;
    int degenerateFacets = -1;
    int edgesFixed = -1;
    int facetsRemoved = -1;
    int facetsAdded = -1;
    int facetsReversed = -1;
    int backwardsEdges = -1;
    int normalsFixed = -1;
    double volume = 0.0;
    std::string output;

    // Closed and consistently oriented as it stands: nothing to connect,
    // fill or reverse.
    bool Clean() const
    {
        return ran && disconnectedFacets == 0 && degenerateFacets == 0 && edgesFixed == 0 &&
               facetsAdded == 0 && facetsRemoved == 0 && facetsReversed == 0 && backwardsEdges == 0 &&
               normalsFixed == 0;
    }
};
AdmeshReport RunAdmesh(const std::string& path);
