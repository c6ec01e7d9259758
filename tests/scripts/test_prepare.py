"""Tests of scripts/colorbits-prepare: edge list + label table -> .gw + .colors."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.realpath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "colorbits-prepare")


def read_gw(path):
    """Return (names, edges) of a GW file, checking its fixed header lines."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    assert lines[:4] == ["LEDA.GRAPH", "string", "short", "-2"], lines[:4]
    n = int(lines[4])
    names = []
    for line in lines[5:5 + n]:
        assert line.startswith("|{") and line.endswith("}|"), line
        names.append(line[2:-2])
    m = int(lines[5 + n])
    edges = []
    for line in lines[6 + n:6 + n + m]:
        s, t, zero, empty = line.split(" ")
        assert (zero, empty) == ("0", "|{}|"), line
        edges.append((names[int(s) - 1], names[int(t) - 1]))
    assert lines[6 + n + m:] == [""], "text after the last edge"
    return names, edges


class Run:
    """Run the script in a fresh directory holding edges.txt and labels.txt."""

    def __init__(self, test, edges, labels, args=(), raw=False):
        self.dir = tempfile.mkdtemp()
        test.addCleanup(lambda: subprocess.run(["rm", "-rf", self.dir]))
        for name, text in (("edges.txt", edges), ("labels.txt", labels)):
            if text is not None:
                with open(os.path.join(self.dir, name), "wb") as f:
                    f.write(text if raw else text.encode("utf-8"))
        self.before = set(os.listdir(self.dir))
        done = subprocess.run(
            [sys.executable, SCRIPT, *args, "edges.txt", "labels.txt", "out"],
            cwd=self.dir, capture_output=True, text=True)
        self.status, self.stdout, self.stderr = done.returncode, done.stdout, done.stderr

    def new_files(self):
        return sorted(set(os.listdir(self.dir)) - self.before)

    def graph(self):
        return read_gw(os.path.join(self.dir, "out.gw"))

    def colours(self):
        with open(os.path.join(self.dir, "out.colors"), encoding="utf-8") as f:
            return [tuple(line.split(" ")) for line in f.read().splitlines()]


