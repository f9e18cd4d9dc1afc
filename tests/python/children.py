# The tests' child processes: each in a session of its own with a deadline and a file-size limit,
# ended with every process it started (a cluster's workers too) when the deadline passes.
import os
import resource
import signal
import subprocess
import sys

import pytest

FILE_SIZE_LIMIT = 64 << 20


def _limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


def run(args, timeout, text=True, **kwargs):
    """subprocess.run with the output captured; a child past its deadline fails the test."""
    with subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=text,
                          start_new_session=True, preexec_fn=_limit_file_size,
                          **kwargs) as child:
        try:
            out, err = child.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(child.pid, signal.SIGKILL)
            out, err = child.communicate()
            pytest.fail(f"{args} ran past its {timeout} s deadline; it wrote:\n{err!s:.4000}")
    # What the child left behind in its session, once it is done.
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    return subprocess.CompletedProcess(args, child.returncode, out, err)


def environment(home):
    """Only what the module needs: where this Python finds it, and a sanitizer's runtime where
    the module is built with one; home is the child's home and temporary folder too."""
    env = {"PATH": "/usr/bin:/bin", "HOME": str(home), "TMPDIR": str(home),
           "PYTHONPATH": os.pathsep.join(os.path.abspath(p) for p in sys.path if p)}
    env.update({k: v for k, v in os.environ.items()
                if k == "LD_PRELOAD" or k.split("_")[0] in ("ASAN", "UBSAN", "LSAN")})
    return env
