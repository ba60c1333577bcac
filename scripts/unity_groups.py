#!/usr/bin/env python3
"""Groups each target's sources for a unity build so that no two files of a
group clash.

A unity source includes the files of its group one after another, so what
each file keeps to itself (anonymous namespaces, static functions, constants)
meets the names of the others and of the project headers they include: a
second kPi is a redefinition, a helper named like a function of another
file's header an overload that may quietly take its calls, a local variable
named like another file's own variable a -Wshadow warning. Nor do two files
meet whose headers define a type of the same name apart. The same type alias
or using-declaration in two files is no clash. Files are packed in their order
(neighbours share most headers) into the first group with room that clashes
with none of their names. A file stays alone when it opens a namespace for
the files after it (`using namespace` outside a namespace of its own), names
something after one of Qt's keyword macros (slots, signals, emit, ...) that
a Qt header of another file would define, or cannot be read (generated later).

Usage: unity_groups.py [--why] <batch size> <list file>
The list file holds "<target> <source>" lines, the sources of each target in
their order. Prints "<target> <group> <source>" for each grouped source (those
not printed build alone), "units <target> <count>" for the translation units
each target then compiles, "qtnames <target> <source>" for each source that
names something after a Qt keyword macro, then "read <file>" for every file
it read. With --why it prints instead, for each source that builds alone,
"alone <target> <source> <reason>": what keeps it apart from the others.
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
USING_DECLARATION_RE = re.compile(r"^using\s+(?:typename\s+)?((?:\w+)?(?:\s*::\s*\w+)+)$")
# A class, union or enum without a name: "const struct {", "enum : int {".
UNNAMED_TYPE_RE = re.compile(r"\b(?:struct|class|union|enum)\s*(?::[^{}]*)?$")
UNSCOPED_ENUM_RE = re.compile(r"\benum\b(?!\s+(?:class|struct)\b)")
IDENT_BEFORE_RE = re.compile(r"(~?\w+)\s*$")
WORD_RE = re.compile(r"\b[A-Za-z_]\w*")
# Qt's keywords (macros) where they are no keyword: "int slots = 0".
QT_KEYWORD_NAME_RE = re.compile(r"\b(?:slots|signals)\b(?!\s*:(?!:))|\bemit\b(?!\s+[A-Za-z_])|\b(?:foreach|forever)\b")


def strip(text):
    text = COMMENT_RE.sub(" ", text)
    text = STRING_RE.sub('""', text)
    return PREPROCESSOR_RE.sub(" ", text)


def call_head(stmt):
    """What comes before the statement's first parenthesis outside template
    arguments: "std::function<void(int)> Make" for a function Make."""
    depth = 0
    for i, ch in enumerate(stmt):
        if ch == "<":
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif ch == "(" and not depth:
            return stmt[:i]
    return stmt


def enumerators(body):
    """The names an enum's body declares."""
    names, depth, start = [], 0, 0
    for i, ch in enumerate(body + ","):
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>" and depth:
            depth -= 1
        elif ch == "," and not depth:
            m = re.match(r"\s*(\w+)", body[start:i])
            if m:
                names.append(m.group(1))
            start = i + 1
    return names