class Converts(unittest.TestCase):
    def test_writes_gw_and_colour_files_exactly(self):
        run = Run(self, "a b\nb c\n", "a 1\nb 2\nc 1\n")
        self.assertEqual(run.status, 0, run.stderr)
        with open(os.path.join(run.dir, "out.gw")) as f:
            self.assertEqual(f.read(), "LEDA.GRAPH\nstring\nshort\n-2\n3\n|{a}|\n|{b}|\n"
                                       "|{c}|\n2\n1 2 0 |{}|\n2 3 0 |{}|\n")
        with open(os.path.join(run.dir, "out.colors")) as f:
            self.assertEqual(f.read(), "a 1\nb 2\nc 1\n")
        self.assertEqual(run.new_files(), ["out.colors", "out.gw"])

    def test_separators_comments_and_extra_columns(self):
        # Every edge list below is the path x - y - z; only its spelling differs.
        cases = {
            "spaces": "x y\nz   y\n",
            "tabs": "x\ty\nz\t\ty\n",
            "commas": "x,y\nz , y\n",
            "comma and blank": "x, y\nz, y\n",
            "weights ignored": "x y 0.5\nz,y,3,extra\n",
            "comments and blank lines": "# a path\n\nx y  # first\n   \nz y #second\n",
            "crlf line ends": "x y\r\nz y\r\n",
        }
        for name, edges in cases.items():
            with self.subTest(name):
                run = Run(self, edges, "x 1\ny 1\nz 2\n")
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual(run.graph(), (["x", "y", "z"], [("x", "y"), ("z", "y")]))

    def test_names_may_hold_commas_and_other_text(self):
        run = Run(self, "HU,_BL SMITH,_J\nSMITH,_J Zoë-1\n",
                  "HU,_BL 1\nSMITH,_J 2\nZoë-1 1\n{x} 2\n")
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.graph(), (["HU,_BL", "SMITH,_J", "Zoë-1", "{x}"],
                                       [("HU,_BL", "SMITH,_J"), ("SMITH,_J", "Zoë-1")]))

    def test_drops_and_counts_self_loops_and_repeated_edges(self):
        edges = "a b\nb a\na a\nb c\na b\nc c\nc b\nc d\n"
        run = Run(self, edges, "a 1\nb 1\nc 1\nd 1\n")
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.graph()[1], [("a", "b"), ("b", "c"), ("c", "d")])
        self.assertIn("8 edge lines; dropped 2 self loops and 3 repeated edges", run.stdout)

    def test_label_only_nodes_become_isolated_in_label_order(self):
        # "lone" is only in the label table; "loop" has only a self loop.
        run = Run(self, "b a\nloop loop\n", "lone 2\na 1\nloop 1\nb 2\n")
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.graph(), (["lone", "a", "loop", "b"], [("b", "a")]))
        self.assertEqual(run.colours(), [("lone", "2"), ("a", "1"), ("loop", "1"), ("b", "2")])
        self.assertIn("4 nodes, 1 edge, 2 isolated", run.stdout)

    def test_labels_to_colours(self):
        # (labels of nodes a, b, c, d) -> (colours, mapping lines printed)
        cases = [
            (["3", "5", "3", "1"], ["3", "5", "3", "1"],
             ["label 1 -> colour 1", "label 3 -> colour 3", "label 5 -> colour 5"]),
            (["01", "1", "4", "4"], ["1", "1", "4", "4"], ["label 1 -> colour 1"]),
            (["10", "-3", "7", "10"], ["3", "1", "2", "3"],
             ["label -3 -> colour 1", "label 7 -> colour 2", "label 10 -> colour 3"]),
            (["0", "1", "2", "0"], ["1", "2", "3", "1"], ["label 0 -> colour 1"]),
            (["red", "blue", "red", "7"], ["1", "2", "1", "3"],
             ["label red -> colour 1", "label blue -> colour 2", "label 7 -> colour 3"]),
            (["v", "w", "x", "y"], ["1", "2", "3", "4"], ["label y -> colour 4 (1 node)"]),
        ]
        for labels, colours, printed in cases:
            with self.subTest(labels=labels):
                table = "".join(f"{n} {x}\n" for n, x in zip("abcd", labels))
                run = Run(self, "a b\nc d\n", table)
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual([c for _, c in run.colours()], colours)
                for line in printed:
                    self.assertIn(line, run.stdout)

    def test_header_lines(self):
        # (edges, labels, options) -> (edges kept, nodes kept, header notes)
        labels = "a 1\nb 1\nc 2\n"
        cases = [
            ("source target\na b\nb c\n", labels, [], [("a", "b"), ("b", "c")], "abc",
             ["edges.txt:1: skipped header line 'source target'"]),
            ("source,target,weight\na,b,1\n", labels, [], [("a", "b")], "abc",
             ["edges.txt:1: skipped header line 'source target weight'"]),
            # a plain .edges file: "n m" first, here 3 nodes and 2 edges
            ("3 2\na b\nb c\n", labels, [], [("a", "b"), ("b", "c")], "abc",
             ["edges.txt:1: skipped header line '3 2'"]),
            # "n m" whose numbers are node names too
            ("3 2\n1 2\n2 3\n", "1 1\n2 1\n3 1\n", [], [("1", "2"), ("2", "3")], "123",
             ["edges.txt:1: skipped header line '3 2'"]),
            # ... but not when m is not the number of lines that follow
            ("3 2\n1 2\n2 3\n1 3\n", "1 1\n2 1\n3 1\n", [],
             [("3", "2"), ("1", "2"), ("1", "3")], "123", []),
            ("a b\nb c\n", labels, ["--header", "yes"], [("b", "c")], "abc",
             ["edges.txt:1: skipped header line 'a b'"]),
            ("node colour\na b\n", "node colour\na 1\nb 2\n", [], [("a", "b")], "ab",
             ["labels.txt:1: skipped header line 'node colour'",
              "edges.txt:1: skipped header line 'node colour'"]),
            ("a b\n", "name,group\na,red\nb,red\n", [], [("a", "b")], "ab",
             ["labels.txt:1: skipped header line 'name group'"]),
            # a first label line naming a node of the edge list is data
            ("a b\n", "a x\nb 1\n", [], [("a", "b")], "ab", []),
            ("a b\n", "lone x\na 1\nb 1\n", ["--labels-header", "no"], [("a", "b")],
             ["lone", "a", "b"], []),
        ]
        for edges, table, options, kept, nodes, notes in cases:
            with self.subTest(edges=edges, labels=table, options=options):
                run = Run(self, edges, table, options)
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual(run.graph(), (list(nodes), kept))
                for note in notes:
                    self.assertIn(note, run.stdout)
                self.assertEqual(run.stdout.count("skipped header"), len(notes))


