# The kest package: the simulator's classes from the extension module, under the package's name.
from kest._kest import Settings, SettingsError, Simulator
from kest._kest import __doc__

__all__ = ["Settings", "SettingsError", "Simulator"]