def declared_name(stmt):
    """The name a namespace-scope statement declares, or None."""
    stmt = re.sub(r"^template\s*<.*?>\s*", "", stmt.strip(), flags=re.S)
    if not stmt or stmt.startswith(("using namespace", "extern", "friend", "static_assert")):
        return None
    if re.search(r"\boperator\b", stmt.split("(", 1)[0]):
        return None
    m = USING_ALIAS_RE.match(stmt)
    if m:
        return m.group(1)
    m = USING_DECLARATION_RE.match(stmt)
    if m:
        return m.group(1).rsplit(":", 1)[1].strip()
    if UNNAMED_TYPE_RE.search(stmt):
        return None  # its enumerators or variables are found apart
    before = call_head(stmt)
    head = before.split("=", 1)[0]
    m = TYPE_RE.search(head)
    if m:
        return m.group(1)
    if len(before) < len(stmt) and "=" not in before:
        if before.rstrip().endswith("::") or re.search(r"::\s*~?\w+\s*$", before):
            return None  # a definition of something declared elsewhere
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
        self.aliases = {}  # aliases and using-declarations: {name: scope and target}
        self.brought = set()  # names of using-declarations
        self.variables = set()  # variables kept to the file
        self.words = set()  # every identifier it spells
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
    names.words = set(WORD_RE.findall(text))
    if QT_KEYWORD_NAME_RE.search(text):
        names.alone = names.qt_keywords = True
    scopes = []  # "anon", "named <name>" or "other"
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
                elif m := re.search(r"\bnamespace\s+([\w:]+)\s*$", stmt):
                    kind = "named " + m.group(1)
                    names.declared.update(m.group(1).split("::"))
                elif re.search(r'\bextern\s+""\s*$', stmt):
                    kind = "named"
            if kind == "other" and at_namespace_scope:
                record(stmt, scopes, names, with_body=True)
                if UNSCOPED_ENUM_RE.search(stmt):
                    # Its enumerators belong to the enclosing namespace.
                    end = text.find("}", i)
                    for name in enumerators(text[i + 1:end if end >= 0 else len(text)]):
                        names.declared.add(name)
                        names.internal.add(name)
            scopes.append(kind)
        elif ch == "}":
            if scopes:
                scopes.pop()
        elif at_namespace_scope:
            if re.match(r"\s*using\s+namespace\b", stmt):
                # Inside a namespace of the file's own it opens the other one
                # to that namespace only; anywhere else to every later file.
                own = [scope.split()[1] for scope in scopes if scope.startswith("named ")]
                if own:
                    names.internal.update(own[-1].split("::"))
                else:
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
    """(declared names, {type: defining header}, constants) of a header and the
    project headers it reaches."""
    if path in _headers:
        return _headers[path]
    if path in seen:
        return set(), {}, set()
    seen.add(path)
    own = scan(path)
    declared = set(own.declared)
    types = {t: path for t in own.types}
    variables = set(own.variables)
    for inc in own.includes:
        d, t, v = header_names(inc, seen)
        declared |= d
        variables |= v
        for name, origin in t.items():
            types.setdefault(name, origin)
    _headers[path] = (declared, types, variables)
    return _headers[path]


def record(stmt, scopes, names, with_body):
    name = declared_name(stmt)
    if not name:
        return
    s = stmt.strip()
    is_type = bool(TYPE_RE.search(call_head(s))) and not s.startswith("using")
    if is_type and not with_body and "{" not in s:
        return  # a forward declaration
    names.declared.add(name)
    if is_type and with_body:
        names.types.add(name)
    head = call_head(s)
    variable = not is_type and (head == s or "=" in head)
    alias = USING_ALIAS_RE.match(s)
    declaration = USING_DECLARATION_RE.match(s)
    if (alias or declaration) and scopes in ([], ["anon"]):
        # The same alias or using-declaration twice in one scope is no clash.
        target = s[alias.end():] if alias else "using " + declaration.group(1)
        names.aliases[name] = " ".join(scopes + target.split())
    if declaration:
        names.brought.add(name)
    if (declaration or "anon" in scopes or re.match(r"(?:inline\s+)?static\b", s)
            or (variable and re.search(r"\b(?:const|constexpr)\b", s) and not s.startswith("extern"))):
        names.internal.add(name)
        if variable and not alias and not declaration:
            names.variables.add(name)


class Unit:
    """The names a source, or a group of sources, brings into a unity source."""

    def __init__(self, internal, declared, types, aliases, variables, words):
        self.internal = internal  # its own: declared again elsewhere, a clash
        self.declared = declared  # every name, its headers' too
        self.types = types  # {type: where it is defined}
        # Its variables and its headers' constants, and the words of its own
        # text it does not declare: -Wshadow takes a local variable named like
        # another file's variable for a clash.
        self.variables = variables
        self.words = words - declared
        # Aliases and using-declarations, {name: scope and target}: two files
        # may both say "using K = Kind;" in one scope, and no other name be K.
        self.aliases = aliases
        self.plain = declared - set(aliases)

    def clashes(self, other):
        """The names that keep the two apart."""
        names = (self.internal & other.declared) | (self.declared & other.internal)
        names = {n for n in names
                 if n in self.plain or n in other.plain or self.aliases.get(n) != other.aliases.get(n)}
        names |= {t for t, origin in self.types.items() if other.types.get(t, origin) != origin}
        return names | (self.variables & other.words) | (self.words & other.variables)

    def add(self, other):
        self.internal |= other.internal
        self.declared |= other.declared
        self.plain |= other.plain
        self.aliases.update(other.aliases)
        self.variables |= other.variables
        self.words |= other.words
        for t, origin in other.types.items():
            self.types.setdefault(t, origin)


