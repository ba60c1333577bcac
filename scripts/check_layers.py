#!/usr/bin/env python3
"""Fails when code includes a header of a layer above its own.

Layers (DESIGN.md), lowest first: kernel, core, model (drawing, dxf, fuselage,
hotwire, preview3d, cam, cad, simulators/common; each without its gui/
subfolder), gui (ui, app, gui/ subfolders, simulators/threeaxis|fouraxis),
main. cmake/TfLayers.cmake holds the same table for the build.

- kernel: standard C++ only: no Qt header, no header of another library.
- core: no widget header (QtWidgets, QtOpenGLWidgets, QtPrintSupport), no
  model, ui or app header.
- model: no widget header, no ui, app or gui/ header.
- the kernel's internal headers (all under Programma/kernel but what
  kernel/GeomKernel.h reaches) only from the kernel, its tests, benchmarks and
  fuzz targets.
Tests, benchmarks and fuzz targets take the layer of the library they are
named after (tests/core, bench/kernelgeos, tests/drawing/gui ...).

Usage: check_layers.py [repo root] [--qt-include DIR]
"""

import os
import re
import sys

WIDGET_MODULES = ("QtWidgets", "QtOpenGLWidgets", "QtPrintSupport")
MODEL_FOLDERS = ("drawing", "dxf", "fuselage", "hotwire", "preview3d", "cam", "cad", "simulators/common")
RANK = {"kernel": 0, "core": 1, "model": 2, "gui": 3, "main": 4}
KERNEL_PUBLIC_HEADER = "kernel/GeomKernel.h"
# Libraries whose folders include one another downwards only, never in a
# circle (the older drawing/ still has circles between its folders).
ACYCLIC_LIBRARIES = ("fuselage", "cam")
# Internal kernel headers that code outside the kernel may still include
# until the kernel offers what they give through its public header.
KERNEL_INTERNAL_EXCEPTIONS = set()

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc")


def layer_of_folder(folder):
    """Layer of a library folder written as in includes ("drawing/gui")."""
    parts = folder.split("/")
    if "gui" in parts:
        return "gui"
    if parts[0] in ("kernel", "core", "main"):
        return parts[0]
    for model in MODEL_FOLDERS:
        if folder == model or folder.startswith(model + "/"):
            return "model"
    if parts[0] in ("ui", "app") or folder.startswith("simulators/"):
        return "gui"
    return None


def library_folders(root):
    """Top folders under Programma/ and simulators/ that hold code."""
    names = set()
    prog = os.path.join(root, "Programma")
    for name in os.listdir(prog) if os.path.isdir(prog) else []:
        if os.path.isdir(os.path.join(prog, name)):
            names.add(name)
    return names


def layer_of_source(rel):
    """Layer of a source file by its path in the repository, or None."""
    parts = rel.split("/")
    if parts[0] == "Programma" and len(parts) > 2:
        return layer_of_folder("/".join(parts[1:-1]))
    if parts[0] == "simulators" and len(parts) > 2:
        return layer_of_folder("/".join(parts[:-1]))
    if parts[0] in ("tests", "bench") and len(parts) > 2:
        top = parts[1]
        rest = parts[2:-1]
        if top.startswith("kernel"):
            return "kernel"
        if "gui" in rest:
            return "gui"
        return layer_of_folder(top)
    return None


def qt_module_of(header, qt_root):
    """The Qt module an include names, None when it is not a Qt header."""
    first = header.split("/")[0]
    if re.match(r"^Qt[A-Z]\w*$", first) and (qt_root is None or os.path.isdir(os.path.join(qt_root, first))):
        return first
    if "/" in header or not re.match(r"^(Q\w+|q\w+\.h)$", header):
        return None
    if qt_root is None:
        return "Qt" if header.startswith("Q") else None
    found = [m for m in sorted(os.listdir(qt_root)) if os.path.isfile(os.path.join(qt_root, m, header))]
    if not found:
        return None
    # A name that some non-widget module also offers is taken as that one.
    allowed = [m for m in found if m not in WIDGET_MODULES]
    return allowed[0] if allowed else found[0]


def find_qt_root(arg):
    for candidate in ([arg] if arg else []) + ["/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6"]:
        if candidate and os.path.isdir(os.path.join(candidate, "QtCore")):
            return candidate
    return None


