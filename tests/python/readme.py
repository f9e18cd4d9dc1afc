# The README's Python examples, which the tests run as a user would.
import pathlib
import re

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def examples():
    return re.findall(r"```python\n(.*?)```", README.read_text(), re.S)
