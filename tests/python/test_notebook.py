"""What a notebook shows: tables as HTML, the charts room's SVG, pandas frames."""

import html.parser
import xml.etree.ElementTree as ElementTree

import numpy as np
import pytest

import keldrix
from command_line import run


class Cells(html.parser.HTMLParser):
    """The text of a table's cells, row by row (and that the tags close)."""

    def __init__(self, text):
        super().__init__()
        self.rows, self.open = [], []
        self.feed(text)
        assert self.open == [], self.open

    def handle_starttag(self, tag, attrs):
        self.open.append(tag)
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.rows[-1].append("")

    def handle_endtag(self, tag):
        assert self.open.pop() == tag

    def handle_data(self, data):
        if self.open and self.open[-1] in ("td", "th"):
            self.rows[-1][-1] += data


def test_a_solution_is_a_table_of_its_quantities():
    s = keldrix.solve("parallel-lc", L="1m", C="1u", V=1,
                      F=1 / (2 * np.pi * np.sqrt(1e-3 * 1e-6)))
    rows = Cells(s._repr_html_()).rows
    by_name = {row[0]: row[1:] for row in rows[1:]}
    assert by_name["impedance"] == ["", "infinite impedance"]
    assert by_name["inductive reactance"][0] == f"{s.inductive_reactance:.6g} Ω"
    assert len(rows) == 1 + len(s.inputs) + len(s.quantities)


def test_a_sweep_and_a_study_are_tables():
    w = keldrix.sweep("series-rl", R=10, L="1m", V=1, F=keldrix.Range(10, "1M", 50))
    rows = Cells(w._repr_html_()).rows
    assert rows[0][0] == "frequency (Hz)" and rows[1][0] == "10" and rows[-1][0] == "1e+06"
    assert ["…"] * len(rows[0]) in rows  # the middle of a long sweep is left out
    t = keldrix.tolerance("series-rl", R="10±5%", L="1m", V=1, F=1000, runs=500)
    rows = Cells(t._repr_html_()).rows
    assert [r[0] for r in rows[1:]] == [keldrix.QUANTITIES[n].symbol for n in t.spreads]
    d = keldrix.design("series-rc", FC="1k", C="100n", series="E12")
    rows = Cells(d._repr_html_()).rows
    assert [(r[0], r[2]) for r in rows[1:]] == [("resistance", "designed"),
                                               ("capacitance", "given"), ("resistance", "E12"),
                                               ("capacitance", "E12")]


@pytest.mark.parametrize("transfer", [None, "VC"])
def test_a_sweeps_chart_is_the_command_lines_svg(transfer):
    w = keldrix.sweep("series-rlc", R=100, L="10m", C="1u", V=1, transfer=transfer,
                      F=keldrix.Range(100, "10k", 11))
    chart = w.chart()
    status, out, err = run("sweep", "series-rlc", "R=100", "L=10m", "C=1u", "V=1", "--from", "100",
                           "--to", "10k", "--svg", "-", *(["--db", transfer] if transfer else []))
    assert status in (0, 1), err
    assert chart._repr_svg_() == out
    assert ElementTree.fromstring(out.encode()).tag == "{http://www.w3.org/2000/svg}svg"


def test_a_studys_histogram_is_the_command_lines_svg():
    t = keldrix.tolerance("series-rlc", R="100±5%", L="10m±10%", C="1u", V=1, F="1k", runs=3000,
                          seed=4)
    status, out, err = run("tolerance", "series-rlc", "R=100±5%", "L=10m±10%", "C=1u", "V=1", "F=1k",
                           "--runs", "3000", "--seed", "4", "--plot", "F0", "--svg", "-")
    assert status in (0, 1), err
    assert t.chart("F0").text == out == t.chart("resonant_frequency").text
    with pytest.raises(KeyError):
        t.chart("nonsense")


def test_to_pandas_where_pandas_is_installed():
    pandas = pytest.importorskip("pandas")
    w = keldrix.sweep("series-rl", R=10, L="1m", V=1, F=[10.0, 100.0, 1000.0])
    frame = w.to_pandas()
    assert isinstance(frame, pandas.DataFrame) and list(frame.columns) == ["frequency", *w.columns]
    assert np.array_equal(frame["impedance"].to_numpy(), w.impedance)
    s = keldrix.solve("series-rl", R=10, L="1m", V=1, F=50)
    assert s.to_pandas().loc["impedance", "value"] == s.impedance
    t = keldrix.tolerance("series-rl", R="10±5%", L="1m", V=1, F=1000, runs=500)
    assert t.to_pandas().loc["impedance", "p50"] == t["Z"].p50
