# The kest package: the simulator's classes from the extension module, under the package's name.
from kest import _kest
from kest._kest import Settings, SettingsError, Simulator

__doc__ = _kest.__doc__
__all__ = ["Settings", "SettingsError", "Simulator"]
