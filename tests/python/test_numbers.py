# What the numbers are: the module's constants against what the simulator computes, and what
# the docstrings say of the response, the spectrum and the sections, against scipy.
import math
import re

import numpy as np
import pytest

import kest
from settings_table import SETTINGS

signal = pytest.importorskip("scipy.signal")


def test_the_constants_are_the_rates_and_the_block_the_simulator_uses():
    assert (kest.SAMPLE_RATE, kest.BLOCK_SAMPLES, kest.SPECTRUM_SAMPLE_RATE) == (44100, 4000, 40960)
    sim = kest.Simulator(SETTINGS["five at 50 dB"])
    assert len(sim.blocks(3)) == 3 * kest.BLOCK_SAMPLES
    for row in sim.coefficients():
        two_pi_f0 = math.atan(1.0) * row["f0_hz"] * 8.0
        assert row["omega_44100"] == two_pi_f0 / kest.SAMPLE_RATE
        assert row["omega_40960"] == two_pi_f0 / kest.SPECTRUM_SAMPLE_RATE
    spectrum = sim.spectrum()
    assert np.array_equal(spectrum["frequency_hz"],
                          spectrum["bin"] * kest.SPECTRUM_SAMPLE_RATE // 2048)


def documented(method, pattern):
    """The numbers that a method's docstring gives where it says pattern."""
    return [float(v) for v in re.search(pattern, " ".join(method.__doc__.split())).groups()]


def analog_level(row, f):
    """A section's level in dB from its natural frequency and 1/q, by scipy."""
    w0 = 2 * math.pi * row["f0_hz"]
    _, h = signal.freqs([1.0], [1 / w0**2, row["inv_q"] / w0, 1.0], 2 * math.pi * f)
    return 20 * np.log10(np.abs(h))


# A point at 0 Hz has no analog prototype to compare with: the next test but one takes it.
@pytest.mark.parametrize("name", sorted(n for n in SETTINGS if n != "points at 0 and 10000 Hz"))
def test_the_response_is_the_analog_prototype_of_the_enabled_sections(name):
    (bound,) = documented(kest.Simulator.response, r"gives it to within (\S+) dB")
    settings = SETTINGS[name]
    sim = kest.Simulator(settings)
    response = sim.response()
    enabled = [row for row in sim.coefficients() if settings.points[row["point"] - 1][0]]
    expected = sum((analog_level(row, response["frequency_hz"]) for row in enabled),
                   np.zeros(len(response)))
    assert np.max(np.abs(response["level_db"] - expected)) <= bound


PEAKS = [(f, g) for f in np.geomspace(1.0, 10000.0, 30) for g in np.linspace(-50.0, 50.0, 11)]


def test_each_sampled_section_falls_below_the_response_at_10_khz_as_documented():
    low, high = documented(kest.Simulator.response, r"at 10 kHz by (\S+) to (\S+) dB per section")
    below = []
    for freq, gain in PEAKS:
        sim = kest.Simulator(kest.Settings().with_point(1, freq_hz=freq, gain_db=gain))
        _, h = signal.sosfreqz(sim.sos(), worN=[10000.0], fs=kest.SAMPLE_RATE)
        below.append(sim.response()["level_db"][-1] - 20 * math.log10(abs(h[0])))
    assert low <= min(below) and max(below) <= high
    # The bounds are the sweep's own, to the digits given.
    assert min(below) < low + 0.01 and max(below) > high - 0.01


def test_an_enabled_point_at_0_hz_adds_minus_1000_db():
    assert "0 Hz adds -1000 dB" in " ".join(kest.Simulator.response.__doc__.split())
    base = kest.Settings().with_point(1, freq_hz=700, gain_db=20)
    without = kest.Simulator(base).response()["level_db"]
    for gain in (-50, 0, 50):
        silent = kest.Simulator(base.with_point(3, enable=True, freq_hz=0, gain_db=gain))
        assert np.allclose(silent.response()["level_db"] - without, -1000.0, rtol=0, atol=1e-9)


def test_a_disabled_point1_is_left_out_of_the_response_and_kept_in_the_sections():
    assert "disabled Point1 is left out here, while sos() and the sound keep its section" in \
        " ".join(kest.Simulator.response.__doc__.split())
    sim = kest.Simulator(kest.Settings().with_point(1, gain_db=30))
    sim.apply(kest.Settings().with_point(1, enable=False))
    assert np.array_equal(sim.response()["level_db"], np.zeros(181))
    assert len(sim.sos()) == 1 and sim.coefficients()["gain_db"][0] == 30


def test_the_spectrums_columns_keep_the_integer_types_that_the_window_plots():
    assert 'spectrum["level_db"] * 1000 wraps in int16' in \
        " ".join(kest.Simulator.spectrum.__doc__.split())
    spectrum = kest.Simulator(SETTINGS["five at 50 dB"]).spectrum()
    assert spectrum["level_db"].dtype == np.int16 and spectrum["frequency_hz"].dtype == np.int32
    product = spectrum["level_db"] * 1000
    assert product.dtype == np.int16
    assert not np.array_equal(product, spectrum["level_db"].astype(float) * 1000)
