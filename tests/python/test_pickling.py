# Objects that exist only built: pickles that rebuild through a factory, objects that __new__
# alone made refusing every use, and pickled states taken only when a window could hold them.
import json
import math
import pickle
import pickletools
import re
import struct
import sys

import numpy as np
import pytest

import children
import kest
from settings_table import SETTINGS

# Opcodes that make an object without its constructor and then fill it.
UNCHECKED = {"NEWOBJ", "NEWOBJ_EX", "BUILD", "OBJ", "INST"}


def ringing_simulator():
    sim = kest.Simulator(SETTINGS["five at 50 dB"])
    sim.blocks(3)
    return sim


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
@pytest.mark.parametrize("make", [lambda: SETTINGS["negative gains"], ringing_simulator],
                         ids=["settings", "simulator"])
def test_pickles_rebuild_through_a_factory_that_checks(make, protocol):
    original = make()
    data = pickle.dumps(original, protocol)
    assert not {op.name for op, _, _ in pickletools.genops(data)} & UNCHECKED
    copy = pickle.loads(data)
    assert repr(copy) == repr(original)


# Each way Python gives an object that __init__ never ran on.
UNBUILT = {
    "__new__": "kest.{0}.__new__(kest.{0})",
    "a pickle without arguments": 'pickle.loads(b"\\x80\\x02ckest\\n{0}\\n)\\x81.")',
    "copyreg": "copyreg.__newobj__(kest.{0})",
}
# Every use of each class, as code on an object u.
USES = {
    "Settings": ["u.points", "u.wave", "u.with_point(1)", "u.with_wave()", "u.to_ini()", "u == u",
                 "hash(u)", "repr(u)", "pickle.dumps(u)", "kest.Simulator(u)",
                 "kest.Simulator().apply(u)", "kest.Settings() == u"],
    "Simulator": ["u.settings", "u.blocks(1)", "u.waveform()", "u.response()", "u.spectrum()",
                  "u.coefficients()", "u.sos()", "u.apply(kest.Settings())", "repr(u)",
                  "pickle.dumps(u)"],
}
TRY_EACH_USE = """
import copyreg, json, pickle, sys
import kest
results = {}
for use in json.loads(sys.argv[2]):
    u = eval(sys.argv[1])
    try:
        eval(use)
        results[use] = "no error"
    except Exception as e:
        results[use] = type(e).__name__ + ": " + str(e)
print(json.dumps(results))
"""


@pytest.mark.parametrize("way", UNBUILT)
@pytest.mark.parametrize("cls", USES)
def test_every_use_of_an_object_that_init_did_not_build_is_a_type_error(cls, way, tmp_path):
    # In a child: such an object of an earlier build hangs or reads uninitialised memory.
    run = children.run([sys.executable, "-c", TRY_EACH_USE, UNBUILT[way].format(cls),
                        json.dumps(USES[cls])], timeout=60, cwd=tmp_path,
                       env=children.environment(tmp_path))
    assert run.returncode == 0, run.stderr
    results = json.loads(run.stdout)
    for use in USES[cls]:
        assert results[use].startswith("TypeError: "), (use, results[use])
        assert "__init__ did not build" in results[use], (use, results[use])


# The state's layout: a version byte; each point's flag (int32), frequency and gain; the
# source's frequency, duty, rise and fall; the phase; each section's x and y.
POINT = struct.Struct("<idd")
WAVE_AND_PHASE = struct.Struct("<5d")
SECTIONS = struct.Struct("<10d")
WAVE_AT = 1 + 5 * POINT.size
SECTIONS_AT = WAVE_AT + WAVE_AND_PHASE.size


def state_of(sim):
    factory, (state,) = sim.__reduce__()
    assert factory is kest._simulator_from_state
    return state


def fields_of(state):
    points = [POINT.unpack_from(state, 1 + n * POINT.size) for n in range(5)]
    *wave, phase = WAVE_AND_PHASE.unpack_from(state, WAVE_AT)
    return points, wave, phase, SECTIONS.unpack_from(state, SECTIONS_AT)


def derived(gain_db, freq_hz):
    """The derivation of a point, computed here step by step as the settings command does."""
    gain = math.pow(10.0, gain_db / 20.0)
    g = max(gain, 1.0)
    s = math.sqrt(1.0 - 1.0 / (g * g))
    q = (g * math.sqrt(1.0 + s / 2.0) + g * math.sqrt(1.0 - s / 2.0)) / 2.0
    r = math.sqrt(1.0 - 1.0 / (q * q * 2.0))
    f0 = freq_hz / r
    return {"gain": gain, "inv_q": 1.0 / q, "f0_hz": f0,
            "omega_44100": math.atan(1.0) * f0 * 8.0 / 44100.0,
            "omega_40960": math.atan(1.0) * f0 * 8.0 / 40960.0}


