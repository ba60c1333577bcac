#!/usr/bin/env python3
"""Groups each target's sources for a unity build so that no two files of a
group clash.

A unity source includes the files of its group one after another, so what
each file keeps to itself (anonymous namespaces, static functions, constants)
meets the names of the others and of the project headers they include: a
second kPi is a redefinition, a helper named like a function of another
file's header an overload that may quietly take its calls. Nor do two files
meet whose headers define a type of the same name apart. Files are packed in
their order (neighbours share most headers) into the first group with room
that clashes with none of their names. A file stays alone when it opens a
namespace for the rest of the file (`using namespace` at file scope), names
something after one of Qt's keyword macros (slots, signals, emit, ...) that
a Qt header of another file would define, or cannot be read (generated later).

Usage: unity_groups.py <batch size> <list file>
The list file holds "<target> <source>" lines, the sources of each target in
their order. Prints "<target> <group> <source>" for each grouped source (those
not printed build alone), "units <target> <count>" for the translation units
each target then compiles, "qtnames <target> <source>" for each source that
names something after a Qt keyword macro, then "read <file>" for every file
it read.
"""

import os
import re
import sys

CXX_EXT = (".cpp", ".cc", ".cxx")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Where #include "..." finds the project's headers, after the includer's folder.
INCLUDE_ROOTS = [os.path.join(ROOT, d) for d in ("Programma", "simulators", "tests", "")]
INCLUDE_RE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
COMMENT_RE = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING_RE = re.compile(r'R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
PREPROCESSOR_RE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)
TYPE_RE = re.compile(r"\b(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)")
USING_ALIAS_RE = re.compile(r"^using\s+(\w+)\s*=")
IDENT_BEFORE_RE = re.compile(r"(~?\w+)\s*$")
# Qt's keywords (macros) where they are no keyword: "int slots = 0".
QT_KEYWORD_NAME_RE = re.compile(r"\b(?:slots|signals)\b(?!\s*:(?!:))|\bemit\b(?!\s+[\w:]+\s*\()|\b(?:foreach|forever)\b")


def strip(text):
    text = COMMENT_RE.sub(" ", text)
    text = STRING_RE.sub('""', text)
    return PREPROCESSOR_RE.sub(" ", text)


def declared_name(stmt):
    """The name a namespace-scope statement declares, or None."""
    stmt = re.sub(r"^template\s*<.*?>\s*", "", stmt.strip(), flags=re.S)
    if not stmt or stmt.startswith(("using namespace", "extern", "friend", "static_assert")):
        return None
    m = USING_ALIAS_RE.match(stmt)
    if m:
        return m.group(1)
    head = stmt.split("(", 1)[0].split("=", 1)[0]
    m = TYPE_RE.search(head)
    if m:
        return m.group(1)
    if "(" in stmt.split("=", 1)[0]:
        before = stmt.split("(", 1)[0]
        if before.rstrip().endswith("::") or re.search(r"::\s*~?\w+\s*$", before):
            return None  # a definition of something declared elsewhere
        if re.search(r"\boperator\b", before):
            return None
        m = IDENT_BEFORE_RE.search(before)
        name = m.group(1) if m else None
        if name and name.isupper():
            return None  # TEST(...), BENCHMARK(...): macros
        return name
    m = re.search(r"(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|\{|;|$)", head)
    if m and not re.search(r"::\s*\w+\s*$", head.split("{", 1)[0]):
        return m.group(1)
    return None


class Names:
    """What one file declares at namespace scope."""

    def __init__(self):
        self.internal = set()  # kept to the file: anonymous namespace, static, const
        self.declared = set()  # every name declared
        self.types = set()  # types defined here, with a body
        self.local = set()  # type aliases of functions and classes
        self.alone = False  # builds alone
        self.qt_keywords = False  # names something after a Qt keyword macro
        self.includes = []  # the project headers it includes


