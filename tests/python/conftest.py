# The module's tests: where kest-render and the window's playback test are, for the tests that
# take them as the reference ("reference" marks them; the core-only build leaves them out).
import pathlib

import pytest


def pytest_addoption(parser):
    parser.addoption("--kest-render", help="the kest-render program to compare with")
    parser.addoption("--refill-test",
                     help="the settings command between refills in a view (test_settings_refills)")


def pytest_configure(config):
    config.addinivalue_line("markers", "reference: compares with kest-render or the real window")


def _program(request, option):
    path = request.config.getoption(option)
    if not path:
        pytest.fail(f"--{option.replace('_', '-')} is not given: run through ctest, or deselect "
                    "with -m 'not reference'")
    assert pathlib.Path(path).is_file(), path
    return path


@pytest.fixture(scope="session")
def kest_render(request):
    return _program(request, "kest_render")


@pytest.fixture(scope="session")
def refill_test(request):
    return _program(request, "refill_test")
