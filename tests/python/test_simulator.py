# kest.Simulator: a playing window's signal carried from call to call, the plot commands'
# effects on it, pickled copies that go on bit for bit, threads, and scipy's view of the sections.
import math
import pickle
import sys
import threading
import time

import numpy as np
import pytest

import kest
from settings_table import SETTINGS

BLOCK = 4000
PAIR = kest.Settings().with_point(2, enable=True, freq_hz=500, gain_db=20)


def test_blocks_continue_the_signal_whatever_the_split():
    whole = kest.Simulator(PAIR).blocks(6)
    split = kest.Simulator(PAIR)
    parts = [split.blocks(n) for n in (1, 0, 2, 3)]
    assert all(p.dtype == np.int16 for p in parts)
    assert [len(p) for p in parts] == [BLOCK, 0, 2 * BLOCK, 3 * BLOCK]
    assert np.array_equal(np.concatenate(parts), whole)
    assert whole[0] == 0, "the sections at rest and the source at phase 0"


def test_the_waveform_takes_the_next_block_from_the_signal():
    played = kest.Simulator(PAIR).blocks(3)
    sim = kest.Simulator(PAIR)
    first = sim.blocks(1)
    wave = sim.waveform()
    assert np.array_equal(first, played[:BLOCK])
    assert np.array_equal(wave["index"], np.arange(BLOCK))
    assert np.array_equal(wave["sample"], played[BLOCK:2 * BLOCK])
    assert np.array_equal(sim.blocks(1), played[2 * BLOCK:]), "the sound skips the plotted block"


def test_the_response_and_the_coefficients_change_nothing():
    played = kest.Simulator(PAIR).blocks(2)
    sim = kest.Simulator(PAIR)
    first = sim.blocks(1)
    sim.response()
    sim.coefficients()
    sim.sos()
    assert np.array_equal(np.concatenate([first, sim.blocks(1)]), played)


def test_the_spectrum_clears_the_states_and_leaves_them_after_its_impulse():
    # The phase depends on the source and the count of samples only: three simulators at the
    # same phase, the first two with different states before the spectrum, the third at rest
    # (a section at 0 Hz passes nothing and stays at rest).
    # Sections at 50 dB ring long enough after 2048 steps to be heard.
    at_rest = kest.Settings().with_point(1, freq_hz=0.0)
    ringing = SETTINGS["five at 50 dB"]
    sims = []
    for before in (PAIR, kest.Settings(), at_rest):
        sim = kest.Simulator(before)
        sim.blocks(3)
        sim.apply(ringing)
        sims.append(sim)
    first, second, rest = sims
    spectra = [first.spectrum(), second.spectrum()]
    assert spectra[0].tobytes() == spectra[1].tobytes()
    after = [first.blocks(1), second.blocks(1)]
    assert np.array_equal(after[0], after[1]), "the states before do not matter"
    assert not np.array_equal(after[0], rest.blocks(1)), "the impulse leaves the sections ringing"


def test_the_sections_follow_the_settings_and_the_settings_show_what_the_dialog_shows():
    ignored = kest.Settings().with_point(3, freq_hz=2500, gain_db=-7)
    sim = kest.Simulator(ignored)
    assert sim.settings == kest.Settings(), "a disabled point keeps a new window's values"
    assert list(sim.coefficients()["point"]) == [1]
    five = SETTINGS["five at 50 dB"]
    assert list(kest.Simulator(five).coefficients()["point"]) == [1, 2, 3, 4, 5]
    off = kest.Simulator(SETTINGS["point 1 disabled"])
    assert list(off.coefficients()["point"]) == [1], "section 1 sounds whatever its flag"
    assert off.settings.points[0][0] is False


def test_apply_takes_effect_from_the_next_block_with_phase_and_states_kept():
    later = PAIR.with_wave(freq_hz=440).with_point(2, enable=False)
    sim = kest.Simulator(PAIR)
    before = sim.blocks(2)
    copy = pickle.loads(pickle.dumps(sim))
    sim.apply(later)
    after = sim.blocks(2)
    assert sim.settings == kest.Settings().with_point(2, freq_hz=500, gain_db=20).with_wave(
        freq_hz=440), "point 2 disabled with the values it had"
    assert not np.array_equal(after, copy.blocks(2))
    assert not np.array_equal(after, kest.Simulator(later).blocks(2)), "the signal went on"
    assert np.array_equal(before, kest.Simulator(PAIR).blocks(2))


