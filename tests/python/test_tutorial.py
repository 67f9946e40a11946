"""The tutorial's examples, run in order in one namespace as a reader would."""

import os
import re
from pathlib import Path

TUTORIAL = Path(os.environ["KELDRIX_SOURCE_DIR"]) / "python" / "TUTORIAL.md"


def test_the_tutorials_python_runs_as_written(capsys):
    blocks = re.findall(r"^```python\n(.*?)^```", TUTORIAL.read_text(encoding="utf-8"),
                        re.S | re.M)
    assert len(blocks) >= 5
    namespace = {"__name__": "tutorial"}
    for number, block in enumerate(blocks, 1):
        exec(compile(block, f"{TUTORIAL.name}, example {number}", "exec"), namespace)
    assert "capacitance must be" in capsys.readouterr().out
