# The Python module's speed, each figure side by side with its reference in one run:
#   /usr/bin/python3 bench/python/bench_module.py BUILD_DIR [--rounds N] [--sweep N]
# 1. Simulator.blocks per sample against the C++ synthesis alone (bench_engine's
#    BM_SynthesizeBlock/5, the same five sections and source), rounds alternating.
# 2. Eight threads, each with a simulator of its own settings, against one thread doing the
#    same work; the goal of 6x holds on eight cores or more, and the figure says how many
#    this machine lets the process use.
# 3. A sweep of spectrum() over a process pool against the same sweep through kest-render
#    processes (one per settings file, as many at a time as the pool has workers).
import argparse
import concurrent.futures
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import threading
import time

parser = argparse.ArgumentParser(description=__doc__)
parser.add_argument("build", type=pathlib.Path)
parser.add_argument("--rounds", type=int, default=7)
parser.add_argument("--sweep", type=int, default=1000, help="settings in the sweep")
args = parser.parse_args()
build = args.build.resolve()
sys.path.insert(0, str(build / "python"))
import kest  # noqa: E402

BLOCK = 4000
# bench_engine's five sections (ViewWithSections(5)) and a new window's source, 1000 Hz.
FIVE = kest.Settings(points=[(True, 1000, 10), (True, 500, 20), (True, 2000, 15),
                             (True, 3000, 30), (True, 4500, 12)])
CORES = len(os.sched_getaffinity(0))


def cpp_ns_per_sample():
    run = subprocess.run([str(build / "bench" / "bench_engine"),
                          "--benchmark_filter=^BM_SynthesizeBlock/5$", "--benchmark_format=json",
                          "--benchmark_min_time=0.3"],
                         capture_output=True, text=True, check=True)
    (result,) = json.loads(run.stdout)["benchmarks"]
    assert result["time_unit"] == "ns"
    return result["real_time"] / BLOCK


def python_ns_per_sample(blocks_per_call, seconds=0.3):
    sim = kest.Simulator(FIVE)
    calls = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        sim.blocks(blocks_per_call)
        calls += 1
    return (time.perf_counter() - start) * 1e9 / (calls * blocks_per_call * BLOCK)


def blocks_per_sample():
    rows = {"C++ SynthesizeSamples": [], "blocks(1)": [], "blocks(100)": []}
    for _ in range(args.rounds):
        rows["C++ SynthesizeSamples"].append(cpp_ns_per_sample())
        rows["blocks(1)"].append(python_ns_per_sample(1))
        rows["blocks(100)"].append(python_ns_per_sample(100))
    reference = statistics.median(rows["C++ SynthesizeSamples"])
    print(f"1. five sections, ns per sample (median of {args.rounds} alternating rounds):")
    for name, values in rows.items():
        median = statistics.median(values)
        print(f"   {name:24s} {median:7.2f} ns   {median / reference:5.3f}x the C++ synthesis")


def threads(n_threads, blocks_each=250):
    settings = [FIVE.with_wave(freq_hz=100.0 * (k + 1)) for k in range(8)]

    def render(batch):
        for s in batch:
            kest.Simulator(s).blocks(blocks_each)

    batches = [settings[k::n_threads] for k in range(n_threads)]
    workers = [threading.Thread(target=render, args=(b,)) for b in batches]
    start, cpu = time.perf_counter(), time.process_time()
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    return time.perf_counter() - start, time.process_time() - cpu


def thread_scaling():
    one, eight = [], []
    for _ in range(args.rounds):
        one.append(threads(1))
        eight.append(threads(8))
    wall_one = statistics.median(w for w, _ in one)
    wall_eight = statistics.median(w for w, _ in eight)
    # CPU time over wall time: how many threads computed at once; below eight when the
    # machine gives the process fewer cores than that.
    at_once = statistics.median(c / w for w, c in eight)
    print(f"2. eight settings x 250 blocks: one thread {wall_one:.3f} s, eight threads "
          f"{wall_eight:.3f} s: {wall_one / wall_eight:.2f}x, {at_once:.1f} threads computing at "
          f"once, with {CORES} cores usable and load average {os.getloadavg()[0]:.1f} "
          "(goal 6x on 8 or more free cores)")


def sweep_settings():
    return [kest.Settings().with_point(1, freq_hz=100 + 9.9 * (k % 1000), gain_db=-50 + k % 101)
            .with_point(2, enable=k % 2 == 1, freq_hz=3000 - k % 2900, gain_db=20)
            for k in range(args.sweep)]


def spectrum_levels(settings):
    return kest.Simulator(settings).spectrum()["level_db"]


def sweep_module(settings, workers):
    start = time.perf_counter()
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        results = list(pool.map(spectrum_levels, settings, chunksize=16))
    return time.perf_counter() - start, results


def sweep_kest_render(settings, workers, work):
    files = []
    for k, s in enumerate(settings):
        path = work / f"{k}.ini"
        path.write_text(s.to_ini())
        files.append(path)
    render = str(build / "render" / "kest-render")

    def one(path):
        out = subprocess.run([render, str(path), "--spectrum", "-"], capture_output=True,
                             check=True).stdout
        return [int(line.split(b",")[2]) for line in out.splitlines()[1:]]

    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        results = list(pool.map(one, files))
    return time.perf_counter() - start, results


def sweep():
    settings = sweep_settings()
    workers = CORES
    module, render = [], []
    with tempfile.TemporaryDirectory() as work:
        for _ in range(max(1, args.rounds // 2)):
            t, ours = sweep_module(settings, workers)
            module.append(t)
            t, theirs = sweep_kest_render(settings, workers, pathlib.Path(work))
            render.append(t)
    assert [list(r) for r in ours] == theirs, "the sweeps disagree"
    m, r = statistics.median(module), statistics.median(render)
    print(f"3. {len(settings)} spectra, {workers} workers: process pool {m:.3f} s, "
          f"kest-render processes {r:.3f} s: the pool takes {m / r:.3f}x the time "
          "(the levels of both agree)")


if __name__ == "__main__":
    print(f"kest from {kest.__file__}; {CORES} cores usable, {os.cpu_count()} in the machine")
    blocks_per_sample()
    thread_scaling()
    sweep()
