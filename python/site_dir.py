# Prints where this interpreter finds platform-specific modules under an installation prefix,
# relative to it: site_dir.py PREFIX. On Debian, /usr gives lib/python3/dist-packages and
# /usr/local lib/python3.X/dist-packages; any other prefix the standard lib/python3.X/site-packages.
import os
import site
import sys
import sysconfig

prefix = os.path.normpath(sys.argv[1])
candidates = site.getsitepackages() + [sysconfig.get_path("platlib")]
for directory in candidates:
    relative = os.path.relpath(os.path.normpath(directory), prefix)
    # A directory under a deeper prefix (/usr/local under /usr) belongs to that prefix.
    if relative.startswith("lib" + os.sep):
        print(relative)
        break
else:
    scheme = "posix_prefix" if os.name == "posix" else sysconfig.get_default_scheme()
    path = sysconfig.get_path("platlib", scheme, vars={"base": prefix, "platbase": prefix})
    print(os.path.relpath(path, prefix))
