# Every array of the module against kest-render's outputs for the same settings file: the WAV's
# samples and each column of each CSV table, value for value and bit for bit.
import csv
import io
import os

import numpy as np
import pytest

import children
import kest
from settings_table import SETTINGS

pytestmark = pytest.mark.reference

BLOCKS = 3
TABLES = ("response", "waveform", "spectrum", "coefficients")


@pytest.fixture(scope="module", params=sorted(SETTINGS), ids=str)
def rendered(request, kest_render, tmp_path_factory):
    """The settings, and what kest-render wrote for them: samples and tables."""
    settings = SETTINGS[request.param]
    work = tmp_path_factory.mktemp("render")
    ini = work / "settings.ini"
    ini.write_text(settings.to_ini())
    args = [kest_render, str(ini), "--wav", str(work / "out.wav"), "--blocks", str(BLOCKS)]
    for table in TABLES:
        args += [f"--{table}", str(work / f"{table}.csv")]
    run = children.run(args, timeout=120)
    assert run.returncode == 0, run.stderr
    # Every disabled point of the table has a new window's values, which to_ini leaves out.
    assert run.stderr == ""
    wav = (work / "out.wav").read_bytes()
    samples = np.frombuffer(wav[44:], dtype="<i2")
    tables = {t: (work / f"{t}.csv").read_text() for t in TABLES}
    return settings, samples, tables


def columns(text):
    """A CSV table as its header and its columns of text."""
    rows = list(csv.reader(io.StringIO(text)))
    return rows[0], list(zip(*rows[1:]))


def same_bits(array, column_text, dtype):
    """The column's numbers in the array's type; compared as bits so that -0 is not 0."""
    expected = np.array([float(v) if dtype.kind == "f" else int(v) for v in column_text],
                        dtype=dtype)
    got = np.ascontiguousarray(array)
    return got.tobytes() == expected.tobytes()


def test_blocks_are_the_sound_that_kest_render_writes(rendered):
    settings, samples, _ = rendered
    assert np.array_equal(kest.Simulator(settings).blocks(BLOCKS), samples)
    one_by_one = kest.Simulator(settings)
    assert np.array_equal(np.concatenate([one_by_one.blocks(1) for _ in range(BLOCKS)]), samples)


@pytest.mark.parametrize("table", TABLES)
def test_each_column_is_kest_renders(rendered, table):
    settings, _, tables = rendered
    array = getattr(kest.Simulator(settings), table)()
    header, cols = columns(tables[table])
    assert array.dtype.names == tuple(header)
    assert len(array) == len(cols[0])
    for name, text in zip(header, cols):
        assert same_bits(array[name], text, array.dtype[name]), name


def test_sos_rows_are_the_coefficients_table(rendered):
    settings, _, tables = rendered
    header, cols = columns(tables["coefficients"])
    table = {name: np.array([float(v) for v in col]) for name, col in zip(header, cols)}
    sos = kest.Simulator(settings).sos()
    assert sos.shape == (len(table["point"]), 6)
    expected = np.stack([table["b0"], table["b1"], table["b2"], np.ones(len(sos)), table["a1"],
                         table["a2"]], axis=1)
    assert sos.tobytes() == expected.tobytes()


def test_a_file_that_kest_render_reads_reads_the_same(rendered, tmp_path):
    settings, _, _ = rendered
    path = tmp_path / "s.ini"
    path.write_text(settings.to_ini())
    assert kest.Settings.read(path) == settings
    assert kest.Settings.read(str(path)) == settings


def test_apply_between_blocks_is_the_settings_command_between_refills(refill_test, tmp_path):
    samples = tmp_path / "refills.raw"
    env = dict(os.environ, KEST_REFILL_SAMPLES=str(samples), QT_QPA_PLATFORM="offscreen")
    run = children.run([refill_test], timeout=300, env=env)
    assert run.returncode == 0, run.stdout + run.stderr
    window = np.frombuffer(samples.read_bytes(), dtype="<i2")
    # What the test's dialog enters: Point2 enabled at 500 Hz and 20 dB, the source at 440 Hz.
    entered = kest.Settings().with_point(2, enable=True, freq_hz=500, gain_db=20).with_wave(
        freq_hz=440)
    sim = kest.Simulator()
    before = sim.blocks(4)
    sim.apply(entered)
    after = sim.blocks(2)
    assert len(window) == 6 * 4000
    assert np.array_equal(np.concatenate([before, after]), window)
