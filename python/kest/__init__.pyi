# Type stubs of the kest module.
import os
from typing import Optional, Sequence, Tuple, Union, final

import numpy as np
import numpy.typing as npt

_Point = Tuple[bool, float, float]
_Wave = Tuple[float, float, float, float]

class _BoundClass(type):
    """pybind11's metaclass of the classes."""

__version__: str
SAMPLE_RATE: int
BLOCK_SAMPLES: int
SPECTRUM_SAMPLE_RATE: int

class SettingsError(ValueError):
    """A settings file that kest-render refuses."""

    errors: list[Tuple[int, str]]
    name: str

@final
class Settings(metaclass=_BoundClass):
    """The settings dialog's values, checked as the dialog checks them on OK."""

    def __init__(
        self,
        points: Optional[Sequence[Tuple[Union[bool, int], float, float]]] = None,
        wave: Optional[Tuple[float, float, float, float]] = None,
    ) -> None:
        """Checks and keeps the values."""
    @property
    def points(self) -> Tuple[_Point, _Point, _Point, _Point, _Point]:
        """The five points, Point1 first, each (enable, freq_hz, gain_db)."""
    @property
    def wave(self) -> _Wave:
        """The source: (freq_hz, duty, rise, fall), in Hz and percent."""
    def with_point(
        self,
        number: int,
        *,
        enable: Optional[Union[bool, int]] = None,
        freq_hz: Optional[float] = None,
        gain_db: Optional[float] = None,
    ) -> Settings:
        """A copy with point `number` (1 to 5) changed."""
    def with_wave(
        self,
        *,
        freq_hz: Optional[float] = None,
        duty: Optional[float] = None,
        rise: Optional[float] = None,
        fall: Optional[float] = None,
    ) -> Settings:
        """A copy with the source changed."""
    @staticmethod
    def from_ini(text: Union[str, bytes], name: str = "<string>") -> Settings:
        """The settings of a settings file's text, read as kest-render reads it."""
    @staticmethod
    def read(path: Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]) -> Settings:
        """The settings of a settings file, read as kest-render reads it."""
    def to_ini(self) -> str:
        """A settings file of these values, which from_ini() reads back equal."""
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

@final
class Simulator(metaclass=_BoundClass):
    """One document window's simulation, after OK in its settings dialog."""

    def __init__(self, settings: Optional[Settings] = None) -> None:
        """A new window after OK with these settings."""
    @property
    def settings(self) -> Settings:
        """What the settings dialog would show now."""
    def blocks(self, n: int = 1) -> npt.NDArray[np.int16]:
        """The next n blocks that the window plays: n * BLOCK_SAMPLES int16 samples."""
    def waveform(self) -> npt.NDArray[np.void]:
        """The waveform command: 4000 rows, dtype [('index', '<i4'), ('sample', '<i2'),
        ('x', '<i4'), ('y', '<i4')]."""
    def response(self) -> npt.NDArray[np.void]:
        """The frequency response command: 181 rows, dtype [('frequency_hz', '<f8'),
        ('level_db', '<f8'), ('x', '<i4'), ('y', '<i4')]."""
    def spectrum(self) -> npt.NDArray[np.void]:
        """The FFT command: 1001 rows, dtype [('bin', '<i4'), ('frequency_hz', '<i4'),
        ('level_db', '<i2'), ('x', '<i4'), ('y', '<i4')]; integer arithmetic on them wraps."""
    def coefficients(self) -> npt.NDArray[np.void]:
        """The sections of the sound: dtype [('point', '<i4'), ('peak_hz', '<f8'),
        ('gain_db', '<f8'), ('gain', '<f8'), ('inv_q', '<f8'), ('f0_hz', '<f8'),
        ('omega_44100', '<f8'), ('omega_40960', '<f8'), ('b0', '<f8'), ('b1', '<f8'),
        ('b2', '<f8'), ('a1', '<f8'), ('a2', '<f8')]."""
    def sos(self) -> npt.NDArray[np.float64]:
        """The sound's sections as an (n, 6) float64 array for scipy.signal.sosfilt."""
    def apply(self, settings: Settings) -> None:
        """OK in the settings dialog while the window plays."""

def _simulator_from_state(state: bytes) -> Simulator:
    """What unpickling a Simulator calls: the simulator of its state, checked field by field."""
