"""Builds keldrix._keldrix with the program's own CMake build.

The module is a target of the repository's CMakeLists.txt (python/
CMakeLists.txt): it links the static libraries the program is made of, so
this step configures the repository once in setuptools' build folder and
builds that one target with its libraries. KELDRIX_BUILD_DIR names a build
folder that is already configured (with the module) to build in instead;
KELDRIX_JOBS the parallel jobs (4 by default).
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
SOURCE = Path(os.environ.get("KELDRIX_SOURCE_DIR", HERE.parent))


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.environ.get("KELDRIX_BUILD_DIR")
        jobs = os.environ.get("KELDRIX_JOBS", "4")
        if build:
            build = Path(build).resolve()
        else:
            build = Path(self.build_temp).resolve() / "cmake"
            build.mkdir(parents=True, exist_ok=True)
            configure = ["cmake", "-S", str(SOURCE), "-B", str(build),
                         "-DCMAKE_BUILD_TYPE=Release", "-DKELDRIX_TESTS=OFF",
                         "-DKELDRIX_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}"]
            try:  # pybind11 from the package index, where it came from there
                import pybind11
                configure.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
            except ImportError:
                pass  # Debian's pybind11-dev, found by CMake itself
            if shutil.which("ccache"):
                configure.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
            subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "keldrix_python",
                        "-j", jobs], check=True)
        built = list((build / "python" / "keldrix").glob("_keldrix*.so"))
        if len(built) != 1:
            sys.exit(f"keldrix: expected one _keldrix module in {build}/python/keldrix, "
                     f"found {len(built)}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(ext_modules=[Extension("keldrix._keldrix", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
