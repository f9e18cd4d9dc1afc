# The kest package: the simulator's classes and constants from the extension module, under the
# package's name.
from kest import _kest
from kest._kest import (BLOCK_SAMPLES, SAMPLE_RATE, SPECTRUM_SAMPLE_RATE, Settings, SettingsError,
                        Simulator, __version__)

__doc__ = _kest.__doc__
__all__ = ["BLOCK_SAMPLES", "SAMPLE_RATE", "SPECTRUM_SAMPLE_RATE", "Settings", "SettingsError",
           "Simulator"]


def _simulator_from_state(state):
    """What unpickling a Simulator calls: the simulator of its state, checked field by field."""
    return _kest.simulator_from_state(state)
