"""Which files scripts/unity_groups.py lets share a unity source."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import unity_groups  # noqa: E402


class UnityGroupsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))
        return path

    def batched(self, a, b):
        """Whether sources a and b, each (header, source) texts, land in one
        group."""
        unity_groups._headers.clear()  # the headers change from case to case
        files = []
        for name, (header, source) in (("a", a), ("b", b)):
            self.write(name + ".h", header)
            files.append(self.write(name + ".cpp", f'#include "{name}.h"\n' + source))
        return unity_groups.group(8, files) == [files]

    def test_pairs(self):
        ops = "namespace ops { double Distance(); }"
        cases = [
            # (what, (a's header, a), (b's header, b), batched)
            ("unnamed enums with a base declare their enumerators only",
             ("", "namespace { enum : int { IDS_A = 1 }; }"), ("", "namespace { enum : int { IDS_B = 2 }; }"), True),
            ("an enumerator meets a constant of its name",
             ("", "namespace { enum : int { IDS_A = 1 }; }"), ("", "constexpr int IDS_A = 2;"), False),
            ("enumerators of a header's unnamed enum meet a file's own",
             ("enum : int { IDOK = 1 };", "int f() { return IDOK; }"), ("", "namespace { constexpr int IDOK = 7; }"),
             False),
            ("functions returning std::function are named after themselves",
             ("", "namespace { std::function<void(int)> MakeA() { return {}; } }"),
             ("", "namespace { std::function<void(int)> MakeB() { return {}; } }"), True),
            ("two functions of one name returning std::function meet",
             ("", "namespace { std::function<void(int)> Make() { return {}; } }"),
             ("", "namespace { std::function<void(int)> Make() { return {}; } }"), False),
            ("a const std::function variable is the file's own",
             ("", "const std::function<void(int)> kRun = nullptr;"), ("", "namespace { void kRun() {} }"), False),
            ("one alias twice in the anonymous namespace",
             ("", "namespace { using K = Kind; }"), ("", "namespace { using K = Kind; }"), True),
            ("one alias name for two types",
             ("", "namespace { using D = CFirstDlg; }"), ("", "namespace { using D = CSecondDlg; }"), False),
            ("an alias and a global one of the same name",
             ("", "namespace { using K = Kind; }"), ("", "using K = Kind;"), False),
            ("an alias and a name of the other's header",
             ("", "namespace { using K = Kind; }"), ("struct K { int k; };", "int g();"), False),
            ("one using-declaration twice", (ops, "using ops::Distance;"), (ops, "using ops::Distance;"), True),
            ("a using-declaration meets a helper of its name",
             (ops, "using ops::Distance;"), ("", "namespace { double Distance() { return 0; } }"), False),
            ("a using-directive inside the file's own namespace",
             (ops, "namespace a_test { using namespace ops; void f() {} }"),
             (ops, "namespace b_test { using namespace ops; void f() {} }"), True),
            ("a using-directive inside a namespace the other opens too",
             (ops, "namespace shared { using namespace ops; }"), ("", "namespace shared { int h(); }"), False),
            ("a using-directive at file scope", (ops, "using namespace ops;"), ("", "int h();"), False),
            ("a file's own variable meets a local variable of its name (-Wshadow)",
             ("", "namespace { constexpr double s = 0.5; }"), ("", "double f() { double s = 2; return s; }"), False),
            ("a header's constant meets a local variable of its name",
             ("inline constexpr double kPi = 3.14;", "double f() { return kPi; }"),
             ("", "double g() { constexpr double kPi = 3.14; return kPi; }"), False),
            ("a file's own function may share its name with a local",
             ("", "namespace { int count() { return 1; } }"), ("", "int f() { int count = 2; return count; }"), True),
            ("emitting a signal names nothing",
             ("", "void f(Obj* o) { emit o->done(); emit o->moved(1); }"), ("", "int h();"), True),
            ("a name after a Qt keyword macro", ("", "void f() { auto emit = [] {}; emit(); }"), ("", "int h();"), False),
        ]
        for what, a, b, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.batched(a, b), expected)


if __name__ == "__main__":
    unittest.main()