def scan(path):
    names = Names()
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
    except OSError:
        names.alone = True  # generated, not there yet
        return names
    for inc in INCLUDE_RE.findall(raw):
        for base in [os.path.dirname(path)] + INCLUDE_ROOTS:
            candidate = os.path.normpath(os.path.join(base, inc))
            if os.path.isfile(candidate):
                names.includes.append(candidate)
                break
    text = strip(raw)
    if QT_KEYWORD_NAME_RE.search(text):
        names.alone = names.qt_keywords = True
    scopes = []  # "anon", "named" or "other"
    stmt_start = 0
    for i, ch in enumerate(text):
        if ch not in "{};":
            continue
        at_namespace_scope = all(s != "other" for s in scopes)
        stmt = text[stmt_start:i]
        if ch == "{":
            kind = "other"
            if at_namespace_scope:
                if re.search(r"\bnamespace\s*$", stmt):
                    kind = "anon"
                elif re.search(r"\bnamespace\s+[\w:]+\s*$", stmt) or re.search(r'\bextern\s+""\s*$', stmt):
                    kind = "named"
            if kind == "other" and at_namespace_scope:
                record(stmt, scopes, names, with_body=True)
            scopes.append(kind)
        elif ch == "}":
            if scopes:
                scopes.pop()
        elif at_namespace_scope:
            if re.match(r"\s*using\s+namespace\b", stmt):
                names.alone = True
            record(stmt, scopes, names, with_body=False)
        else:
            m = USING_ALIAS_RE.match(stmt.strip())
            if m:
                names.local.add(m.group(1))
        stmt_start = i + 1
    return names


_headers = {}


def header_names(path, seen):
    """(declared names, {type: defining header}) of a header and the project
    headers it reaches."""
    if path in _headers:
        return _headers[path]
    if path in seen:
        return set(), {}
    seen.add(path)
    own = scan(path)
    declared = set(own.declared)
    types = {t: path for t in own.types}
    for inc in own.includes:
        d, t = header_names(inc, seen)
        declared |= d
        for name, origin in t.items():
            types.setdefault(name, origin)
    _headers[path] = (declared, types)
    return declared, types


def record(stmt, scopes, names, with_body):
    name = declared_name(stmt)
    if not name:
        return
    s = stmt.strip()
    is_type = bool(TYPE_RE.search(s.split("(", 1)[0])) and not s.startswith("using")
    if is_type and not with_body and "{" not in s:
        return  # a forward declaration
    names.declared.add(name)
    if is_type and with_body:
        names.types.add(name)
    variable = not is_type and "(" not in s.split("=", 1)[0]
    if ("anon" in scopes or re.match(r"(?:inline\s+)?static\b", s)
            or (variable and re.search(r"\b(?:const|constexpr)\b", s) and not s.startswith("extern"))):
        names.internal.add(name)


def source_names(src):
    """(internal names, declared names, {type: origin}) of a source with the
    project headers it includes, or None when it must build alone."""
    own = scan(src)
    if own.alone:
        return None
    # clang's -Wshadow takes a local alias for one of another file's own
    # (gcc's does not).
    declared = own.declared | own.local
    types = {t: src for t in own.types}
    for inc in own.includes:
        d, t = header_names(inc, set())
        declared |= d
        for name, origin in t.items():
            types.setdefault(name, origin)
    return own.internal, declared, types


def group(size, sources):
    """Groups of more than one file, each a list of sources."""
    groups = []  # [files, internal names, declared names, {type: origin}]
    for src in sources:
        if not src.endswith(CXX_EXT):
            continue
        names = source_names(src)
        if names is None:
            continue
        internal, declared, types = names
        # No name of the file's own among the group's, none of the group's own
        # among the file's, and no type defined twice in different places.
        for files, g_internal, g_declared, g_types in groups:
            if len(files) >= size or internal & g_declared or declared & g_internal:
                continue
            if any(g_types.get(t, origin) != origin for t, origin in types.items()):
                continue
            files.append(src)
            g_internal |= internal
            g_declared |= declared
            for t, origin in types.items():
                g_types.setdefault(t, origin)
            break
        else:
            groups.append([[src], set(internal), set(declared), dict(types)])
    return [g[0] for g in groups if len(g[0]) > 1]


def main():
    size = max(int(sys.argv[1]), 1)
    targets = {}
    with open(sys.argv[2], encoding="utf-8") as f:
        for line in f:
            target, _, src = line.rstrip("\n").partition(" ")
            if src:
                targets.setdefault(target, []).append(src)
    read = set()
    for target, sources in targets.items():
        cxx = [s for s in sources if s.endswith(CXX_EXT)]
        read.update(cxx)
        groups = group(size, sources)
        for n, files in enumerate(groups):
            for src in files:
                print(f"{target} {n} {src}")
        print(f"units {target} {len(groups) + len(cxx) - sum(len(g) for g in groups)}")
        for src in cxx:
            if scan(src).qt_keywords:
                print(f"qtnames {target} {src}")
    for path in sorted(read | set(_headers)):
        print(f"read {path}")


if __name__ == "__main__":
    main()