def kernel_public_headers(prog):
    seen = set()
    todo = [KERNEL_PUBLIC_HEADER]
    while todo:
        h = todo.pop()
        path = os.path.join(prog, h)
        if h in seen or not os.path.isfile(path):
            continue
        seen.add(h)
        with open(path, encoding="utf-8", errors="replace") as f:
            for kind, inc in INCLUDE_RE.findall(f.read()):
                if kind != '"':
                    continue
                local = os.path.normpath(os.path.join(os.path.dirname(h), inc))
                todo.append(local if os.path.isfile(os.path.join(prog, local)) else inc)
    return seen


def project_folder_of_include(inc, libs, root):
    """Library folder an include names ("drawing/gui", "core"), or None."""
    parts = inc.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "simulators" and len(parts) > 2:
        return "/".join(parts[:-1])
    if os.path.isfile(os.path.join(root, "simulators", inc)):
        return "simulators/" + "/".join(parts[:-1])
    if parts[0] in libs:
        return "/".join(parts[:-1])
    return None


def is_kernel_tool(rel):
    parts = rel.split("/")
    if parts[0] == "Programma" and len(parts) > 1 and parts[1] == "kernel":
        return True
    if parts[0] in ("tests", "bench") and len(parts) > 1 and parts[1].startswith("kernel"):
        return True
    return parts[0] == "fuzz" and os.path.basename(rel).startswith("Gk")


def check(root, qt_root):
    prog = os.path.join(root, "Programma")
    libs = library_folders(root) | {"kernel", "core", "ui", "app"}
    public = kernel_public_headers(prog)
    problems = []
    for top in ("Programma", "simulators", "tests", "bench", "fuzz"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                layer = layer_of_source(rel)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for kind, inc in INCLUDE_RE.findall(text):
                    inc = inc.strip()
                    close = ">" if kind == "<" else '"'
                    where = f"{rel}: #include {kind}{inc}{close}"
                    module = qt_module_of(inc, qt_root)
                    if module and layer == "kernel":
                        problems.append(f"{where}: the kernel uses no Qt")
                    elif module in WIDGET_MODULES and layer in ("core", "model"):
                        problems.append(f"{where}: {module} in a {layer} library")
                    folder = project_folder_of_include(inc, libs, root) if kind == '"' else None
                    if folder and layer is not None:
                        target = layer_of_folder(folder)
                        if target and RANK[target] > RANK[layer]:
                            problems.append(f"{where}: a {layer} file includes a {target} header")
                        elif layer == "kernel" and folder.split("/")[0] != "kernel":
                            problems.append(f"{where}: the kernel includes no other library")
                    if (kind == '"' and inc.startswith("kernel/") and inc not in public
                            and os.path.isfile(os.path.join(prog, inc)) and not is_kernel_tool(rel)
                            and inc not in KERNEL_INTERNAL_EXCEPTIONS):
                        problems.append(f"{where}: internal kernel header (use {KERNEL_PUBLIC_HEADER})")
    return problems


def folder_cycles(root):
    """Circles of includes between the folders of each acyclic library."""
    problems = []
    prog = os.path.join(root, "Programma")
    for lib in ACYCLIC_LIBRARIES:
        base = os.path.join(prog, lib)
        edges = {}
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            rel = os.path.relpath(dirpath, prog).replace(os.sep, "/")
            for name in sorted(filenames):
                if not name.endswith(SOURCE_EXT):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                    for kind, inc in INCLUDE_RE.findall(f.read()):
                        target = os.path.dirname(inc)
                        if kind == '"' and inc.startswith(lib + "/") and target != rel:
                            edges.setdefault(rel, set()).add(target)
        state = {}

        def visit(node, path):
            state[node] = 1
            for nxt in sorted(edges.get(node, ())):
                if state.get(nxt) == 1:
                    problems.append("folders include one another in a circle: " + " -> ".join(path + [nxt]))
                elif nxt not in state:
                    visit(nxt, path + [nxt])
            state[node] = 2

        for node in sorted(edges):
            if node not in state:
                visit(node, [node])
    return problems


def main(argv):
    args = [a for a in argv[1:]]
    qt_arg = None
    if "--qt-include" in args:
        i = args.index("--qt-include")
        qt_arg = args[i + 1]
        del args[i : i + 2]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    qt_root = find_qt_root(qt_arg)
    problems = check(root, qt_root) + folder_cycles(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} layering problem(s)")
        return 1
    print("layering: no lower layer includes a higher one")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
