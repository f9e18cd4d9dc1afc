# Errors as Python's own functions raise them: a wrong type is a one-line TypeError naming the
# function, the parameter and the type expected; a value refused is a ValueError (never an
# OverflowError) that echoes an int digit for digit.
import fractions
import re

import numpy as np
import pytest

import kest

S = kest.Settings()
OTHERS = list(S.points[1:])

# (name, call, function, parameter, the type given)
WRONG_TYPES = [
    ("a bool for a frequency", lambda: S.with_point(1, freq_hz=True), "with_point", "freq_hz",
     "bool"),
    ("numpy's bool for a gain", lambda: S.with_point(1, gain_db=np.bool_(False)), "with_point",
     "gain_db", "numpy.bool_"),
    ("a bool in the points", lambda: kest.Settings(points=[(True, False, 0)] + OTHERS),
     "Settings", "points[0].freq_hz", "bool"),
    ("a bool for the duty", lambda: S.with_wave(duty=True), "with_wave", "duty", "bool"),
    ("text for a gain", lambda: S.with_point(2, gain_db="3"), "with_point", "gain_db", "str"),
    ("text for a point's number", lambda: S.with_point("a"), "with_point", "number", "str"),
    ("a float for a point's number", lambda: S.with_point(1.0), "with_point", "number", "float"),
    ("a bool for a point's number", lambda: S.with_point(True), "with_point", "number", "bool"),
    ("a float for a flag", lambda: S.with_point(1, enable=1.0), "with_point", "enable", "float"),
    ("a number for the points", lambda: kest.Settings(points=5), "Settings", "points", "int"),
    ("text for the source", lambda: kest.Settings(wave="1234"), "Settings", "wave", "str"),
    ("a number for the settings", lambda: kest.Simulator(3), "Simulator", "settings", "int"),
    ("text for a count of blocks", lambda: kest.Simulator().blocks("x"), "blocks", "n", "str"),
    ("a float count of blocks", lambda: kest.Simulator().blocks(1.5), "blocks", "n", "float"),
    ("a bool count of blocks", lambda: kest.Simulator().blocks(True), "blocks", "n", "bool"),
    ("None for the settings applied", lambda: kest.Simulator().apply(None), "apply", "settings",
     "NoneType"),
    ("a number for a file's text", lambda: kest.Settings.from_ini(3), "from_ini", "text", "int"),
    ("bytes for a file's name", lambda: kest.Settings.from_ini("", name=b"s"), "from_ini",
     "name", "bytes"),
    ("a number for a path", lambda: kest.Settings.read(3), "read", "path", "int"),
    ("a number for a state", lambda: kest._simulator_from_state(3), "simulator_from_state",
     "state", "int"),
]


@pytest.mark.parametrize("call, function, parameter, given", [w[1:] for w in WRONG_TYPES],
                         ids=[w[0] for w in WRONG_TYPES])
def test_a_wrong_type_is_a_one_line_type_error_naming_the_parameter(call, function, parameter,
                                                                  given):
    with pytest.raises(TypeError) as raised:
        call()
    pattern = rf"{function}\(\) argument '{re.escape(parameter)}' must be [^\n]+, not {given}"
    assert re.fullmatch(pattern, str(raised.value)), str(raised.value)


BIG = 10**400
# (name, call, the message)
REFUSED = [
    ("a gain of 10**400", lambda: S.with_point(1, gain_db=BIG),
     f'points[0].gain_db={BIG} (Point1 "Gain (dB)"): out of range; allowed -50 to 50 dB'),
    ("a source of -10**400", lambda: S.with_wave(freq_hz=-BIG),
     f'wave.freq_hz=-{BIG} (wave setup "Freq. (Hz)"): out of range; allowed 0 to 10000 Hz'),
    ("a frequency of 10**17 + 1", lambda: S.with_point(2, freq_hz=10**17 + 1),
     'points[1].freq_hz=100000000000000001 (Point2 "Freq. (Hz)"): out of range; allowed 0 to '
     '10000 Hz'),
    ("a numpy int", lambda: S.with_point(3, gain_db=np.int64(-51)),
     'points[2].gain_db=-51 (Point3 "Gain (dB)"): out of range; allowed -50 to 50 dB'),
    ("a flag of 2**70", lambda: S.with_point(2, enable=2**70),
     'points[1].enable=1180591620717411303424 (Point2 "enable"): allowed 0 or 1'),
    ("a flag of 2**31", lambda: S.with_point(1, enable=2**31),
     'points[0].enable=2147483648 (Point1 "enable"): allowed 0 or 1'),
    ("a flag of -2**31 - 1", lambda: S.with_point(5, enable=-2**31 - 1),
     'points[4].enable=-2147483649 (Point5 "enable"): allowed 0 or 1'),
    ("a flag of 2**32 + 1", lambda: kest.Settings(points=[(2**32 + 1, 0, 0)] + OTHERS),
     'points[0].enable=4294967297 (Point1 "enable"): allowed 0 or 1'),
    ("a point's number of 2**64", lambda: S.with_point(2**64),
     "number=18446744073709551616: allowed 1 to 5"),
    ("a count of 2**70 blocks", lambda: kest.Simulator().blocks(2**70),
     "n=1180591620717411303424: more samples than an array holds"),
    ("a count of -2**70 blocks", lambda: kest.Simulator().blocks(-2**70),
     "n=-1180591620717411303424: a count of blocks, 0 or more"),
    ("a fraction too large for a float", lambda: S.with_point(1, freq_hz=fractions.Fraction(BIG)),
     f'points[0].freq_hz=Fraction({BIG}, 1) (Point1 "Freq. (Hz)"): out of range; allowed 0 to '
     '10000 Hz'),
]


@pytest.mark.parametrize("call, message", [r[1:] for r in REFUSED], ids=[r[0] for r in REFUSED])
def test_a_value_refused_is_a_value_error_echoing_it(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert type(raised.value) is ValueError
    assert str(raised.value) == message


@pytest.mark.parametrize("flag", [True, 1, np.bool_(True), np.int8(1)], ids=repr)
def test_a_flag_is_a_bool_or_an_int(flag):
    assert S.with_point(2, enable=flag).points[1][0] is True