class Refuses(unittest.TestCase):
    def test_malformed_input(self):
        ok_edges, ok_labels = "a b\n", "a 1\nb 2\n"
        # (what, edges, labels, options, the error after "colorbits-prepare: error: ")
        cases = [
            ("edge line with one name", "a b\nb\n", ok_labels, [],
             "edges.txt:2: expected two node names, found 1 field"),
            ("empty name", "a b\na,,b\n", ok_labels, [], "edges.txt:2: empty node name"),
            ("unlabelled node", "a b\nb zed\n", ok_labels, [],
             "edges.txt:2: 1 node of the edge list has no label in labels.txt: 'zed' (line 2)"),
            ("many unlabelled", "a b\np q\nr a\ns t\n", ok_labels, [],
             "edges.txt:2: 5 nodes of the edge list have no label in labels.txt: "
             "'p' (line 2), 'q' (line 2), 'r' (line 3) and 2 more"),
            ("forced header leaves nothing", "", ok_labels, ["--header", "yes"],
             "edges.txt: no header line to skip: the file is empty"),
            ("label line with one field", ok_edges, "a 1\nb\n", [],
             "labels.txt:2: expected a node name and a label, found 1 field"),
            ("label line with three fields", ok_edges, "a 1\nb 2 3\n", [],
             "labels.txt:2: expected a node name and a label, found 3 fields"),
            ("empty label", ok_edges, "a,1\nb,\n", [], "labels.txt:2: empty label for node 'b'"),
            ("node labelled twice", ok_edges, "a 1\nb 2\n\na 1\n", [],
             "labels.txt:4: node 'a' already has a label (line 1)"),
            ("six text labels", ok_edges, "a p\nb q\nc r\nd s\ne t\nf u\n", [],
             "labels.txt:6: label 'u' is a 6th distinct label; colorbits takes at most 5 "
             "colours (labels before it: p, q, r, s, t)"),
            ("six integer labels", ok_edges, "a 0\nb 1\nc 2\nd 3\ne 4\nf 5\n", [],
             "labels.txt:6: label '5' is a 6th distinct label; colorbits takes at most 5 "
             "colours (labels before it: 0, 1, 2, 3, 4)"),
            ("name with |{", "a b\n", "a 1\nb 2\nx|{y 1\n", [],
             "labels.txt:3: node name 'x|{y' contains '|{', which cannot be written to a GW file"),
            ("name with }|", "a b\n", "a 1\nb 2\nx}|y 1\n", [],
             "labels.txt:3: node name 'x}|y' contains '}|', which cannot be written to a GW file"),
            ("no labels", ok_edges, "# nothing\n", [], "labels.txt: no node labels found"),
            ("missing edge list", None, ok_labels, [],
             "cannot read edges.txt: No such file or directory"),
            ("missing label table", ok_edges, None, [],
             "cannot read labels.txt: No such file or directory"),
        ]
        for what, edges, table, options, message in cases:
            with self.subTest(what):
                run = Run(self, edges, table, options)
                self.assertEqual(run.status, 1)
                self.assertEqual(run.stderr, f"colorbits-prepare: error: {message}\n")
                self.assertEqual(run.new_files(), [])

    def test_text_that_is_not_utf8(self):
        run = Run(self, b"a b\nb \xff\n", b"a 1\nb 2\n", raw=True)
        self.assertEqual((run.status, run.stderr),
                         (1, "colorbits-prepare: error: edges.txt:2: not UTF-8 text\n"))

    def test_output_that_cannot_be_written(self):
        for what, setup, message in [
            ("missing directory", None, "cannot write nowhere/out.gw: No such file or directory"),
            ("colour file is a directory", "out.colors",
             "cannot write out.colors: it is a directory"),
        ]:
            with self.subTest(what):
                d = tempfile.mkdtemp()
                self.addCleanup(lambda d=d: subprocess.run(["rm", "-rf", d]))
                for name, text in (("e", "a b\n"), ("l", "a 1\nb 1\n")):
                    with open(os.path.join(d, name), "w") as f:
                        f.write(text)
                if setup:
                    os.mkdir(os.path.join(d, setup))
                prefix = "nowhere/out" if setup is None else "out"
                done = subprocess.run([sys.executable, SCRIPT, "e", "l", prefix],
                                      cwd=d, capture_output=True, text=True)
                self.assertEqual((done.returncode, done.stderr),
                                 (1, f"colorbits-prepare: error: {message}\n"))
                self.assertEqual(sorted(os.listdir(d)), sorted(["e", "l"] + ([setup] if setup else [])))

    def test_failure_keeps_earlier_output(self):
        d = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", d]))
        for name, text in (("e", "a b\n"), ("l", "a 1\n"), ("out.gw", "old gw\n"),
                           ("out.colors", "old colours\n")):
            with open(os.path.join(d, name), "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "e", "l", "out"], cwd=d,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        with open(os.path.join(d, "out.gw")) as f:
            self.assertEqual(f.read(), "old gw\n")
        with open(os.path.join(d, "out.colors")) as f:
            self.assertEqual(f.read(), "old colours\n")
        self.assertEqual(sorted(os.listdir(d)), ["e", "l", "out.colors", "out.gw"])

    def test_wrong_command_line_is_one_line_with_status_1(self):
        for args in ([], ["e", "l"], ["e", "l", "out", "--header", "maybe"]):
            done = subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1, args)
            self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
            self.assertTrue(done.stderr.startswith("colorbits-prepare: error: "), done.stderr)


if __name__ == "__main__":
    unittest.main()