def source_names(src):
    """The Unit of a source with the project headers it includes, or None when
    it must build alone."""
    own = scan(src)
    if own.alone:
        return None
    # clang's -Wshadow takes a local alias for one of another file's own
    # (gcc's does not).
    declared = own.declared | own.local
    plain = (own.declared - set(own.aliases)) | own.local
    types = {t: src for t in own.types}
    variables = set(own.variables)
    for inc in own.includes:
        d, t, v = header_names(inc, set())
        declared |= d
        variables |= v
        plain |= d - own.brought  # a using-declaration names a header's
        for name, origin in t.items():
            types.setdefault(name, origin)
    aliases = {n: target for n, target in own.aliases.items() if n not in plain}
    return Unit(set(own.internal), declared, types, aliases, variables, own.words)


def group(size, sources):
    """Groups of more than one file, each a list of sources."""
    groups = []  # [files, Unit]
    for src in sources:
        if not src.endswith(CXX_EXT):
            continue
        unit = source_names(src)
        if unit is None:
            continue
        # No name of the file's own among the group's, none of the group's own
        # among the file's, and no type defined twice in different places.
        for files, g_unit in groups:
            if len(files) < size and not unit.clashes(g_unit):
                files.append(src)
                g_unit.add(unit)
                break
        else:
            groups.append([[src], unit])
    return [g[0] for g in groups if len(g[0]) > 1]


def why_alone(sources, grouped):
    """(source, reason) for each source of a target that builds alone."""
    cxx = [s for s in sources if s.endswith(CXX_EXT)]
    names = {s: source_names(s) for s in cxx}
    for src in cxx:
        if src in grouped:
            continue
        if names[src] is None:
            own = scan(src)
            if own.qt_keywords:
                yield src, "names something after a Qt keyword"
            elif os.path.isfile(src):
                yield src, "opens a namespace to the files after it"
            else:
                yield src, "not there yet"
            continue
        count = {}
        for other in cxx:
            if other != src and names[other] is not None:
                for name in names[src].clashes(names[other]):
                    count[name] = count.get(name, 0) + 1
        ranked = sorted(count.items(), key=lambda kv: (-kv[1], kv[0]))
        yield src, " ".join(f"{n}x{c}" for n, c in ranked[:8]) or "no clash (no group left)"


def main():
    why = sys.argv[1] == "--why"
    args = sys.argv[2:] if why else sys.argv[1:]
    size = max(int(args[0]), 1)
    targets = {}
    with open(args[1], encoding="utf-8") as f:
        for line in f:
            target, _, src = line.rstrip("\n").partition(" ")
            if src:
                targets.setdefault(target, []).append(src)
    read = set()
    for target, sources in targets.items():
        cxx = [s for s in sources if s.endswith(CXX_EXT)]
        read.update(cxx)
        groups = group(size, sources)
        if why:
            grouped = {src for files in groups for src in files}
            for src, reason in why_alone(sources, grouped):
                print(f"alone {target} {os.path.relpath(src, ROOT)} {reason}")
            continue
        for n, files in enumerate(groups):
            for src in files:
                print(f"{target} {n} {src}")
        print(f"units {target} {len(groups) + len(cxx) - sum(len(g) for g in groups)}")
        for src in cxx:
            if scan(src).qt_keywords:
                print(f"qtnames {target} {src}")
    if why:
        return
    for path in sorted(read | set(_headers)):
        print(f"read {path}")


if __name__ == "__main__":
    main()
