# kest.Settings.from_ini and read: kest-render's settings files with its rules and messages.
# The refusals are those of kest-render's own settings-file tests; each raises SettingsError (a
# ValueError) with the line and text that kest-render prints.
import errno
import os
import pathlib

import pytest

import children
import kest

# (name, file text, line of the error, parts of its text)
REFUSALS = [
    ("gain above the range", "[Point2]\nEnable=1\nGain=50.1\n", 3,
     ["[Point2] Gain=50.1", "out of range", "-50 to 50 dB"]),
    ("frequency below the range", "[Point1]\nFreq=-1", 2, ["[Point1] Freq=-1", "0 to 10000 Hz"]),
    ("percent above the range", "[Wave]\nRise=100.5", 2, ["[Wave] Rise", "0 to 100 %"]),
    ("not a number", "[Wave]\nFreq=abc", 2, ["[Wave] Freq=abc", "not a number", "0 to 10000"]),
    ("infinity", "[Point1]\nGain=inf", 2, ["Gain=inf", "not a number", "-50 to 50 dB"]),
    ("not a number at all", "[Point1]\nGain=nan", 2, ["not a number"]),
    ("too large for a double", "[Point1]\nFreq=1e999", 2, ["not a number"]),
    ("hexadecimal", "[Wave]\nDuty=0x10", 2, ["[Wave] Duty=0x10", "not a number"]),
    ("a decimal comma", "[Wave]\nDuty=1,5", 2, ["not a number"]),
    ("a unit", "[Wave]\nFreq=440 Hz", 2, ["not a number"]),
    ("no value", "[Point1]\nGain=", 2, ["[Point1] Gain=", "not a number"]),
    ("a flag other than 0 or 1", "[Point4]\nEnable=yes", 2, ["Enable=yes", "0 or 1"]),
    ("a flag written as a decimal", "[Point4]\nEnable=1.0", 2, ["0 or 1"]),
    ("unknown key of a point", "[Point1]\nLevel=3", 2,
     ["[Point1] Level", "no such key", "Enable, Freq and Gain"]),
    ("unknown key of the source", "[Wave]\nGain=3", 2, ["[Wave] Gain", "Freq, Duty, Rise"]),
    ("duplicate key", "[Wave]\nFreq=100\nfreq=200\n", 3, ["[Wave] Freq", "twice", "line 2"]),
    ("duplicate section", "[Point2]\n[Wave]\n[point2]\n", 3, ["[Point2]", "twice", "line 1"]),
    ("unknown section", "[Point6]\nFreq=3\n", 1, ["[Point6]", "[Point1] to [Point5]"]),
    ("missing ]", "[Point1\nFreq=100\n", 1, ["[Point1", "no closing ']'"]),
    ("text after the header", "[Wave] Freq=1\n", 1, ["text after", "Freq=1"]),
    ("key outside a section", "Freq=100\n[Wave]\n", 1, ["Freq", "outside any section"]),
    ("neither header nor key", "[Wave]\nFreq 100\n", 2, ["Freq 100", "Key=value"]),
    ("no key", "[Wave]\n=5\n", 2, ["no key"]),
    ("binary garbage", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 1, ["not UTF-8"]),
    ("a control character", b"[Wave]\nFreq=1\0\n", 2, ["control character"]),
    ("an empty file", "", 1, ["no settings"]),
    ("only comments", "; nothing\n\n# here\n", 1, ["no settings"]),
]
IDS = [r[0] for r in REFUSALS]


def as_bytes(text):
    return text if isinstance(text, bytes) else text.encode()


@pytest.mark.parametrize("name, text, line, says", REFUSALS, ids=IDS)
def test_each_refusal_is_a_value_error_of_its_line(name, text, line, says):
    with pytest.raises(ValueError) as raised:
        kest.Settings.from_ini(text, name="s.ini")
    error = raised.value
    assert isinstance(error, kest.SettingsError)
    assert len(error.errors) == 1, error.errors
    assert error.errors[0][0] == line
    assert error.name == "s.ini"
    assert str(error) == f"s.ini:{line}: {error.errors[0][1]}"
    for part in says:
        assert part in error.errors[0][1]


@pytest.mark.reference
@pytest.mark.parametrize("name, text, line, says", REFUSALS, ids=IDS)
def test_the_message_is_kest_renders(kest_render, tmp_path, name, text, line, says):
    path = tmp_path / "s.ini"
    path.write_bytes(as_bytes(text))
    run = children.run([kest_render, str(path)], timeout=60, text=False)
    assert run.returncode == 2
    printed = run.stderr.decode().splitlines()
    with pytest.raises(kest.SettingsError) as raised:
        kest.Settings.read(path)
    assert str(raised.value).splitlines() == [p.removeprefix("kest-render: ") for p in printed]


def test_every_error_in_line_order_and_at_most_ten_shown():
    text = "[Wave]\n" + "".join(f"Nothing{n}=1\n" for n in range(12))
    with pytest.raises(kest.SettingsError) as raised:
        kest.Settings.from_ini(text)
    error = raised.value
    assert [line for line, _ in error.errors] == list(range(2, 14))
    lines = str(error).splitlines()
    assert len(lines) == 11
    assert lines[-1] == "<string>: 2 more errors"


