#pragma once

#include "common/RunCommand.h"
#include "common/TempDir.h"
#include "dxf/store/DxfReader.h"
#include "dxf/store/DxfStore.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A store freed when the test ends.
struct DxfStoreDeleter {
    void operator()(DxfStore* store) const { dxf_free(store); }
};
using DxfStorePtr = std::unique_ptr<DxfStore, DxfStoreDeleter>;

using DxfGroups = std::vector<std::pair<int, std::string>>;

// The groups as DXF text with the given line end.
std::string DxfText(const DxfGroups& groups, const std::string& lineEnd = "\r\n");

// A whole file: a section of the given name holding the groups, then EOF.
DxfGroups DxfSection(const std::string& name, const DxfGroups& body);
DxfGroups Join(std::initializer_list<DxfGroups> parts);

// Writes the text to a file in the folder and reads it into a new store;
// null when the load failed.
DxfStorePtr LoadDxfText(const TempDir& dir, const std::string& text, const std::string& name = "in.dxf");

// Every entity of a stream in order.
std::vector<DxfEntityView> Entities(const DxfEntityStream& stream);

// A canonical description of a store (tables, blocks, entities with their
// data, arrays in file order), for comparing two stores.
std::string DescribeStore(const DxfStore& store);

// Stored entities by store type over ENTITIES and every block.
std::map<int, int> CountStoreTypes(const DxfStore& store);

// The Debian python with ezdxf, as the suite's peer.
inline const char* kPython = "/usr/bin/python3";

// ezdxf's audit of a file: "errors <n> fixes <m>", then one line per error
// and fix, or the python error when ezdxf cannot read it.
std::string EzdxfAudit(const std::string& path);
