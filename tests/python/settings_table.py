# Settings that reach the corners of the arithmetic: the defaults, a disabled point 1 (whose
# section sounds all the same), five sections at 50 dB, points at 0 and 10000 Hz, negative gains,
# and the source at 0 and 10000 Hz.
import kest

DEFAULTS = kest.Settings()


def _points(*points):
    return kest.Settings(points=points)


SETTINGS = {
    "defaults": DEFAULTS,
    "point 1 disabled": DEFAULTS.with_point(1, enable=False),
    "five at 50 dB": _points(*[(True, f, 50.0) for f in (300.0, 900.0, 2100.0, 3500.0, 6000.0)]),
    "points at 0 and 10000 Hz": _points(
        (True, 0.0, 20.0), (True, 10000.0, 30.0), (True, 10000.0, -6.0), (False, 0.0, 0.0),
        (True, 0.0, 0.0)),
    "negative gains": _points(
        (True, 800.0, -12.5), (True, 1500.0, -50.0), (True, 2500.0, -0.0), (False, 0.0, 0.0),
        (True, 4000.0, 3.0)),
    "source at 0 Hz": DEFAULTS.with_wave(freq_hz=0.0).with_point(2, enable=True, freq_hz=500,
                                                                    gain_db=20),
    "source at 10000 Hz": DEFAULTS.with_wave(freq_hz=10000.0, duty=0.0, rise=100.0, fall=12.5)
    .with_point(4, enable=True, freq_hz=9000.0, gain_db=40.0),
}