def test_keys_fill_a_new_windows_dialog_and_the_rest_keeps_its_values():
    s = kest.Settings.from_ini("\ufeff[point3]\r\n enable = 1\r\nFREQ=2500\r\nGain=-12.5 ; dB\r\n"
                               "[Wave]\nFreq=440\nDuty=30\nRise=20\nFall=70\n")
    expected = (kest.Settings().with_point(3, enable=True, freq_hz=2500, gain_db=-12.5)
                .with_wave(freq_hz=440, duty=30, rise=20, fall=70))
    assert s == expected


ROUND_TRIPS = {
    "defaults": kest.Settings(),
    "a disabled point keeps its values": kest.Settings().with_point(2, freq_hz=500, gain_db=20),
    "a disabled point at negative zero": kest.Settings().with_point(3, gain_db=-0.0),
    "point 1 disabled": kest.Settings().with_point(1, enable=False),
    "tiny, negative zero and bounds": kest.Settings(
        points=[(True, 1e-05, -0.0), (False, 10000, 50), (True, 0.1 + 0.2, -50), (1, 5e-324, 0),
                (0, 1234.5678901234567, 1e-300)],
        wave=(10000, 0, 100, 33.333333333333336)),
}


@pytest.mark.parametrize("settings", ROUND_TRIPS.values(), ids=ROUND_TRIPS.keys())
def test_to_ini_reads_back_equal_bit_for_bit(settings, tmp_path):
    back = kest.Settings.from_ini(settings.to_ini())
    assert back == settings
    assert repr(back) == repr(settings)
    path = tmp_path / "s.ini"
    path.write_text(settings.to_ini())
    assert kest.Settings.read(path) == settings


def unreadable(tmp_path, case):
    """A path that cannot be read as a settings file, of each kind."""
    if case == "missing":
        return tmp_path / "missing.ini"
    if case == "a directory":
        return tmp_path
    if case == "below a file":
        (tmp_path / "file").write_text("")
        return tmp_path / "file" / "s.ini"
    if case == "a link to itself":
        (tmp_path / "loop").symlink_to("loop")
        return tmp_path / "loop"
    if case == "a name too long":
        return tmp_path / ("x" * 300)
    big = tmp_path / "big.ini"
    big.write_bytes(b"; " + b"x" * (1 << 20) + b"\n[Wave]\n")
    return big


UNREADABLE = ["missing", "a directory", "below a file", "a link to itself", "a name too long",
              "larger than a megabyte"]


@pytest.mark.parametrize("case", UNREADABLE)
@pytest.mark.parametrize("form", [str, pathlib.Path, os.fsencode], ids=["str", "Path", "bytes"])
def test_a_file_that_cannot_be_read_raises_the_os_error_that_open_raises(tmp_path, case, form):
    path = form(unreadable(tmp_path, case))
    with pytest.raises(OSError) as raised:
        kest.Settings.read(path)
    ours = raised.value
    if case == "larger than a megabyte":
        expected = OSError(errno.EFBIG, "larger than a megabyte: not a settings file",
                           os.fspath(path))
    else:
        with pytest.raises(OSError) as by_open:
            open(path, "rb").close()
        expected = by_open.value
    assert type(ours) is type(expected)
    assert (ours.errno, ours.filename) == (expected.errno, expected.filename)
    if case == "a directory":
        assert ours.strerror == "a directory, not a settings file"
    elif case != "larger than a megabyte":
        assert ours.strerror == expected.strerror


@pytest.mark.reference
@pytest.mark.parametrize("case", UNREADABLE)
def test_the_reason_is_kest_renders(kest_render, tmp_path, case):
    path = unreadable(tmp_path, case)
    run = children.run([kest_render, str(path)], timeout=60)
    assert run.returncode == 2
    with pytest.raises(OSError) as raised:
        kest.Settings.read(path)
    assert run.stderr == f"kest-render: {path}: {raised.value.strerror}\n"


def test_a_name_with_a_null_byte_is_refused_as_open_refuses_it():
    with pytest.raises(ValueError, match="embedded null byte"):
        kest.Settings.read("s\0.ini")


def test_a_file_named_dash_is_a_file(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "-").write_text("[Wave]\nFreq=440\n")
    assert kest.Settings.read("-").wave[0] == 440.0
    assert kest.Settings.read(pathlib.Path("-")).wave[0] == 440.0


def test_a_path_may_be_bytes_or_any_name_the_file_system_takes(tmp_path):
    path = tmp_path / "s\udcff.ini"  # a name that is not UTF-8
    raw = os.fsencode(path)
    with open(raw, "w") as f:
        f.write("[Wave]\nFreq=220\n")
    assert kest.Settings.read(raw).wave[0] == 220.0
    assert kest.Settings.read(path).wave[0] == 220.0
    with open(raw, "w") as f:
        f.write("[Wave]\nFreq=-1\n")
    with pytest.raises(kest.SettingsError, match=r"s\\udcff\.ini:2: \[Wave\] Freq=-1"):
        kest.Settings.read(raw)