def history(sim):
    """Every kind of step a simulator can take, in turn."""
    yield "new"
    sim.blocks(2)
    yield "after blocks"
    sim.waveform()
    yield "after the waveform"
    sim.spectrum()
    yield "after the spectrum"
    sim.apply(PAIR.with_wave(freq_hz=333.3))
    yield "after apply"
    sim.blocks(1)
    yield "after apply and a block"


@pytest.mark.parametrize("name", sorted(SETTINGS))
def test_a_pickled_simulator_goes_on_bit_for_bit(name):
    sim = kest.Simulator(SETTINGS[name])
    for step in history(sim):
        copy = pickle.loads(pickle.dumps(sim))
        assert repr(copy) == repr(sim), step
        assert copy.settings == sim.settings, step
        # The original goes on beside its copy, and the history on from there.
        for command in ("blocks", "waveform", "spectrum", "blocks", "response"):
            ours, theirs = getattr(copy, command)(), getattr(sim, command)()
            assert ours.tobytes() == theirs.tobytes(), (step, command)


def test_python_runs_in_other_threads_while_a_simulator_computes():
    sim = kest.Simulator(SETTINGS["five at 50 dB"])
    inside, done = threading.Event(), threading.Event()
    # No thread is made to hand the GIL over: the worker keeps it unless the module lets it go,
    # and this thread lets it go at each sleep(0).
    interval = sys.getswitchinterval()
    sys.setswitchinterval(10.0)

    def compute():
        inside.set()
        sim.blocks(1000)
        done.set()

    try:
        worker = threading.Thread(target=compute)
        worker.start()
        inside.wait()
        ran = 0
        while not done.is_set():
            ran += 1
            time.sleep(0)
        worker.join()
    finally:
        sys.setswitchinterval(interval)
    assert ran >= 100


def test_threads_with_a_simulator_each_give_what_one_thread_gives():
    settings = [PAIR.with_wave(freq_hz=100.0 * (n + 1)) for n in range(8)]
    alone = [kest.Simulator(s).blocks(20) for s in settings]
    results = [None] * len(settings)

    def run(n):
        results[n] = kest.Simulator(settings[n]).blocks(20)

    threads = [threading.Thread(target=run, args=(n,)) for n in range(len(settings))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for got, expected in zip(results, alone):
        assert np.array_equal(got, expected)


def test_threads_that_share_a_simulator_take_whole_blocks_in_turn():
    stream = kest.Simulator(PAIR).blocks(200).reshape(200, BLOCK)
    shared = kest.Simulator(PAIR)
    taken = [[] for _ in range(4)]

    def take(n):
        for _ in range(50):
            taken[n].append(shared.blocks(1).tobytes())

    threads = [threading.Thread(target=take, args=(n,)) for n in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert sorted(b for blocks in taken for b in blocks) == sorted(b.tobytes() for b in stream)


def source(n_samples, freq_hz):
    """The source's samples from phase 0, computed as the program computes them."""
    two_pi = math.atan(1.0) * 8.0
    delta = math.atan(1.0) * freq_hz * 8.0
    phase = 0.0
    out = np.empty(n_samples)
    for i in range(n_samples):
        out[i] = math.sin(phase) * 10000.0
        phase = delta / 44100.0 + phase
        if phase / two_pi > 1.0:
            phase = phase - two_pi
    return out


@pytest.mark.parametrize("name", sorted(SETTINGS))
def test_sosfilt_through_sos_gives_the_samples_within_one_step(name):
    signal = pytest.importorskip("scipy.signal")
    settings = SETTINGS[name]
    sim = kest.Simulator(settings)
    samples = sim.blocks(3).astype(np.int64)
    u = source(len(samples), settings.wave[0])
    y = signal.sosfilt(sim.sos(), u)
    stages = [signal.sosfilt(sim.sos()[: k + 1], u) for k in range(len(sim.sos()))]
    if max(np.max(np.abs(s)) for s in stages) >= 2.0**52:
        pytest.skip("the sections' values reach 2^52, where doubles no longer hold whole steps")
    # Truncated toward zero, wrapping in 16 bits as the sound does.
    filtered = np.trunc(y).astype(np.int64)
    difference = (filtered - samples + 32768) % 65536 - 32768
    assert np.max(np.abs(difference)) <= 1
