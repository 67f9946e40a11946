"""The stubs and the docstrings describe the package as it is: every public
name, every attribute a result has, every quantity the analysis reports, and
the docstrings' examples print what they say."""

import ast
import inspect
import os
from pathlib import Path

import keldrix

STUB = Path(os.environ["KELDRIX_SOURCE_DIR"]) / "python" / "keldrix" / "__init__.pyi"


def stubbed():
    """{top-level name: set of member names (empty for a function or value)}."""
    names = {}
    for node in ast.parse(STUB.read_text(encoding="utf-8")).body:
        if isinstance(node, ast.ClassDef):
            members = set()
            for item in node.body:
                if isinstance(item, ast.FunctionDef):
                    members.add(item.name)
                elif isinstance(item, ast.AnnAssign):
                    members.add(item.target.id)
            names[node.name] = members
        elif isinstance(node, ast.FunctionDef):
            names[node.name] = {a.arg for a in node.args.args + node.args.kwonlyargs}
        elif isinstance(node, (ast.AnnAssign, ast.Assign)):
            target = node.target if isinstance(node, ast.AnnAssign) else node.targets[0]
            names[target.id] = set()
    return names


def test_every_public_name_has_a_stub():
    stubs = stubbed()
    assert set(keldrix.__all__) <= set(stubs)
    for name in keldrix.__all__:
        thing = getattr(keldrix, name)
        if inspect.isfunction(thing):
            real = inspect.signature(thing).parameters
            named = {p for p, v in real.items() if v.kind is not v.VAR_KEYWORD}
            assert named <= stubs[name], name


def test_every_attribute_of_the_results_is_in_their_stubs():
    stubs = stubbed()
    solution = keldrix.solve("series-rlc", R=1, L=1, C=1, V=1, F=1)
    sweep = keldrix.sweep("series-rlc", R=1, L=1, C=1, V=1, F=[1.0, 2.0], transfer="VC")
    study = keldrix.tolerance("series-rlc", R="1±1%", L=1, C=1, V=1, F=1, runs=10)
    made = keldrix.design("series-rlc", F0=1, Q=1, R=1)
    series = keldrix.step("series-rlc", R=1, L=1, C=1, V=1, RS=1, t=[0, 1])
    parallel = keldrix.step("parallel-rlc", R=1, L=1, C=1, V=1, RS=1, t=[0, 1])
    grid = keldrix.design("series-rlc", F0=[1, 2], Q=1, R=1, series="E6")
    for instance in (solution, sweep, study, made, grid, series, parallel, study["Z"], keldrix.Range(1, 2),
                     sweep.chart(), keldrix.QUANTITIES["impedance"]):
        cls = type(instance).__name__
        public = {n for n in dir(instance) if not n.startswith("_")} | {
            n for n in ("_repr_html_", "_repr_svg_") if hasattr(instance, n)}
        assert public <= stubs[cls], (cls, public - stubs[cls])
    # Every quantity reads from a solution and a sweep by its name.
    for name in keldrix.QUANTITIES:
        assert name in stubs["Solution"] and name in stubs["Sweep"], name


def test_the_docstrings_examples_print_what_they_say():
    import doctest

    failed, tried = doctest.testmod(keldrix, optionflags=doctest.ELLIPSIS,
                                    extraglobs={"keldrix": keldrix}, report=True)
    assert tried >= 5 and failed == 0
