#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted with the project's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
# Another major version formats some constructs differently: it would fail files that are right.
want=14
have=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$have" != "$want" ]; then
  echo "check-format.sh: clang-format $want is needed, found: $(clang-format --version)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
