# kest.Settings: the settings dialog's values, accepted and refused as the dialog accepts and
# refuses them on OK, and a value object as Python knows them.
import copy
import math
import pickle

import pytest

import kest

NEW_WINDOW_POINTS = ((True, 1000.0, 10.0),) + ((False, 0.0, 0.0),) * 4
NEW_WINDOW_WAVE = (1000.0, 50.0, 50.0, 50.0)


def test_left_out_values_are_a_new_windows():
    s = kest.Settings()
    assert s.points == NEW_WINDOW_POINTS
    assert s.wave == NEW_WINDOW_WAVE
    assert kest.Settings(points=NEW_WINDOW_POINTS, wave=NEW_WINDOW_WAVE) == s


POINT_BOUNDS = [(number, field, value) for number in range(1, 6)
                for field, value in (("freq_hz", 0.0), ("freq_hz", 10000.0), ("gain_db", -50.0),
                                     ("gain_db", 50.0), ("enable", False), ("enable", True))]
WAVE_BOUNDS = [(field, value) for field in ("freq_hz", "duty", "rise", "fall")
               for value in (0.0, 10000.0 if field == "freq_hz" else 100.0)]


@pytest.mark.parametrize("number, field, value", POINT_BOUNDS)
def test_a_points_bounds_are_accepted(number, field, value):
    s = kest.Settings().with_point(number, **{field: value})
    assert s.points[number - 1][("enable", "freq_hz", "gain_db").index(field)] == value


@pytest.mark.parametrize("field, value", WAVE_BOUNDS)
def test_the_sources_bounds_are_accepted(field, value):
    s = kest.Settings().with_wave(**{field: value})
    assert s.wave[("freq_hz", "duty", "rise", "fall").index(field)] == value


NAN = float("nan")
INF = float("inf")
# (name, points, wave, message): the first field that the dialog refuses, in its order.
REFUSED = [
    ("gain above the range", {2: (True, 500, 50.1)}, None,
     'points[1].gain_db=50.1 (Point2 "Gain (dB)"): out of range; allowed -50 to 50 dB'),
    ("frequency above the range", {5: (False, 10000.5, 0)}, None,
     'points[4].freq_hz=10000.5 (Point5 "Freq. (Hz)"): out of range; allowed 0 to 10000 Hz'),
    ("frequency below the range", {1: (True, -0.001, 0)}, None,
     'points[0].freq_hz=-0.001 (Point1 "Freq. (Hz)"): out of range; allowed 0 to 10000 Hz'),
    ("not a number", {3: (True, 100, NAN)}, None,
     'points[2].gain_db=nan (Point3 "Gain (dB)"): not a number; allowed -50 to 50 dB'),
    ("infinity", None, (INF, 50, 50, 50),
     'wave.freq_hz=inf (wave setup "Freq. (Hz)"): not a number; allowed 0 to 10000 Hz'),
    ("a flag other than 0 or 1", {4: (2, 100, 0)}, None,
     'points[3].enable=2 (Point4 "enable"): allowed 0 or 1'),
    ("duty above the range", None, (440, 100.5, 50, 50),
     'wave.duty=100.5 (wave setup "Duty (%)"): out of range; allowed 0 to 100 %'),
    # The dialog checks every frequency before any gain...
    ("point 1's gain and point 2's frequency", {1: (True, 1000, 60), 2: (True, 20000, 0)}, None,
     'points[1].freq_hz=20000 (Point2 "Freq. (Hz)"): out of range; allowed 0 to 10000 Hz'),
    # ... the points before the source, and fall before rise.
    ("rise and fall", None, (440, 50, -1, 101),
     'wave.fall=101 (wave setup "Fall (%)"): out of range; allowed 0 to 100 %'),
    ("a point and the source", {5: (False, 0, -51)}, (-1, 50, 50, 50),
     'points[4].gain_db=-51 (Point5 "Gain (dB)"): out of range; allowed -50 to 50 dB'),
    ("a flag before everything", {1: (True, -5, 0), 5: (-1, 0, 0)}, None,
     'points[4].enable=-1 (Point5 "enable"): allowed 0 or 1'),
]


def settings_args(points, wave):
    all_points = list(NEW_WINDOW_POINTS)
    for number, point in (points or {}).items():
        all_points[number - 1] = point
    return dict(points=all_points, wave=wave)