def assert_a_window_could_hold(sim, state):
    """What a simulator of an accepted state shows agrees with itself as a window's would."""
    assert state_of(sim) == state, "the state is kept bit for bit"
    points, wave, phase, sections = fields_of(state)
    assert 0.0 <= phase <= math.atan(1.0) * 8.0 and math.copysign(1.0, phase) == 1.0
    assert all(math.isfinite(v) and abs(v) <= 2.0**64 for v in sections)
    for row in sim.coefficients():
        _, freq, gain_db = points[row["point"] - 1]
        for column, value in derived(gain_db, freq).items():
            assert row[column] == value, (row["point"], column)
    assert np.all(np.isfinite(sim.sos())) and np.all(np.isfinite(sim.response()["level_db"]))


FIELD = r"not the state of a kest\.Simulator: (points|wave|phase|sections|version)"


def flipped_states(sim):
    state = state_of(sim)
    for bit in range(8 * len(state)):
        flipped = bytearray(state)
        flipped[bit // 8] ^= 1 << (bit % 8)
        yield bit, bytes(flipped)


@pytest.mark.parametrize("name", ["defaults", "five at 50 dB", "points at 0 and 10000 Hz"])
def test_a_state_with_any_bit_flipped_is_refused_naming_the_field_or_one_a_window_holds(name):
    sim = kest.Simulator(SETTINGS[name])
    sim.blocks(2)
    sim.spectrum()
    sim.blocks(1)
    accepted = 0
    for bit, state in flipped_states(sim):
        try:
            copy = kest._simulator_from_state(state)
        except ValueError as e:
            assert re.match(FIELD, str(e)), (bit, str(e))
            continue
        accepted += 1
        assert_a_window_could_hold(copy, state)
    assert accepted > 0


def patched(state, at, fmt, value):
    out = bytearray(state)
    struct.pack_into(fmt, out, at, value)
    return bytes(out)


TWO_PI = math.atan(1.0) * 8.0
PHASE_AT = WAVE_AT + 4 * 8
# (name, where, format, value, the start of the refusal or None when a window holds it)
STATES = [
    ("another version", 0, "<B", 1, "version=1"),
    ("a flag of 2", 1 + POINT.size, "<i", 2, r"points\[1\]\.enable=2"),
    ("a frequency the dialog refuses", 1 + 4, "<d", 10000.5, r"points\[0\]\.freq_hz=10000.5"),
    ("a source at -5 Hz", WAVE_AT, "<d", -5.0, r"wave\.freq_hz=-5 "),
    ("a phase of nan", PHASE_AT, "<d", math.nan, "phase=nan"),
    ("a phase of inf", PHASE_AT, "<d", math.inf, "phase=inf"),
    ("a phase of -0", PHASE_AT, "<d", -0.0, "phase=-0"),
    ("a phase below 0", PHASE_AT, "<d", -1e-300, "phase=-1e-300"),
    ("a phase above 2 pi", PHASE_AT, "<d", math.nextafter(TWO_PI, 7.0), "phase=6.28"),
    ("a phase of 2 pi", PHASE_AT, "<d", TWO_PI, None),
    ("a state of nan", SECTIONS_AT + 8, "<d", math.nan, r"sections\[0\]\.y=nan"),
    ("a state of -inf", SECTIONS_AT + 32, "<d", -math.inf, r"sections\[2\]\.x=-inf"),
    ("a state beyond 2^64", SECTIONS_AT + 72, "<d", 2.0**65, r"sections\[4\]\.y=3"),
    ("a state of 2^64", SECTIONS_AT + 72, "<d", -2.0**64, None),
]


@pytest.mark.parametrize("at, fmt, value, refusal", [s[1:] for s in STATES],
                         ids=[s[0] for s in STATES])
def test_a_state_is_taken_only_where_a_window_could_hold_it(at, fmt, value, refusal):
    state = patched(state_of(ringing_simulator()), at, fmt, value)
    if refusal is None:
        assert_a_window_could_hold(kest._simulator_from_state(state), state)
    else:
        with pytest.raises(ValueError, match="not the state of a kest.Simulator: " + refusal):
            kest._simulator_from_state(state)


@pytest.mark.parametrize("state", [b"", bytes(400), "text", None],
                         ids=["empty", "too long", "text", "None"])
def test_what_is_not_a_state_is_refused(state):
    error = ValueError if isinstance(state, bytes) else TypeError
    with pytest.raises(error, match="state"):
        kest._simulator_from_state(state)


def test_the_loudest_states_a_window_reaches_are_taken():
    # Five sections at 50 dB on the source's frequency ring up as far as any settings go.
    sim = kest.Simulator(kest.Settings(points=[(True, 1000.0, 50.0)] * 5))
    sim.blocks(200)
    state = state_of(sim)
    loudest = max(abs(v) for v in fields_of(state)[3])
    assert 1e16 < loudest < 2.0**64
    assert_a_window_could_hold(kest._simulator_from_state(state), state)
