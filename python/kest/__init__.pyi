# Type stubs of the kest module.
import os
from typing import Any, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

Point = Tuple[bool, float, float]
Wave = Tuple[float, float, float, float]

class SettingsError(ValueError):
    """A settings file that kest-render refuses."""

    errors: list[Tuple[int, str]]
    name: str

class Settings:
    """The settings dialog's values, checked as the dialog checks them on OK."""

    def __init__(
        self,
        points: Optional[Any] = None,
        wave: Optional[Any] = None,
    ) -> None:
        """Checks and keeps the values."""
    @property
    def points(self) -> Tuple[Point, Point, Point, Point, Point]:
        """The five points, Point1 first, each (enable, freq_hz, gain_db)."""
    @property
    def wave(self) -> Wave:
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
    def read(path: Union[str, os.PathLike[str]]) -> Settings:
        """The settings of a settings file, read as kest-render reads it."""
    def to_ini(self) -> str:
        """A settings file of these values, which from_ini() reads back equal."""
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class Simulator:
    """One document window's simulation, after OK in its settings dialog."""

    def __init__(self, settings: Optional[Settings] = None) -> None:
        """A new window after OK with these settings."""
    @property
    def settings(self) -> Settings:
        """What the settings dialog would show now."""
    def blocks(self, n: int = 1) -> npt.NDArray[np.int16]:
        """The next n blocks that the window plays: n * 4000 int16 samples."""
    def waveform(self) -> npt.NDArray[np.void]:
        """The waveform command: 4000 rows (index, sample, x, y)."""
    def response(self) -> npt.NDArray[np.void]:
        """The frequency response command: 181 rows (frequency_hz, level_db, x, y)."""
    def spectrum(self) -> npt.NDArray[np.void]:
        """The FFT command: 1001 rows (bin, frequency_hz, level_db, x, y)."""
    def coefficients(self) -> npt.NDArray[np.void]:
        """The sections of the sound and their direct-form coefficients."""
    def sos(self) -> npt.NDArray[np.float64]:
        """The sound's sections as an (n, 6) array for scipy.signal.sosfilt."""
    def apply(self, settings: Settings) -> None:
        """OK in the settings dialog while the window plays."""
