# What the commands in this folder share. Sourcing it moves to the root of the project.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

step() { printf '\n== %s\n' "$*"; }

has_rust() {
  local version
  version=$(rustc --version 2>/dev/null) && cargo --version &>/dev/null &&
    [[ $version =~ ^rustc\ 1\.([0-9]+) ]] && ((BASH_REMATCH[1] >= 85))
}

has() {
  case $1 in
    rust) has_rust ;;
    rustfmt) cargo fmt --version ;;
    clippy) cargo clippy --version ;;
    googletest) c++ -E -x c++ - <<<'#include <gmock/gmock.h>' ;;
    libfuzzer) compgen -G "$(clang++ -print-runtime-dir)/libclang_rt.fuzzer*" ;;
    *) command -v "$1" ;;
  esac &>/dev/null
}

# Debian 12's plain Rust packages are too old; its -web ones are not.
debian_packages() {
  local web=
  [[ $(</etc/debian_version) == 12* ]] && web=-web
  case $1 in
    rust) echo "rustc$web cargo$web" ;;
    rustfmt) echo "rustfmt$web" ;;
    clippy) echo "rust$web-clippy" ;;
    googletest) echo libgtest-dev libgmock-dev ;;
    libfuzzer) echo libclang-rt-dev ;;
    clang++) echo clang ;;
    ninja) echo ninja-build ;;
    *) echo "$1" ;;
  esac
}

find_missing() {
  missing=()
  for tool; do has "$tool" || missing+=("$tool"); done
}

# Makes sure of the named tools: installs the missing ones on Debian, and stops elsewhere.
need() {
  local missing tool packages=() root=()
  find_missing "$@"
  if ((${#missing[@]})) && grep -qsx ID=debian /etc/os-release; then
    for tool in "${missing[@]}"; do packages+=($(debian_packages "$tool")); done
    step "Installing what this machine lacks: ${packages[*]}"
    ((EUID == 0)) || root=(sudo)
    "${root[@]}" apt-get update -qq
    "${root[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -qq --no-install-recommends "${packages[@]}"
    hash -r
    find_missing "$@"
  fi
  if ((${#missing[@]})); then
    echo "Missing: ${missing[*]}. Please install that (Rust in 1.85 or later) and try again." >&2
    exit 1
  fi
}

# Builds the C++ tests and fuzzers in build/address, or the tests in build/thread. Using one
# compiler for each keeps both free of warnings.
build_cpp() {
  local options
  case $1 in
    address) options=(-DCMAKE_CXX_COMPILER=clang++ -DQUARN_SANITIZERS=address,undefined -DQUARN_FUZZERS=ON) ;;
    thread) options=(-DCMAKE_CXX_COMPILER=g++ -DQUARN_SANITIZERS=thread) ;;
  esac
  cmake -S . -B "build/$1" -G Ninja --log-level=WARNING "${options[@]}"
  cmake --build "build/$1" "${@:2}"
}

# These compilers' sanitizers fail at random under the wide address randomisation of newer kernels.
sanitized() {
  if setarch -R true 2>/dev/null; then setarch -R "$@"; else "$@"; fi
}
