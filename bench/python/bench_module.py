# The Python module's speed, each figure side by side with its reference in one run:
#   /usr/bin/python3 bench/python/bench_module.py BUILD_DIR [--against OTHER_BUILD_DIR]
#       [--venv VENV] [--rounds N] [--sweep N] [--parts 1234]
# 1. Simulator.blocks per sample against the C++ synthesis alone (bench_engine's
#    BM_SynthesizeBlock/5, the same five sections and source), rounds alternating.
# 2. Eight threads, each with a simulator of its own settings, against one thread doing the
#    same work, for 100 and for 1000 blocks a simulator, the results kept as a caller keeps them;
#    the goal of 6x holds on eight free cores, and the figure says how many the process may use
#    and how busy they were. Run it on cores of its own: taskset -c 2-9 ...
# 3. Importing kest in a new interpreter: the whole import and numpy's share of it, from the
#    build tree and, with --venv, from a venv that has the wheel (scripts/test-wheel.sh makes one
#    in BUILD_DIR/wheel/venv).
# 4. A sweep of spectrum() over a process pool against the same sweep through kest-render
#    processes (one per settings file, as many at a time as the pool has workers).
# With --against, parts 1 to 3 measure the other build's module too, each round alternating
# between the two, so that old and new stand side by side under the same load.
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

parser = argparse.ArgumentParser(description=__doc__)
parser.add_argument("build", type=pathlib.Path)
parser.add_argument("--against", type=pathlib.Path, help="another build tree to compare with")
parser.add_argument("--venv", type=pathlib.Path, help="a venv with the wheel installed")
parser.add_argument("--rounds", type=int, default=7)
parser.add_argument("--sweep", type=int, default=1000, help="settings in the sweep")
parser.add_argument("--parts", default="1234", help="the parts to run, by number")
parser.add_argument("--child", help=argparse.SUPPRESS)
args = parser.parse_args()
build = args.build.resolve()
BLOCK = 4000
CORES = len(os.sched_getaffinity(0))


def module_at(tree):
    return str(pathlib.Path(tree).resolve() / "python")


# Parts measured in a child process of their own, one module per process.

def python_ns_per_sample(kest, settings, blocks_per_call, seconds=0.3):
    sim = kest.Simulator(settings)
    calls = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        sim.blocks(blocks_per_call)
        calls += 1
    return (time.perf_counter() - start) * 1e9 / (calls * blocks_per_call * BLOCK)


def threaded(kest, settings, n_threads, blocks_each):
    """The wall time of the work split over n threads, and the least share of its run that a
    thread spent on a core (below 1 where it waited for one: the cores were not its own)."""
    results = [None] * len(settings)
    on_core = []

    def render(indices):
        wall, cpu = time.perf_counter(), time.thread_time()
        for k in indices:
            results[k] = kest.Simulator(settings[k]).blocks(blocks_each)
        on_core.append((time.thread_time() - cpu) / (time.perf_counter() - wall))

    workers = [threading.Thread(target=render, args=(range(k, len(settings), n_threads),))
               for k in range(n_threads)]
    start = time.perf_counter()
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    return time.perf_counter() - start, min(on_core)


def child(part):
    sys.path.insert(0, str(build / "python"))
    import kest
    # bench_engine's five sections (ViewWithSections(5)) and a new window's source, 1000 Hz.
    five = kest.Settings(points=[(True, 1000, 10), (True, 500, 20), (True, 2000, 15),
                                 (True, 3000, 30), (True, 4500, 12)])
    if part == "blocks":
        return {n: python_ns_per_sample(kest, five, n) for n in (1, 100)}
    settings = [five.with_wave(freq_hz=100.0 * (k + 1)) for k in range(8)]
    blocks_each = int(part.removeprefix("threads"))
    return {"one": threaded(kest, settings, 1, blocks_each),
            "eight": threaded(kest, settings, 8, blocks_each)}


def in_child(tree, part):
    run = subprocess.run([sys.executable, __file__, str(tree), "--child", part],
                         capture_output=True, text=True, check=True, timeout=600)
    return json.loads(run.stdout)


# Parts measured from here.

def cpp_ns_per_sample():
    run = subprocess.run([str(build / "bench" / "bench_engine"),
                          "--benchmark_filter=^BM_SynthesizeBlock/5$", "--benchmark_format=json",
                          "--benchmark_min_time=0.3"],
                         capture_output=True, text=True, check=True, timeout=600)
    (result,) = json.loads(run.stdout)["benchmarks"]
    assert result["time_unit"] == "ns"
    return result["real_time"] / BLOCK


def trees():
    return {"this build": build} | ({"--against": args.against.resolve()} if args.against else {})


