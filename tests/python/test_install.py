"""The package as a user installs it: a virtual environment on the system's
packages, `pip install --no-build-isolation`, nothing fetched."""

import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

from command_line import BINARY

SOURCE = Path(os.environ["KELDRIX_SOURCE_DIR"])
BUILD = os.environ["KELDRIX_BINARY_DIR"]


def test_pip_installs_into_a_venv_and_solve_prints_the_command_lines_double(tmp_path):
    # A copy of the package's folder, so that setuptools' files land in the
    # test's own folder; the module is built in the tests' build (already up
    # to date) instead of a second configure.
    package = tmp_path / "python"
    shutil.copytree(SOURCE / "python", package,
                    ignore=shutil.ignore_patterns("build", "dist", "*.egg-info", "__pycache__"))
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    python = venv / "bin" / "python"
    env = {**os.environ, "HOME": str(tmp_path), "KELDRIX_BUILD_DIR": BUILD,
           "KELDRIX_SOURCE_DIR": str(SOURCE), "PIP_NO_INDEX": "1", "PIP_NO_CACHE_DIR": "1",
           "PIP_DISABLE_PIP_VERSION_CHECK": "1"}
    env.pop("PYTHONPATH", None)
    subprocess.run([str(python), "-m", "pip", "install", "-q", "--no-build-isolation",
                    str(package)], check=True, env=env, cwd=tmp_path, timeout=240)
    printed = subprocess.run(
        [str(python), "-c", "import keldrix; print(keldrix.solve('series-rlc', R=100, L='10m', "
         "C='1u', V=10, F='1.6k').impedance); print(keldrix.__file__)"],
        check=True, env=env, cwd=tmp_path, capture_output=True, text=True).stdout.split("\n")
    assert Path(printed[1]).is_relative_to(venv)
    cli = subprocess.run([BINARY, "solve", "series-rlc", "R=100", "L=10m", "C=1u", "V=10",
                          "F=1.6k", "--json"], check=True, capture_output=True, text=True).stdout
    assert float(printed[0]) == json.loads(cli)["quantities"]["impedance"]["value"]
    # The same text, so the same double: Python's repr and the JSON both
    # write the shortest text that reads back.
    assert printed[0] == cli.split('"impedance": {"value": ')[1].split(",")[0]
