# The README's sweep on a Dask cluster of worker processes gives, array for array, what the same
# sweep gives in one process.
import pickle
import sys

import children
import readme

# What the test adds to the example's end, inside its __main__ block: the sweep's result.
SAVE_LEVELS = """
    import pickle, sys
    with open(sys.argv[1], "wb") as out:
        pickle.dump(levels, out)
"""


def test_the_readmes_dask_sweep_on_worker_processes_is_the_sweep_in_one_process(tmp_path):
    (example,) = [e for e in readme.examples() if "LocalCluster" in e]
    script = tmp_path / "sweep.py"
    script.write_text(example + SAVE_LEVELS)
    saved = tmp_path / "levels.pickle"
    run = children.run([sys.executable, str(script), str(saved)], timeout=300,
                       env=children.environment(tmp_path), cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    with open(saved, "rb") as f:
        on_the_cluster = pickle.load(f)
    namespace = {"__name__": "example"}
    exec(example, namespace)
    in_one_process = dict(map(namespace["first_formant_spectrum"], range(200, 1200, 10)))
    assert on_the_cluster.keys() == in_one_process.keys()
    for freq, levels in in_one_process.items():
        assert on_the_cluster[freq].dtype == levels.dtype
        assert on_the_cluster[freq].tobytes() == levels.tobytes(), freq