@pytest.mark.parametrize("points, wave, message", [r[1:] for r in REFUSED],
                         ids=[r[0] for r in REFUSED])
def test_what_the_dialog_refuses_is_a_value_error_naming_the_field(points, wave, message):
    with pytest.raises(ValueError) as raised:
        kest.Settings(**settings_args(points, wave))
    assert str(raised.value) == message


def test_changed_copies_are_checked_as_new_ones():
    with pytest.raises(ValueError, match=r"points\[2\]\.freq_hz=-1 "):
        kest.Settings().with_point(3, freq_hz=-1)
    with pytest.raises(ValueError, match=r"wave\.rise=nan "):
        kest.Settings().with_wave(rise=math.nan)
    with pytest.raises(ValueError, match="number=6: allowed 1 to 5"):
        kest.Settings().with_point(6, enable=True)
    s = kest.Settings().with_point(2, enable=True, freq_hz=500).with_wave(duty=25)
    assert s.points[1] == (True, 500.0, 0.0)
    assert s.wave == (1000.0, 25.0, 50.0, 50.0)


WRONG_SHAPES = [
    ("four points", dict(points=NEW_WINDOW_POINTS[:4]), ValueError),
    ("a point of two", dict(points=[(True, 1)] + list(NEW_WINDOW_POINTS[1:])), ValueError),
    ("a wave of three", dict(wave=(1, 2, 3)), ValueError),
    ("a string", dict(wave="1234"), TypeError),
    ("a number for the points", dict(points=5), TypeError),
    ("a frequency as text", dict(wave=("440", 50, 50, 50)), TypeError),
    ("a flag as text", dict(points=[("yes", 1, 1)] + list(NEW_WINDOW_POINTS[1:])), TypeError),
    ("a gain of None", dict(points=[(True, 1, None)] + list(NEW_WINDOW_POINTS[1:])), TypeError),
]


@pytest.mark.parametrize("kwargs, error", [r[1:] for r in WRONG_SHAPES],
                         ids=[r[0] for r in WRONG_SHAPES])
def test_values_of_the_wrong_shape_or_type_are_refused(kwargs, error):
    with pytest.raises(error):
        kest.Settings(**kwargs)


def test_numbers_of_any_numeric_type_are_taken_exactly():
    np = pytest.importorskip("numpy")
    s = kest.Settings(points=[(np.bool_(True), np.float32(0.1), np.int64(-3))]
                      + list(NEW_WINDOW_POINTS[1:]))
    assert s.points[0] == (True, float(np.float32(0.1)), -3.0)


def test_equal_values_are_equal_settings_with_one_hash():
    a = kest.Settings().with_point(2, enable=True, freq_hz=500, gain_db=20)
    b = kest.Settings(points=[NEW_WINDOW_POINTS[0], (1, 500, 20)] + list(NEW_WINDOW_POINTS[2:]))
    assert a == b and hash(a) == hash(b)
    assert a != kest.Settings()
    assert a != a.with_wave(duty=49.999999999999993)
    assert kest.Settings().__eq__(NEW_WINDOW_POINTS) is NotImplemented
    assert len({a, b, kest.Settings()}) == 2


@pytest.mark.parametrize("settings", [kest.Settings(),
                                      kest.Settings().with_point(5, enable=True, freq_hz=0.1,
                                                                 gain_db=-0.0)])
def test_repr_evaluates_and_pickles_and_copies_keep_every_bit(settings):
    assert eval(repr(settings), {"kest": kest}) == settings
    for other in (pickle.loads(pickle.dumps(settings)), copy.deepcopy(settings),
                  eval(repr(settings), {"kest": kest})):
        assert other == settings
        assert repr(other) == repr(settings)  # -0.0 stays -0.0


class _Forged:
    """Pickles as kest.Settings of the values given, whatever they are."""

    def __init__(self, points, wave):
        self.args = (points, wave)

    def __reduce__(self):
        return kest.Settings, self.args


def test_a_pickle_with_values_the_dialog_refuses_is_refused():
    points, wave = kest.Settings().__reduce__()[1]
    forged = pickle.dumps(_Forged(points, (-1.0,) + wave[1:]))
    with pytest.raises(ValueError, match=r"wave\.freq_hz=-1"):
        pickle.loads(forged)