def busy_cores():
    """The share of the usable cores' time that went to anything in the last second."""
    def ticks():
        with open("/proc/stat") as f:
            rows = [line.split() for line in f if re.match(r"cpu\d+ ", line)]
        usable = {f"cpu{c}" for c in os.sched_getaffinity(0)}
        rows = [[int(v) for v in r[1:]] for r in rows if r[0] in usable]
        return sum(sum(r) for r in rows), sum(r[3] + r[4] for r in rows)
    total, idle = ticks()
    time.sleep(1.0)
    total2, idle2 = ticks()
    return 1.0 - (idle2 - idle) / max(1, total2 - total)


def blocks_per_sample():
    rows = {"C++ SynthesizeSamples": []} | {f"{name}: blocks({n})": []
                                            for name in trees() for n in (1, 100)}
    for _ in range(args.rounds):
        rows["C++ SynthesizeSamples"].append(cpp_ns_per_sample())
        for name, tree in trees().items():
            for n, ns in in_child(tree, "blocks").items():
                rows[f"{name}: blocks({n})"].append(ns)
    reference = statistics.median(rows["C++ SynthesizeSamples"])
    print(f"1. five sections, ns per sample (median of {args.rounds} alternating rounds):")
    for name, values in rows.items():
        median = statistics.median(values)
        print(f"   {name:28s} {median:7.2f} ns   {median / reference:5.3f}x the C++ synthesis")


def thread_scaling():
    print(f"2. eight threads against one, {CORES} cores usable, "
          f"{100 * busy_cores():.0f}% of their time busy before the run:")
    for blocks_each in (100, 1000):
        walls = {name: [] for name in trees()}
        for _ in range(args.rounds):
            for name, tree in trees().items():
                walls[name].append(in_child(tree, f"threads{blocks_each}"))
        for name, runs in walls.items():
            one = statistics.median(r["one"][0] for r in runs)
            eight = statistics.median(r["eight"][0] for r in runs)
            on_core = statistics.median(r["eight"][1] for r in runs)
            print(f"   8 x {blocks_each:4d} blocks, {name:10s}: one thread {one:.4f} s, "
                  f"eight {eight:.4f} s: {one / eight:.2f}x; the least of the eight was on a "
                  f"core {100 * on_core:.0f}% of its run")
    print(f"   {100 * busy_cores():.0f}% busy after it; load average {os.getloadavg()[0]:.1f}")


def import_seconds(python, path):
    """kest's whole import and numpy's within it, from -X importtime, in a new interpreter."""
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    if path:
        env["PYTHONPATH"] = path
    run = subprocess.run([python, "-X", "importtime", "-c", "import kest"], env=env,
                         capture_output=True, text=True, check=True, timeout=60)
    cumulative = {}
    for line in run.stderr.splitlines():
        m = re.match(r"import time:\s+\d+ \|\s+(\d+) \|\s*(\S+)$", line)
        if m:
            cumulative[m.group(2)] = int(m.group(1)) / 1e6
    return cumulative["kest"], cumulative.get("numpy", 0.0)


def import_time():
    places = {f"{name} (build tree)": (sys.executable, module_at(tree))
              for name, tree in trees().items()}
    if args.venv:
        places["the wheel in the venv"] = (str(args.venv.resolve() / "bin" / "python"), None)
    times = {name: [] for name in places}
    for _ in range(args.rounds):
        for name, (python, path) in places.items():
            times[name].append(import_seconds(python, path))
    print(f"3. import kest in a new interpreter (median of {args.rounds}):")
    for name, values in times.items():
        whole = statistics.median(v[0] for v in values)
        numpy = statistics.median(v[1] for v in values)
        print(f"   {name:34s} {1e3 * whole:6.1f} ms, of which numpy {1e3 * numpy:6.1f} ms")


def sweep_settings(kest):
    return [kest.Settings().with_point(1, freq_hz=100 + 9.9 * (k % 1000), gain_db=-50 + k % 101)
            .with_point(2, enable=k % 2 == 1, freq_hz=3000 - k % 2900, gain_db=20)
            for k in range(args.sweep)]


def spectrum_levels(settings):
    # The pool's workers are forks of this process, whose sys.path finds the build's module.
    import kest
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
                             check=True, timeout=60).stdout
        return [int(line.split(b",")[2]) for line in out.splitlines()[1:]]

    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        results = list(pool.map(one, files))
    return time.perf_counter() - start, results


def sweep():
    sys.path.insert(0, module_at(build))
    import kest
    settings = sweep_settings(kest)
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
    print(f"4. {len(settings)} spectra, {workers} workers: process pool {m:.3f} s, "
          f"kest-render processes {r:.3f} s: the pool takes {m / r:.3f}x the time "
          "(the levels of both agree)")


if __name__ == "__main__":
    if args.child:
        print(json.dumps(child(args.child)))
        sys.exit()
    print(f"kest from {module_at(build)}; {CORES} cores usable, {os.cpu_count()} in the machine")
    parts = {"1": blocks_per_sample, "2": thread_scaling, "3": import_time, "4": sweep}
    for number in args.parts:
        parts[number]()
